/*
 * Answers questions about one object's present state, either in a one-off look or by watching. A
 * typical member names its source with a key, finds a reactive value for `_item` and turns that
 * value into a condition record, while `read` and `readProperty` do the reading itself. Whether
 * `_sources` is set decides the mode: the `Conditions` constructor sets it, and the members that
 * branch on `isWatching()` then join reactive values instead of taking the present ones. Hovering
 * stands apart, as its value exists only after `hoveredObjectsRx` has been called.
 */
#include "game/clickables/clickable_forwarders.h"
#include "game/dragging/hand_held.h"
#include "game/objects/init_parameters.h"
#include "game/props/door.h"
#include "game/snapping/draggable_trigger_counter.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/states/condition_providers.h"
#include "game/states/condition_sources.h"
#include "game/states/room_editor_modes.h"
#include "game/surfaces/surface.h"
#include "game/zones/distance.h"
#include "game/zones/zone_entering.h"
#include "kit/buttons/ui_button.h"
#include "kit/transforms/hierarchy.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

// An object that rests on nothing gets the default record, so the caller still has something to
// compare. The types pass through a set, so a surface that lists A, B, A gives {A, B}.
SnappedToSurfaceCondition restingOn(const Handle<ISurface>& surface) {
    if (!surface) {
        return {};
    }
    const auto& types = surface->getSurfaceTypes();
    return {FrozenSet<Handle<SurfaceType>>(std::set<Handle<SurfaceType>>(types.begin(), types.end()))};
}

} // namespace

// Only a place that resolves to a gravity chamber id gives false. No special location gives true,
// and so does a special location of another kind.
RxVal<bool> isOutsideGravityChamberRx(const InteractableObjectBaseInit& init) {
    return init.maybeSpecialLocationRx().Map(
        [](const Option<ItemPositionRuntime>& place) { return !place || !place->AsGravityChamberId(); });
}

// Needs `_item`, since both the path in the message and the object attached to the log entry come
// from its transform.
void IConditions::logMissing(std::string_view provider) const {
    Log::Error(format("Property of type {} not found for ObjectStateController placed in {}!", provider,
                      DebugPath(_item->transform())),
               &_item->transform());
}

// The handle passed in is ignored here and the requirements are tested against `_item`. The
// override in `ConditionsSamplable` therefore swaps `_item` first and then calls this one. A
// comparison that gives some value counts as holding, whatever that value is.
bool IConditions::holdFor(const InitHandle&, Requirements requirements, bool useOrLogic) {
    return RequirementsUtils::CompareConditionsAndRequirementsStatic(*this, requirements, useOrLogic).isSome();
}

// The key names no provider, so an absent value is not logged and simply reads as false.
bool IConditions::isLoadingSave() {
    return read({"isLoadingSave"}, [](Init& init) { return Some(init.initParameters().isLoadingSave); })
        .GetOrElse(false);
}

GameplaySaveIsLoadingCondition IConditions::isLoadingCondition() {
    // Watching conditions can outlive their object, and then the answer is that nothing is
    // loading. Conditions that only look get no such answer and must have an item set.
    if (_sources && !_item) {
        return {false, ActionApplyType::Immediate};
    }
    const Future<CommonArgs> loaded = _item->initParameters().loadingIsCompleteFuture;
    // The entry in `made` is only a marker and its value stays empty. `try_emplace` reports an
    // insertion the first time only, so the future is subscribed to once, however often this
    // member is called.
    if (_sources && _sources->made.try_emplace({"isLoadingCondition", {}}).second) {
        _sources->mainTracker.Track(loaded.Subscribe(_sources->onChange));
    }
    return {!loaded.isCompleted(), ActionApplyType::Immediate};
}

RoomEditorModeCondition IConditions::roomEditorMode() {
    // Without an editor for this location there is no reactive value at all, and the answer comes
    // from the fallback at the end.
    const auto find = [](Init& init) {
        const auto& editor = init.initParameters().roomEditorStateForThisLocation;
        return editor ? Some(editor->openedMode()) : None;
    };
    // There are two ways of having no mode. An editor that exists but is closed gives `None` with
    // `whenClosed`, which depends on whether these conditions watch or look; a location without an
    // editor gives `None` with `Immediate`. The apply type is captured by value, so `make` does
    // not need `this` later on.
    const auto make = [whenClosed = toApplyType(!isWatching())](const Option<RoomEditorMode>& mode) {
        return mode ? RoomEditorModeCondition{ToOptEnum(*mode)}
                    : RoomEditorModeCondition{RoomEditorModeWithOpt::None, whenClosed};
    };
    return read({"roomEditorMode"}, find, make)
        .GetOrElse(RoomEditorModeCondition{RoomEditorModeWithOpt::None, ActionApplyType::Immediate});
}

