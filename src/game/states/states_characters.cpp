// The states that set a character's variables: those of a named one, or of whoever sits in a holder.

#include "core/reactive/changes.h"
#include "core/types/type_registry.h"
#include "core/values/min_max.h"
#include "engine/loop/clocks.h"
#include "game/characters/character.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/float_effects.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/snap_references.h"
#include "game/states/numbers_over_time.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace ObjectStates {

using Character = Handle<SpineCharacter>;

// Goes through the list in order and gives the first character found. A dead entry is skipped
// before its `snapperObject` is touched, and an object that is no character does not end the
// search. Empty if there is none.
Character firstCharacterOf(const SnappedList& snapped) {
    for (const SnappedState& state : snapped) {
        if (const Character found =
                state.isAlive() ? state.holderData.snapperObject->GetProperty<SpineCharacter>() : nullptr) {
            return found;
        }
    }
    return {};
}

// Sets one variable of a fixed character. Unlike the snapped variant below, it remembers no
// earlier value, so going back relies on a default state that is applied.
class SpineCharacterBoolState final : public ObjectState<bool> {
public:
    static void describe(TypeBuilder<SpineCharacterBoolState>& type) {
        type.base<ObjectState>();
        type.field("_spineCharacter", &SpineCharacterBoolState::_spineCharacter).notNull();
        type.field("_bool", &SpineCharacterBoolState::_bool);
        type.field("_mustChangeBackToDefault", &SpineCharacterBoolState::_mustChangeBackToDefault);
    }

private:
    void SetStateEnabled(bool& isEnabled, const StateChange& change) override {
        // Nothing is written before initialization. A change without a list index counts only if
        // `_mustChangeBackToDefault` is set.
        if (change.args.isInitialized && (_mustChangeBackToDefault || change.maybeStateIndexInList)) {
            _spineCharacter->GetProperty()->SetBool(_bool, isEnabled);
        }
    }

    Handle<SpineCharacterForwarder> _spineCharacter;
    TovoSpineBoolSerialized _bool;
    bool _mustChangeBackToDefault = true;
};

/// The character gets its own value back at the first application after it has left.
class SnappedSpineCharacterBoolState final : public ObjectState<bool> {
public:
    static void describe(TypeBuilder<SnappedSpineCharacterBoolState>& type) {
        type.base<ObjectState>();
        type.field("_snapperHolder", &SnappedSpineCharacterBoolState::_snapperHolder).notNull();
        type.field("_bool", &SnappedSpineCharacterBoolState::_bool);
    }

private:
    /// Each real write may apply this state again, so everything is noted before it.
    void SetStateEnabled(bool& isEnabled, const StateChange& change) override {
        // Must come first, as `commonArgs` is dereferenced right below.
        if (!change.args.isInitialized) {
            return;
        }
        const auto holder = _snapperHolder->GetProperty(*change.args.commonArgs->resolver);
        const Character sitter = holder ? firstCharacterOf(holder->currentlySnapped().value()) : nullptr;
        // Ends the recursion: a write that applies this state again arrives here with the same
        // sitter and value, and stops.
        if (sitter == _character && isEnabled == _wanted) {
            return;
        }
        _wanted = isEnabled;
        // If A sits with its own value false and the state sets true, `_previousValue` is false.
        // When B takes the seat, B's own value is read before anything is written to it, and A
        // gets false back. An empty seat notes false, which is never written, as there is no
        // former character then.
        if (sitter != _character) {
            const Character former = std::exchange(_character, sitter);
            const bool formerValue = std::exchange(_previousValue, sitter && sitter->GetBool(_bool));
            if (former) {
                former->SetBool(_bool, formerValue);
            }
        }
        // Reads the members, not the local `sitter` and `isEnabled`: giving the former character
        // its value may have applied this state again with newer ones.
        if (_character) {
            _character->SetBool(_bool, _wanted);
        }
    }

    Handle<ISnapperHolderForwarder> _snapperHolder;
    TovoSpineBoolSerialized _bool;

    // The character written to last, with the value it had before; both change together when the
    // sitter changes.
    Character _character;
    bool _previousValue = false;
    bool _wanted = false;
};

class SpineCharacterFloat final : public LerpPlainOverTimeBase<float> {
public:
    static void describe(TypeBuilder<SpineCharacterFloat>& type) {
        type.base<LerpNumbersOverTimeBase>();
        type.field("_target", &SpineCharacterFloat::_target).notNull();
        type.field("_variable", &SpineCharacterFloat::_variable);
    }

private:
    // Progress is read back from the character itself, so a change starts from the value the
    // variable has now.
    float current() const override { return _target->GetProperty()->animationInit().GetFloat(_variable).value(); }
    void setCurrent(float value) override { _target->GetProperty()->SetFloat(_variable, value); }

    Handle<SpineCharacterForwarder> _target;
    TovoSpineFloat _variable;
};

