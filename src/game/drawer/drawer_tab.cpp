#include "game/drawer/drawer_tab.h"

#include "core/collections/sequences.h"
#include "engine/loop/clocks.h"
#include "engine/scene/transform.h"
#include "game/characters/character.h"
#include "game/characters/variables_change.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "services/analytics/analytics.h"

#include <algorithm>
#include <set>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;
using RemoveReason = ObjectCullingManager::RemoveReason;

constexpr auto DISABLE_TAG = "CharacterSelection";
/// An item further than this from its place jumps there. It is a squared distance.
constexpr float FAR_AWAY = 30;

ObjectCullingManager& cullingOf(const Init& init) {
    return *init.initParameters().objectCullingManager;
}

std::vector<Handle<Init>> withRiders(Init& root) {
    std::vector<Handle<Init>> all;
    RunActionOnThisAndAllSnappedObjectsRecursive(root, [&](Init& object) {
        all.emplace_back(object);
        return VisitResult::Continue;
    });
    return all;
}

/// What may not enter falls off, with whatever is on it. What goes with it is not judged again: the parts of its group
/// may not enter either, and let fall on their own they would come off it and lie on the ground as things apart.
DrawerItem itemOf(Init& root, float localPosTargetX) {
    std::set<const Init*> fallen;
    for (const Handle<Init>& object : withRiders(root)) {
        if (!object || fallen.contains(object.get()) || CanBePlacedIntoCharacterSelection(*object)) {
            continue;
        }
        if (object.get() == &root) {
            SnappingExts::UnsnapThisFromEverything(root, true);
            continue;
        }
        for (const Handle<Init>& rider : withRiders(*object)) {
            fallen.insert(rider.get());
        }
        SnappingExts::UnsnapThisFromEverythingAndFall(*object, true);
    }
    return {root, withRiders(root), localPosTargetX};
}

void setPlace(const DrawerItem& item, const Option<LocationInTab>& location) {
    const bool isInside = location.isSome();
    // What it carries leaves the drawer before it does: what its leaving sets off, as a gravity chamber whose area it
    // lies in taking it in and letting go of all that it holds, finds that out of the drawer too.
    // The list goes down from the root, each thing before what it carries; backwards, each thing leaves after what it
    // carries, so nothing is let go while something it carries is still nested on it, and the root leaves last.
    std::vector<Handle<Init>> objects = item.nestedItemsToDisable;
    if (!isInside) {
        std::ranges::reverse(objects);
    }
    for (const Handle<Init>& object : objects) {
        if (!object) {
            continue;
        }
        const bool isRoot = object == item.root;
        if (const auto draggable = object->GetProperty<IDraggable>(); draggable && !isRoot) {
            draggable->SetBlockedState(DISABLE_TAG, isInside);
        }
        object->maybeSpecialLocationRx().setValue(location.Map([isRoot](const LocationInTab& place) {
            return isRoot ? ItemPositionRuntime(place) : ItemPositionRuntime(NestedItemPositionStub());
        }));
        object->SetInteractionsBlockState(DISABLE_TAG, isInside);
        if (isInside) {
            cullingOf(*object).UnregisterObject(*object, RemoveReason::UnregisterUpdatedManually);
        } else {
            cullingOf(*object).RegisterObjectIfNeeded(*object);
        }
    }
}

} // namespace

void DrawerItem::Update(float speed, float yOffset, const Transform& parent, bool instantly) const {
    Transform& transform = root->transform();
    const Vector2 current(parent.inverseTransformPoint(transform.position()));
    const float standsAt = root->CustomSortingDataForSnapping(nullptr, nullptr).localBottomAreaCenterOffset2D().y;
    const Vector2 target(localPosTargetX, yOffset - standsAt * std::abs(transform.localScale().x));
    if (Approximately(current.x, target.x) && Approximately(current.y, target.y)) {
        return;
    }
    const bool jumps = instantly || glm::dot(target - current, target - current) > FAR_AWAY || current == Vector2(0);
    const Vector3 next(jumps ? target : MoveTowards(current, target, speed * clocks().deltaTime()),
                       transform.localPosition().z);
    root->SetLocalSortingPosition(SortingPosition::InferParentFromWp(transform, parent.transformPoint(next)));
    transform.setLocalPosition(next);
}

Option<std::size_t> DrawerTab::indexOfItemWith(const Init& object) const {
    for (std::size_t index = 0; index < _items.size(); ++index) {
        if (_items[index].root &&
            std::ranges::count(_items[index].nestedItemsToDisable, &object, &Handle<Init>::get) > 0) {
            return Some(index);
        }
    }
    return None;
}

