#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/loop/application.h"
#include "engine/scene/component.h"
#include "game/forward.h"

namespace dv::engine {
class Label;
class Routine;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::services {
class BackEntity;
}

namespace dv::game {

class LoadingScreenInit;

/// The cover over the whole screen, as the rest of the game sees it. Progress runs from 0 to 1.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;

    /// The tag names the caller. A hide always hides, whoever else has shown it.
    virtual void SetEnabled(bool enabled, const std::string& tag) = 0;
    virtual void Reset() = 0;
    /// Spawning the saved objects takes the goal from 0.8 to 0.9.
    virtual void SetSpawnProgress(std::uint32_t spawnedObjects, std::uint32_t totalObjects) = 0;
    virtual void SetGoalProgress(float progress) = 0;
    virtual RxVal<bool> enabledRx() const = 0;
};

/// Shows a progress that chases its goal at a limited speed, and falls only when it is reset. While it is shown the
/// back key does nothing: the exit dialog would open under the cover, unseen, and stand there once the cover was gone.
/// That holds until a frame has been drawn without it, so that a press that came while the cover was on screen is
/// ignored in the frame that takes it away too, whichever of the frame's callbacks runs first.
class LoadingScreen final : public Component {
public:
    using Init = LoadingScreenInit;

    static constexpr float MAX_PROGRESS_PER_SECOND = 0.5f;
    /// The animation is not played: the progress places it within this many seconds.
    static constexpr float TIMELINE_SECONDS = 3;

    static void describe(TypeBuilder<LoadingScreen>& type);

    float currentProgress = 0;
    float goalProgress = 0;

    void SetProgress(float progress) const;
    void Reset();

private:
    void onUpdate() override;

    Handle<Label> _percentText;
    Handle<FlowTweenManagerV2> _tweenManager;
};

class LoadingScreenInit final : public Object, public ILoadingScreen {
public:
    static constexpr float SCENE_LOADING_PROGRESS_MAX = 0.8f;

    explicit LoadingScreenInit(LoadingScreen& backing) : _backing(backing) {}
    ~LoadingScreenInit() override;

    void SetEnabled(bool enabled, const std::string& tag) override;
    void Reset() override { _backing->Reset(); }
    void SetSpawnProgress(std::uint32_t spawnedObjects, std::uint32_t totalObjects) override;
    void SetGoalProgress(float progress) override { _backing->goalProgress = progress; }
    RxVal<bool> enabledRx() const override { return _enabledRx; }

    /// A scene does not tell how far it has loaded, so the goal creeps up for five seconds.
    void StartSceneLoadingProgress(float from);
    void TryStopFloatAnimation();

private:
    /// Takes the back key for the cover while it is shown, or gives it back once a frame has been drawn without it.
    void holdBackKey(bool isHeld);
    void letBackKeyGo();

    Handle<LoadingScreen> _backing;
    RxRef<bool> _enabledRx{false};
    std::shared_ptr<services::BackEntity> _backKey;
    /// Set from the hide until the next frame's drawing is over.
    FrameHook _backKeyRelease;
    Option<RoutineId> runningFloatAnimation;
};

} // namespace dv::game
