#pragma once

#include "core/reactive/subject.h"
#include "game/drawer/drawer_settings.h"

namespace dv::game {

class SpineCharacterVariablesChange;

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
// TODO(character editor): its own tab, which shares an interface with this one and comes first.
class DrawerTab final : public Object {
public:
    struct Args {
        TabData data;
        Handle<Transform> parent;
        float itemsScale;
        const SpineCharacterVariablesChange* spineVariablesForBeingInsideCharacterMenu;
    };

    explicit DrawerTab(Args args) : _args(std::move(args)) {}

    const TabData& data() const { return _args.data; }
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

    float scrollPosition = 0;

private:
    void AfterObjectsListChanged() const;
    void tellCharacter(const InteractableObjectBaseInit& init, bool isInside) const;

    Args _args;
    std::vector<DrawerItem> _items;
    Subject2<Unit> _onItemsChanged;
};

} // namespace dv::game
