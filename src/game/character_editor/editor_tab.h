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
    /// one empty-slot button while any slot is free.
    static std::vector<RowItem> Row(const CharactersState& state);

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
    /// What the file did not tell of, and the location has not found since.
    UnknownSlots _unknownSlots;
    RxRef<Option<CharactersState>> _stateRx{None};
    ShowWindowArgs _showWindowArgs;
    bool _reevaluationPending = false;
};

} // namespace dv::game