SpecialLocationCondition IConditions::specialLocation() {
    // An object in no special location still gets a record, with an empty enum inside.
    const auto make = [](const Option<ItemPositionRuntime>& place) {
        return SpecialLocationCondition{place ? Some(place->specialLocationEnum()) : None};
    };
    return read(
               {"specialLocation"}, [](Init& init) { return Some(init.maybeSpecialLocationRx().AsVal()); }, make)
        .GetOrElse(SpecialLocationCondition());
}

Option<DraggedCondition> IConditions::dragged() {
    return readProperty<IDraggable>({"dragged", "IDraggable"}, &IDraggable::draggedCondition);
}

Option<HandHeldCondition> IConditions::handHeld() {
    return readProperty<HandHeld>({"handHeld", "HandHeld"}, &HandHeld::handHeldCondition);
}

// The result depends on the target and on `trueWhen`, so the requirement itself is part of the
// key. Without it, two requirements on the same object with targets 1 and 2 would share one entry,
// and the second would get the first one's answer.
bool IConditions::Distance(const IRequirement& req, float distanceTarget, DistanceType trueWhen) {
    return readProperty<game::Distance>(
               {"Distance", {}, Handle(&req)}, &game::Distance::distanceCondition,
               [=](const DistanceCondition& distance) { return distance.meets(distanceTarget, trueWhen); })
        .GetOrElse(false);
}

DraggableTriggerCountCondition IConditions::HasDraggableTriggers(const Handle<DraggableTriggerCounter>& counter) {
    const auto make = [](const DraggableTriggerCounter::Triggers& triggers) {
        return DraggableTriggerCountCondition{static_cast<int>(triggers.size())};
    };
    // A counter that is gone before it is first asked about counts nothing.
    const auto find = [&](Init&) { return counter ? Some(counter->triggerObjects()) : None; };
    // The last field of the key reports every change. If one trigger replaces another, the count
    // goes from 2 to 2 and the record is equal, but the change still reaches `onChange`.
    return read({"HasDraggableTriggers", {}, counter, true}, find, make).GetOrElse(DraggableTriggerCountCondition());
}

Option<SnappedToSomethingCondition> IConditions::snappedToSomething() {
    // In a one-off look, an object without a `Snapper` has no answer, even though the value is
    // then read through `ICustomSnapper`. When watching, having an `ICustomSnapper` is enough.
    if (!isWatching() && !_item->HasProperty<Snapper>()) {
        return None;
    }
    return readProperty<ICustomSnapper>({"snappedToSomething", "ICustomSnapper"},
                                        &ICustomSnapper::snapToSomethingCondition);
}

Option<SnappedToCharacterCondition> IConditions::snappedToCharacter() {
    return readProperty<Snapper>({"snappedToCharacter", "Snapper"}, &Snapper::snapToCharacterCondition);
}

Option<HasSnappedObjectCondition> IConditions::snappedObjects() {
    return readProperty<SnapperHolder>({"snappedObjects", "SnapperHolder"}, &SnapperHolder::conditionSnappedObjects);
}

Option<HasSnappedCharacterCondition> IConditions::snappedCharacters() {
    return readProperty<SnapperHolder>({"snappedCharacters", "SnapperHolder"},
                                       &SnapperHolder::conditionSnappedCharacters);
}

SnappedToSurfaceCondition IConditions::snappedToSurface() {
    return read(
               {"snappedToSurface"}, [](Init& init) { return Some(init.surfaceSnapData()); }, restingOn)
        .GetOrElse(SnappedToSurfaceCondition());
}

Option<SurfaceHasSomethingSnappedToItCondition> IConditions::surfaceHasSnappedToIt() {
    // Only emptiness goes into the record. Going from two lying objects to one builds an equal
    // record, while going from one to none builds a different one.
    return readProperty<Surface>(
        {"surfaceHasSnappedToIt", "Surface"}, &Surface::currentlySnapped,
        [](const LyingObjects& lying) { return SurfaceHasSomethingSnappedToItCondition{!lying.empty()}; });
}

