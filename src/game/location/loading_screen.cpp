#include "game/location/loading_screen.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/loop/routine.h"
#include "engine/ui/label.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/back_button/back_manager.h"

namespace dv::game {
namespace {

Routine creep(Handle<LoadingScreen> screen, float from) {
    for (float share = 0;;) {
        share = MoveTowards(share, 1, 0.02f);
        screen->goalProgress = from + (LoadingScreenInit::SCENE_LOADING_PROGRESS_MAX - from) * share;
        co_yield StepWait::seconds(0.1f);
    }
}

} // namespace

void LoadingScreen::describe(TypeBuilder<LoadingScreen>& type) {
    type.base<Component>();
    type.field("_percentText", &LoadingScreen::_percentText).notNull();
    type.field("_tweenManager", &LoadingScreen::_tweenManager).notNull();
}

void LoadingScreen::SetProgress(float progress) const {
    _tweenManager->timeline()->setTimePassed(progress * TIMELINE_SECONDS);
    _percentText->setText(format("{}%", std::lround(progress * 100)));
}

void LoadingScreen::Reset() {
    currentProgress = 0;
    goalProgress = 0;
    SetProgress(0);
}

void LoadingScreen::onUpdate() {
    if (currentProgress < goalProgress) {
        currentProgress = MoveTowards(currentProgress, goalProgress, clocks().deltaTime() * MAX_PROGRESS_PER_SECOND);
        SetProgress(currentProgress);
    }
}

LoadingScreenInit::~LoadingScreenInit() {
    letBackKeyGo();
}

void LoadingScreenInit::SetEnabled(bool enabled, const std::string& tag) {
    holdBackKey(enabled && _backing);
    if (!_backing) {
        return;
    }
    Log::Debug(format("Loading screen {} by {}", enabled ? "shown" : "hidden", tag));
    if (enabled) {
        _backing->sceneObject().setActive(true);
        _enabledRx.setValue(true);
    } else {
        _enabledRx.setValue(false);
        _backing->sceneObject().setActive(false);
    }
}

void LoadingScreenInit::holdBackKey(bool isHeld) {
    if (isHeld) {
        _backKeyRelease = {};
        const Handle<services::BackManager> back = services::BackManager::Instance();
        if (!_backKey && back) {
            // The newest handler takes the key, and this one lets it go by.
            _backKey = back->Register([] {});
        }
    } else if (_backKey) {
        // A press read in this frame came while the last frame showed the cover, though the back manager may not have
        // looked at it yet. The renderer's hook was added at start-up, before this one, so this runs once the frame is
        // drawn without the cover; a hide that comes after the drawing waits for the next frame's.
        _backKeyRelease = app().addHook(Phase::Draw, [this] { letBackKeyGo(); });
    }
}

void LoadingScreenInit::letBackKeyGo() {
    _backKeyRelease = {};
    if (const Handle<services::BackManager> back = services::BackManager::Instance(); back && _backKey) {
        back->Unregister(_backKey);
    }
    _backKey.reset();
}

void LoadingScreenInit::SetSpawnProgress(std::uint32_t spawnedObjects, std::uint32_t totalObjects) {
    TryStopFloatAnimation();
    const float share = totalObjects == 0 ? 1 : static_cast<float>(spawnedObjects) / static_cast<float>(totalObjects);
    SetGoalProgress(SCENE_LOADING_PROGRESS_MAX + 0.1f * share);
}

void LoadingScreenInit::StartSceneLoadingProgress(float from) {
    TryStopFloatAnimation();
    // The first menu loads behind the splash screen.
    if (_backing->sceneObject().isActiveInHierarchy()) {
        runningFloatAnimation = _backing->startRoutine(creep(_backing, from));
    }
}

void LoadingScreenInit::TryStopFloatAnimation() {
    if (const Option<RoutineId> routine = std::exchange(runningFloatAnimation, None); routine && _backing) {
        _backing->stopRoutine(*routine);
    }
}

} // namespace dv::game
