/*
 * Runs a figure over its authored data: it loads the animation controller, advances the skeleton,
 * applies skins and resets variables to their defaults. An ordinary update asks the controller
 * first, then moves the animation on, then dresses the figure, and in the world ends with the late
 * step. Two other paths serve figures that need a finished shape outside that rhythm: one runs the
 * animation forward by several seconds, the other does not move time at all. Subscriptions hang on
 * `_lifetime`, whose disposal also releases the tracker and the collected skin.
 */
#include "game/figures/figure_runtime.h"

#include "engine/loop/clocks.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/world_skeleton.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

/// After a longer gap between updates, a figure goes on from where it was.
constexpr double LONGEST_STEP_SECONDS = 1;
// In the world a figure is run forward by 3 steps of 2 seconds, 6 in all; on a canvas it takes a
// single step of 10.
constexpr int SETTLING_STEPS = 3;
constexpr float SETTLING_STEP_SECONDS = 2;
constexpr float CANVAS_SETTLING_SECONDS = 10;

TovoSpineAnimationControllerBase& loadController(const TovoSpineAnimation& figure,
                                                 const TovoSpineAnimationInit::Args& args) {
    // An override is taken as it is, and the figure's own reference is then not loaded.
    const Handle<TovoSpineAnimationControllerBase> controller =
        args.maybeControllerOverride ? args.maybeControllerOverride
                                     : args.bundleCache->Load(figure.animationController());
    if (!controller) {
        const std::string message = format("Failed to load animation controller for `{}` from `{}`.",
                                           figure.sceneObject().name(), figure.animationController());
        Log::Error(message, &figure);
        throw std::runtime_error(message);
    }
    return *controller;
}

/// Null, after an error about `asked`, if the figure does not declare the type.
const TovoSpineAnimation::EnumCases* declaredCases(const TovoSpineAnimation& figure,
                                                   const Handle<TovoSpineEnumTypeAsset>& enumType,
                                                   const AnyHandle& asked) {
    // `asked` serves only the message, so a caller that was given a case can have the case named
    // instead of its type.
    const TovoSpineAnimation::EnumCases* cases = figure.enumVariables().find(enumType);
    if (!cases) {
        Log::Error(format("Enum `{}` not found in `{}`.", assetNameOr(asked, "null"), figure.sceneObject().name()),
                   &figure);
    }
    return cases;
}

} // namespace

TrackMixer& TovoSpineAnimationInit::skeletonAnimationState() const {
    return _player->mixer();
}

const TovoSkeletonData& TovoSpineAnimationInit::skeletonData() const {
    return *_player->rig();
}

// Members are initialised in the order of their declaration, whatever the order here, so `_player`
// must stay declared ahead of `_isInWorld` and `_animationNames`, which read it. The controller is
// loaded before anything is built or tracked, so a failed load leaves no segments, links or
// subscriptions behind.
TovoSpineAnimationInit::TovoSpineAnimationInit(TovoSpineAnimation& backing, const Args& args)
    : _backing(backing),
      _player(backing.skeletonAnimation()),
      _isInWorld(_player.as<WorldSkeleton>()),
      _materialsCache(args.materialsCache),
      _templatesCache(args.templatesCache),
      _hideSkinWithNoPalette(args.hideSkinWithNoPalette),
      _animationNames(Handle<const TrackMixer>::within(_player, &_player->mixer())) {
    backing.customUpdateFuncOpt = args.customUpdateFuncOpt;
    TovoSpineAnimationControllerBase& controller = loadController(backing, args);
    // The segments and links must exist before the controller's runtime is created and first asked
    // for animations.
    backing.buildParts();

    args.tracker.Track(_lifetime);
    try {
        _animationsController = args.createInitDelegate
                                    ? args.createInitDelegate(controller, *this, _lifetime, _animationNames)
                                    : controller.CreateInit(*this, _lifetime, _animationNames);
        _onTrigger.Subscribe(
            _lifetime, [this](const TovoAnimationTrigger& trigger) { _animationsController->OnTrigger(trigger); });
        _lifetime.Track([this] {
            _tracker.Dispose();
            _collectedSkin->clear();
        });
        UpdateAnimationsController(false);
        startFloatEffects();
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the subscriptions made so
        // far, which hold `this`, have to be ended here.
        _lifetime.Dispose();
        throw;
    }

    // From here on the skeleton is advanced by this class, through `update` and the settling
    // paths.
    _player->setManual(true);
    _player->setModeWhenInvisible(SkeletonUpdateMode::Nothing);
    if (args.customUpdateFuncOpt) {
        args.customUpdateFuncOpt->Subscribe(_lifetime, [this] { update(); });
    }
}

void TovoSpineAnimationInit::onExpire() {
    // The trigger subscription ends with the lifetime, so it has to go before the controller
    // expires; otherwise a trigger could still be passed to an expired controller.
    _lifetime.Dispose();
    _tracker.Dispose();
    if (_animationsController) {
        _animationsController->expire();
    }
}

