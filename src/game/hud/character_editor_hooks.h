#pragma once

// What the HUD asks of the character editor, which this folder does not see. The editor registers its side when the
// game starts; without it, and in a location whose clothes settings lack the pictures of the editor's tab, the HUD
// offers no editor.

#include "core/async/future.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/scene/component.h"
#include "game/drawer/drawer_tab.h"

namespace dv::engine {
class Camera;
class Canvas;
} // namespace dv::engine

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class ILoadingScreen;

/// The character editor's part in one location's HUD: its data for the drawer's tab, its window and its button.
class HudCharacterEditor {
public:
    struct Args {
        Handle<SpineMaterialsCache> spineMaterialsCache;
        Handle<ClothesSettingsInit> clothesSettings;
        Handle<GameSceneSettings> gameSceneSettings;
        Handle<AudioManagerInit> audio;
        Handle<Camera> uiCamera;
        Handle<IBundleCache> bundleCache;
        /// Something went into the drawer or out of it.
        Observable<Unit> characterSelectionChanged;
        Handle<CameraControllerInit> cameraController;
        Handle<ILoadingScreen> loadingScreen;
        Subject2<Unit> dropAllDraggedObjects;
        RxRef<bool> characterEditorIsVisibleRx;
        Handle<ITemplatesCache> templatesCache;
        /// May be empty.
        Handle<PatientsInit> patients;
        /// The window is made under it.
        Handle<Canvas> canvasFullHeightScaling;
        /// The tasks of the window end with it.
        Handle<Component> owner;
        Future<CommonArgs> commonArgsFtr = unfulfilled;
        ITracker tracker;
        /// Whether the location has a room editor, whose first visit the editor's button waits for.
        bool hasRoomEditor = false;
    };

    virtual ~HudCharacterEditor() = default;

    /// Makes the drawer's tab of the characters made in the editor.
    virtual MakeCharacterEditorTab drawerTab() = 0;
    /// Once the drawer is made: the HUD's editor button, which may be empty, and the drawer's opening on the tab when
    /// the editor asks for it. `openDrawer` opens the drawer, if it can be.
    virtual void Bind(Handle<UIButton> charEditorButton, CharacterSelectionInit& drawer,
                      std::function<bool()> openDrawer) = 0;
    /// Gives the editor's file to the location's save that is starting, whose files it goes in with.
    virtual void SaveCharactersToDisk() = 0;
    /// When the editor has just made a character, opens the drawer on its tab a little later.
    virtual void OpenCharacterEditorTabIfNeeded() = 0;
};

using HudCharacterEditorFactory = std::function<std::unique_ptr<HudCharacterEditor>(HudCharacterEditor::Args)>;
void RegisterHudCharacterEditor(HudCharacterEditorFactory factory);
/// Null where nothing is registered, or the location offers no editor.
std::unique_ptr<HudCharacterEditor> MakeHudCharacterEditor(HudCharacterEditor::Args args);

} // namespace dv::game
