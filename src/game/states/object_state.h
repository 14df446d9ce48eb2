#pragma once

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "game/actions/triggered_actions.h"
#include "game/states/requirement.h"

namespace dv::game {

class ObjectRotationSettings;

/// The object that a state is applied to.
struct StateContext {
    /// Its root.
    MovableAbstraction transform;
    TriggerActionsParams args;
    /// False in the gravity chamber.
    bool rotationEnabled = true;
    /// Replaces the settings of the kinds that rotate; usually empty.
    Handle<ObjectRotationSettings> rotationOverride;
};

/// One application of a state.
struct StateChange : StateContext {
    /// The chosen pair; None for the default state.
    Option<int> maybeStateIndexInList;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool isImmediate() const { return ToBool(actionApplyType); }
};

/// The requirements under which a state is chosen.
class RequirementDataPairBase {
public:
    static void describe(TypeBuilder<RequirementDataPairBase>& type);

    RequirementDataPairBase() = default;
    RequirementDataPairBase(RequirementDataPairBase&&) = default;
    RequirementDataPairBase& operator=(RequirementDataPairBase&&) = default;

    Requirements stateRequirements() const { return _stateRequirements; }
    std::string stateRequirementsLabel() const;
    Option<ActionApplyType> CompareConditionsAndRequirements(IConditions& conditions,
                                                             const SnapperOverride& tempSnapperOverride,
                                                             bool isInitialized) const;

private:
    std::vector<Owned<IRequirement>> _stateRequirements;
    bool _useOrLogic = false;
};

/// Settings that are a reference must lead somewhere.
template <class T, class Field>
void requireReference(Field field) {
    if constexpr (std::is_base_of_v<AnyHandle, T>) {
        field.notNull();
    }
}

template <class T>
class RequirementDataPair : public RequirementDataPairBase {
public:
    static void describe(TypeBuilder<RequirementDataPair>& type) {
        type.template base<RequirementDataPairBase>();
        requireReference<T>(type.field("_stateSettings", &RequirementDataPair::stateSettings));
    }

    T stateSettings{};
};

/// A kind of state: it drives one aspect of an object, with the settings of the first pair whose requirements hold, or
/// else its default ones. It is applied anew on every change of any condition, also when its choice stays the same.
class IObjectState : public Object {
public:
    struct Choice {
        Option<int> index;
        ActionApplyType actionApplyType = ActionApplyType::OverTime;
    };

    static void describe(TypeBuilder<IObjectState>& type);

    const std::string& devTitle() const { return _devTitle; }

    /// Called once, while the object is being built.
    virtual void Initialize(InteractableObjectBaseInit& init) {}
    /// Ends whatever it has running.
    virtual void Dispose() {}

    Choice FindCurrentState(IConditions& conditions, const SnapperOverride& tempSnapperOverride,
                            bool isInitialized) const;
    void FindCurrentStateAndApplyIt(IConditions& conditions, const StateContext& context, bool isInitialCall);
    /// At once. Does nothing when there is no such pair.
    void ApplyStateAtIdx(int index, const StateContext& context);
    void ApplyDefaultState(const StateContext& context);

    /// False when it has nothing to save.
    virtual bool WriteToSaveJObject(Json& obj) const { return false; }
    /// Comes after the first evaluation.
    virtual void ApplyStateFromSave(const Json& obj, const StateContext& context) {}

    /// Without the requirements that are nested in others.
    void CallActionOnAllRequirements(const std::function<void(IRequirement&, int pair, int index)>& action) const;

    virtual bool rotatesObject() const { return false; }
    /// Whether this is the transform that it turns.
    virtual bool rotates(const Transform& transform) const { return false; }
    /// For the kind that chooses the object's footprint: the tag of that pair, or of the default state.
    virtual Option<std::string> sortingTagAt(const Option<int>& index) { return None; }

protected:
    void onExpire() override { Dispose(); }

    virtual int pairCount() const = 0;
    virtual const RequirementDataPairBase& pairAt(int index) const = 0;
    virtual void apply(const StateChange& change) = 0;

private:
    std::string _devTitle;
};

/// The base of a kind whose settings are a `T`. A kind's `describe` starts with `type.base<ObjectState<T>>()`.
template <class T>
class ObjectState : public IObjectState {
public:
    static void describe(TypeBuilder<ObjectState>& type) {
        type.template base<IObjectState>();
        type.field("_requirements", &ObjectState::_requirements);
        requireReference<T>(type.field("_defaultState", &ObjectState::_defaultState));
    }

    const T& defaultState() const { return _defaultState; }
    /// The settings stay where they are, so their address tells one state from another.
    T& settingsAt(const Option<int>& index) { return index ? _requirements.at(*index).stateSettings : _defaultState; }

protected:
    virtual void SetStateEnabled(T& settings, const StateChange& change) = 0;

    /// Those of the pairs, then the default ones.
    template <class Visit>
    void forEachSettings(Visit visit) {
        for (RequirementDataPair<T>& pair : _requirements) {
            visit(pair.stateSettings);
        }
        visit(_defaultState);
    }

private:
    int pairCount() const final { return static_cast<int>(_requirements.size()); }
    const RequirementDataPairBase& pairAt(int index) const final { return _requirements.at(index); }
    void apply(const StateChange& change) final { SetStateEnabled(settingsAt(change.maybeStateIndexInList), change); }

    std::vector<RequirementDataPair<T>> _requirements;
    T _defaultState{};
};

/// A kind that can be made to ignore its default state. It then keeps what the last chosen pair did, and saves that
/// pair's index. Its `describe` names the switch, `_mustChangeBackToDefault`.
template <class T>
class StickyState : public ObjectState<T> {
public:
    bool WriteToSaveJObject(Json& obj) const final {
        if (_appliedStateToSave) {
            obj["i"] = *_appliedStateToSave;
        }
        return _appliedStateToSave.isSome();
    }

    void ApplyStateFromSave(const Json& obj, const StateContext& context) final {
        if (const Json* index = obj.find("i")) {
            this->ApplyStateAtIdx(index->asInt(), context);
        }
    }

protected:
    /// False when the settings were refused, and so are not to be saved.
    virtual bool show(T& settings, const StateChange& change) = 0;

    bool _mustChangeBackToDefault = true;

private:
    void SetStateEnabled(T& settings, const StateChange& change) final {
        if (_mustChangeBackToDefault) {
            show(settings, change);
        } else if (change.maybeStateIndexInList) {
            // Noted first, since showing it may lead to a later choice.
            const Option<int> before = std::exchange(_appliedStateToSave, change.maybeStateIndexInList);
            if (!show(settings, change)) {
                _appliedStateToSave = before;
            }
        }
    }

    Option<int> _appliedStateToSave;
};

} // namespace dv::game
