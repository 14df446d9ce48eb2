#pragma once

// What the HUD asks of the emotions menu, which this folder does not see. The menu registers its side when the game
// starts; without it, or in a location whose clothes settings name no menu, the HUD runs without one.

#include "core/math/rect.h"
#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "game/objects/init_parameters.h"

namespace dv::game {

/// The emotions menu of one location's HUD.
class HudEmotionsMenu {
public:
    struct Args {
        Handle<const PostLoadInitCommonArgs> commonArgs;
        /// The menu is made under it.
        Handle<SceneObject> parent;
        /// The tasks of the menu end with it.
        Handle<Component> owner;
        RxVal<bool> characterSelectionActiveRx;
        RxVal<bool> popupIsShownRx;
        RxVal<bool> characterEditorIsVisibleRx;
        RxVal<bool> roomEditorIsOpenRx;
        ITracker tracker;
    };

    virtual ~HudEmotionsMenu() = default;

    /// Selects the character, and expands the menu on the category of that emotion set's address when one is given.
    /// Before the menu has loaded it only selects the character once it has.
    virtual void TryOpeningMenu(const Handle<SpineCharacter>& character,
                                const Option<std::string>& maybeSpecificCategoryGuid) = 0;
    /// Where the menu stands over the game now, in screen pixels: its main button and its strip, each while it shows.
    /// Nothing before it has loaded or while it is hidden.
    virtual std::vector<Rect> partsOnScreen() const = 0;
};

using HudEmotionsMenuFactory = std::function<std::unique_ptr<HudEmotionsMenu>(HudEmotionsMenu::Args)>;
void RegisterHudEmotionsMenu(HudEmotionsMenuFactory factory);
/// Null where nothing is registered.
std::unique_ptr<HudEmotionsMenu> MakeHudEmotionsMenu(HudEmotionsMenu::Args args);

} // namespace dv::game
