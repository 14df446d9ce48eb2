/*
 * Keeps the undo stack of the character editor as a list of immutable snapshots, newest at the
 * back. An edit is bracketed by two calls: RecordBeforeChange may store the old record at the
 * player's new place, and RecordAfterChange stores the edited one. Every change copies the stack,
 * alters the copy and sets it back through historyStack, which is what makes latestEntry and
 * undoDisabled follow. The records hang on shared pointers, so copying the stack doesn't copy
 * them.
 */
#include "game/character_editor/history.h"

#include "core/collections/lists.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_support.h"

namespace dv::game {

// One snapshot

CharacterEditorHistoryEntry
CharacterEditorHistoryEntry::Initial(CharacterFormDataResolved formData,
                                     std::shared_ptr<const CharacterSaveDataResolved> data) {
    // The scrolls, indices and slider id keep the defaults of the struct: zeros and no slider.
    return {.formData = std::move(formData), .data = std::move(data)};
}

CharacterEditorHistoryEntry CharacterEditorHistoryEntry::WithFormData(CharacterFormDataResolved value) const {
    return Copy(std::move(value));
}
CharacterEditorHistoryEntry
CharacterEditorHistoryEntry::WithData(std::shared_ptr<const CharacterSaveDataResolved> value) const {
    // A null record means "keep" to Copy, so passing null here leaves the present record in place.
    return Copy(None, std::move(value));
}
CharacterEditorHistoryEntry CharacterEditorHistoryEntry::WithColorScroll(float value) const {
    return Copy(None, nullptr, value);
}
CharacterEditorHistoryEntry CharacterEditorHistoryEntry::WithItemsScroll(float value) const {
    return Copy(None, nullptr, None, value);
}
CharacterEditorHistoryEntry CharacterEditorHistoryEntry::WithCategoriesScroll(float value) const {
    return Copy(None, nullptr, None, None, value);
}
CharacterEditorHistoryEntry CharacterEditorHistoryEntry::WithCategoryIdx(int value) const {
    return Copy(None, nullptr, None, None, None, value);
}
CharacterEditorHistoryEntry CharacterEditorHistoryEntry::WithSubCategoryIdx(int value) const {
    return Copy(None, nullptr, None, None, None, None, value);
}
CharacterEditorHistoryEntry CharacterEditorHistoryEntry::WithSliderId(Option<std::string> value) const {
    // The extra Some tells Copy that a value was given. WithSliderId(None) therefore clears the
    // slider id, while a plain None in Copy would keep it.
    return Copy(None, nullptr, None, None, None, None, None, Some(std::move(value)));
}

// Each argument that is none, or null for the record, falls back to this entry's own value; the
// entry itself is not changed.
CharacterEditorHistoryEntry CharacterEditorHistoryEntry::Copy(Option<CharacterFormDataResolved> formData,
                                                              std::shared_ptr<const CharacterSaveDataResolved> data,
                                                              Option<float> colorScroll, Option<float> itemsScroll,
                                                              Option<float> categoriesScroll, Option<int> categoryIdx,
                                                              Option<int> subCategoryIdx,
                                                              Option<Option<std::string>> sliderId) const {
    return {formData ? std::move(*formData) : this->formData,   data ? std::move(data) : this->data,
            colorScroll.GetOrElse(this->colorScroll),           itemsScroll.GetOrElse(this->itemsScroll),
            categoriesScroll.GetOrElse(this->categoriesScroll), categoryIdx.GetOrElse(this->categoryIdx),
            subCategoryIdx.GetOrElse(this->subCategoryIdx),     sliderId ? std::move(*sliderId) : this->sliderId};
}

std::string CharacterEditorHistoryEntry::ToString() const {
    return format("HistoryEntry(formData: {}, data: {}, colorScroll: {}, itemsScroll: {}, categoriesScroll: {}, "
                  "categoryIdx: {}, subCategoryIdx: {}, sliderId: {})",
                  formData, data ? data->ToSaveData()->ToString() : "null", colorScroll, itemsScroll, categoriesScroll,
                  categoryIdx, subCategoryIdx, sliderId);
}

bool CharacterEditorHistoryEntry::operator==(const CharacterEditorHistoryEntry& other) const {
    // The pointer comparison comes first: it settles two nulls and a shared record without
    // comparing contents. One null against a record is unequal.
    const bool sameData = data == other.data || (data && other.data && *data == *other.data);
    return formData == other.formData && sameData && Same(colorScroll, other.colorScroll) &&
           Same(itemsScroll, other.itemsScroll) && Same(categoriesScroll, other.categoriesScroll) &&
           categoryIdx == other.categoryIdx && subCategoryIdx == other.subCategoryIdx && sliderId == other.sliderId;
}

// The stack

CharacterEditorHistory::CharacterEditorHistory(std::function<CharacterEditorPlace()> currentPlace)
    : _currentPlace(std::move(currentPlace)), _latestEntry(historyStack.Map([](const Stack& stack) {
          return stack.empty() ? Option<CharacterEditorHistoryEntry>() : Some(stack.back());
      })) {}

Option<CharacterEditorHistoryEntry> CharacterEditorHistory::currentState() const {
    const Stack stack = historyStack.value();
    return stack.empty() ? Option<CharacterEditorHistoryEntry>() : Some(stack.back());
}

RxVal<bool> CharacterEditorHistory::undoDisabled() const {
    // With no snapshot or one this is true; from the second on there is something to go back to.
    return historyStack.Map([](const Stack& stack) { return stack.size() < 2; });
}

CharacterEditorHistoryEntry
CharacterEditorHistory::entryAtPresentPlace(const CharacterFormDataResolved& form,
                                            std::shared_ptr<const CharacterSaveDataResolved> data,
                                            Option<std::string> sliderId) const {
    // The place is read at the moment of recording, so it is where the player is now and not where
    // the top was made.
    const CharacterEditorPlace place = _currentPlace();
    return {form,
            std::move(data),
            place.colorScroll,
            place.itemsScroll,
            place.categoriesScroll,
            place.categoryIdx,
            place.subCategoryIdx,
            std::move(sliderId)};
}

void CharacterEditorHistory::pushWithLimit(CharacterEditorHistoryEntry entry) {
    historyStack.setValue(PushWithLimit(historyStack.value(), std::move(entry), static_cast<int>(HISTORY_STACK_LIMIT)));
}

// Without this entry, undoing an edit would also throw the player back to where the previous edit
// was made. Say the top is at category 2 and the player edits in category 3: the old record is
// stored again at category 3, the edit goes on top, and one undo shows the old record still in
// category 3.
void CharacterEditorHistory::RecordBeforeChange(const CharacterFormDataResolved& form) {
    const Option<CharacterEditorHistoryEntry> top = currentState();
    if (!top) {
        return;
    }
    const CharacterEditorPlace place = _currentPlace();
    // Scroll positions are left out of the comparison, so scrolling alone adds no entry.
    if (top->categoryIdx == place.categoryIdx && top->subCategoryIdx == place.subCategoryIdx && top->formData == form) {
        return;
    }
    // The top's slider id goes along, so another move of that same slider replaces this entry
    // instead of adding one.
    pushWithLimit(entryAtPresentPlace(form, top->data, top->sliderId));
}

void CharacterEditorHistory::RecordAfterChange(const CharacterFormDataResolved& form, SpineCharacter& character,
                                               const Option<std::string>& sliderId, ITemplatesCache& templatesCache) {
    // This has to come before the snapshot, or the record would still hold the covered garments.
    ResolveClothingConflicts(character, templatesCache);
    std::shared_ptr<const CharacterSaveDataResolved> snapshot = Snapshot(character);

    const Option<CharacterEditorHistoryEntry> top = currentState();
    // Both ids must be present and equal. Moves of sliders a, a, b leave two entries, and an edit
    // without a slider between two moves of a keeps them apart.
    if (top && sliderId && top->sliderId && *top->sliderId == *sliderId) {
        // Only the record is exchanged; the entry keeps the place of the first move in the row.
        ReplaceTop(top->WithData(std::move(snapshot)));
        return;
    }
    pushWithLimit(entryAtPresentPlace(form, std::move(snapshot), sliderId));
}

// It removes a sole snapshot too, after which latestEntry is none; the rule that the first one
// stays is told by undoDisabled. An empty stack is not set again.
void CharacterEditorHistory::Undo() {
    Stack stack = historyStack.value();
    if (!stack.empty()) {
        stack.pop_back();
        historyStack.setValue(std::move(stack));
    }
}

void CharacterEditorHistory::Reset(CharacterEditorHistoryEntry first) {
    historyStack.setValue({std::move(first)});
}

void CharacterEditorHistory::Clear() {
    historyStack.setValue({});
}

// On a stack of 100 this leaves 101.
void CharacterEditorHistory::PushWithoutLimit(CharacterEditorHistoryEntry entry) {
    Stack stack = historyStack.value();
    stack.push_back(std::move(entry));
    historyStack.setValue(std::move(stack));
}

void CharacterEditorHistory::ReplaceTop(CharacterEditorHistoryEntry entry) {
    Stack stack = historyStack.value();
    // The check precedes any change, so a throw leaves the stack as it was.
    if (stack.empty()) {
        throw std::logic_error("CharacterEditorHistory: there is no top to replace.");
    }
    stack.back() = std::move(entry);
    historyStack.setValue(std::move(stack));
}

std::shared_ptr<const CharacterSaveDataResolved> CharacterEditorHistory::Snapshot(const SpineCharacter& character) {
    return std::make_shared<const CharacterSaveDataResolved>(character.CreateSaveData2(false, true));
}

void CharacterEditorHistory::ResolveClothingConflicts(SpineCharacter& character, ITemplatesCache& templatesCache) {
    // Finds the first body part whose slot matches the group by asset name, or an empty handle
    // when the character has none.
    const auto firstFor = [&](const Handle<TovoSpineAnimationSkinPartsGroup>& group) -> Handle<BodyPart> {
        for (const Owned<BodyPart>& bodyPart : character.bodyParts()) {
            if (ByAssetName()(bodyPart->slot(), group)) {
                return bodyPart.handle();
            }
        }
        return {};
    };
    for (const Owned<BodyPart>& covering : character.bodyParts()) {
        const Handle<ClothingSupport>& support = covering->clothing();
        // Only a garment that is really worn covers anything. This is read at each part's turn, so
        // a garment that an earlier part has set back counts as it is now.
        if (!support || !support->equippedClothing()) {
            continue;
        }
        for (const Handle<TovoSpineAnimationSkinPartsGroup>& group : support->overridesSlots()) {
            const Handle<BodyPart> covered = firstFor(group);
            // A covered slot that wears nothing is left alone, and the skins are marked dirty only
            // when something was set back.
            if (covered && covered->clothing() && covered->clothing()->equippedClothing()) {
                covered->clothing()->SetRandomDefault(templatesCache, covering->name());
                character.skinsAreDirty = true;
            }
        }
    }
}

} // namespace dv::game
