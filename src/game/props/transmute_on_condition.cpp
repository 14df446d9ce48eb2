/*
 * Runs an object's transmute actions when its condition is met, and carries the outcome through a
 * save. `PostLoadInit` prepares the actions, then either replays them or arms the condition with a
 * callback to `TransformSelf`, which sets the flag and starts `runActions`. Conditions subscribe
 * to the object's own observables and may call back many times; the flag in `TransmuteOnCondition`
 * is what turns the extra calls away. The flag and one random number go into `TransmuteSaveData`,
 * and must be restored before `PostLoadInit` reads them.
 */
#include "game/props/transmute_on_condition.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "game/food/food.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/default_snap_types.h"
#include "game/surfaces/surface_interface.h"
#include "game/zones/interaction_zone.h"
#include "game/zones/zone_entering.h"

namespace dv::game {
namespace {

constexpr std::string_view IS_TRANSMUTED = "trs";
constexpr std::string_view RANDOM_VALUE = "rnd";

int newRandomValue() {
    return rng().range(0, 1000);
}

// False when nothing is snapped and when the pair is not a default one, so callers can pass a snap
// in any state.
bool isSnappedAs(const Option<SnapperData>& snap, std::span<const Handle<SnapType>> types) {
    const Option<DefaultSnapPair> pair = snap ? snap->pair.asDefault() : None;
    return pair && Contains(types, pair->snapper.snapType());
}

// Calls `transmute` for each value that passes the test, not just the first, so the callback has
// to cope with repeats. The subscription is tied to the scene object's tracker, and the test and
// callback are copied into it.
template <class A, class Test>
void whenever(const Observable<A>& values, Test test, InteractableObjectBaseInit& init,
              const std::function<void()>& transmute) {
    values.Subscribe(init.sceneObjectTracker(), [=](const A& value) {
        if (test(value)) {
            transmute();
        }
    });
}

} // namespace

void TransmuteOnSurfaceSnap::arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) {
    whenever(init.surfaceSnapData(), [](const Handle<ISurface>& surface) { return bool(surface); }, init, transmute);
}

void TransmuteOnSomethingEnteringInteractionZone::arm(InteractableObjectBaseInit& init,
                                                      const std::function<void()>& transmute) {
    // Without the property there is nothing to subscribe to, and the condition stays silent.
    if (const auto zone = init.GetProperty<InteractionZone>()) {
        whenever(zone->zoneCondition(), std::mem_fn(&HasObjectsInZoneCondition::hasObjectsInZoneCondition), init,
                 transmute);
    }
}

void TransmuteOnEnteringInteractionZone::arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) {
    if (const auto entering = init.GetProperty<ZoneEntering>()) {
        whenever(
            entering->zoneCondition(), [](const ZoneCondition& in) { return !in.currentZones->empty(); }, init,
            transmute);
    }
}

void TransmuteOnSnap::describe(TypeBuilder<TransmuteOnSnap>& type) {
    type.field("_snapType", &TransmuteOnSnap::_snapType).notNull();
}

void TransmuteOnSnap::arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) {
    if (const auto snapper = init.GetProperty<ICustomSnapper>()) {
        // The listed types are copied into the test, so the subscription does not depend on this
        // condition staying alive.
        whenever(
            snapper->snapData(), [types = _snapType](const auto& snap) { return isSnappedAs(snap, types); }, init,
            transmute);
    }
}

void TransmuteOnUnSnap::describe(TypeBuilder<TransmuteOnUnSnap>& type) {
    type.field("_snapType", &TransmuteOnUnSnap::_snapType).notNull();
}

void TransmuteOnUnSnap::arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) {
    if (const auto snapper = init.GetProperty<ICustomSnapper>()) {
        // What it was snapped as is noted at the time: the holder may be gone when it is unsnapped.
        snapper->snapData().Subscribe(init.sceneObjectTracker(), [types = _snapType, transmute, wasListed = false](
                                                                     const Option<SnapperData>& snap) mutable {
            // `exchange` records the new state on each change, whether or not it fires. Listed
            // then empty fires; listed, then an unlisted type, then empty does not, because the
            // last snap before the release is the one that counts.
            if (std::exchange(wasListed, isSnappedAs(snap, types)) && !snap) {
                transmute();
            }
        });
    }
}

void TransmuteOnDemandWithFoodIsSlicedCheck::describe(TypeBuilder<TransmuteOnDemandWithFoodIsSlicedCheck>& type) {
    type.field("_foodIsSlicedActions", &TransmuteOnDemandWithFoodIsSlicedCheck::foodIsSlicedActions);
}

void TransmuteOnCondition::describe(TypeBuilder<TransmuteOnCondition>& type) {
    type.field("_condition", &TransmuteOnCondition::_condition).notNull();
    type.field("_hasInfiniteUses", &TransmuteOnCondition::_hasInfiniteUses);
    type.field("_transmuteActions", &TransmuteOnCondition::_transmuteActions).notNull();
}

