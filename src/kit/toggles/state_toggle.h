#pragma once

#include "core/reactive/tracker.h"
#include "core/types/type_builder.h"
#include "kit/toggles/toggle_element.h"

namespace dv::kit {

/// The part of a state toggle that knows states only by their index.
class AnyStateToggle : public ICustomValidation {
public:
    using Element = StateToggleElement::IElementBase;

    /// Shows a state without the toggle knowing of it.
    struct PreviewButton {
        std::string label;
        std::function<void()> press;
    };

    static void describe(TypeBuilder<AnyStateToggle>& type);

    AnyStateToggle() = default;
    /// A transition comes along, but no longer steps by itself.
    AnyStateToggle(AnyStateToggle&& other) noexcept;
    AnyStateToggle& operator=(AnyStateToggle&& other) noexcept;
    virtual ~AnyStateToggle();

    /// One step of the running transition. False if there is none, or if this was its last.
    bool Update();

    float duration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    int numberOfElements() const { return static_cast<int>(_elements.size()); }
    void addElement(Owned<Element> element);
    /// The first live object that an element writes to.
    Handle<Object> maybeEngineObjectForThisStateToggle() const;

    // These pass the call to every element, in order.
    void UpdateNested(float percentage, int to);
    void RegisterTransitionStart();

    /// For tools, before they show the elements: sizes and labels their values. With `allowGui` it gives a button for
    /// each state, good for as long as the toggle.
    std::vector<PreviewButton> BeforeAccesingElementsOdDrawingThatField(bool allowGui);

    ValidationErrors Validate() const override;

protected:
    virtual std::vector<ToggleState> states() const = 0;

    void jumpTo(int index, bool isSettledThere);
    void transitionTo(int index, const ITracker& tracker);
    void manualTransitionTo(int index);

private:
    struct Transition;

    void bindElements();
    void cancelTransition();

    float _duration = 0.1f;
    std::vector<Owned<Element>> _elements;

    /// Null while settled.
    std::shared_ptr<Transition> _transition;
};

/// Switches the looks of scene objects by a state, at once or over a short transition. It is an authored member of a
/// component or a configuration (docs/authoring/toggles.md).
///
///     StateToggleBool _lit;
///     _lit.SetInstant(false);
///     _lit.DoTransition(true, tracker);
///
/// What an element throws, as for a state that it has no value for, is passed on; the new state is recorded by then.
template <class E>
class StateToggleBase : public AnyStateToggle {
public:
    using State = E;

    /// Every state, in the order in which they are listed.
    virtual std::vector<E> values() const = 0;
    /// Also the name by which the state's values are authored.
    virtual std::string DisplayName(const E& e) const = 0;
    /// Where the elements keep the state's values; -1 for a state that it does not have.
    virtual int SerializedIndex(const E& e) const = 0;

    /// The state that it is in or on its way to. None until one is set.
    const Option<E>& currentState() const { return _target; }

    /// Ends a running transition. It writes nothing if it is settled in that state already, unless forced.
    void SetInstant(const E& target, bool force = false) {
        const bool isNew = aimAt(target);
        jumpTo(SerializedIndex(target), !isNew && !force);
    }

    /// Moves there from the present looks, a step each frame, until `tracker` is disposed. Nothing happens if that is
    /// its `currentState` already.
    void DoTransition(const E& target, const ITracker& tracker) {
        if (aimAt(target)) {
            transitionTo(SerializedIndex(target), tracker);
        }
    }

    /// The same, but the caller takes the further steps, with `Update`.
    void DoTransitionManualUpdate(const E& target) {
        if (aimAt(target)) {
            manualTransitionTo(SerializedIndex(target));
        }
    }

protected:
    std::vector<ToggleState> states() const final {
        std::vector<ToggleState> all;
        for (const E& state : values()) {
            all.push_back({DisplayName(state), SerializedIndex(state)});
        }
        return all;
    }

private:
    /// False if that was the target already.
    bool aimAt(const E& target) { return std::exchange(_target, Some(target)) != Some(target); }

    Option<E> _target;
};

/// The states "No", at index 0, and "Yes".
class StateToggleBool final : public StateToggleBase<bool> {
public:
    std::vector<bool> values() const override { return {true, false}; }
    std::string DisplayName(const bool& e) const override { return e ? "Yes" : "No"; }
    int SerializedIndex(const bool& e) const override { return e ? 1 : 0; }
};

/// A state for each member of an `enum class`, at the index of its value.
template <class E>
class StateToggleEnum final : public StateToggleBase<E> {
public:
    std::vector<E> values() const override {
        std::vector<E> members;
        for (const EnumName& member : enumNames<E>()) {
            members.push_back(static_cast<E>(member.value));
        }
        return members;
    }
    std::string DisplayName(const E& e) const override { return enumName(e); }
    int SerializedIndex(const E& e) const override { return static_cast<int>(e); }
};

/// States that are authored as a list of names.
class StateToggleString final : public StateToggleBase<std::string> {
public:
    static void describe(TypeBuilder<StateToggleString>& type);

    explicit StateToggleString(std::vector<std::string> variants = {}) : _variants(std::move(variants)) {}

    std::vector<std::string> values() const override { return _variants; }
    std::string DisplayName(const std::string& e) const override { return e; }
    int SerializedIndex(const std::string& e) const override;

private:
    std::vector<std::string> _variants;
};

/// States that are authored as a list of assets, in which null stands for having none.
template <class A>
class StateToggleAssetOpt final : public StateToggleBase<Option<Handle<A>>> {
public:
    using State = Option<Handle<A>>;

    static void describe(TypeBuilder<StateToggleAssetOpt>& type) {
        type.template base<AnyStateToggle>();
        type.field("_variants", &StateToggleAssetOpt::_variants);
    }

    std::vector<State> values() const override { return _variants; }
    std::string DisplayName(const State& e) const override { return !e ? "none" : *e ? (*e)->name() : "null"; }

    /// No asset, a missing one and a destroyed one all match each other.
    int SerializedIndex(const State& e) const override {
        const auto assetOf = [](const State& state) { return state ? state->get() : nullptr; };
        const auto found = std::ranges::find(_variants, assetOf(e), assetOf);
        return found == _variants.end() ? -1 : static_cast<int>(found - _variants.begin());
    }

private:
    std::vector<State> _variants;
};

} // namespace dv::kit
