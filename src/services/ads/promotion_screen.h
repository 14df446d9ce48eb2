#pragma once

#include "core/reactive/subject.h"
#include "services/ads/promotion_list.h"

namespace dv::engine {
class Camera;
class Label;
class UiImage;
} // namespace dv::engine

namespace dv::services {

/// The place of the platform's video player. This one plays nothing; tests raise its events.
class VideoPlayer final : public Component {
public:
    Handle<Camera> targetCamera;
    const Subject2<Unit> onComplete;
    const Subject2<std::string> onError;
};

/// The screen of a promotion. It can be closed after five seconds, and its store link is behind the parental gate.
class CrossPromoteBundleVideo final : public InstanceComponent<CrossPromoteBundleVideo> {
public:
    static void describe(TypeBuilder<CrossPromoteBundleVideo>& type);

    /// Picks the next promotion. False when there is none.
    bool LoadAd();
    bool IsAllLoaded() const { return m_Data && m_Data->Image && m_Data->Icon; }
    /// Shows the picked one.
    void InitAd();
    /// Each runs at most once.
    void SetFinishAction(std::function<void()> completed, std::function<void()> failed);
    void SetCamera(Handle<Camera> camera) const { m_Player->targetCamera = camera; }

    void OnButtonCloseAd() { finish(m_CompleteAction); }
    void OnButtonOpenStore();
    void CompleteDialogClose();
    void OnVideoComplete();
    void OnVideoError() { finish(m_FailedAction); }

private:
    void onStart() override;
    void onDisable() override { stopAllRoutines(); }
    Routine showCloseButtonAfter(float delay);
    void finish(std::function<void()>& action);

    Handle<VideoPlayer> m_Player;
    Handle<UiImage> m_Background;
    Handle<UiImage> m_Icon;
    Handle<Label> m_AppName;
    Handle<SceneObject> m_CloseButton;
    Handle<SceneObject> m_ImagePanel;
    Handle<SceneObject> m_VideoPanel;

    RoutineId _cor = RoutineId::None;
    Option<CrossPromoteAddData> m_Data;
    std::function<void()> m_CompleteAction;
    std::function<void()> m_FailedAction;
};

} // namespace dv::services
