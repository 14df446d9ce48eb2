#pragma once

// Undo for the character editor. Each edit of the shown character leaves a snapshot of its record and of where the
// player was; the top one is what the screen shows.

#include "game/character_editor/editing_data.h"

namespace dv::game {

/// Where the player is on the editor screen.
struct CharacterEditorPlace {
    /// The vertical scroll positions, from 0 to 1.
    float colorScroll = 0;
    float itemsScroll = 0;
    float categoriesScroll = 0;
    int categoryIdx = 0;
    int subCategoryIdx = 0;
};

/// One snapshot.
struct CharacterEditorHistoryEntry {
    CharacterFormDataResolved formData;
    /// Made without what it holds and carries, but with its disease.
    std::shared_ptr<const CharacterSaveDataResolved> data;
    float colorScroll = 0;
    float itemsScroll = 0;
    float categoriesScroll = 0;
    int categoryIdx = 0;
    int subCategoryIdx = 0;
    /// The variable whose slider made it.
    Option<std::string> sliderId;

    /// The first snapshot of a character: at the start of everything.
    static CharacterEditorHistoryEntry Initial(CharacterFormDataResolved formData,
                                               std::shared_ptr<const CharacterSaveDataResolved> data);

    CharacterEditorHistoryEntry WithFormData(CharacterFormDataResolved value) const;
    CharacterEditorHistoryEntry WithData(std::shared_ptr<const CharacterSaveDataResolved> value) const;
    CharacterEditorHistoryEntry WithColorScroll(float value) const;
    CharacterEditorHistoryEntry WithItemsScroll(float value) const;
    CharacterEditorHistoryEntry WithCategoriesScroll(float value) const;
    CharacterEditorHistoryEntry WithCategoryIdx(int value) const;
    CharacterEditorHistoryEntry WithSubCategoryIdx(int value) const;
    CharacterEditorHistoryEntry WithSliderId(Option<std::string> value) const;
    CharacterEditorHistoryEntry Copy(Option<CharacterFormDataResolved> formData = None,
                                     std::shared_ptr<const CharacterSaveDataResolved> data = nullptr,
                                     Option<float> colorScroll = None, Option<float> itemsScroll = None,
                                     Option<float> categoriesScroll = None, Option<int> categoryIdx = None,
                                     Option<int> subCategoryIdx = None,
                                     Option<Option<std::string>> sliderId = None) const;

    std::string ToString() const;
    /// The records by their content.
    bool operator==(const CharacterEditorHistoryEntry& other) const;
};

/// The snapshots of one edited character, the oldest first. Setting a new top applies it to the shown character before
/// the setter returns, through whoever listens to `latestEntry`.
class CharacterEditorHistory {
public:
    using Stack = std::vector<CharacterEditorHistoryEntry>;

    /// How many snapshots recording keeps.
    static constexpr std::size_t HISTORY_STACK_LIMIT = 100;

    /// `currentPlace` reads the screen's scroll positions and indices.
    explicit CharacterEditorHistory(std::function<CharacterEditorPlace()> currentPlace);

    /// The top snapshot last.
    RxRef<Stack> historyStack;

    /// None while it is empty.
    Option<CharacterEditorHistoryEntry> currentState() const;
    /// Tells only when the top changes.
    const RxVal<Option<CharacterEditorHistoryEntry>>& latestEntry() const { return _latestEntry; }
    /// The first snapshot of a character cannot be undone.
    RxVal<bool> undoDisabled() const;

    /// Right before an edit: keeps the record at the present place, when the place differs from the top's.
    void RecordBeforeChange(const CharacterFormDataResolved& form);
    /// Right after an edit: takes off what the new garments cover, then keeps the record. Moves of one slider in a row
    /// replace one another.
    void RecordAfterChange(const CharacterFormDataResolved& form, SpineCharacter& character,
                           const Option<std::string>& sliderId, ITemplatesCache& templatesCache);
    /// Removes the top, if there is one.
    void Undo();

    /// Starts the history of a character with one snapshot.
    void Reset(CharacterEditorHistoryEntry first);
    void Clear();
    /// For a switch to another form, which may go over the limit.
    void PushWithoutLimit(CharacterEditorHistoryEntry entry);
    /// Throws when it is empty.
    void ReplaceTop(CharacterEditorHistoryEntry entry);

    /// The record as the history keeps it.
    static std::shared_ptr<const CharacterSaveDataResolved> Snapshot(const SpineCharacter& character);
    /// A garment covers other slots: what those wear goes back to a default of theirs.
    static void ResolveClothingConflicts(SpineCharacter& character, ITemplatesCache& templatesCache);

private:
    void pushWithLimit(CharacterEditorHistoryEntry entry);
    CharacterEditorHistoryEntry entryAtPresentPlace(const CharacterFormDataResolved& form,
                                                    std::shared_ptr<const CharacterSaveDataResolved> data,
                                                    Option<std::string> sliderId) const;

    std::function<CharacterEditorPlace()> _currentPlace;
    RxVal<Option<CharacterEditorHistoryEntry>> _latestEntry;
};

} // namespace dv::game
