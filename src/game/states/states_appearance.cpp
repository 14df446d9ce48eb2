// The states that fade, fill, scale and turn. Each starts anew whenever it is applied short of its target.

#include "core/collections/random_choice.h"
#include "core/types/type_registry.h"
#include "engine/loop/clocks.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/game_settings.h"
#include "game/states/timed_changes.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/tween_manager.h"
#include "kit/tweening/tweener.h"

namespace dv::game {
namespace ObjectStates {

/// Takes a value of N components to the state's target, and saves it under the letters of `keys`.
template <int N, class StateData>
class ValueState : public TimedState<StateData> {
public:
    using Value = glm::vec<N, float>;

    // Writes only a value that differs from the default state's target, and returns whether it
    // wrote anything. The value saved is the one shown now, so a change that is under way is saved
    // halfway.
    bool WriteToSaveJObject(Json& obj) const final {
        const bool differs = !EqualAsVectors(current(), targetOf(this->defaultState()));
        if (differs) {
            writeComponents(obj, keys(), current());
        }
        return differs;
    }

    void ApplyStateFromSave(const Json& obj, const StateContext&) final {
        // Without a readable saved value the current one stays. A loaded value is set directly,
        // with no start or arrival run.
        if (const Option<Value> saved = readComponents<N>(obj, keys())) {
            setCurrent(*saved);
        }
    }

protected:
    virtual std::string_view keys() const = 0;
    virtual Value current() const = 0;
    virtual void setCurrent(Value value) = 0;
    virtual Value targetOf(const StateData& data) const = 0;
    // Used before initialization, when nothing may be animated. A subclass overrides it if its
    // `targetOf` does more than compute.
    virtual void showAtOnce(const StateData& data) { setCurrent(targetOf(data)); }
    virtual bool jumps(const StateChange& change) const { return change.isImmediate(); }
    // Called only when the value is short of the target and does not jump. The subclass must call
    // `runStart`, keep stepping through `run`, and call `runArrival` at the end.
    virtual void startMoving(StateData& data, Value target, const StateChange& change, const RunningChange& run) = 0;

    /// Moves each component by itself. The arrival is seen one step after the value has got there.
    bool stepEachComponent(StateData& data, Value target, const StateContext& context) {
        // `old` is what the arrival test below uses, not the new value. At speed 2 and a frame of
        // 0.1 seconds, a step is 0.2: 0.9 becomes 1.0 and true asks for another frame, and the
        // next call finds 1.0 and runs the arrival. Components with a shorter way get there
        // earlier and wait.
        const Value old = current();
        Value next = old;
        for (int i = 0; i < N; ++i) {
            next[i] = MoveTowards(old[i], target[i], data.speed * clocks().deltaTime());
        }
        setCurrent(next);
        if (!ApproxSame(old, target)) {
            return true;
        }
        data.runArrival(context, false);
        return false;
    }

private:
    void SetStateEnabled(StateData& data, const StateChange& change) final {
        // Before initialization the value is simply put in place, without start, arrival or a new
        // run.
        if (!change.args.isInitialized) {
            showAtOnce(data);
            return;
        }
        // Restarted ahead of the early exits, so a state that finds nothing to do still takes the
        // place of the change before it.
        const RunningChange run = this->_change.restart();
        // A change without a list index leaves the value alone unless `_mustChangeBackToDefault`
        // is set.
        if (!this->_mustChangeBackToDefault && !change.maybeStateIndexInList) {
            return;
        }
        // Computed once and handed on, so the whole change heads for this fixed target even if
        // what it was derived from changes meanwhile.
        const Value target = targetOf(data);
        // Already there: neither the start nor the arrival is run.
        if (ApproxSame(current(), target)) {
            return;
        }
        if (!jumps(change)) {
            startMoving(data, target, change, run);
            return;
        }
        data.runStart(change, true);
        // What `runStart` sets off may apply another state and end this run. Setting the target
        // then would overwrite the newer state's value.
        if (!run.isOver()) {
            setCurrent(target);
            data.runArrival(change, true);
        }
    }
};

using ColorData = TimedStateData<Color, TimedChange>;

class ChangeSpriteColorOverTime final : public ValueState<4, ColorData> {
public:
    static void describe(TypeBuilder<ChangeSpriteColorOverTime>& type) {
        type.base<TimedState>();
        type.field("_spriteRenderer", &ChangeSpriteColorOverTime::_spriteRenderer).notNull();
    }

private:
    static Vector4 channelsOf(const Color& color) { return {color.r, color.g, color.b, color.a}; }

