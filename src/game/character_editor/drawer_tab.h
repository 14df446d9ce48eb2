#pragma once

// The drawer's tab of the characters made in the editor, as the player sees it: the button that opens the editor, a
// picture of each made character, and a button for a free slot. A picture of a character that is placed nowhere gives
// the real character to the finger that touches it; one that stands somewhere is faded above a button that sends it
// back.

#include "game/character_editor/editor_tab.h"
#include "game/drawer/drawer_tab.h"
#include "game/objects/interactable_object.h"

namespace dv::game {

class CharacterEditorDrawerTab;

/// The picture of a slot's character: a copy of its template, dressed with the slot's look. It is no object of the
/// location, so the registry never holds it, and nothing saves it.
class CharacterEditorTabInstance final : public InteractableObjectBaseInit {
public:
    CharacterEditorTabInstance(const Args& args, Handle<SpineCharacter> sc, int saveIndex,
                               Handle<CharacterEditorDrawerTab> tab, CharacterEditorSaveDataResolved saveData);

    SpineCharacter& character() const { return *_sc; }
    int saveIndex() const { return _saveIndex; }
    const CharacterEditorSaveDataResolved& saveData() const { return _saveData; }
    void setSaveData(CharacterEditorSaveDataResolved saveData) { _saveData = std::move(saveData); }
    std::int64_t lastModificationAt() const { return _saveData.lastModificationAt; }

    /// The character of the slot comes out under the finger, unless one with its id is there already. Only asked, it
    /// changes nothing and answers that it takes the touch.
    Option<TouchResult> TryHandleClickInternal(const TouchQuery& touch) override;
    /// Nothing: a picture is saved nowhere.
    std::shared_ptr<const ISaveData> CreateSaveData() const override { return nullptr; }

private:
    Handle<SpineCharacter> _sc;
    int _saveIndex = 0;
    Handle<CharacterEditorDrawerTab> _tab;
    CharacterEditorSaveDataResolved _saveData;
};

/// The tab as the drawer shows it. It keeps one picture for each filled slot: a slot whose result stays the same keeps
/// its picture, one that changes gets a new one.
class CharacterEditorDrawerTab final : public ICharacterEditorTabData {
public:
    /// One filled slot, as the list of pictures sees it.
    struct ListControllerEntry {
        ICharacterSlotResultNonEmpty data;
        int idx = 0;
        bool operator==(const ListControllerEntry&) const = default;
    };

    CharacterEditorDrawerTab(Args args, const ITracker& mainTracker, std::shared_ptr<const CharacterSelectionData> ced);
    ~CharacterEditorDrawerTab() override;

    const TabData& data() const override { return _ced->tabData; }
    void PostPostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    std::span<View> views() override { return _views; }
    Observable<Unit> onItemsChanged() const override { return _onItemsChanged; }
    bool IsPartOfCharacterEditor(const InteractableObjectBaseInit& init) const override;
    bool HandleItemDropIntoThisTab(InteractableObjectBaseInit& droppedItem) override;

    CharacterEditorTab& slots() { return _slots; }
    const CharacterEditorTab& slots() const { return _slots; }
    const std::shared_ptr<const CharacterSelectionData>& ced() const { return _ced; }
    /// Completes with the window's arguments once the location is post-loaded.
    Future<ShowWindowArgs> showPopupArgs() const { return _showPopupArgs.future(); }
    /// The pictures, in slot order.
    std::vector<Handle<CharacterEditorTabInstance>> pictures() const;
    /// The button that a touch on a placed character's picture would press; empty for one without.
    Handle<CharacterSelectionLimitedCharactersEditorUI> returnButtonOf(int idx) const;
    Handle<EnterCharacterEditorButtonUI> openEditorButton() const { return _args.openEditorButton2; }
    /// Empty until a slot was free.
    Handle<EnterCharacterEditorButtonUI> emptySlotButton() const { return _emptySlotButton; }

private:
    struct Picture {
        ListControllerEntry entry;
        Owned<CharacterEditorTabInstance> instance;
        Handle<CharacterSelectionLimitedCharactersEditorUI> button;
        DisposableTracker tracker;
        std::unique_ptr<SortableThing> separator;
    };

    void syncPictures(const Option<CharactersState>& state);
    Option<Picture> makePicture(const ListControllerEntry& entry);
    void updatePicture(Picture& picture, const ListControllerEntry& entry) const;
    void recomputeViews();
    void bindButton(EnterCharacterEditorButtonUI& button);
    View buttonView(EnterCharacterEditorButtonUI& button);

    Args _args;
    ITracker _mainTracker;
    std::shared_ptr<const CharacterSelectionData> _ced;
    /// Ends with the location or with the tab, whichever goes first, and with it what the slots subscribed.
    DisposableTracker _tracker;
    CharacterEditorTab _slots;
    CommonArgs _commonArgs;
    Promise<ShowWindowArgs> _showPopupArgs;
    std::vector<Picture> _pictures;
    Handle<EnterCharacterEditorButtonUI> _emptySlotButton;
    bool _openEditorButtonBound = false;
    std::vector<std::unique_ptr<SortableThing>> _buttonSortables;
    std::vector<View> _views;
    Subject2<Unit> _onItemsChanged;
};

} // namespace dv::game
