/*
 * Takes a birth from the moment a mother lies down to the opened door, as one coroutine that spans
 * many frames. PostLoadInit listens to the bed, onBed decides whether an arrival starts a
 * delivery, and RunDeliveringAnimations plays the actions, shuts the door, waits for the clock and
 * places the baby. The flag `_isDelivering` is shared between the last two and keeps onBed from
 * starting a second run. Room, mother and baby can all vanish during a wait, so the coroutine
 * holds handles and asks again before it uses them.
 */
#include "game/delivery_room/baby_delivery_room.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/loop/waits.h"
#include "engine/scene/transform.h"
#include "game/audio/audio_manager.h"
#include "game/characters/character.h"
#include "game/objects/init_parameters.h"
#include "game/props/door.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/timers/timer.h"

namespace dv::game {
namespace {

/// How long the door may take to shut before the delivery goes on regardless, in seconds of game time.
constexpr float DOOR_CLOSING_LIMIT = 3;

/// Clears the running flag however the sequence ends.
struct DeliveringFlag {
    Handle<BabyDeliveryRoom> room;
    bool* flag;
    ~DeliveringFlag() {
        // The flag is a member of the room, and the coroutine that owns this guard can outlive it.
        // Writing through the pointer without this test would touch freed memory.
        if (room) {
            *flag = false;
        }
    }
};

} // namespace

// The fields marked notNull are dereferenced without a test of the handle itself. What the door
// and bed handles lead to may still be null, which PostLoadInit and letOut check for themselves.
void BabyDeliveryRoom::describe(TypeBuilder<BabyDeliveryRoom>& type) {
    type.field("_door", &BabyDeliveryRoom::_door).notNull();
    type.field("_deliveryBed", &BabyDeliveryRoom::_deliveryBed).notNull();
    type.field("_cribSpawningPos", &BabyDeliveryRoom::_cribSpawningPos).notNull();
    type.field("_timer", &BabyDeliveryRoom::_timer).notNull();
    type.field("_babySnapperHolders", &BabyDeliveryRoom::_babySnapperHolders);
    type.field("_beforeBabyBorn", &BabyDeliveryRoom::_beforeBabyBorn);
    type.field("_duringBabyBorn", &BabyDeliveryRoom::_duringBabyBorn);
    type.field("_onBabyBorn", &BabyDeliveryRoom::_onBabyBorn);
    type.field("_momActionsBeforeBabyBorn", &BabyDeliveryRoom::_momActionsBeforeBabyBorn);
    type.field("_momActionsOnBabyBorn", &BabyDeliveryRoom::_momActionsOnBabyBorn);
    type.field("_childActionsOnBabyBorn", &BabyDeliveryRoom::_childActionsOnBabyBorn);
}

BabyDeliveryRoom::BabyDeliveryRoom() : _timer(makeOwned<Timer>()) {}
BabyDeliveryRoom::~BabyDeliveryRoom() = default;

Door& BabyDeliveryRoom::door() const {
    return *_door->GetProperty();
}
Timer& BabyDeliveryRoom::timer() const {
    // A cast to a reference cannot yield null: it throws if the field ever holds something other
    // than a `Timer`.
    return dynamic_cast<Timer&>(*_timer);
}

void BabyDeliveryRoom::Initialize(InteractableObjectBaseInit& init) {
    timer().Initialize(init, std::string(TIMERS_DELIVERYROOM), *init.initParameters().timerController);
    AudioManagerInit& audio = init.audio();
    _beforeBabyBorn.InitializeWithAudio(audio);
    _duringBabyBorn.InitializeWithAudio(audio);
    _onBabyBorn.InitializeWithAudio(audio);
    _momActionsBeforeBabyBorn.InitializeWithAudio(audio);
    _momActionsOnBabyBorn.InitializeWithAudio(audio);
    _childActionsOnBabyBorn.InitializeWithAudio(audio);
}

void BabyDeliveryRoom::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    const ITracker& tracker = owner().sceneObjectTracker();
    timer().PostLoadInit(commonArgs);
    timer().onClickClaim().Subscribe(tracker, [this] { timer().Claim(); });
    const Handle<SnapperHolder> bed = _deliveryBed->GetProperty();
    // Without a bed the clock is still set up and can be claimed, but no arrival is ever reported,
    // so no delivery starts from here.
    if (!bed) {
        return;
    }
    // At once with whoever lies there now, so that a mother restored onto the bed goes on where she was.
    bed->GetSnappedSpineCharacterRx().Subscribe(
        tracker, [this, args = CommonArgs(commonArgs)](const Handle<SpineCharacter>& lying) { onBed(lying, *args); });
}

