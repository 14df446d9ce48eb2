#pragma once

// The menu at work: it follows the selected character, measures the room for icons once a second, turns taps on its
// buttons and flat drags over its strip into the logical state's events, and steps what the player sees once a frame.
// The scene's component only shows what this holds.

#include "game/emotions_menu/menu_logic.h"
#include "game/emotions_menu/selected_character.h"
#include "game/emotions_menu/visual_state.h"

#include <functional>

namespace dv::game {

class EmotionsMenuRuntime {
public:
    /// How often, in seconds of real time, the room for icons is measured again.
    static constexpr double FREE_WIDTH_POLL_INTERVAL = 1.0;

    struct Args {
        EmotionsMenuSelection::Inputs selection;
        float iconWidth = 100;
        float spacing = 10;
        EmotionsMenuVisualSettings visuals;
        /// The width that icons may take now.
        std::function<float()> freeWidthForIcons;
        TakeOffClothesServices takeOffClothes;
    };

    EmotionsMenuRuntime(Args args, const ITracker& tracker);
    ~EmotionsMenuRuntime();
    EmotionsMenuRuntime(const EmotionsMenuRuntime&) = delete;
    EmotionsMenuRuntime& operator=(const EmotionsMenuRuntime&) = delete;

    /// Selects the character, and when an emotion set's address is given, expands the menu on its category.
    void TryOpeningMenu(const Handle<SpineCharacter>& character, const Option<std::string>& maybeSpecificCategoryGuid);

    void ClickMainButton();
    void ClickCategoryButton(const CategoryPtr& category);
    /// Jumps to the character's own feelings, where the shortcut is offered.
    void ClickShortcutButton();
    /// The feelings that the shortcut leads to; null while it is not offered.
    CategoryPtr shortcutCategory() const;

    // A drag over the strip: one that ends long and flat enough turns the page.
    void OnBeginDrag(Vector2 screenPosition);
    void OnEndDrag(Vector2 screenPosition);

    /// One frame: `now` is game time, `realTime` real time, both in seconds.
    void Update(double now, double realTime, float deltaTime);

    RxVal<EmotionsMenuState> stateRx() const { return _logic->stateRx(); }
    RxVal<ContentPtr> categoriesRx() const { return _logic->categoriesRx(); }
    RxVal<int> itemsPerRowRx() const { return _itemsPerRow; }
    const EmotionsMenuVisuals& visuals() const { return _visuals; }
    /// Changes only when the visual state really changes.
    RxVal<EmotionsMenuVisualState> visualStateRx() const { return _visualState; }
    /// One flag a page, set for the page that shows.
    RxVal<std::vector<bool>> pageDotsRx() const { return _pageDots; }
    EmotionsMenuSelection& selection() { return _selection; }

private:
    void measureFreeWidth(double realTime);

    Args _args;
    EmotionsMenuSelection _selection;
    RxRef<int> _itemsPerRow{1};
    std::unique_ptr<EmotionsMenuLogic> _logic;
    EmotionsMenuVisuals _visuals;
    RxRef<EmotionsMenuVisualState> _visualState;
    RxVal<std::vector<bool>> _pageDots;
    Option<double> _lastMeasuredAt;
    Vector2 _startPos{0, 0};
    bool _isDragging = false;
    DisposableTracker _subscriptions;
};

/// The main button's label: nothing when it shows a picture, else the category's name with spaces for underscores.
std::string MainButtonLabel(const Handle<Sprite>& sprite, std::string_view setNameForEditor);

/// `totalPages` flags, the one of `selectedPageIdx` set.
std::vector<bool> PageDotFlags(int selectedPageIdx, int totalPages);

/// The first category whose emotion set was loaded from that address; null for none.
CategoryPtr FindCategoryBySetAddress(std::span<const CategoryPtr> categories, std::string_view address);

} // namespace dv::game
