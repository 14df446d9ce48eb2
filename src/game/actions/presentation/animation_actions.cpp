#include "core/validation/validation.h"
#include "core/values/unmatched_case.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/actions/action_kinds.h"
#include "game/camera/camera_controller.h"
#include "game/motion/item_animation.h"
#include "game/saving/object_resolver.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/tweening/serialized_ease.h"
#include "kit/tweening/tween_manager.h"
#include "kit/tweening/tweener.h"

namespace dv::game {
namespace {

/// Starts an item animation on a transform, and does not wait for it.
class RunIAnimation final : public TriggeredAction {
public:
    static void describe(TypeBuilder<RunIAnimation>& type) {
        type.base<TriggeredAction>();
        type.field("_animation", &RunIAnimation::_animation).notNull();
        type.field("_transform", &RunIAnimation::_transform).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _transform; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        _animation->Animate(*_transform, run.isImmediate, {}, targetData(run));
        return {};
    }

    TargetData targetData(const ActionRun& run) const {
        const SceneObject& object = _transform->sceneObject();
        if (const auto* holder = object.component<InteractableObjectHolder>(); holder && run.args.commonArgs) {
            const InteractableObjectBase& backing = holder->interactableObject();
            const auto init = registeredObject(*holder, run);
            return {holder->GetDefaultSortingDataOrCurrentInitializedOne(run.args.commonArgs->resolver.get()),
                    backing.surfaceCutoutsBehavior(), backing.sortingPivot(),
                    init ? Some(init->sceneObjectTracker()) : None};
        }
        const auto* forwarder = object.component<TriggerForwarder>();
        return forwarder && forwarder->parentObject() ? TargetData(*forwarder->parentObject()) : TargetData();
    }

    Owned<IAnimation> _animation;
    Handle<Transform> _transform;
};

/// Plays a clip player's default clip, or poses it at either end.
class AnimationAction final : public TriggeredAction, public ITriggeredActionInitialization {
public:
    enum class Action { RewindToStartAndPlay = 0, StopAndRewindToEnd = 1, StopAndRewindStart = 2 };

    static void describe(TypeBuilder<AnimationAction>& type) {
        type.base<TriggeredAction>();
        type.field("_animation", &AnimationAction::_animation).notNull();
        type.field("_action", &AnimationAction::_action);
    }

    void Initialize(AudioManagerInit&) override { _animation->setPlayOnEnable(false); }
    AnyHandle ObjectForLogging() const override { return _animation; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (_action == Action::RewindToStartAndPlay && !run.isImmediate) {
            setTimes(0);
            _animation->play();
        } else if (_action == Action::RewindToStartAndPlay || _action == Action::StopAndRewindToEnd) {
            stopAt(1);
        } else if (_action == Action::StopAndRewindStart) {
            stopAt(0);
        } else {
            throw UnmatchedCase(_action);
        }
        return waitWhile(
            [player = _animation, token = run.token] { return player && player->isPlaying() && !token.isCancelled(); });
    }

    void stopAt(float normalizedTime) const {
        _animation->stop();
        if (_animation->clip()) {
            _animation->sampleAt(normalizedTime);
        }
        setTimes(normalizedTime);
    }

    void setTimes(float normalizedTime) const {
        for (ClipState* state : _animation->states()) {
            state->setNormalizedTime(normalizedTime);
        }
    }

    Handle<ClipPlayer> _animation;
    Action _action = Action::RewindToStartAndPlay;
};

/// Plays the default clip to its end, whatever the run says.
class TriggeredAnimation final : public TriggeredAction {
public:
    static void describe(TypeBuilder<TriggeredAnimation>& type) {
        type.base<TriggeredAction>();
        type.field("animation", &TriggeredAnimation::_animation).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _animation; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        _animation->play();
        while (_animation && _animation->isPlaying()) {
            co_await nextPhase(Phase::LastUpdate);
        }
    }

    Handle<ClipPlayer> _animation;
};

/// Sets a parameter by its own kind. Any other name is taken for a trigger.
class TriggeredAnimatorParameter final : public TriggeredAction,
                                         public ITriggeredActionLateInitialization,
                                         public ICustomValidation {
public:
    static void describe(TypeBuilder<TriggeredAnimatorParameter>& type) {
        type.base<TriggeredAction>();
        type.field("_animator", &TriggeredAnimatorParameter::_animator).notNull();
        type.field("_parameterName", &TriggeredAnimatorParameter::_parameterName);
        type.field("_boolValue", &TriggeredAnimatorParameter::_boolValue);
        type.field("_floatValue", &TriggeredAnimatorParameter::_floatValue);
        type.field("_intValue", &TriggeredAnimatorParameter::_intValue);
    }

    void Initialize() override { _animator->setKeepStateWhenInactive(true); }
    AnyHandle ObjectForLogging() const override { return _animator; }

    ValidationErrors Validate() const override {
        try {
            if (_animator->findParameter(_parameterName)) {
                return {};
            }
            return {CustomErrorWithRef("No such animator param `" + _parameterName + "`",
                                       SceneObjectErrorRef{_animator->sceneObject(), _animator->sceneObject().path()},
                                       ErrorCategory::TodoForRelease_MightCauseVisualBugs)};
        } catch (const std::exception& failure) {
            return {{"Error while validating animator param `" + _parameterName + "`: " + failure.what(),
                     ErrorCategory::Critical_Exception}};
        }
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            return {};
        }
        // An animator takes parameters while its object is inactive too, so nothing needs switching on.
        const AnimatorParameter* parameter = _animator->findParameter(_parameterName);
        switch (parameter ? parameter->kind : AnimatorParameterKind::Trigger) {
        case AnimatorParameterKind::Bool:
            _animator->setBool(_parameterName, _boolValue);
            break;
        case AnimatorParameterKind::Float:
            _animator->setFloat(_parameterName, _floatValue);
            break;
        case AnimatorParameterKind::Int:
            _animator->setInt(_parameterName, _intValue);
            break;
        case AnimatorParameterKind::Trigger:
            _animator->setTrigger(_parameterName);
            break;
        }
        return {};
    }