void BabyDeliveryRoom::onBed(const Handle<SpineCharacter>& lying, const PostLoadInitCommonArgs& commonArgs) {
    if (lying == _lastOnBed) {
        return;
    }
    // Recorded before the tests below, so an arrival that is turned down counts as seen. For the
    // reports A, A, nobody, A, the second is ignored and the fourth is considered afresh.
    _lastOnBed = lying;
    // One delivery at a time: a mother taken off and laid back meanwhile does not start a second one.
    if (!lying || !lying->pregnancyBabyData() || _isDelivering) {
        return;
    }
    // Shared, because both the subscription and the coroutine use it after this function has
    // returned. It can only go from true to false, so a later load does not make a running
    // delivery skip its actions.
    auto isImmediate = std::make_shared<bool>(commonArgs.isLoadingSave().value());
    if (*isImmediate) {
        // The actions that start while the save is still loading jump to their ends; later ones play.
        commonArgs.isLoadingSave().Subscribe(owner().sceneObjectTracker(),
                                             [isImmediate](bool loading) { *isImmediate = *isImmediate && loading; });
    }
    RunDeliveringAnimations(lying, CommonArgs(commonArgs), isImmediate).forget();
}

Option<std::size_t> BabyDeliveryRoom::NextFreePlace(const std::vector<bool>& taken) {
    // Signed, so that with nothing taken the search below starts at -1 + 1 = 0.
    std::ptrdiff_t last = -1;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (taken[i]) {
            last = static_cast<std::ptrdiff_t>(i);
        }
    }
    for (std::size_t i = static_cast<std::size_t>(last + 1); i < taken.size(); ++i) {
        if (!taken[i]) {
            return i;
        }
    }
    // Reached when nothing after the last taken place is free, and wraps round to the front. Taken
    // places 0 and 2 of four give 3 above; taken places 1 and 2 of three give 0 here. A full or
    // empty list falls through to None.
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (!taken[i]) {
            return i;
        }
    }
    return None;
}

void BabyDeliveryRoom::letOut(const CommonArgs& args) {
    // Callers come here after waits, so the owner and the door are tested before door()
    // dereferences them.
    if (!hasOwner() || owner().wasDestroyed() || !_door->GetProperty()) {
        return;
    }
    door().SetBlockedState(std::string(DOOR_BLOCKER), false);
    // The last argument is the immediate flag: the door swings open visibly even if the delivery
    // began during a load.
    door().ChangeState(true, args, false).forget();
}

