/*
 * Builds the menu's content for the selected character and turns it into menu states. One chain of
 * reactive values rebuilds the content when the hands, the body or the worn clothes change;
 * another joins it with the icons per row and runs the state machine. Taps and swipes enter
 * through `Push` and meet the same machine, with the content and row size that hold at that
 * moment. The machine remembers its last result, so `recalculate` must run once for each cause and
 * no more.
 */
#include "game/emotions_menu/menu_logic.h"

#include "core/reactive/join_all.h"
#include "core/reactive/zip.h"
#include "game/characters/character.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions_menu/take_off_clothes.h"
#include "game/poses/character_runtime.h"
#include "kit/preferences/pref_val.h"

namespace dv::game {

RxVal<int> GetTakeClothesInteractionsChangesCount(const SpineCharacter& character) {
    std::vector<RxVal<Option<EquipState>>> slots;
    // The slots are gathered once, at the call; a group whose `first` is empty has nothing to
    // follow and is left out.
    for (const auto& [group, clothed] : character.clothedBodyParts()) {
        if (clothed.first) {
            slots.push_back(clothed.first->equippedClothingRx());
        }
    }
    if (slots.empty()) {
        return RxValStatic(0);
    }
    // Counts the changes: reading the same clothing again counts nothing.
    struct Count {
        Option<std::vector<Option<EquipState>>> last;
        // Starts at -1 because `last` starts empty, so the first reading differs from it and
        // brings the count to 0: readings A, A, B give 0, 0, 1.
        int count = -1;
    };
    // The count sits behind a shared pointer, so copies of the callback go on with one and the
    // same count.
    return JoinAll(std::move(slots))
        .Map([count = std::make_shared<Count>()](const std::vector<Option<EquipState>>& worn) {
            if (count->last != Some(worn)) {
                count->last = Some(worn);
                ++count->count;
            }
            return count->count;
        });
}

EmotionsMenuLogic::EmotionsMenuLogic(RxVal<Option<CharacterData>> selectedCharacter, RxVal<int> itemsPerRow,
                                     float iconWidth, float spacing, const ITracker& tracker,
                                     TakeOffClothesServices takeOffClothes)
    : _machine(iconWidth, spacing, kit::PrefVal::Int("EmotionsMenuUI.howManyTimesMenuAutomaticallyExpanded", 0)),
      _itemsPerRow(std::move(itemsPerRow)) {
    _content = selectedCharacter.FlatMap([takeOffClothes](const Option<CharacterData>& cd) -> RxVal<ContentPtr> {
        if (!cd || !cd->controller || !cd->character) {
            return RxValStatic(ContentPtr());
        }
        // Clothes are followed only for a character that has emotions for taking them off; for
        // others a constant 0 stands in and does not trigger a rebuild.
        const RxVal<int> changes =
            cd->takeOffClothingEmotions ? GetTakeClothesInteractionsChangesCount(*cd->character) : RxValStatic(0);
        return Zip(cd->controller->handsStateRx(), cd->controller->nonHandsStateRx(), changes,
                   [data = *cd, takeOffClothes](const HandsState& hands, const NonHandsState& body,
                                                int changesIdx) -> ContentPtr {
                       // Asked again at each run: the callback keeps its copy of the data long
                       // after the check above has passed.
                       if (!data.character) {
                           return nullptr;
                       }
                       auto content = std::make_shared<AllSetsAndCharacter>();
                       content->character = data.character;
                       content->emotions = data.emotions;
                       content->handsState = hands;
                       content->nonHandsState = body;
                       content->categories = CollectAllCategories(*data.character, data.emotions, hands, body);
                       if (data.takeOffClothingEmotions) {
                           if (auto takeOff = CreateTakeOffClothesCategory(
                                   *data.character, *data.takeOffClothingEmotions, changesIdx, takeOffClothes)) {
                               content->categories.push_back(std::move(takeOff));
                           }
                       }
                       return content;
                   });
    });
    tracker.Track(_subscriptions);
    // Each change runs the computation once, as it carries its memory and the stored counter along.
    Zip(_content, _itemsPerRow, [](const ContentPtr& content, int perRow) {
        return std::pair(content, perRow);
    }).Subscribe(_subscriptions, [this](const std::pair<ContentPtr, int>&) { recalculate({}); });
}

EmotionsMenuLogic::~EmotionsMenuLogic() {
    _subscriptions.Dispose();
}

void EmotionsMenuLogic::Push(const MenuEvent& event) {
    recalculate(event);
}

void EmotionsMenuLogic::recalculate(const MenuEvent& event) {
    // Reads the current content and row size instead of taking them as arguments, so a tap and a
    // change of input go the same way.
    _state.setValue(_machine.Calculate(_content.value(), _itemsPerRow.value(), event));
}

} // namespace dv::game
