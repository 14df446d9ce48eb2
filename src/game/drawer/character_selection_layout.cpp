/*
 * Decides each frame where the drawer's items stand, how long the row is and how far it is
 * scrolled. Update signals lead to tick(), which finds what is dragged over the drawer and passes
 * it to layOut(), or lays out the tab of edited characters instead. A change of tab, items or
 * visibility goes through showSelectedItems(), which switches objects on or off before laying them
 * out. Both paths share _moveCharactersInstantly, which the next layout uses up, and
 * _pickedUpObjectsIndices, from which a landing object learns its place.
 */
#include "engine/collision/box_collider.h"
#include "engine/loop/clocks.h"
#include "engine/ui/scroll_view.h"
#include "game/controls/scroll_view_events.h"
#include "game/dragging/draggable_interface.h"
#include "game/drawer/character_selection.h"
#include "game/objects/interactable_object.h"
#include "game/sorting/sorting_event_handler.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

/// A part of a house that waits inside until the child comes to a house that lays such parts out. It cannot be taken
/// out here, and away from such a house it may show nothing, so it is left out of the row rather than standing there
/// as a gap.
bool waitsInside(const DrawerItem& item) {
    // An empty root, or an object without IDraggable, does not count as waiting. The block is the
    // one that handleHousePartsInside() sets.
    const auto draggable = item.root ? item.root->GetProperty<IDraggable>() : nullptr;
    return draggable && draggable->IsDraggingBlockedBy(CharacterSelectionInit::HOUSE_PART_WAITS);
}

/// A width glides to a near target and jumps to a far one.
float approach(float width, float target, float speed) {
    // The limit is exclusive: from 3, a target of 7 is glided to, while a target of 8 is reached
    // at once.
    return std::abs(width - target) < 5 ? MoveTowards(width, target, speed * clocks().deltaTime()) : target;
}

} // namespace

// The tabs must exist by now, since their item changes are subscribed to here one by one.
void CharacterSelectionInit::bindLayout() {
    _strip->scrollViewEvents->dragEvents().Subscribe(_tracker,
                                                     [this](bool isDragged) { _isScrolledByFinger = isDragged; });
    // While something is held, a sideways drag moves that object and must not also scroll the row.
    _args.pickedUpObjectsRx.Subscribe(
        _tracker, [this](const PickedUpObjects& held) { scrollRect().setScrollsHorizontally(held.empty()); });
    // The scroll view's own movement is read once, while binding, because the handler overwrites
    // it on every update and could not recover it later.
    backing()._onUpdateSubject.Subscribe(_tracker, [this, authored = scrollRect().movement()] {
        const bool isFree = _isScrolledByFinger && _args.pickedUpObjectsRx.value().empty();
        scrollRect().setMovement(isFree ? authored : ScrollMovement::Unrestricted);
        // With the movement unrestricted the scroll view does not pull itself back from beyond its
        // ends, so it is done by hand, before tick() measures positions in the viewport.
        if (!isFree && _itemsVisibleRx.value()) {
            returnFromOverscroll();
        }
        tick();
    });

    _itemsVisibleRx.Subscribe(_tracker, [this](bool isVisible) {
        // Shut, it lies just below the screen, where the feet of a dragged character can still reach.
        _strip->surfaceCollider->collider().setEnabled(isVisible);
        _strip->triggerCollider->collider().setEnabled(isVisible);
        // Set before the layout that reads it. When the drawer has just shut nothing is laid out,
        // so the flag lasts until the next opening.
        _moveCharactersInstantly = true;
        showSelectedItems();
    });
    _selectedTabRx.SubscribeWithoutEmit(_tracker, [this] {
        _moveCharactersInstantly = true;
        showSelectedItems();
    });
    _editorTabSelectedRx.SubscribeWithoutEmit(_tracker, [this] {
        _moveCharactersInstantly = true;
        showSelectedItems();
    });
    // Here the jump flag stays as it is, so when an item comes or goes in an open drawer its
    // neighbours glide to their new places.
    for (const Owned<DrawerTab>& tab : _tabs) {
        tab->onItemsChanged().Subscribe(_tracker, [this] { showSelectedItems(); });
    }
}