void TovoSpineAnimationInit::startFloatEffects() {
    for (const auto& [name, declared] : _backing->floatVariables()) {
        SetFloat(name, declared.defaultValue);
        // The name is captured by value because the lambda outlives the loop. The effects are
        // looked up again at each change, so no pointer into the dictionary is held; the entry is
        // expected to stay there as long as the subscription.
        GetFloat(name).Subscribe(_lifetime, [this, name](float value) {
            for (const Owned<IFloatEffect>& effect : _backing->floatVariables().find(name)->effects) {
                effect->Apply(value, *this);
            }
        });
    }
}

void TovoSpineAnimationInit::update() {
    const double now = clocks().now(Clock::Real);
    // The first update has no earlier time and so measures 0.
    const double elapsed = now - _lastUpdateTime.GetOrElse(now);
    UpdateAnimationsController(false);
    // A gap of 0.02 seconds is played as it is, while one of 5 seconds becomes a step of 0, so the
    // animation does not jump ahead after a pause. A gap of exactly 1 second is still played.
    _player->advance(elapsed > LONGEST_STEP_SECONDS ? 0 : static_cast<float>(elapsed));
    _lastUpdateTime = clocks().now(Clock::Real);
    // One of the animations' events may have been the end of the figure.
    if (!isAlive() || !_player) {
        return;
    }

    UpdateSkins(false, _lifetime);
    if (_isInWorld) {
        // The late step is allowed just for this call. The flag ends up false even if
        // `setAllowUsingLateUpdate` had set it to true before.
        _player->setAllowsLateStep(true);
        _player->lateStep();
        _player->setAllowsLateStep(false);
    }
}

// The skins go on first, so that the settling steps already work on the dressed figure. These
// steps go straight to the player, where the limit on long gaps in `update` does not apply.
void TovoSpineAnimationInit::ForcedManualUpdate(const ITracker& mainTracker, const SkinUpdateOptions& options) {
    UpdateSkins(true, mainTracker, options);
    if (_isInWorld) {
        settleInWorld();
    } else {
        _player->advance(CANVAS_SETTLING_SECONDS);
        _player->lateStep();
    }
}

// A skeleton poses itself and its links under an inactive parent too, so it can stay where it is.
void TovoSpineAnimationInit::settleInWorld() {
    SkeletonPlayer& player = *_player;
    const auto setModes = [&](SkeletonUpdateMode mode) {
        player.setMode(mode);
        player.setModeWhenInvisible(mode);
    };
    // The constructor sets the mode for an unseen skeleton to `Nothing`, so both modes are raised
    // while the figure settles. Afterwards both are `Nothing`, whatever they were before.
    setModes(SkeletonUpdateMode::Full);
    for (int step = 0; step < SETTLING_STEPS; ++step) {
        // The controller is asked before each step, so it can change the animation between steps.
        UpdateAnimationsController(true);
        player.advance(SETTLING_STEP_SECONDS);
        player.rebuildMesh();
    }
    setModes(SkeletonUpdateMode::Nothing);
}

// Dresses the figure and brings pose and mesh up to date without advancing the animation or
// touching the time of the last update.
void TovoSpineAnimationInit::ShapeWhileUnseen() {
    if (!isAlive() || !_player) {
        return;
    }
    UpdateSkins(false, _lifetime);
    _player->refreshPose();
    _player->rebuildMesh();
}

// On a canvas the answer is always true, and the setter below changes nothing there.
bool TovoSpineAnimationInit::allowUsingLateUpdate() const {
    return !_isInWorld || _player->allowsLateStep();
}

void TovoSpineAnimationInit::setAllowUsingLateUpdate(bool allowed) {
    if (_isInWorld) {
        _player->setAllowsLateStep(allowed);
    }
}

void TovoSpineAnimationInit::SetFloatToDefault(const TovoSpineFloat& name) {
    if (_backing) {
        const FloatEffects* declared = _backing->floatVariables().find(name);
        // A variable that the figure does not declare goes to 0, without an error.
        SetFloat(name, declared ? declared->defaultValue : 0);
    }
}

void TovoSpineAnimationInit::SetEnumToDefault(const Handle<TovoSpineEnumTypeAsset>& enumType) {
    // An undeclared type is logged by `declaredCases`. A declared type with no cases has no
    // default, and its variable is quietly left as it is.
    if (const auto* declared = declaredCases(*_backing, enumType, enumType); declared && declared->defaultCase()) {
        SetEnum(declared->defaultCase());
    }
}

// Withdraws a case only if it still holds. With plain as the default, withdrawing angry while
// angry is set gives plain, but if sad has been set since, sad stays. A type with no value yet
// also gets its default. The case must not be null, as its type is read at once.
void TovoSpineAnimationInit::SetEnumToDefaultIfSame(const Handle<TovoSpineEnumCaseAsset>& enumCase) {
    if (declaredCases(*_backing, enumCase->enumType(), enumCase)) {
        const auto* current = _variables.GetEnumState_Unsafe().find(enumCase->enumType());
        if (!current || *current == enumCase) {
            SetEnumToDefault(enumCase->enumType());
        }
    }
}

} // namespace dv::game
