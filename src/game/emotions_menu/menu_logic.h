#pragma once

// The menu's state kept up to date: its content follows the selected character's hands and body, and each change of
// the content, of the room for icons, or each tap or swipe computes the next state exactly once.

#include "core/reactive/rx_ref.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/selected_character.h"
#include "game/emotions_menu/take_off_clothes.h"

namespace dv::game {

/// Starts at 0 and counts each change of what any of the character's clothing slots wears.
RxVal<int> GetTakeClothesInteractionsChangesCount(const SpineCharacter& character);

class EmotionsMenuLogic {
public:
    /// It follows its inputs until `tracker` is disposed or it is destroyed, whichever comes first.
    EmotionsMenuLogic(RxVal<Option<CharacterData>> selectedCharacter, RxVal<int> itemsPerRow, float iconWidth,
                      float spacing, const ITracker& tracker, TakeOffClothesServices takeOffClothes = {});
    ~EmotionsMenuLogic();
    EmotionsMenuLogic(const EmotionsMenuLogic&) = delete;
    EmotionsMenuLogic& operator=(const EmotionsMenuLogic&) = delete;

    /// A tap or a swipe, handled before this returns.
    void Push(const MenuEvent& event);

    RxVal<EmotionsMenuState> stateRx() const { return _state; }
    /// The selected character's content; null while nobody is selected.
    RxVal<ContentPtr> categoriesRx() const { return _content; }

private:
    void recalculate(const MenuEvent& event);

    EmotionsMenuStateMachine _machine;
    RxVal<ContentPtr> _content;
    RxVal<int> _itemsPerRow;
    RxRef<EmotionsMenuState> _state;
    DisposableTracker _subscriptions;
};

} // namespace dv::game
