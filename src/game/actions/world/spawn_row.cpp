/*
 * Spawns a row of objects, one per target, and brings each to its place either directly or by an
 * animated flight. PlayAction_CallFromBaseOnly fixes the order, asks the derived class to spawn,
 * and passes each object to place. An animated object travels under a temporary anchor that is a
 * child of the target, and land then waits for the end of the flight or for somebody to take the
 * object. Both the play method and land can suspend, so they check again that their objects still
 * exist.
 */
#include "game/actions/world/spawn_row.h"

#include "core/collections/random_choice.h"
#include "engine/loop/clocks.h"
#include "game/actions/action_kinds.h"
#include "game/actions/world/placing.h"
#include "game/dragging/draggable_interface.h"
#include "game/saving/arrival_anchor.h"
#include "kit/transforms/hierarchy.h"

#include <numeric>

namespace dv::game {
namespace {

struct Flight {
    Handle<InteractableObjectBaseInit> init;
    Handle<SceneObject> anchor;
    AnimationDispose stop;
    double end = 0;

    // The handles are tested first, because either object may have been destroyed during the
    // flight.
    bool isUnderAnchor() const { return init && anchor && init->sceneObject().parent() == anchor.get(); }

    // Also true when the object or the anchor is gone or the object has another parent, so after a
    // false the object can be used without further checks.
    bool wasTaken() const {
        if (!isUnderAnchor() || init->wasDestroyed()) {
            return true;
        }
        const auto draggable = init->GetProperty<IDraggable>();
        return draggable && draggable->IsDragged();
    }
};

/// The child may catch the object in mid-air, and then it is hers.
Task<> land(Flight flight, bool fallImmediately) {
    // Runs when the coroutine ends, by whichever path. By then the object has been moved out from
    // under the anchor, and would otherwise be destroyed along with it.
    const Finally removeAnchor([&] { DestroySafe(flight.anchor); });
    co_await waitUntil([flight] { return flight.wasTaken() || clocks().hasReached(Clock::Game, flight.end); });
    if (!flight.wasTaken() && flight.stop.isRunning()) {
        // Tweens move after the waits of a frame, so its last step is still to come.
        co_await nextFrame();
    }
    // It moves the object relative to the anchor, and must not go on under another parent.
    flight.stop();
    // Must be read before the object is detached. Afterwards isUnderAnchor is false, wasTaken
    // would report true, and the object would never fall.
    const bool wasTaken = flight.wasTaken();
    if (flight.isUnderAnchor()) {
        flight.init->getTransform().SetParentAdvanced(nullptr);
    }
    if (!wasTaken) {
        letFall(*flight.init, fallImmediately);
    }
}

} // namespace

void SpawnRowAnimationData::describe(TypeBuilder<SpawnRowAnimationData>& type) {
    type.field("_animation", &SpawnRowAnimationData::_animation).notNull();
    type.field("_initialPosition", &SpawnRowAnimationData::_initialPosition).notNull();
    type.field("_useOffsets", &SpawnRowAnimationData::_useOffsets);
}

void SpawnRowAction::describe(TypeBuilder<SpawnRowAction>& type) {
    type.base<TriggeredAction>();
    type.field("_targets", &SpawnRowAction::_targets).notNull();
    // May be left out, in which case place sets the object down at its destination and lets it
    // fall.
    type.field("_animation", &SpawnRowAction::_animation);
    type.field("_snapOffset", &SpawnRowAction::_snapOffset);
    type.field("_fallImmediately", &SpawnRowAction::_fallImmediately);
    type.field("_offset", &SpawnRowAction::_offset);
    type.field("_randomizePosition", &SpawnRowAction::_randomizePosition);
    type.field("_delayBetweenSpawns", &SpawnRowAction::_delayBetweenSpawns);
}

AnyHandle SpawnRowAction::ObjectForLogging() const {
    return firstOf(_targets);
}

Task<> SpawnRowAction::PlayAction_CallFromBaseOnly(ActionRun run) {
    if (!run.args.isInitialized) {
        co_return;
    }
    // With 3 targets and 5 objects available the order holds 0, 1 and 2; shuffling changes only
    // their sequence.
    std::vector<std::size_t> order(std::min(_targets.size(), row().available));
    std::iota(order.begin(), order.end(), 0);
    if (row().shuffled) {
        Shuffle(order);
    }
    std::vector<Task<>> arrivals;
    // The delay below suspends the loop, so commonArgs is tested again on every turn.
    for (std::size_t index = 0; index < order.size() && run.args.commonArgs; ++index) {
        if (!_targets[index] && !_targets[index].isEmpty()) {
            // The box has been thrown away in the middle of the row.
            break;
        }
        Transform& target = *_targets[index];
        const auto init = spawn(order[index], *run.args.commonArgs);
        if (!init) {
            // A failed spawn leaves its target without an object and skips the pause too.
            continue;
        }
        arrivals.push_back(place(*init, target, run.isImmediate));
        // Three spawns with a delay of 0.2 s pause twice, or three times if the row also pauses
        // after the last.
        if (_delayBetweenSpawns > 0_s && (index + 1 < order.size() || row().pausesAfterLast)) {
            co_await delay(_delayBetweenSpawns.totalSeconds(), run.token);
        }
    }
    if (!run.isImmediate) {
        co_await unlessCancelled(whenAll(std::move(arrivals)), run.token);
    }
}

Task<> SpawnRowAction::place(InteractableObjectBaseInit& init, Transform& target, bool isImmediate) const {
    const MovableAbstraction& object = init.getTransform();
    // The scale makes the offset follow an object that is mirrored.
    const Vector3 snapOffset = Vector3(snapOffsetOf(init, _snapOffset), 0) * object.GetScaleForXFlipping();
    const Vector3 destination = snapOffset + (target.position() + _offset + scatter());
    if (!_animation) {
        object.SetPosition3D(destination);
        letFall(init, _fallImmediately);
        return {};
    }
    IAnimation& animation = *_animation->_animation;
    Vector3 start = _animation->_initialPosition->position();
    if (_animation->_useOffsets && row().allowsStartOffsets) {
        // scatter draws again here, so start and destination are shifted by different amounts.
        start += snapOffset + (_offset + scatter());
    }

    SceneObject& anchor = SceneObject::create("Arrival");
    anchor.addComponent<ArrivalAnchor>();
    MovableAbstraction(anchor.transform()).SetParentAdvanced(&target);
    // The anchor is placed before the object goes under it, and the start is set last; otherwise
    // moving the anchor would carry the object along.
    anchor.transform().setPosition(destination);
    object.SetParentAdvanced(&anchor.transform());
    object.SetPosition3D(start);
    const AnimationDispose stop = animation.Animate(object, isImmediate, {}, TargetData(init));
    // With the game clock at 12 and a duration of 1.5, the flight ends at 13.5.
    return land({init, anchor, stop, clocks().now(Clock::Game) + animation.duration()}, _fallImmediately);
}

Vector3 SpawnRowAction::scatter() const {
    // For _randomizePosition (2, 1) and draws of 0.5 and 0.25 the shift is (1, 0.25, 0).
    return {_randomizePosition.x * rng().fraction(), _randomizePosition.y * rng().fraction(), 0};
}

} // namespace dv::game