void CharacterSelectionInit::showSelectedItems() {
    const bool editorTab = _editorTab && _editorTabSelectedRx.value();
    for (const Owned<DrawerTab>& tab : _tabs) {
        const bool isShown = _itemsVisibleRx.value() && !editorTab && tab.handle() == _selectedTabRx.value();
        for (DrawerItem& item : tab->items()) {
            const bool isInRow = isShown && !waitsInside(item);
            item.root->sceneObject().setActive(isInRow);
            // Visibility is only ever taken away here; the layout grants it, once it knows what
            // lies within the viewport.
            item.isVisible = item.isVisible && isInRow;
        }
    }
    if (_editorTab) {
        for (ICharacterEditorTabData::View& view : _editorTab->views()) {
            if (view.root) {
                view.root->sceneObject().setActive(_itemsVisibleRx.value() && editorTab);
            }
            view.isVisible = view.isVisible && editorTab;
        }
    }
    if (_itemsVisibleRx.value()) {
        // No hovering objects are passed, so this layout leaves no gaps; the next tick() opens
        // them again.
        editorTab ? layOutEditorTab(std::exchange(_moveCharactersInstantly, false)) : layOut({});
    }
    _args.sortingEventHandler->Sort();
}

void CharacterSelectionInit::tick() {
    // A shut drawer counts as hovered by nothing, so the hovered state is reset even though the
    // rest is skipped.
    const Objects over = _itemsVisibleRx.value() ? hovering() : Objects();
    _args.state.characterSelectionHoveredRx.setValue(!over.empty());
    if (!_itemsVisibleRx.value()) {
        return;
    }
    const float width = scrollRect().viewport().width();
    // The touch areas follow the viewport's width, and are resized only when it differs.
    for (BoxCollider* area : {&_strip->surfaceCollider->collider(), &_strip->triggerCollider->collider()}) {
        if (area->size().x != width) {
            area->setSize({width, area->size().y});
        }
    }
    // Places hold for one frame. Without this, an object that has left the drawer would keep its
    // old gap index and land by it.
    _pickedUpObjectsIndices.clear();
    if (_editorTab && _editorTabSelectedRx.value()) {
        // Only the editor's characters go back into it; anything else is for a regular tab.
        const bool ordinary = std::ranges::any_of(
            over, [this](const Handle<Init>& object) { return !_editorTab->IsPartOfCharacterEditor(*object); });
        if (ordinary) {
            // Control then falls through to the regular layout, so the dragged object can get its
            // gap in this same frame.
            select(*_tabs.front());
        } else {
            layOutEditorTab(std::exchange(_moveCharactersInstantly, false));
            // A copy is walked, so that an Update() that changes the list of views cannot upset
            // the loop.
            for (const ICharacterEditorTabData::View& view :
                 std::vector(_editorTab->views().begin(), _editorTab->views().end())) {
                if (view.isVisible && view.updatable) {
                    view.updatable->Update();
                }
            }
            return;
        }
    }
    layOut(over);

    const std::span<DrawerItem> row = _selectedTabRx.value()->items();
    for (const DrawerItem& item : std::vector(row.begin(), row.end())) {
        // Items scrolled out of view are not updated, nor are those without an update of their
        // own.
        if (IUpdatable* updatable = item.isVisible && item.root ? item.root->HasUpdate() : nullptr) {
            updatable->Update();
        }
    }
}

void CharacterSelectionInit::returnFromOverscroll() const {
    const float position = scrollRect().normalizedPosition().x;
    if (const float target = std::clamp(position, 0.f, 1.f); target != position) {
        // Leftover momentum would work against the return. From 1.2, with a speed of 0.1 and a
        // frame of 0.02 s, the position becomes 1.198.
        scrollRect().stopMovement();
        scrollRect().setNormalizedPosition(
            AXIS_X, MoveTowards(position, target, backing()._edgeDetectionScrollSpeed * clocks().deltaTime()));
    }
}