// The order matters: the actions must be initialized before anything can trigger them, and arming
// may trigger them at once, as `TransmuteOnStart` does.
void TransmuteOnCondition::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    if (!hasOwner()) {
        return Log::Error("TransmuteOnCondition was not initialized!");
    }
    prepareActions();
    if (auto* sliced = dynamic_cast<TransmuteOnDemandWithFoodIsSlicedCheck*>(_condition.get())) {
        followSlicing(sliced->foodIsSlicedActions, commonArgs);
    }
    // With infinite uses this is false even after a run, so such an object is armed again after a
    // load instead of being replayed.
    if (isTransmuted()) {
        TransformSelf(commonArgs, true);
    } else {
        _condition->arm(owner(), [this, args = CommonArgs(commonArgs)] { TransformSelf(args, false); });
    }
}

void TransmuteOnCondition::prepareActions() {
    // A number restored from a save is kept, which is what makes random actions repeat their
    // choice; a new one is drawn only for an object that has none.
    if (!_maybeRandomValue) {
        _maybeRandomValue = newRandomValue();
    }
    // An action may implement several of these interfaces, and then it gets its calls in this
    // order.
    for (const Owned<TriggeredAction>& action : _transmuteActions) {
        if (auto* initialized = dynamic_cast<ITriggeredActionInitialization*>(action.get())) {
            initialized->Initialize(owner().audio());
        }
        if (auto* late = dynamic_cast<ITriggeredActionLateInitialization*>(action.get())) {
            late->Initialize();
        }
        // With infinite uses the shared number is withheld, since it would tie every run to the
        // same choice.
        if (auto* randomized = dynamic_cast<ITriggeredActionRandomized*>(action.get());
            randomized && !_hasInfiniteUses) {
            randomized->Initialize(*_maybeRandomValue);
        }
    }
}

void TransmuteOnCondition::followSlicing(TriggeredActions& foodIsSlicedActions, CommonArgs commonArgs) {
    if (const auto food = owner().GetProperty<Food>()) {
        // Initialized before subscribing, because the callback invokes these actions.
        foodIsSlicedActions.Initialize(owner());
        food->isSlicedRx().FilterTrue().Subscribe(owner().sceneObjectTracker(),
                                                  [this, &foodIsSlicedActions, commonArgs] {
                                                      // Cleared before the actions start, so that one of
                                                      // them can call `TransformSelf` without being turned
                                                      // away.
                                                      _isTransmuted = false;
                                                      foodIsSlicedActions.InvokeAction(commonArgs).forget();
                                                  });
    }
}

void TransmuteOnCondition::TransformSelf(CommonArgs commonArgs, bool isImmediately,
                                         CancellationToken maybeCancellationToken) {
    if (isImmediately || !isTransmuted()) {
        // Set before the actions start, so a second trigger that arrives while they are still
        // running is ignored. With infinite uses `isTransmuted` stays false and each call starts
        // another run.
        _isTransmuted = true;
        runActions({.args = commonArgs, .isImmediate = isImmediately, .token = maybeCancellationToken}).forget();
    }
}

Task<> TransmuteOnCondition::runActions(ActionRun run) {
    for (const Owned<TriggeredAction>& action : _transmuteActions) {
        Task<> step = action->OnTrigger(run);
        // An immediate run starts every action without waiting for the one before; otherwise each
        // must finish before the next starts.
        if (run.isImmediate) {
            std::move(step).forget();
        } else {
            co_await step;
        }
    }
}

PropertySaveDataPtr TransmuteOnCondition::CreateSaveData() const {
    // Before a number has been drawn or restored, the one made here goes into the save data alone
    // and is not kept by the object.
    return makeShared<TransmuteSaveData>(isTransmuted(), _maybeRandomValue ? *_maybeRandomValue : newRandomValue());
}

void TransmuteOnCondition::SetStateFromSave(const TransmuteSaveData& saveData) {
    _isTransmuted = saveData.isTransmuted;
    _maybeRandomValue = saveData.randomValue;
}

PropertySaveDataPtr TransmuteSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<TransmuteSaveData>(obj.at(IS_TRANSMUTED).asBool(), obj.at(RANDOM_VALUE).asInt());
}

void TransmuteSaveData::WriteToJObject(Json& obj) const {
    obj[IS_TRANSMUTED] = isTransmuted;
    obj[RANDOM_VALUE] = randomValue;
}

void TransmuteSaveData::restore(const PropertyRestore& restore) const {
    if (const auto property = restore.GetPropertyOrLog<TransmuteOnCondition>()) {
        property->SetStateFromSave(*this);
    }
}

} // namespace dv::game
