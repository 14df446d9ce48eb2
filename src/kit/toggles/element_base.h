#pragma once

#include "core/types/type_builder.h"
#include "kit/toggles/toggle_element.h"

namespace dv::kit::StateToggleElement {

/// The ways in which an element gets from its start value to that of a state.
namespace Blends {

template <class Value>
Value continuous(float percentage, const Value& from, const Value& to) {
    return percentage >= 1 ? to : Lerp(from, to, percentage);
}

/// The shorter way round. The result is not wrapped.
float angle(float percentage, const float& from, const float& to);

template <class Value>
Value instant(float percentage, const Value& from, const Value& to) {
    return percentage > 0.01f ? to : from;
}

/// A thing is on for the whole of a transition to or from being on.
bool onEarlyOffLate(float percentage, const bool& from, const bool& to);

template <class Value>
Value alwaysTarget(float, const Value&, const Value& to) {
    return to;
}

} // namespace Blends

template <class Value>
struct ValueWrapper {
    static void describe(TypeBuilder<ValueWrapper>& type) {
        type.field("DisplayName", &ValueWrapper::DisplayName);
        type.field("_value", &ValueWrapper::_value);
    }

    /// The state that it belongs to. Without a name, it belongs to the state whose index is its place in the list.
    std::string DisplayName;
    Value _value{};
};

/// Authored as {"Pressed": 0.9, "else": 1}, or as an array in the order of the states' indexes.
template <class Value>
struct StateValues {
    std::vector<ValueWrapper<Value>> entries;
};

/// The part of an element that matches its values to the states, whatever their type.
class StateValuesElement : public IElementBase {
public:
    /// The name of a value that serves every state without one of its own.
    static constexpr std::string_view OTHER_STATES = "else";
    /// The name of a value that has lost its state.
    static constexpr std::string_view ORPHAN = "???";

    void bindStates(std::span<const ToggleState> states) final;
    ValidationErrors validateStates(std::span<const ToggleState> states) const final;
    void SetValuesCount(std::span<const ToggleState> states) final;

protected:
    /// A value of the list as it is to be: its name, and where it is now, if it exists yet.
    using Placement = std::pair<std::string, Option<std::size_t>>;

    virtual std::vector<std::string> valueNames() const = 0;
    virtual void rearrangeValues(std::span<const Placement> placements) = 0;

    /// Where a state's value is. Throws if it has none.
    std::size_t placeOf(int stateIndex) const;

private:
    std::map<int, std::size_t> _places;
};

/// An element with a target and a value for each state. A kind supplies `Apply` and `Extract`.
/// `T` is a handle, a list of handles, or a record with an `object()`.
template <class T, class Value, auto blend>
class ElementBase : public StateValuesElement {
public:
    using Target = T;

    static void describe(TypeBuilder<ElementBase>& type) {
        type.field("_target", &ElementBase::_target).notNull();
        type.field("_values", &ElementBase::_values);
    }

    const Target& target() const { return _target; }
    const std::vector<ValueWrapper<Value>>& values() const { return _values.entries; }

    void Update(float percentage, int toIndex) final {
        if (!maybeTransitionStartValue) {
            RegisterTransitionStart();
        }
        Apply(_target, Lerp(percentage, *maybeTransitionStartValue, values().at(placeOf(toIndex))._value));
    }

    void RegisterTransitionStart() final { maybeTransitionStartValue = Some(Current()); }

    Handle<Object> MaybeGetObjectTarget() const final {
        if constexpr (std::ranges::range<Target>) {
            return _target.empty() ? Handle<Object>() : Handle<Object>(_target.front());
        } else if constexpr (requires { _target.object(); }) {
            return _target.object();
        } else {
            return _target;
        }
    }

    /// What the target has now; the zero value if it cannot be read.
    Value Current() const {
        try {
            return Extract(_target);
        } catch (const std::exception&) {
            return {};
        }
    }

    // For tools.
    void setCurrentEditor(const Value& value) { Apply(_target, value); }
    void CopyToAll() {
        for (ValueWrapper<Value>& entry : _values.entries) {
            entry._value = Current();
        }
    }

protected:
    virtual Value Lerp(float percentage, const Value& from, const Value& to) const {
        return blend(percentage, from, to);
    }
    virtual void Apply(const Target& target, const Value& value) const = 0;
    virtual Value Extract(const Target& target) const = 0;

private:
    std::vector<std::string> valueNames() const final {
        std::vector<std::string> names;
        for (const ValueWrapper<Value>& entry : values()) {
            names.push_back(entry.DisplayName);
        }
        return names;
    }

    void rearrangeValues(std::span<const Placement> placements) final {
        std::vector<ValueWrapper<Value>> arranged;
        for (const auto& [name, place] : placements) {
            arranged.push_back({name, place ? values().at(*place)._value : Value{}});
        }
        _values.entries = std::move(arranged);
    }

    Target _target;
    StateValues<Value> _values;
    Option<Value> maybeTransitionStartValue;
};

class StateValuesType : public DictionaryType {
public:
    void read(void* list, const Json& json, FieldReader& reader) const override;

protected:
    ~StateValuesType() = default;
};

} // namespace dv::kit::StateToggleElement

template <class Value>
struct dv::FieldKind<dv::kit::StateToggleElement::StateValues<Value>> {
    using List = kit::StateToggleElement::StateValues<Value>;
    using Entry = kit::StateToggleElement::ValueWrapper<Value>;

    static std::vector<Entry>& elements(List& list) { return list.entries; }
    static void beforeChange(List&) {}
    static const ValueType& type() {
        return constantType<VectorTypeOf<List, Entry, kit::StateToggleElement::StateValuesType, FieldKind>>;
    }
};