Option<SnappedToSomethingCondition> IConditions::snapperChainIsSnappedToSomething() {
    // Gives the reactive condition itself and not its value, so that the watching branch can go on
    // following it.
    const auto conditionOf = [](const InitHandle& last) {
        const auto snapper = last ? last->GetProperty<ICustomSnapper>() : nullptr;
        return snapper ? Some(snapper->snapToSomethingCondition()) : None;
    };
    // A look takes the present last object and its present condition. A missing `Snapper`, a
    // missing last object and a last object without `ICustomSnapper` all give None.
    if (!isWatching()) {
        const auto snapper = _item->GetProperty<Snapper>();
        const auto last =
            snapper ? conditionOf(snapper->maybeLastItemInASnapperOrObjectGroupChainInit().value()) : None;
        return last ? Some(last->value()) : None;
    }
    // `FlatMap` follows two things at once: which object is last in the chain, and what that
    // object is snapped to. A last object without a snapper yields a fixed record of being snapped
    // to nothing, so the watched value continues when the chain changes again.
    return readProperty<Snapper>({"snapperChainIsSnappedToSomething", "Snapper"}, [&](Snapper& snapper) {
        return snapper.maybeLastItemInASnapperOrObjectGroupChainInit().FlatMap([conditionOf](const InitHandle& last) {
            return conditionOf(last).GetOrElse(
                RxValStatic(SnappedToSomethingCondition{{}, ActionApplyType::Immediate}));
        });
    });
}

Option<SnappedToSurfaceCondition> IConditions::snapperChainIsSnappedToSurface() {
    const auto surfaceOf = [](const InitHandle& last) {
        return last ? last->surfaceSnapData() : RxVal<Handle<ISurface>>();
    };
    // An object without a `Snapper` forms no chain. When watching, its own surface stands in for
    // that of the chain; in a look there is no answer.
    const auto find = [&](Init& init) {
        const auto snapper = init.GetProperty<Snapper>();
        if (!snapper) {
            return isWatching() ? Some(init.surfaceSnapData()) : None;
        }
        const RxVal<InitHandle> last = snapper->maybeLastItemInASnapperOrObjectGroupChainInit();
        // Watching switches to the surface of the new last object whenever the chain changes,
        // whereas a look reads the chain once.
        return Some(isWatching() ? last.FlatMap(surfaceOf) : surfaceOf(last.value()));
    };
    return read({"snapperChainIsSnappedToSurface"}, find, restingOn);
}

Option<ZoneCondition> IConditions::zones() {
    return readProperty<ZoneEntering>({"zones", "ZoneEntering"}, &ZoneEntering::zoneCondition);
}

Option<HasObjectsInZoneCondition> IConditions::objectsInZone() {
    return readProperty<InteractionZone>({"objectsInZone", "InteractionZone"}, &InteractionZone::zoneCondition);
}

Option<IsToggleableEnabledCondition> IConditions::isToggleableEnabled() {
    // The state is itself optional, so None means either that there is no switch or that the
    // switch has no state.
    if (!isWatching()) {
        const auto toggle = _item->GetProperty<ToggleClickable>();
        return toggle ? toggle->maybeToggleState().value() : None;
    }
    // When watching, a switch inside a `ToggleClickDraggable` counts as well, but the object's own
    // `ToggleClickable` comes first.
    const auto find = [](Init& init) {
        if (const auto toggle = init.GetProperty<ToggleClickable>()) {
            return Some(toggle->maybeToggleState());
        }
        const auto carried = init.GetProperty<ToggleClickDraggable>();
        return carried ? Some(carried->toggleClickable().maybeToggleState()) : None;
    };
    return read({"isToggleableEnabled", "ToggleClickable"}, find,
                [](const Option<IsToggleableEnabledCondition>& state) {
                    // A switch without a state gives the default record here, not None as in a
                    // look.
                    return state.GetOrElse(IsToggleableEnabledCondition());
                });
}

IsOtherToggleableEnabledCondition
IConditions::IsOtherToggleableEnabled(const Handle<ToggleClickableForwarder>& forwarder) {
    // A switch that is gone before it is first asked about, or that the forwarder does not reach, is not on.
    const auto find = [&](Init&) -> Option<RxVal<Option<IsToggleableEnabledCondition>>> {
        const Handle<ToggleClickable> toggle = forwarder ? forwarder->GetProperty() : nullptr;
        return toggle ? Some(toggle->maybeToggleState()) : None;
    };
    // A missing state and a switched-off one both become false. Moving between the two leaves the
    // record equal, but the key below asks for every change to be reported.
    const auto make = [](const Option<IsToggleableEnabledCondition>& state) {
        return IsOtherToggleableEnabledCondition{state && state->enabled};
    };
    return read({"IsOtherToggleableEnabled", {}, forwarder, true}, find, make)
        .GetOrElse(IsOtherToggleableEnabledCondition());
}

