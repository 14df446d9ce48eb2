/*
 * Actions that move, scale, pose or animate things in the scene and the interface. A run enters
 * through the action's PlayAction_CallFromBaseOnly, which reads the authored fields, starts the
 * work and returns a task; that task lasts as long as the movement, except in RunIAnimation, which
 * finishes at once. Tweens made here are tied to the object they move and to the run's token, and
 * the waits look at handles again because an object can go while its action is still running. Work
 * on things in a location leans on the run's common arguments for the camera and the resolver.
 */
#include "core/validation/validation.h"
#include "core/values/unmatched_case.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/instantiate.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/actions/action_kinds.h"
#include "game/actions/presentation/gift_bar_target.h"
#include "game/camera/camera_controller.h"
#include "game/camera/screen_points.h"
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

    // Gathers what the animation should know about the thing it moves. An interactable object
    // supplies its sorting data, cutout behaviour, pivot and tracker, but only when the run has
    // common arguments, since the resolver comes from them. Without a holder or those arguments,
    // the lookup falls through to the trigger forwarder, and failing that to an empty TargetData.
    TargetData targetData(const ActionRun& run) const {
        const SceneObject& object = _transform->sceneObject();
        if (const auto* holder = object.component<InteractableObjectHolder>(); holder && run.args.commonArgs) {
            const InteractableObjectBase& backing = holder->interactableObject();
            const auto init = registeredObject(*holder, run);
            // The object may have no registered counterpart in this run, in which case the tracker
            // is None and the other data still goes along.
            return {holder->GetDefaultSortingDataOrCurrentInitializedOne(run.args.commonArgs->resolver.get()),
                    backing.surfaceCutoutsBehavior(), backing.sortingPivot(),
                    init ? Some(init->sceneObjectTracker()) : None};
        }
        // A forwarder stands in for another object, so the data is built from its parent; a
        // forwarder without a parent counts as none.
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

    // Otherwise the clip could start by itself when its object is enabled, before or besides the
    // run that is meant to start it.
    void Initialize(AudioManagerInit&) override { _animation->setPlayOnEnable(false); }
    AnyHandle ObjectForLogging() const override { return _animation; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // An immediate run has no time to show the clip, so it falls to the next branch and takes
        // the final pose, just as StopAndRewindToEnd does.
        if (_action == Action::RewindToStartAndPlay && !run.isImmediate) {
            // The states go back to the start first, so that a clip that was left part way or at
            // its end plays from the beginning.
            setTimes(0);
            _animation->play();
        } else if (_action == Action::RewindToStartAndPlay || _action == Action::StopAndRewindToEnd) {
            stopAt(1);
        } else if (_action == Action::StopAndRewindStart) {
            stopAt(0);
        } else {
            throw UnmatchedCase(_action);
        }
        // The lambda holds its own copies of the handle and the token, not `this`. The wait ends
        // when the clip stops, the run is cancelled or the player is destroyed; a looping clip
        // therefore holds the task until one of these happens.
        return waitWhile(
            [player = _animation, token = run.token] { return player && player->isPlaying() && !token.isCancelled(); });
    }

    // Poses the object at a share of the clip's length, where 0 is the first moment and 1 the
    // last. The player is stopped first so that playback doesn't move on from the pose.
    void stopAt(float normalizedTime) const {
        _animation->stop();
        // With no default clip there is nothing to sample, but the times of the states are still
        // set.
        if (_animation->clip()) {
            _animation->sampleAt(normalizedTime);
        }
        setTimes(normalizedTime);
    }

    // Applies to every state of the player, not just that of the default clip. Times are
    // normalized, so one value suits clips of different lengths: 0.5 is the middle of each.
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
        // The handle is tested again on each round, because the player may be destroyed while the
        // coroutine is suspended between frames.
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

    // A parameter may be set while the object is inactive, and the animator has to keep it until
    // the object is shown.
    void Initialize() override { _animator->setKeepStateWhenInactive(true); }
    AnyHandle ObjectForLogging() const override { return _animator; }

    // Looks for the parameter by name at validation time, because at run time an unknown name
    // passes silently as a trigger. A lookup that throws is turned into a critical error of its
    // own, so that one broken animator doesn't stop the validation.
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
        // The kind comes from the animator and not from the action, so of the three authored
        // values just the matching one is used. A parameter of kind Int, for example, takes
        // _intValue and ignores the other two.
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

// Scales the target from one size to another over the given duration, and keeps the task open
// until the tween ends, the thing is gone or the run is cancelled.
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
        // The left case is a bare place, which has no scale to change.
        if (target.isLeft()) {
            return {};
        }
        const MovableAbstraction thing = *target.ifRight();
        // Sampling happens once, before the tween, so the start stays fixed even though each step
        // changes the scale that was read.
        const Vector3 start = _sampleStartScaleOnStart ? thing.localScale() : _scaleAtStart;
        // The tween itself runs linearly from 0 to 1 and the ease is applied here. The lerp is
        // unclamped so that an ease may overshoot: from scale 1 to 2, an eased value of 1.1 gives
        // 2.1.
        const auto show = [thing, start, end = _scaleAtEnd, ease = _ease.ease()](float progress) {
            thing.SetLocalScale(LerpUnclamped(start, end, ease(progress)));
        };
        // Goes straight to the value of the ease at 1, so an immediate run ends where the full
        // tween would. A duration of zero or less takes the same way and never reaches the tween.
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
    // An upper limit in world units, applied before the division by the object's own height.
    static constexpr float GREATEST_HEIGHT = 700;

    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The height is the divisor of the scale below, so zero has to be refused before any of it
        // is computed.
        if (_unenlargedHeight == 0) {
            throw std::domain_error("An object of no height cannot be enlarged.");
        }
        const Camera& camera = run.args.commonArgs->cameraController().MainCamera();
        const Vector3 start = _transform->position();
        const float heightInView = camera.worldToViewport(start).y;
        // Maps the object's height in the view, held to 0 to 1, onto 0.3 to 0.7: an object at the
        // bottom edge goes to 0.3, one at 0.5 stays at 0.5. As the picture takes 0.4 of the view's
        // height, its edges then lie between 0.1 and 0.9, so it stays wholly on screen.
        const float targetHeightInView = _zoomStatic ? Clamp01(heightInView) * 0.4f + 0.3f : 0.5f;
        const Vector3 middle = camera.viewportToWorld({0.5f, targetHeightInView, 0});
        // One unit beyond the camera's own z. When zooming in place, the height in the view is
        // added, so of two pictures the lower one gets the smaller z. With the camera at -10 and a
        // height of 0.5, z is -8.5.
        const float z = camera.transform().position().z + 1 + (_zoomStatic ? heightInView : 0);
        const float shareOfView = _zoomStatic ? 0.4f : 0.6f;
        // Twice the orthographic size is the height of the view. With a size of 500 and a share of
        // 0.4 the picture is to be 400 high, so an object of height 200 gets scale 2. With a size
        // of 600 and a share of 0.6 the result would be 720, which is cut to 700.
        const float scale = std::min(2 * camera.orthographicSize() * shareOfView, GREATEST_HEIGHT) / _unenlargedHeight;

        // The depth changes at once and the tween ends on the same z, so the picture is at its
        // final depth from the first frame and moves only across the view.
        _transform->setPosition(WithZ(start, z));
        const Vector3 end{_zoomStatic ? start.x : middle.x, middle.y, z};
        // Scale, position and rotation are joined and so run together over the one duration; the
        // empty rotation turns the picture upright.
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

/// Flies an effect of the interface from a point in the world to the slot that the gift bar fills next.
class FlyParticleInUI final : public TriggeredAction {
public:
    static void describe(TypeBuilder<FlyParticleInUI>& type) {
        type.base<TriggeredAction>();
        type.field("_source", &FlyParticleInUI::_source);
        type.field("_target", &FlyParticleInUI::_target).notNull();
        type.field("_particlePrefab", &FlyParticleInUI::_particlePrefab).notNull();
        type.field("_ease", &FlyParticleInUI::_ease);
        type.field("_duration", &FlyParticleInUI::_duration);
        type.field("_uiCanvas", &FlyParticleInUI::_uiCanvas).notNull();
        type.field("_scaleEase", &FlyParticleInUI::_scaleEase);
        type.field("_startScale", &FlyParticleInUI::_startScale);
        type.field("_endScale", &FlyParticleInUI::_endScale);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The flight leaves nothing behind, so an immediate run can leave it out whole.
        if (run.isImmediate) {
            return {};
        }
        // The field can hold any component, so whether it is a gift bar shows only here.
        const auto* target = dynamic_cast<const IGiftBarTarget*>(_target.get());
        if (!target) {
            throw std::runtime_error("FlyParticleInUI: the target is no gift bar.");
        }
        Transform& canvas = _uiCanvas->transform();
        SceneObject& instance = instantiate(*_particlePrefab, {.parent = &canvas.sceneObject()});
        const Handle<UiRect> rect = instance.component<UiRect>();
        if (!rect) {
            return {};
        }
        const Handle<UiRect> canvasRect = canvas.sceneObject().component<UiRect>();
        const Vector2 size = canvasRect ? canvasRect->size() : Vector2(0, 0);
        if (!run.args.commonArgs) {
            throw std::runtime_error("FlyParticleInUI: it flies only in a location.");
        }
        const Camera& camera = run.args.commonArgs->cameraController().MainCamera();
        const Vector3 viewport = camera.worldToViewport(Vector3(_source.WorldPosition(), 0));
        // The viewport runs from 0 to 1 from a corner, while positions on the canvas are counted
        // from its middle. With a canvas of 1000 by 800, the viewport point (0.75, 0.5) becomes
        // (750, 400) and, less half the size, (250, 0).
        const Vector2 start = Vector2(viewport) * size - size / 2.f;
        // The end is also taken into the canvas's local space, so that both ends can be blended.
        // It is read once: the flight doesn't follow a slot that moves later.
        const Vector2 end = Vector2(canvas.inverseTransformPoint(target->currentGiftTransform()->position()));

        Transform& flying = instance.transform();
        // One linear tween drives two eases, so position and scale can follow different curves
        // over the same time.
        const auto show = [flying = Handle(flying), start, end, ease = _ease, scaleEase = _scaleEase,
                           from = _startScale, to = _endScale](float t) {
            // Clamped, unlike the scale action above: an ease that reaches 1.1 is held at 1, so
            // the effect never flies past the slot or beyond its end scale.
            const float moved = std::clamp(ease(t), 0.f, 1.f);
            const float grown = std::clamp(scaleEase(t), 0.f, 1.f);
            flying->setLocalPosition(Vector3(start + (end - start) * moved, 0));
            flying->setLocalScale(Vector3(1, 1, 1) * (from + (to - from) * grown));
        };
        const TweenManager tween = managed(Tweener::tweenFloat(0, 1, Eases::linear, _duration.totalSeconds(), show),
                                           TweenManagerLifetime::fromSceneObjectAndToken(instance, run.token));
        tween.play();
        return flyThenDestroy(tween, Handle(instance), run.token);
    }

    // Takes everything by value, since the coroutine goes on after the call that started it has
    // returned. A cancelled flight ends the wait too, and the effect is removed either way.
    static Task<> flyThenDestroy(TweenManager tween, Handle<SceneObject> instance, CancellationToken token) {
        co_await waitWhile([tween, token] { return tween.isPlaying() && !token.isCancelled(); });
        // The instance may already be gone with its canvas by the time the wait ends.
        if (instance) {
            instance->destroy();
        }
    }

    CutoutWorldSpacePointData _source;
    Handle<Component> _target;
    Handle<SceneObject> _particlePrefab;
    SerializedEaseV2 _ease;
    Duration _duration = 1_s;
    Handle<Canvas> _uiCanvas;
    SerializedEaseV2 _scaleEase;
    float _startScale = 1;
    float _endScale = 1;
};

} // namespace

void registerAnimationActions(TypeRegistry& types) {
    addActions<RunIAnimation, AnimationAction, TriggeredAnimation, TriggeredAnimatorParameter, ChangeLocalScaleOverTime,
               EnlargeObjectToFitScreen, FlyParticleInUI>(types);
}

} // namespace dv::game
