// What slices a food, and what slicing changes about it.

#include "game/food/food.h"

#include "core/reactive/join_all.h"
#include "engine/loop/waits.h"
#include "game/dragging/draggable_interface.h"
#include "game/food/food_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/log_failure.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snap_resolution.h"
#include "game/surfaces/surface_interface.h"
#include "game/zones/interaction_zone.h"

namespace dv::game {
namespace {

constexpr auto BLOCKED_WHILE_SLICED = "Food isSliced";

// Entries whose object is gone or cannot be dragged are skipped. One dragged object is enough, so
// a knife in the hand counts even while another lies still in the zone.
RxVal<bool> isAnyDragged(const ObjectsInZone& objects) {
    std::vector<RxVal<DraggedCondition>> conditions;
    for (const auto& [object, collider] : objects) {
        if (const auto draggable = object ? object->GetProperty<IDraggable>() : nullptr) {
            conditions.push_back(draggable->draggedCondition());
        }
    }
    return AnyOf(conditions, [](const DraggedCondition& condition) { return condition.isDragged; }, true);
}

} // namespace

// Needs _sliceData to be set. Each cause is watched only where it can occur: without extra surface
// types, a snapper or a holder, its check could not answer true.
void Food::SetupSlicing() {
    _isSliced.Subscribe(owner().sceneObjectTracker(), [this](bool sliced) { showSliced(sliced); });
    if (!_sliceData->extraSliceSurfaceTypes.empty()) {
        sliceWhile(owner().surfaceSnapData().ToEventSource(), &Food::liesOnSlicingSurface);
    }
    if (const auto snapper = owner().GetProperty<ICustomSnapper>()) {
        sliceWhile(snapper->snapData().ToEventSource(), &Food::isSnappedToFood);
    }
    if (const auto holder = owner().GetProperty<ICustomSnapperHolder>()) {
        sliceWhile(holder->currentlySnapped().ToEventSource(), &Food::hasFoodSnapped);
    }
}

// The cause is asked afresh, and not taken from the event. Slicing takes the food off its holder and puts it back, and
// a food that turns back would answer those two events by doing the same again, for ever.
void Food::sliceWhile(const Observable<Unit>& changes, bool (Food::*cause)() const) {
    if (!canStillChange()) {
        return;
    }
    // `last` belongs to this one subscription and starts empty, so the first event is acted on
    // whatever the answer. Later ones count only when the answer flips: a second food on top
    // leaves hasFoodSnapped true and changes nothing.
    changes.Subscribe(owner().sceneObjectTracker(), [this, cause, last = Option<bool>()]() mutable {
        if (_isSnappingAgain || !canStillChange()) {
            return;
        }
        if (const bool now = (this->*cause)(); std::exchange(last, Some(now)) != Some(now)) {
            // One cause that ends leaves it sliced while another lasts.
            _isSliced.setValue(now || liesOnSlicingSurface() || isSnappedToFood() || hasFoodSnapped());
        }
    });
}

bool Food::liesOnSlicingSurface() const {
    const Handle<ISurface> surface = owner().IsSnappedToSurface();
    return surface && std::ranges::any_of(_sliceData->extraSliceSurfaceTypes, [&](const Handle<SurfaceType>& type) {
               return surface->getSurfaceTypes().contains(type);
           });
}

// Both the object below and the kind of snap must fit. A food on a holder that is no IFood does
// not count, nor does one on food by a type outside foodSnapTypes.
bool Food::isSnappedToFood() const {
    const auto snapper = owner().GetProperty<ICustomSnapper>();
    const Option<SnapperData> snap = snapper ? snapper->IsSnapped() : None;
    const auto below = snap ? snap->holderObject() : nullptr;
    return below && below->HasProperty<IFood>() &&
           foodSettingsOf(owner()).isFoodSnapType(snap->pair.maybeDefaultSnapType());
}

bool Food::hasFoodSnapped() const {
    const auto holder = owner().GetProperty<ICustomSnapperHolder>();
    // Seen from below, this asks which default types the upper food has, and not which pair it was
    // snapped with, as isSnappedToFood does.
    const auto stacksAsFood = [this](const Handle<ICustomSnapper>& snapper) {
        return snapper->GetInit().HasProperty<IFood>() &&
               std::ranges::any_of(foodSettingsOf(owner()).foodSnapTypes(), [&](const Handle<SnapType>& type) {
                   return snapper->GetDefaultSnapTypes_RuntimeCached().contains(type);
               });
    };
    return holder && std::ranges::any_of(holder->TryGetSnappedObjects(), stacksAsFood);
}

void Food::showSliced(bool sliced) {
    InteractableObjectBaseInit& init = owner();
    const FoodSettings& settings = foodSettingsOf(init);
    init.sortingDataTagRx().setValue(sliced ? SORTING_DATA_FOR_SLICED_TAG : SORTING_DATA_FOR_NON_SLICED_TAG);
    // The colliders change before snapAgain runs, since the food is to be placed again with the
    // new footprint.
    _sliceData->Apply(sliced, settings, collidersToResize());

    if (const auto zone = init.GetProperty<IInteractionZone>(); zone && sliced) {
        zone->RemoveType({settings.sliceableZoneType()});
    } else if (zone && _sliceData->canTurnBackToRegular) {
        zone->AddType({settings.sliceableZoneType()});
    }
    if (sliced && !init.isLoadingSave()) {
        snapAgain();
    }
    // This follows snapAgain, so the block for the sliced state is not yet set while the food goes
    // back onto its holder.
    if (const auto snapper = init.GetProperty<ICustomSnapper>(); snapper && _sliceData->blockSnapTypeOnSliced) {
        snapper->SetSnapperBlockedState(BLOCKED_WHILE_SLICED, sliced, _sliceData->blockSnapTypeOnSliced);
    }
}

// With its new footprint it sits differently, and it may now make a recipe, which destroys it. A fruit that hangs on
// its plant stays there as it is: the plant takes nothing back, and it would be left hanging in the air.
void Food::snapAgain() {
    const auto snapper = owner().GetProperty<ICustomSnapper>();
    const Option<SnapperData> snap = snapper ? snapper->IsSnapped() : None;
    if (snap && snap->snappedTo && snap->snappedTo->placesWhatItHolds()) {
        return;
    }
    // A local list, because `entry` points into it and is still read after TryUnsnap has taken the
    // food off the holder. It is empty when nothing holds the food, and the search then finds no
    // entry.
    const SnappedList list = snap && snap->snappedTo ? snap->snappedTo->currentlySnapped().value() : SnappedList();
    const SnappedState* entry = list.find(owner());
    if (!entry) {
        return;
    }
    // While this is set, sliceWhile drops the events that the unsnap and the new snap raise. It
    // must be cleared afterwards, or no later change of surface or stack would slice the food or
    // turn it back.
    _isSnappingAgain = true;
    logFailureOf([&] {
        entry->animationDispose.Dispose();
        snapper->TryUnsnap(true);
        TrySnappingSnapperToHolder(*snap->snappedTo, *snapper, entry->holderData.resolvedPair, CanSnapCase::Ok,
                                   *_commonArgs);
    });
    _isSnappingAgain = false;
}

Option<RxVal<bool>> Food::CommonKnifeLogic() const {
    const auto zone = owner().GetProperty<IInteractionZone>();
    // A food that can turn back is sliced by where it lies or what it is stacked with, and not by
    // knives. A food without slice data still reacts to them.
    if (_preventFromKnifeSlicing || (_sliceData && _sliceData->canTurnBackToRegular) || !zone) {
        return None;
    }
    return zone->activeDraggables().FlatMap(isAnyDragged);
}

void Food::watchKnives() {
    const bool loops = foodSettingsOf(owner()).loopSlicingActions();
    const Option<RxVal<bool>> knife = loops || !isSliced() ? CommonKnifeLogic() : None;
    if (!knife) {
        return;
    }
    knife->SubscribeWithSubTracker(owner().sceneObjectTracker(), [this, loops](bool isCutting, const ITracker& cut) {
        if (!isCutting) {
            return;
        }
        // The token is tied to this cut and not to the food. With a delay of 0.3 seconds, a knife
        // let go after 0.2 cancels the wait, and Slice is not reached.
        const CancellationToken token = cancelledWith(cut);
        SetToSliced(token).forget();
        if (loops) {
            LoopSliceActions(token).forget();
        } else {
            playSliceActions(owner().getTransform(), token).forget();
        }
    });
}

Task<> Food::SetToSliced(CancellationToken token) {
    if (!isSliced()) {
        co_await delay(foodSettingsOf(owner()).delaySlicing().totalSeconds(), token);
        Slice();
    }
}

Task<> Food::LoopSliceActions(CancellationToken token) {
    while (!isSliced()) {
        co_await playSliceActions(owner().getTransform(), token);
        // Waits a frame even when the actions finish at once. Otherwise the loop would never give
        // way, and the delay in SetToSliced, which ends it, could not run out.
        co_await nextFrame(token);
    }
}

} // namespace dv::game