CharacterSelectionInit::Objects CharacterSelectionInit::hovering() const {
    Objects over = _args.pickedUpObjectsRx.value();
    std::erase_if(over, [this](const Handle<Init>& object) {
        return !object || !_contacts.contains(object) || !CanBePlacedIntoCharacterSelection(*object);
    });
    // Stable, so that objects at the same x keep their order and do not swap gaps between frames.
    std::ranges::stable_sort(over, {}, [](const Handle<Init>& object) { return object->position2D().x; });
    return over;
}

// Callers compare the result with 0 for the left edge and the viewport's width for the right one.
float CharacterSelectionInit::xInViewport(const Init& object) const {
    return scrollRect().viewport().transform().inverseTransformPoint(object.position3D()).x;
}

float CharacterSelectionInit::xInViewport(const Transform& transform) const {
    return scrollRect().viewport().transform().inverseTransformPoint(transform.position()).x;
}

void CharacterSelectionInit::layOutEditorTab(bool instantly) {
    const CharacterSelection& drawer = backing();
    const float spacing = drawer._spacing;
    const float viewportWidth = scrollRect().viewport().width();
    const std::span<ICharacterEditorTabData::View> views = _editorTab->views();
    float rowLength = drawer._padding + spacing;
    for (const ICharacterEditorTabData::View& view : views) {
        rowLength += view.width + spacing;
    }
    // Centres a short row; a long one keeps only half a spacing. With padding and spacing of 0.2,
    // two views 1 wide and a viewport of 10, the row is 2.8 long and the inset 3.7, so the centres
    // fall at 4.4 and 5.6, evenly about the middle.
    const float inset = spacing / 2 + std::max(0.f, (viewportWidth - rowLength) / 2);
    float x = drawer._padding;
    for (ICharacterEditorTabData::View& view : views) {
        view.localPosTargetX = inset + x + view.width / 2;
        x += view.width + spacing;
        // A view without a root still takes up its width in the row.
        if (!view.root) {
            continue;
        }
        Transform& transform = *view.root;
        const Vector3 current = transform.localPosition();
        const Vector2 target(view.localPosTargetX, drawer._yOffset);
        const bool jumps = instantly || glm::distance(Vector2(current), target) > 5;
        transform.setLocalPosition(Vector3(
            jumps ? target : MoveTowards(Vector2(current), target, drawer._rearrangeSpeed * clocks().deltaTime()),
            current.z));
        // Half a width of tolerance on both sides keeps a view visible while a part of it still
        // shows.
        const float reach = view.width / 2;
        const float inViewport = xInViewport(transform);
        view.isVisible = inViewport >= -reach && inViewport <= viewportWidth + reach;
    }
    UiRect& contents = *_strip->contents;
    const float contentWidth = std::max(rowLength, viewportWidth);
    contents.setSize(AXIS_X,
                     instantly ? contentWidth : approach(contents.width(), contentWidth, drawer._rearrangeSpeed));
}

// With a zone of 0.5 and a width of 10, x = 0.25 gives -0.5 and x = 9.75 gives 0.5. If several
// objects are near the edges, the last one in the list decides.
float CharacterSelectionInit::edgePull(const Objects& hovering) const {
    const float zone = backing()._edgeDetectionForScrolling;
    const float width = scrollRect().viewport().width();
    float pull = 0;
    for (const Handle<Init>& object : hovering) {
        if (const float x = xInViewport(*object); x < zone) {
            pull = std::max((x - zone) / zone, -1.f);
        } else if (x > width - zone) {
            pull = std::min((x - width + zone) / zone, 1.f);
        }
    }
    return pull;
}