    std::string_view keys() const override { return "rgba"; }
    Vector4 current() const override { return channelsOf(_spriteRenderer->color()); }
    void setCurrent(Vector4 value) override { _spriteRenderer->setColor({value.x, value.y, value.z, value.w}); }
    Vector4 targetOf(const ColorData& data) const override { return channelsOf(data.target); }

    /// It does not wait for the state's delay.
    void startMoving(ColorData& data, Vector4 target, const StateChange& change, const RunningChange& run) override {
        data.runStart(change, false);
        // `data` is held by reference and must stay in place while the run lasts; the target and
        // the change are copied.
        run.everyFrame([this, &data, target, change] { return stepEachComponent(data, target, change); });
    }

    Handle<SpriteRenderer> _spriteRenderer;
};

using ScaleData = TimedStateData<Vector3, TimedChange>;

class ChangeLocalScaleOverTime final : public ValueState<3, ScaleData> {
public:
    static void describe(TypeBuilder<ChangeLocalScaleOverTime>& type) {
        type.base<TimedState>();
        type.field("_target", &ChangeLocalScaleOverTime::_target).notNull();
        type.field("_treatInitialStateAsOverTime", &ChangeLocalScaleOverTime::_treatInitialStateAsOverTime);
    }

private:
    std::string_view keys() const override { return "xyz"; }
    Vector3 current() const override { return _target->localScale(); }
    void setCurrent(Vector3 value) override { _target->setLocalScale(value); }
    Vector3 targetOf(const ScaleData& data) const override { return data.target; }

    // The initial state jumps unless `_treatInitialStateAsOverTime` is set; for any other way of
    // applying, the change itself decides. Setting the flag thus animates a first state that would
    // otherwise appear at full scale.
    bool jumps(const StateChange& change) const override {
        return change.actionApplyType == ActionApplyType::ImmediateInitialState ? !_treatInitialStateAsOverTime
                                                                                : change.isImmediate();
    }

    void startMoving(ScaleData& data, Vector3 target, const StateChange& change, const RunningChange& run) override {
        // The start is run before the delay, not after it. The change may still call itself
        // immediate here, as `jumps` can let an initial state through to be animated.
        data.runStart(change, change.isImmediate());
        const float startTime = clocks().gameTime() + data.delayBeforeStart.totalSeconds();
        run.everyFrame([this, &data, target, change, startTime] {
            // Returning true without a step keeps the run waiting. Applied at game time 10 with a
            // delay of 0.5, the scale first moves in the frame where the time has reached 10.5.
            return clocks().gameTime() < startTime || stepEachComponent(data, target, change);
        });
    }

    Handle<Transform> _target;
    bool _treatInitialStateAsOverTime = false;
};

/// Sizes and places a renderer in proportion to another.
struct ResizeSpriteData {
    static void describe(TypeBuilder<ResizeSpriteData>& type) {
        type.field("_sampleSizeFrom", &ResizeSpriteData::sampleSizeFrom).notNull();
        type.field("_sizeMultiplier", &ResizeSpriteData::sizeMultiplier);
        type.field("_offsetMultiplier", &ResizeSpriteData::offsetMultiplier);
    }