Option<DoorIsOpenCondition> IConditions::doorIsOpen() {
    return readProperty<Door>({"doorIsOpen", "Door"}, &Door::isAnyDoorOpened);
}

Option<DoorIsLockedCondition> IConditions::doorIsLocked() {
    return readProperty<ILockConditions>({"doorIsLocked", "Init"}, &ILockConditions::isLocked);
}

IsFlowTweenPlayingCondition IConditions::IsFlowTweenPlaying(const Handle<FlowTweenManagerV2>& flowTweenManager) {
    // A tween manager that is gone before it is first asked about plays nothing.
    const auto find = [&](Init&) { return flowTweenManager ? Some(flowTweenManager->manager().isPlayingRx()) : None; };
    // The tween manager is part of the key, so requirements that name different managers each get
    // a source of their own.
    return read({"IsFlowTweenPlaying", {}, flowTweenManager}, find,
                [](bool isPlaying) { return IsFlowTweenPlayingCondition{isPlaying}; })
        .GetOrElse(IsFlowTweenPlayingCondition());
}

Option<UiButtonPressedStateCondition> IConditions::UiButtonPressedState(const Handle<UIButton>& button) {
    // A button that is gone before it is first asked about is not held down.
    const auto find = [&](Init&) { return button ? Some(button->isPressed()) : None; };
    // The alternative after `|` means that a missing button reads as not pressed, not as None.
    return read({"UiButtonPressedState", {}, button}, find,
                [](bool isPressed) { return UiButtonPressedStateCondition{isPressed}; }) |
           Some(UiButtonPressedStateCondition());
}

Option<FoodIsSlicedCondition> IConditions::foodIsSliced() {
    return readProperty<IFoodConditions>({"foodIsSliced", "Food"}, &IFoodConditions::isSlicedRx, [](bool isSliced) {
        return FoodIsSlicedCondition{isSliced, ActionApplyType::Immediate};
    });
}

// Only the step across zero alters the record: a drop from 0.8 to 0.3 leaves it equal, and a drop
// from 0.3 to 0 changes it.
Option<HasLiquidCondition> IConditions::hasLiquid() {
    return readProperty<ILiquidConditions>({"hasLiquid", "LiquidContainer"}, &ILiquidConditions::fillAmountRx,
                                           [](float amount) { return HasLiquidCondition{amount > 0}; });
}

Option<IsPouringLiquidCondition> IConditions::isPouringLiquid() {
    return readProperty<ILiquidConditions>({"isPouringLiquid", "LiquidContainer"}, &ILiquidConditions::isPouring);
}

// Filling `_sources` is what turns the shared members into watching ones. Nothing is subscribed to
// here; that waits for the first read of each fact.
Conditions::Conditions(InteractableObjectBaseInit& interactableObject, std::function<void()> onChange,
                       ITracker mainTracker, Handle<ObjectResolver> resolver, HoverItems itemsToCheckForHover) {
    _item = interactableObject;
    _resolver = resolver;
    _itemsToCheckForHover = std::move(itemsToCheckForHover);
    _sources = Sources{std::move(mainTracker), std::move(onChange)};
}

Option<IConditions::Hovering> Conditions::hoveredObjects() {
    return _hoveredObjects ? Some(_hoveredObjects->value()) : None;
}

// Created on first request and then kept, so the returned reference stays valid as long as these
// conditions do. Setting an equal set is not a change. Subscribing without an emit keeps
// `onChange` from being called merely because somebody asked.
const RxRef<IConditions::Hovering>& Conditions::hoveredObjectsRx() {
    if (!_hoveredObjects) {
        _hoveredObjects = RxRef<Hovering>({}, std::equal_to<Hovering>());
        _hoveredObjects->SubscribeWithoutEmit(_sources->mainTracker, _sources->onChange);
    }
    return *_hoveredObjects;
}

Option<IConditions::Hovering> ConditionsSamplable::hoveredObjects() {
    Log::Error("Unsupported");
    return None;
}

} // namespace dv::game
