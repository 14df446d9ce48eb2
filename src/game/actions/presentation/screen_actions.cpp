/*
 * Hands a request to the camera, the popups or the HUD and returns the task it gets back, so the
 * action lasts as long as that task. What they pass on from the run differs: the camera gets the
 * immediate flag, the overlay gets the cancellation token, and the popup gets neither.
 */
#include "game/actions/action_kinds.h"
#include "game/camera/move_camera.h"
#include "game/hud/ui_manager.h"
#include "game/hud/ui_overlay_effect.h"
#include "services/bundles/game_scene_settings.h"
#include "services/popups/popup_manager.h"

namespace dv::game {
namespace {

class MoveCamera final : public TriggeredAction {
public:
    static void describe(TypeBuilder<MoveCamera>& type) {
        type.base<TriggeredAction>();
        type.field("_positionX", &MoveCamera::_positionX);
        type.field("_floorIndex", &MoveCamera::_floorIndex);
        type.field("_gameSceneSettings", &MoveCamera::_gameSceneSettings);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // An immediate run is not handled here but left to the camera code, which is told of it.
        return MoveCameraToPosition(_positionX, _floorIndex, run.args.commonArgs, run.isImmediate);
    }

    float _positionX = 0;
    int _floorIndex = 0;
    /// Says which location the numbers are meant for. The move itself does not look at it.
    Handle<GameSceneSettings> _gameSceneSettings;
};

/// Lasts until the popup is closed.
class ShowPopupFromManager final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ShowPopupFromManager>& type) {
        type.base<TriggeredAction>();
        type.field("_popupType", &ShowPopupFromManager::_popupType);
    }

private:
    // Nothing is read from the run, so an immediate run shows the popup and waits for it too.
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        return Handle(PopupManager::Instance())->ShowPopup(_popupType);
    }

    PopupManager::PopupType _popupType = PopupManager::PopupType::NoInternet;
};

/// Lasts as long as the overlay.
class UIOverlayEffectAction final : public TriggeredAction {
public:
    static void describe(TypeBuilder<UIOverlayEffectAction>& type) {
        type.base<TriggeredAction>();
        type.field("_prefab", &UIOverlayEffectAction::_prefab).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _prefab; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The manager comes from the run's common arguments, so the run must carry them. The token
        // lets a cancelled run reach the overlay.
        return run.args.commonArgs->uiManager->ShowUIOverlayEffect(_prefab, run.args.commonArgs, run.token);
    }

    Handle<UIOverlayEffect> _prefab;
};

} // namespace

void registerScreenActions(TypeRegistry& types) {
    addActions<MoveCamera, ShowPopupFromManager, UIOverlayEffectAction>(types);
}

} // namespace dv::game