    /// Moves the renderer, and gives what its sizes are to be multiplied by.
    Vector2 Setup(SpriteRenderer& target) const {
        // Dividing the world bounds by the world scale gives the unscaled size: bounds of 4 by 2
        // at scale 2 give 2 by 1. A zero on either axis would divide by zero, hence the local
        // bounds in that case.
        const Vector2 scale = XY(sampleSizeFrom->transform().lossyScale());
        // Something that is scaled to nothing, as while it appears, still has its own size.
        const Vector2 size = scale.x == 0 || scale.y == 0 ? XY(sampleSizeFrom->localBounds().size())
                                                          : XY(sampleSizeFrom->bounds().size()) / scale;
        // Only x and y are placed; z keeps its value, so the depth does not change. For a size of
        // 2 by 1, an offset multiplier of (0.5, 0) places the renderer at (1, 0), and a size
        // multiplier of (1.5, 1) returns (3, 1).
        target.transform().setLocalPosition({size * offsetMultiplier, target.transform().localPosition().z});
        return size * sizeMultiplier;
    }

    Handle<SpriteRenderer> sampleSizeFrom;
    Vector2 sizeMultiplier{1, 1};
    Vector2 offsetMultiplier{0, 0};
};

using FillData = TimedStateData<Vector2>;

class FillSpriteOverTime final : public ValueState<2, FillData> {
public:
    static void describe(TypeBuilder<FillSpriteOverTime>& type) {
        type.base<TimedState>();
        type.field("_spriteRenderer", &FillSpriteOverTime::_spriteRenderer).notNull();
        type.field("_sizeMultiplierData", &FillSpriteOverTime::_sizeMultiplierData);
    }

private:
    std::string_view keys() const override { return "xy"; }
    Vector2 current() const override { return _spriteRenderer->size(); }
    void setCurrent(Vector2 value) override { _spriteRenderer->setSize(value); }
    // Takes the plain target, so before initialization the other renderer is not measured and this
    // one is not moved.
    void showAtOnce(const FillData& data) override { setCurrent(data.target); }

    Vector2 targetOf(const FillData& data) const override {
        // With multiplier data, `target` is a share of the sampled size rather than a size. Each
        // call measures anew and also moves the renderer through `Setup`, so this is more than a
        // plain getter.
        return _sizeMultiplierData ? data.target * _sizeMultiplierData->Setup(*_spriteRenderer) : data.target;
    }

    /// It starts in the next frame at the earliest.
    void startMoving(FillData& data, Vector2 target, const StateChange& change, const RunningChange& run) override {
        const auto step = [this, &data, target, change] {
            // Moves both axes in one call and tests the value after the move, so the arrival runs
            // in the same frame, unlike in `stepEachComponent`.
            setCurrent(MoveTowards(current(), target, data.speed * clocks().deltaTime()));
            const bool hasArrived = ApproxSame(current(), target);
            if (hasArrived) {
                data.runArrival(change, false);
            }
            return !hasArrived;
        };
        // The wait belongs to the run's tracker, so a start that is still pending ends with the
        // run. The start, the stepping and the timers all begin only after the delay.
        run.tracker().Track(ASync::WithDelay(data.delayBeforeStart, [this, &data, change, run, step] {
            data.runStart(change, false);
            run.everyFrame(step, &_spriteRenderer->sceneObject());
            data.startTimers(change, run);
        }));
    }

    Handle<SpriteRenderer> _spriteRenderer;
    Option<ResizeSpriteData> _sizeMultiplierData;
};

using RotationSettings = Handle<ObjectRotationSettings>;

/// Turns a transform about z, the short way and at an even pace.
template <class T>
class RotatingState : public ObjectState<T> {
public:
    static void describe(TypeBuilder<RotatingState>& type) {
        type.template base<ObjectState<T>>();
        type.field("_rotatingRoot", &RotatingState::_rotatingRoot).notNull();
        type.field("_durationOverride", &RotatingState::_durationOverride);
    }

