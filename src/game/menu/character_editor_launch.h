#pragma once

// How the menu opens the character editor, which this folder does not see. The editor registers its launch when the
// game starts; without one the menu's editor button does nothing but say so in the log.

#include "core/reactive/rx_ref.h"
#include "core/reactive/tracker.h"
#include "engine/scene/component.h"
#include "game/forward.h"

namespace dv::engine {
class Camera;
}

namespace dv::game {

class ILoadingScreen;

/// What one launch from the menu is given. The launch builds a stage for the editor, since the menu has neither a world
/// camera nor loaded clothing, and takes it down again when the editor closes.
struct MenuCharacterEditorArgs {
    Handle<ClothesSettingsInit> clothesSettings;
    Handle<IBundleCache> bundleCache;
    /// The editor's screen is made under it.
    Handle<Transform> uiParent;
    Handle<Camera> uiCamera;
    Handle<ILoadingScreen> loadingScreen;
    RxRef<bool> characterEditorIsVisibleRx;
    /// The menu's: the launch ends with it.
    ITracker menuTracker;
    /// The menu's camera, music and map buttons, which give way to the editor.
    RxRef<bool> commonMenuItemsEnabled;
    RxRef<bool> characterEditorIsOpenRx;
    /// Its tasks belong to it.
    Handle<Component> owner;
};

using MenuCharacterEditorLaunch = std::function<void(const MenuCharacterEditorArgs& args)>;
/// `wasEnteredOnce` tells whether the player has ever been in the editor, which the menu's button invites to until
/// then.
void RegisterMenuCharacterEditorLaunch(MenuCharacterEditorLaunch launch, std::function<RxVal<bool>()> wasEnteredOnce);
/// False when nothing is registered.
bool LaunchCharacterEditorFromMenu(const MenuCharacterEditorArgs& args);
/// Whether the player has ever been in the character editor; true when nothing is registered, as there is no editor to
/// invite to.
RxVal<bool> CharacterEditorWasEnteredOnceForMenu();

} // namespace dv::game
