#pragma once

// Which character the emotions menu serves: the one last clicked, picked up or given something to hold, until the
// floor changes or it is put away. The drawer, a popup and the editors only hide the menu, and give it back the same
// character when they close.

#include "core/reactive/rx_ref.h"
#include "game/objects/init_parameters.h"

namespace dv::game {

class SpineCharacterInit;
class TovoSpineCharacterNonHandsEmotionMainSet;
struct TovoSpineCharacterTakeOffClothingData;

/// What a kind of character may take off; null where it may take off nothing.
using TakeOffClothingResolver =
    std::function<std::shared_ptr<const TovoSpineCharacterTakeOffClothingData>(const SpineCharacter&)>;

/// The selected character as the menu sees it.
struct CharacterData {
    Handle<SpineCharacter> character;
    Handle<SpineCharacterInit> controller;
    Handle<TovoSpineCharacterNonHandsEmotionMainSet> emotions;
    /// One for each kind of character, shared.
    std::shared_ptr<const TovoSpineCharacterTakeOffClothingData> takeOffClothingEmotions;

    bool operator==(const CharacterData&) const = default;
    std::string ToString() const;
};

struct SelectedCharacterImpactingEvent {
    enum class Kind {
        FloorChanged,
        OpenMenuFromCode,
        SelectedCharacterGotDisabled,
        SpineCharacterStartedHoldingSomethingInHand,
        SpineCharacterWasClicked,
    };

    Kind kind = Kind::FloorChanged;
    Handle<SpineCharacter> character;
    /// For `SpineCharacterStartedHoldingSomethingInHand`.
    Handle<IHandHeld> handHeld;
};

/// Data only for a character with an emotions runtime and emotions settings.
Option<CharacterData> ResolveCharacter(const Handle<SpineCharacter>& character,
                                       const TakeOffClothingResolver& takeOffClothing = {});

/// The selection after an event, or after the set of picked-up objects changed when `event` is null.
Option<CharacterData> NextSelectedCharacter(const Option<CharacterData>& previous,
                                            const SelectedCharacterImpactingEvent* event,
                                            const PickedUpObjects& pickedUp,
                                            const TakeOffClothingResolver& takeOffClothing = {});

/// What else covers the game, and hides the menu while it does.
struct MenuBlockers {
    bool drawerOpen = false;
    bool popupShown = false;
    bool characterEditorVisible = false;
    bool roomEditorOpen = false;

    bool any() const { return drawerOpen || popupShown || characterEditorVisible || roomEditorOpen; }
    bool operator==(const MenuBlockers&) const = default;
};

inline Option<CharacterData> GateSelectedCharacter(const Option<CharacterData>& selected,
                                                   const MenuBlockers& blockers) {
    return blockers.any() ? None : selected;
}

/// Follows the selection rule over the location's streams, and lets go of a character that is hidden or blocked.
class EmotionsMenuSelection {
public:
    struct Inputs {
        RxVal<PickedUpObjects> pickedUpObjectsRx;
        Observable<std::pair<Handle<SpineCharacter>, Handle<IHandHeld>>> startedHolding;
        Observable<Handle<SpineCharacter>> clicked;
        RxVal<int> currentFloorIndex;
        RxVal<MenuBlockers> blockers;
        TakeOffClothingResolver takeOffClothing = {};
    };

    explicit EmotionsMenuSelection(Inputs inputs);
    ~EmotionsMenuSelection();
    EmotionsMenuSelection(const EmotionsMenuSelection&) = delete;
    EmotionsMenuSelection& operator=(const EmotionsMenuSelection&) = delete;

    /// An event of the menu's own, such as opening it for a character from code.
    void Push(const SelectedCharacterImpactingEvent& event);

    RxVal<Option<CharacterData>> selectedRx() const { return _selected; }
    /// The selection while nothing covers the game.
    RxVal<Option<CharacterData>> servedRx() const { return _served; }
    /// What covers the game now; the menu serves nobody while anything does.
    RxVal<MenuBlockers> blockersRx() const { return _blockers; }

private:
    void apply(const SelectedCharacterImpactingEvent* event);
    void watch(const Option<CharacterData>& served);

    RxVal<PickedUpObjects> _pickedUp;
    TakeOffClothingResolver _takeOffClothing;
    RxRef<Option<CharacterData>> _selected{None};
    RxVal<MenuBlockers> _blockers;
    RxVal<Option<CharacterData>> _served;
    DisposableTracker _subscriptions;
    DisposableTracker _watch;
};

} // namespace dv::game