// The parameters are taken by value so that they live in the coroutine's frame across the waits.
// The flag is set without being tested, so a caller must make sure that no delivery is running, as
// onBed does.
Task<> BabyDeliveryRoom::RunDeliveringAnimations(Handle<SpineCharacter> mother, CommonArgs args,
                                                 std::shared_ptr<bool> isImmediate) {
    _isDelivering = true;
    const DeliveringFlag running{Handle(this), &_isDelivering};
    // The room and its object may go while this waits: it then ends at its next step. A mother who is gone ends it
    // with the door unlocked and open.
    const Handle<InteractableObjectBaseInit> room = maybeOwner();
    // Captures the handle and not `this`, so it can still be asked once the room has been
    // destroyed. After each wait it must be asked before any member is touched.
    const auto roomIsGone = [room, args] { return !room || room->wasDestroyed() || !args; };
    // Reads the shared flag anew for each action, so a load that ends halfway lets the remaining
    // actions play normally.
    const auto options = [isImmediate] { return InvokeOptions{.isImmediate = *isImmediate}; };

    co_await _momActionsBeforeBabyBorn.InvokeAction(mother, args, options());
    if (roomIsGone()) {
        co_return;
    }
    co_await _beforeBabyBorn.InvokeAction(args, options());
    if (roomIsGone()) {
        co_return;
    }
    if (!mother) {
        letOut(args);
        co_return;
    }

    const Task<> closing = door().ChangeState(false, args, *isImmediate);
    door().SetBlockedState(std::string(DOOR_BLOCKER), true);
    // The closing is polled instead of awaited, so a door that never finishes cannot hold up the
    // birth for good. At 0.5 seconds a frame, the loop gives up after six frames.
    for (float waited = 0; !closing.isDone() && waited < DOOR_CLOSING_LIMIT; waited += clocks().deltaTime()) {
        co_await nextFrame();
        if (roomIsGone()) {
            co_return;
        }
    }

    timer().StartOrResume(false);
    while (true) {
        if (roomIsGone()) {
            co_return;
        }
        if (!mother) {
            letOut(args);
            co_return;
        }
        const TimerStatus status = timer().status().value();
        // A clock that has run out still holds the birth back: the loop ends only when the status
        // is neither active nor done, which is what the claim set up in PostLoadInit is for.
        if (status != TimerStatus::TimerActive && status != TimerStatus::TimerDone) {
            break;
        }
        co_await nextFrame();
    }

    // No wait lies between the loop's last test of the mother and this call, so she can be
    // dereferenced here.
    const Handle<SpineCharacter> baby = mother->GiveBirth(_cribSpawningPos->position(), *args);
    if (!baby) {
        Log::Error("Something went wrong, baby is null.");
        // Nothing would ever unlock the door again, and the mother could not be fetched out of the room.
        letOut(args);
        co_return;
    }
    co_await delayFrames(3);
    if (roomIsGone()) {
        co_return;
    }
    // The baby may have gone during the frames just waited. The sequence carries on without it, so
    // the door is still opened.
    if (baby) {
        TrySnapBabyToBabySnapperHolder(*baby, *args);
    }
    co_await _duringBabyBorn.InvokeAction(args, options());
    if (roomIsGone()) {
        co_return;
    }
    // The door stays locked until the awaited actions above are over. The closing actions are not
    // awaited, so the running flag clears while they may still be playing.
    letOut(args);
    _onBabyBorn.InvokeAction(args, options()).forget();
    if (mother) {
        _momActionsOnBabyBorn.InvokeAction(mother, args, options()).forget();
    }
    if (baby) {
        _childActionsOnBabyBorn.InvokeAction(baby, args, options()).forget();
    }
}

void BabyDeliveryRoom::TrySnapBabyToBabySnapperHolder(SpineCharacter& baby, const PostLoadInitCommonArgs& commonArgs) {
    std::vector<Handle<SnapperHolder>> places;
    std::vector<bool> taken;
    for (const Handle<SnapperHolderForwarder>& forwarder : _babySnapperHolders) {
        const Handle<SnapperHolder> place = forwarder ? forwarder->GetProperty() : Handle<SnapperHolder>();
        // Missing places are added too, because `places` and `taken` must share the same indexes.
        places.push_back(place);
        // A place that cannot be found counts as taken, so that no baby is sent there.
        taken.push_back(!place || !place->currentlySnapped().value().empty());
    }
    InteractableObjectBaseInit& babyObject = baby.init();
    if (const Option<std::size_t> free = NextFreePlace(taken)) {
        // Only the chosen place is tried. If it refuses the baby, or none was free, the baby falls
        // to a surface instead.
        if (SnappingExts::TrySnappingSomethingOnIt(*places[*free], babyObject, commonArgs, {.isImmediate = true})) {
            return;
        }
    }
    babyObject.TryFalling({.fallIfNoDraggable = true,
                           .immediately = true,
                           .includeInactiveSurfaces = true,
                           .ignoreCharacterSelection = true});
    Log::Error("Something went wrong, baby is dropped on the floor.");
}

} // namespace dv::game