    Handle<Animator> _animator;
    std::string _parameterName;
    bool _boolValue = false;
    float _floatValue = 0;
    int _intValue = 0;
};

class ChangeLocalScaleOverTime final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<ChangeLocalScaleOverTime>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_ease", &ChangeLocalScaleOverTime::_ease);
        type.field("_scaleAtStart", &ChangeLocalScaleOverTime::_scaleAtStart);
        type.field("_scaleAtEnd", &ChangeLocalScaleOverTime::_scaleAtEnd);
        type.field("_duration", &ChangeLocalScaleOverTime::_duration);
        type.field("_sampleStartScaleOnStart", &ChangeLocalScaleOverTime::_sampleStartScaleOnStart);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        if (target.isLeft()) {
            return {};
        }
        const MovableAbstraction thing = *target.ifRight();
        const Vector3 start = _sampleStartScaleOnStart ? thing.localScale() : _scaleAtStart;
        const auto show = [thing, start, end = _scaleAtEnd, ease = _ease.ease()](float progress) {
            thing.SetLocalScale(LerpUnclamped(start, end, ease(progress)));
        };
        if (run.isImmediate || _duration <= 0_s) {
            show(1);
            return {};
        }
        const TweenManager tween = managed(Tweener::tweenFloat(0, 1, Eases::linear, _duration.totalSeconds(), show),
                                           TweenManagerLifetime::fromComponentAndToken(*thing.component(), run.token));
        tween.play();
        return waitWhile([=, token = run.token] { return thing && tween.isPlaying() && !token.isCancelled(); });
    }

    SerializedEaseV2 _ease;
    Vector3 _scaleAtStart;
    Vector3 _scaleAtEnd;
    Duration _duration;
    bool _sampleStartScaleOnStart = false;
};

/// Holds a picture up in front of the camera, upright, and leaves it there.
class EnlargeObjectToFitScreen final : public TriggeredAction {
public:
    static void describe(TypeBuilder<EnlargeObjectToFitScreen>& type) {
        type.base<TriggeredAction>();
        type.field("_transform", &EnlargeObjectToFitScreen::_transform).notNull();
        type.field("_unenlargedHeight", &EnlargeObjectToFitScreen::_unenlargedHeight).nonZero();
        type.field("_duration", &EnlargeObjectToFitScreen::_duration);
        type.field("_ease", &EnlargeObjectToFitScreen::_ease);
        type.field("_zoomStatic", &EnlargeObjectToFitScreen::_zoomStatic);
    }

    AnyHandle ObjectForLogging() const override { return _transform; }

private:
    static constexpr float GREATEST_HEIGHT = 700;

    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (_unenlargedHeight == 0) {
            throw std::domain_error("An object of no height cannot be enlarged.");
        }
        const Camera& camera = run.args.commonArgs->cameraController().MainCamera();
        const Vector3 start = _transform->position();
        const float heightInView = camera.worldToViewport(start).y;
        const float targetHeightInView = _zoomStatic ? Clamp01(heightInView) * 0.4f + 0.3f : 0.5f;
        const Vector3 middle = camera.viewportToWorld({0.5f, targetHeightInView, 0});
        const float z = camera.transform().position().z + 1 + (_zoomStatic ? heightInView : 0);
        const float shareOfView = _zoomStatic ? 0.4f : 0.6f;
        const float scale = std::min(2 * camera.orthographicSize() * shareOfView, GREATEST_HEIGHT) / _unenlargedHeight;

        _transform->setPosition(WithZ(start, z));
        const Vector3 end{_zoomStatic ? start.x : middle.x, middle.y, z};
        return TweenSequence()
            .append(tweenScale(*_transform, {scale, scale, _transform->localScale().z}, _duration))
            .join(tweenPosition(*_transform, end, _duration))
            .join(tweenRotation(*_transform, {}, _duration))
            .ease(_ease)
            .linkTo(_transform->sceneObject())
            .finished(run.token);
    }

    Handle<Transform> _transform;
    float _unenlargedHeight = 1;
    float _duration = 0.2f;
    EaseKind _ease = EaseKind::Linear;
    /// It grows about where it is, in place of coming to the middle.
    bool _zoomStatic = true;
};

// TODO(gift progress bar): `FlyParticleInUI`, which flies an effect from a tutorial's point to the bar's next gift.

} // namespace

void registerAnimationActions(TypeRegistry& types) {
    addActions<RunIAnimation, AnimationAction, TriggeredAnimation, TriggeredAnimatorParameter, ChangeLocalScaleOverTime,
               EnlargeObjectToFitScreen>(types);
}

} // namespace dv::game