float CharacterSelectionInit::assignPlaces(const Objects& hovering) {
    const float spacing = backing()._spacing;
    const float viewportWidth = scrollRect().viewport().width();
    // Uses the gliding length and not the one being computed, so the row's centring shifts
    // smoothly as gaps open and close.
    const float inset = spacing / 2 + std::max(0.f, (viewportWidth - _targetContentWidthRealLerped) / 2);
    for (const Handle<Init>& object : hovering) {
        const float width = object->GetWidthForCharacterSelection() * std::abs(object->transform().localScale().x);
        // The left edge and width are in world units, at the object's present scale. The index
        // stays empty until a slot is found.
        _pickedUpObjectsIndices[object] = {None, object->position2D().x - width / 2, width};
    }

    Objects unplaced = hovering;
    float x = backing()._padding;
    // Counts the tab's items, waiting ones included, and not the places in the row.
    std::size_t index = 0;
    for (DrawerItem& item : _selectedTabRx.value()->items()) {
        if (waitsInside(item)) {
            // What is let go where it would be goes in after it.
            ++index;
            continue;
        }
        const float width = item.root->GetWidthForCharacterSelection();
        // Tests against the slot computed from x, not against where the item stands now, so an
        // item that has moved aside does not close the gap again. A slot from 3 to 4.2 is covered
        // by an object from 2.5 to 3.5.
        const auto coversSlot = [&](const Handle<Init>& object) {
            const float left = _strip->contents->transform().transformPoint({inset + x, 0, 0}).x;
            const ObjectToBePlaced& place = _pickedUpObjectsIndices[object];
            return place.left < left + width + spacing && place.left + place.width > left;
        };
        for (auto found = std::ranges::find_if(unplaced, coversSlot); found != unplaced.end();
             found = std::ranges::find_if(unplaced, coversSlot)) {
            // Moving x also moves the slot that the next object is tested against, so several
            // objects can open gaps before one item.
            x += (*found)->GetWidthForCharacterSelection() + spacing;
            _pickedUpObjectsIndices[*found].index = index;
            unplaced.erase(found);
        }
        item.localPosTargetX = inset + x + width / 2;
        x += width + spacing;
        ++index;
    }

    x += spacing;
    // What covers no slot goes to the front if it is in the left half of the viewport. Otherwise
    // it gets no index, and the row grows by its width.
    for (const Handle<Init>& object : unplaced) {
        if (xInViewport(*object) < viewportWidth / 2) {
            _pickedUpObjectsIndices[object].index = 0;
        } else {
            x += object->GetWidthForCharacterSelection();
        }
    }
    return x;
}

void CharacterSelectionInit::layOut(const Objects& hovering) {
    const CharacterSelection& drawer = backing();
    const float viewportWidth = scrollRect().viewport().width();
    const bool instantly = std::exchange(_moveCharactersInstantly, false);
    if (instantly) {
        // Or a short row would be placed for the length of the last one, and then drift to the middle.
        _targetContentWidthRealLerped = assignPlaces(hovering);
    }
    // After a jump this is a second pass: the first one only found the length, and this one
    // centres by it. Going from a row of 20 to one of 2.8 in a viewport of 10, the inset is 0.1 at
    // first and 3.6 plus 0.1 now.
    const float rowLength = assignPlaces(hovering);
    const float contentWidth = std::max(rowLength, viewportWidth);
    _targetContentWidthRealLerped = approach(_targetContentWidthRealLerped, rowLength, drawer._rearrangeSpeed * 0.6f);

    if (const float pull = edgePull(hovering); pull != 0) {
        // The scroll position is a fraction of the row, so dividing by the content's width keeps a
        // long row from racing past.
        const float step = pull * clocks().deltaTime() * drawer._edgeDetectionScrollSpeed / contentWidth;
        scrollRect().setNormalizedPosition(AXIS_X, std::clamp(scrollRect().normalizedPosition().x + step, 0.f, 1.f));
    }

    UiRect& contents = *_strip->contents;
    for (DrawerItem& item : _selectedTabRx.value()->items()) {
        if (waitsInside(item)) {
            item.isVisible = false;
            continue;
        }
        const float reach = item.root->GetWidthForCharacterSelection() / 2;
        const float x = xInViewport(*item.root);
        // Judged by where the item stood before this frame's move, which follows.
        item.isVisible = x >= -reach && x <= viewportWidth + reach;
        item.Update(drawer._rearrangeSpeed, drawer._yOffset, contents.transform(), instantly);
    }
    contents.setSize(AXIS_X,
                     instantly ? contentWidth : approach(contents.width(), contentWidth, drawer._rearrangeSpeed));
}

} // namespace dv::game