void DrawerTab::PostLoad(const ObjectResolver& resolver) {
    std::multimap<TabIndex, Handle<Init>> saved;
    for (const auto& [object, holder] : resolver.initToHolder()) {
        const Option<ItemPositionRuntime> place = object->maybeSpecialLocationRx().value();
        if (const auto inTab = place ? place->AsLocationInTab() : None; inTab && inTab->tabId._id == data().id) {
            saved.emplace(inTab->index, object);
        }
    }
    for (const auto& [index, object] : saved) {
        object->transform().setParent(_args.parent.get());
        DoScalingTween(true, *object);
        tellCharacter(*object, true);
        _items.push_back(itemOf(*object, 0));
    }
    AfterObjectsListChanged();
}

void DrawerTab::HandleItemDropIntoThisTab(Init& droppedItem, const Option<ObjectToBePlaced>& hover) {
    Analytics::instance().LogEvent(Analytics::ANALYTICS_EVENT_SNAPPED,
                                   {{Analytics::ANALYTICS_CODE_SNAPPER, droppedItem.GetObjectName()},
                                    {Analytics::ANALYTICS_CODE_HOLDER, data().analyticsName}});
    // A hand that lets go of its emotion puts what it holds down and takes it up again, which must happen before the
    // item is made, or the thing in the hand would not count as part of it.
    const auto character = droppedItem.GetProperty<SpineCharacter>();
    if (const auto emotions = character ? character->emotions() : nullptr) {
        if (const auto snapType = emotions->handHeldSnapType()) {
            emotions->ClearAllHandsEmotions(snapType);
        }
        emotions->ClearNonHandMainEmotion();
    }
    DoScalingTween(true, droppedItem);
    AddObject(droppedItem, hover ? hover->index : None,
              hover ? _args.parent->inverseTransformPoint({hover->left, 0, 0}).x : 0);
    cullingOf(droppedItem).UnregisterAllObjectsOnItRecursively(droppedItem, RemoveReason::Unregister);
}

void DrawerTab::AddObject(Init& init, Option<std::size_t> maybeIndex, float localPosTargetX) {
    init.transform().setParent(_args.parent.get());
    const Vector2 standsAt = init.currentSortingData().localBottomAreaCenterOffset2D();
    init.SetLocalSortingPosition(SortingPosition::InferFromWp(_args.parent, init.position3D() + Vector3(standsAt, 0)));
    DrawerItem item = itemOf(init, localPosTargetX);
    // Another finger may have shortened the row since the index was found.
    _items.insert(_items.begin() + std::min(maybeIndex.GetOrElse(_items.size()), _items.size()), std::move(item));
    AfterObjectsListChanged();
    tellCharacter(init, true);
}

void DrawerTab::RemoveObject(Init& init) {
    init.transform().setParent(nullptr);
    const auto found = std::ranges::find(_items, Handle(init), &DrawerItem::root);
    if (found != _items.end()) {
        const DrawerItem item = std::move(*found);
        _items.erase(found);
        setPlace(item, None);
    }
    // Leaving the tab may already have given it a new place, as a gravity chamber whose area it lies in does: only a
    // place in the drawer is cleared here, or it would float in the chamber with no place of its own, and be saved
    // and loaded as lying where it floats.
    if (const auto place = init.maybeSpecialLocationRx().value(); place && !place->AsGravityChamberId()) {
        init.maybeSpecialLocationRx().setValue(None);
    }
    init.sceneObject().setActive(true);
    AfterObjectsListChanged();
    tellCharacter(init, false);
}

void DrawerTab::AfterObjectsListChanged() const {
    std::uint32_t index = 0;
    for (const DrawerItem& item : std::vector(_items)) {
        setPlace(item, Some(LocationInTab{{data().id}, {index++}}));
    }
    _onItemsChanged.Push();
}

void DrawerTab::DoScalingTween(bool placedInUI, const Init& init) const {
    if (const auto draggable = init.GetProperty<IDraggable>()) {
        draggable->setTargetScale(placedInUI ? Some(_args.itemsScale) : None, ScaleTweenPriority::CharacterSelection);
    }
}

void DrawerTab::tellCharacter(const Init& init, bool isInside) const {
    if (const auto character = init.GetProperty<SpineCharacter>()) {
        if (isInside) {
            character->ForceFacing(Facing::Left);
        }
        _args.spineVariablesForBeingInsideCharacterMenu->Invoke(*character, isInside, false);
    }
}

} // namespace dv::game