    bool rotatesObject() const final { return true; }
    // Compares identity, so a child or parent of the rotating root does not count.
    bool rotates(const Transform& transform) const final { return _rotatingRoot.get() == &transform; }

private:
    /// Empty leaves it as it is.
    virtual RotationSettings pick(const T& data) const = 0;

    void SetStateEnabled(T& data, const StateChange& change) final {
        // Happens before the checks, so a turn under way stops where it is even if rotation is
        // disabled or nothing is picked. The member is emptied before the old tween is disposed.
        std::exchange(_rotateTween, {}).Dispose();
        if (!change.rotationEnabled) {
            return;
        }
        // An override from the change wins, and `pick` is then not called at all. Empty settings
        // leave the angle alone.
        if (const RotationSettings settings = change.rotationOverride ? change.rotationOverride : pick(data)) {
            turn(*settings, change.isImmediate());
        }
    }

    void turn(const ObjectRotationSettings& settings, bool isImmediate) {
        const Vector3 start = _rotatingRoot->localEulerAngles();
        // The signed short way round: from 350 to 10 degrees this is 20, not -340. The tween then
        // runs z from 350 up to 370, which is the same angle as 10.
        const float delta = DeltaAngle(start.z, settings.angle);
        // Less than a hundredth of a degree is treated as already there, so no tween is made.
        if (std::abs(delta) < 0.01f) {
            return;
        }
        // The override only decides whether it jumps.
        if (isImmediate || Approx(_durationOverride.GetOrElse(settings.duration), 0)) {
            _rotatingRoot->setLocalEulerAngles(WithZ(start, settings.angle));
            return;
        }
        // Holds its own handle to the root and tests it at each call, since the transform may be
        // gone by then. x and y come from the angles at the start, so changes made to them during
        // the turn are overwritten.
        const auto show = [root = _rotatingRoot, start, delta](float fraction) {
            if (root) {
                root->setLocalEulerAngles(WithZ(start, start.z + Clamp01(fraction) * delta));
            }
        };
        // The tween takes the duration from the settings: an override of 5 with a duration of 2
        // still turns for 2 seconds, while an override of 0 has already jumped above.
        _rotateTween =
            managed(Tweener::tweenFloat(0, 1, Eases::linear, settings.duration, show), *_rotatingRoot).play();
    }

    Handle<Transform> _rotatingRoot;
    Option<float> _durationOverride;
    Disposable _rotateTween;
};

class Rotate final : public RotatingState<RotationSettings> {
    RotationSettings pick(const RotationSettings& settings) const override { return *settings; }
};

struct RotationChoices {
    static void describe(TypeBuilder<RotationChoices>& type) {
        type.field("_settings", &RotationChoices::settings).notNull();
    }

    std::vector<RotationSettings> settings;
};

/// Picks one of the state's rotations each time it is applied.
class Rotate2 final : public RotatingState<RotationChoices> {
    RotationSettings pick(const RotationChoices& data) const override {
        // An empty list gives empty settings, which `SetStateEnabled` takes as no turn;
        // `RandomItem` is not asked to choose from nothing. Repeated applications may pick
        // different angles.
        return data.settings.empty() ? RotationSettings() : RandomItem(data.settings);
    }
};

} // namespace ObjectStates

// `ValueState` and `RotatingState` are only bases and are not registered; a new concrete state
// needs a line here.
void registerAppearanceStates(TypeRegistry& types) {
    using namespace ObjectStates;
    types.addKind<IObjectState, ChangeLocalScaleOverTime>("ChangeLocalScaleOverTime");
    types.addKind<IObjectState, ChangeSpriteColorOverTime>("ChangeSpriteColorOverTime");
    types.addKind<IObjectState, FillSpriteOverTime>("FillSpriteOverTime");
    types.addKind<IObjectState, Rotate>("Rotate");
    types.addKind<IObjectState, Rotate2>("Rotate2");
}

} // namespace dv::game