/// Carries the progress over to the range of a variable. It is authored like a figure's float effects.
class Remapping final : public FloatValueBase {
    // Applies nothing by itself: only the inherited `Calculate` is used, and `setCurrent` writes
    // its result to the character.
    void ApplyInner(float, TovoSpineAnimationInit&) const override {}
};

/// What one progress drives.
struct Ride {
    static void describe(TypeBuilder<Ride>& type) {
        type.field("_variables", &Ride::variables);
        type.field("_setZRotation", &Ride::setZRotation);
        type.field("_snapperHolder", &Ride::snapperHolder).notNull();
        type.field("_tween", &Ride::tween).notNull();
        type.field("_resetToDefaultOnUnsnap", &Ride::resetToDefaultOnUnsnap);
    }

    SerializableDictionary<TovoSpineFloat, Owned<Remapping>> variables;
    // The z angle in degrees at progress 0 and at progress 1.
    SerializableDictionary<Handle<Transform>, MinMaxFloat> setZRotation;
    Handle<SnapperHolderForwarder> snapperHolder;
    Handle<FlowTweenManagerV2> tween;
    bool resetToDefaultOnUnsnap = true;
};

/// Moves a tween, some rotations and the variables of whoever sits in a holder together, as on a swing.
class SnappedSpineCharacterFloatAndTween final : public LerpPlainOverTimeBase<float> {
public:
    // Sorting happens only in frames whose number divides by this, and only if `setCurrent` is
    // called in that frame.
    static constexpr int SORT_EVERY_FRAMES = 20;

    static void describe(TypeBuilder<SnappedSpineCharacterFloatAndTween>& type) {
        type.base<LerpNumbersOverTimeBase>();
        type.field("_target", &SnappedSpineCharacterFloatAndTween::_target);
        type.field("_sortObjectsPeriodically", &SnappedSpineCharacterFloatAndTween::_sortObjectsPeriodically);
    }

    void Initialize(InteractableObjectBaseInit& init) override {
        // Kept before the base is initialized, because `setCurrent` uses it for sorting.
        _args = init.initParameters();
        LerpPlainOverTimeBase::Initialize(init);
        // Maps the snapped list to its first character, so the handler is given the previous and
        // the next sitter rather than whole lists.
        Changes(snapped().Map(firstCharacterOf)).Subscribe(init.sceneObjectTracker(), [this](const auto& sitters) {
            onSitterChanged(sitters.first, sitters.second);
        });
    }

private:
    RxVal<SnappedList> snapped() const { return _target.snapperHolder->GetProperty()->currentlySnapped(); }

    void onSitterChanged(const Character& previous, const Character& next) {
        if (!_target.snapperHolder) {
            return;
        }
        // The one who leaves gets the defaults of the driven variables, not the values it had on
        // arrival. With the flag off it keeps the last ones.
        if (previous && _target.resetToDefaultOnUnsnap) {
            for (const TovoSpineFloat& variable : _target.variables.keys()) {
                previous->SetFloatToDefault(variable);
            }
        }
        if (next) {
            // Writes the present progress again, so a newcomer takes on the pose of the ride at
            // once instead of at the next movement.
            setCurrent(current());
        }
    }

    // The tween's timeline is the only store of the progress; the rotations and variables are
    // derived from it and never read back.
    float current() const override { return _target.tween->timeline()->timePassedPercentage(); }

    void setCurrent(float progress) override {
        // Without a sitter the tween and the rotations still move; only the variables are left
        // out.
        if (const Character sitter = firstCharacterOf(snapped().value())) {
            for (const auto& [variable, effect] : _target.variables) {
                sitter->SetFloat(variable, effect->Calculate(progress));
            }
        }
        _target.tween->timeline()->setTimePassedPercentage(progress);
        for (const auto& [transform, range] : _target.setZRotation) {
            // Not clamped, so progress beyond 1 swings past the range: from -10 to 10, progress
            // 0.75 gives 5 and 1.2 gives 14. x and y are set to 0 each time.
            transform->setLocalEulerAngles({0, 0, LerpUnclamped(range.min, range.max, progress)});
        }
        if (_sortObjectsPeriodically && _args && clocks().frame() % SORT_EVERY_FRAMES == 0) {
            _args->sortObjectsInScene();
        }
    }

    Ride _target;
    bool _sortObjectsPeriodically = false;
    Handle<const InteractableObjectInitParameters> _args;
};

} // namespace ObjectStates

void registerCharacterStates(TypeRegistry& types) {
    using namespace ObjectStates;
    // Registered with `add`, as it is no object state, and under a name that differs from its
    // class.
    types.add<Remapping>("ProgressRemapping");
    types.addKind<IObjectState, SnappedSpineCharacterBoolState>("SnappedSpineCharacterBoolState");
    types.addKind<IObjectState, SnappedSpineCharacterFloatAndTween>("SnappedSpineCharacterFloatAndTween");
    types.addKind<IObjectState, SpineCharacterBoolState>("SpineCharacterBoolState");
    types.addKind<IObjectState, SpineCharacterFloat>("SpineCharacterFloat");
}

} // namespace dv::game
