#pragma once

#include "core/reactive/rx_val.h"
#include "core/reactive/subject.h"
#include "game/drawer/drawer_settings.h"

namespace dv::game {

class CharacterSelectionLimitedCharactersEditorUI;
class EnterCharacterEditorButtonUI;
class ISortable;
class IUpdatable;
class SpineCharacterVariablesChange;
class TriggeredActionsWithSpineCharacter;

/// What every page of the drawer has.
class ITabDataInit {
public:
    virtual ~ITabDataInit() = default;

    virtual const TabData& data() const = 0;

    /// Kept while another tab is shown.
    float scrollPosition = 0;
};

/// Where a dragged object would go if it were let go now.
struct ObjectToBePlaced {
    /// None is the end of the row.
    Option<std::size_t> index;
    /// Its extent along the world's x.
    float left = 0;
    float width = 0;
};

/// One place in a tab's row: an object, with all that rides on it.
struct DrawerItem {
    /// Moves towards its place, and stands it on the line at `yOffset`.
    void Update(float speed, float yOffset, const Transform& parent, bool instantly) const;

    Handle<InteractableObjectBaseInit> root;
    /// The root and its riders.
    std::vector<Handle<InteractableObjectBaseInit>> nestedItemsToDisable;
    float localPosTargetX = 0;
    bool isVisible = false;
};

/// A page of the drawer. While an object is in it, it is blocked, shrunk, left alone by the culling, and has the tab
/// for its place. Only the root of an item can be dragged.
class DrawerTab final : public Object, public ITabDataInit {
public:
    struct Args {
        TabData data;
        Handle<Transform> parent;
        float itemsScale;
        const SpineCharacterVariablesChange* spineVariablesForBeingInsideCharacterMenu;
    };

    explicit DrawerTab(Args args) : _args(std::move(args)) {}

    const TabData& data() const override { return _args.data; }
    std::span<DrawerItem> items() { return _items; }
    Observable<Unit> onItemsChanged() const { return _onItemsChanged; }
    /// The place in the row of the item that the object is, or rides on.
    Option<std::size_t> indexOfItemWith(const InteractableObjectBaseInit& object) const;

    /// Takes in the objects whose saved place it is.
    void PostLoad(const ObjectResolver& resolver);
    void HandleItemDropIntoThisTab(InteractableObjectBaseInit& droppedItem, const Option<ObjectToBePlaced>& hover);
    /// An index beyond the row is its end.
    void AddObject(InteractableObjectBaseInit& init, Option<std::size_t> maybeIndex, float localPosTargetX);
    void RemoveObject(InteractableObjectBaseInit& init);
    void DoScalingTween(bool placedInUI, const InteractableObjectBaseInit& init) const;

private:
    void AfterObjectsListChanged() const;
    void tellCharacter(const InteractableObjectBaseInit& init, bool isInside) const;

    Args _args;
    std::vector<DrawerItem> _items;
    Subject2<Unit> _onItemsChanged;
};

/// The page of the characters made in the character editor, which comes first. It holds no object of the location: its
/// row is a button that opens the editor, a picture of each made character, and a button for a free slot. Dropping
/// such a character onto it puts the character back into its slot. The character editor makes it.
class ICharacterEditorTabData : public Object, public ITabDataInit {
public:
    /// What the drawer gives it.
    struct Args {
        /// Every view of the row hangs under it.
        Handle<Transform> charactersParent;
        float charactersScale = 1;
        const SpineCharacterVariablesChange* spineVariablesForBeingInsideCharacterMenu = nullptr;
        TriggeredActionsWithSpineCharacter* spineActionsForJustCreatedCharacter = nullptr;
        /// Copied for the button of a free slot.
        Handle<EnterCharacterEditorButtonUI> openEditorButton;
        /// The first of the row, used itself.
        Handle<EnterCharacterEditorButtonUI> openEditorButton2;
        Handle<CharacterSelectionLimitedCharactersEditorUI> returnCharacterToEditorButtonTemplate;
        /// The drawer is open on this tab.
        RxVal<bool> tabIsVisibleRx;
        /// Each time it becomes so.
        Observable<Unit> tabBecameVisibleObs;
    };

    /// One place of its row.
    struct View {
        Handle<Transform> root;
        float width = 0;
        /// In the order in which they are drawn, the foremost last.
        std::vector<ISortable*> thingsToSort;
        /// Null when it needs no update of its own.
        IUpdatable* updatable = nullptr;
        float localPosTargetX = 0;
        bool isVisible = false;
    };

    /// Once every object of the location has been post-loaded.
    virtual void PostPostLoad(const PostLoadInitCommonArgs& commonArgs) = 0;
    virtual std::span<View> views() = 0;
    virtual Observable<Unit> onItemsChanged() const = 0;
    /// Whether it is the character of one of the editor's slots.
    virtual bool IsPartOfCharacterEditor(const InteractableObjectBaseInit& init) const = 0;
    /// False for anything else, which the drawer then handles as for a regular tab.
    virtual bool HandleItemDropIntoThisTab(InteractableObjectBaseInit& droppedItem) = 0;
};

using MakeCharacterEditorTab = std::function<Owned<ICharacterEditorTabData>(ICharacterEditorTabData::Args)>;

} // namespace dv::game
