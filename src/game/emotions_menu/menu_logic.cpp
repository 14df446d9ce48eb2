#include "game/emotions_menu/menu_logic.h"

#include "core/reactive/zip.h"
#include "game/poses/character_runtime.h"
#include "kit/preferences/pref_val.h"

namespace dv::game {

EmotionsMenuLogic::EmotionsMenuLogic(RxVal<Option<CharacterData>> selectedCharacter, RxVal<int> itemsPerRow,
                                     float iconWidth, float spacing, const ITracker& tracker)
    : _machine(iconWidth, spacing, kit::PrefVal::Int("EmotionsMenuUI.howManyTimesMenuAutomaticallyExpanded", 0)),
      _itemsPerRow(std::move(itemsPerRow)) {
    _content = selectedCharacter.FlatMap([](const Option<CharacterData>& cd) -> RxVal<ContentPtr> {
        if (!cd || !cd->controller || !cd->character) {
            return RxValStatic(ContentPtr());
        }
        return Zip(cd->controller->handsStateRx(), cd->controller->nonHandsStateRx(),
                   [data = *cd](const HandsState& hands, const NonHandsState& body) -> ContentPtr {
                       if (!data.character) {
                           return nullptr;
                       }
                       auto content = std::make_shared<AllSetsAndCharacter>();
                       content->character = data.character;
                       content->emotions = data.emotions;
                       content->handsState = hands;
                       content->nonHandsState = body;
                       content->categories = CollectAllCategories(*data.character, data.emotions, hands, body);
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
    _state.setValue(_machine.Calculate(_content.value(), _itemsPerRow.value(), event));
}

} // namespace dv::game
