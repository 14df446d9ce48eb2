#pragma once

// The drawer's tab of the characters made in the editor, inside a location. It owns the slots there: it reads the
// editor's file when the location is set up, follows where each character goes, writes the file with each save of the
// location, and opens the editor with the slots and a way to change them.

#include "game/character_editor/editing_data.h"
#include "game/character_editor/screen_args.h"

namespace dv::game {

class CharacterEditorTab {
public:
    /// One place of the tab's row.
    struct RowItem {
        enum class Kind { OpenEditor, Character, EmptySlot };

        Kind kind = Kind::OpenEditor;
        /// The slot of a character.
        int idx = -1;

        std::string ToString() const;
        bool operator==(const RowItem&) const = default;
    };

    /// The open-editor button, then the characters, the last saved first (equal times keep the order of the slots), and
    /// one empty-slot button while any slot is free: an empty one that is not `heldElsewhere`.
    static std::vector<RowItem> Row(const CharactersState& state, const std::set<std::size_t>& heldElsewhere = {});

    static constexpr auto ANALYTICS_NAME = "characterEditorTab";

    CharacterEditorTab(const ITracker& mainTracker, std::shared_ptr<const CharacterSelectionData> ced);

    /// Once the location has been post-loaded. Later calls change nothing.
    void PostPostLoad(CommonArgs commonArgs, Handle<UiRect> worldCanvasRt, Handle<Camera> worldCamera,
                      RxVal<Vector2> worldCanvasSize);

    /// The id of a slot's character of any form, among the slots that there are now.
    bool IsPartOfCharacterEditor(const SpawnableObjectId& id) const;
    /// A character of the editor's that is dropped onto the tab goes back into its slot. Anything else is the drawer's.
    bool HandleItemDropIntoThisTab(InteractableObjectBaseInit& droppedItem);

    /// Fills the slot list up to the index with empty slots first.
    void SetSlot(int idx, const ICharacterSlotResult& result);
    /// None before the post-load.
    Option<ShowWindowArgs> ShowPopupArgs() const;
    /// Of the slots that the file did not tell of and that are still empty here, those whose ids somebody has in the
    /// saves of another location, the drawer, the wagon or the visitors: a new character would take her ids. The saves
    /// are looked through once a visit, when it is first asked; nobody comes into another location's save meanwhile.
    /// The slots that nobody has in them are free from then on, and the file says so.
    std::set<std::size_t> HeldElsewhere() const;
    /// The slot that a character made in the empty slot `idx` is kept in: that one, unless it is held elsewhere, and
    /// then the first empty one that is not. None when every empty slot is held elsewhere.
    Option<int> SlotForANewCharacter(int idx) const;
    /// Whether a character made now would be kept: some slot is empty and held nowhere else.
    bool CanKeepANewCharacter() const;
    /// Both buttons of the tab open the editor on the first free slot.
    Future<Unit> OpenEditor() const;
    /// Gives the editor's file, with the characters that ride in the transporter, to the location's save that is
    /// starting.
    void Save() const;

    /// None before the post-load.
    RxVal<Option<CharactersState>> stateRx() const { return _stateRx; }
    RxVal<std::vector<RowItem>> rowRx() const;

private:
    void reevaluate() const;
    /// As `SetSlot`, but a character made in a slot that somebody in another location may have goes where nobody is.
    void SetSlotFromTheEditor(int idx, const ICharacterSlotResult& result);

    ITracker _mainTracker;
    std::shared_ptr<const CharacterSelectionData> _ced;
    CommonArgs _commonArgs;
    Option<RxRef<CharactersState>> _charsStateRx;
    /// What the file did not tell of, and neither the location nor the saves have shown since.
    mutable UnknownSlots _unknownSlots;
    /// What `HeldElsewhere` found in the saves, once it was asked.
    mutable Option<std::set<std::size_t>> _heldInTheSaves;
    RxRef<Option<CharactersState>> _stateRx{None};
    ShowWindowArgs _showWindowArgs;
    bool _reevaluationPending = false;
};

} // namespace dv::game
