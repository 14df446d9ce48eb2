/*
 * Runs a belt for as long as its switch is on. Initialize finds the surface, PostLoadInit
 * subscribes to the switch, and start sets up a Run for that state: the things on the surface, the
 * two ends and a frame callback. In each frame moveItems reads the places, lets PackStep work out
 * new ones without touching a scene object, and writes them back. _run is both the working data
 * and the sign that the belt is running.
 */
#include "game/conveyor_belt/conveyor_belt.h"

#include "core/collections/matching.h"
#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/loop/clocks.h"
#include "engine/scene/transform.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/interactable_object.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

// Lands exactly on the target once it is within reach: from 2 to 5 with a step of 1 gives 3, from
// 4.5 it gives 5.
float moveTowards(float from, float to, float maxMove) {
    return std::abs(to - from) <= maxMove ? to : from + (to > from ? maxMove : -maxMove);
}

} // namespace

void ConveyorBelt::describe(TypeBuilder<ConveyorBelt>& type) {
    type.field("_speed", &ConveyorBelt::_speed);
    // Marked as not null here, which is why PostLoadInit dereferences it without a test.
    type.field("_toggleClickableForwarder", &ConveyorBelt::_toggleClickableForwarder).notNull();
}

void ConveyorBelt::Initialize(InteractableObjectBaseInit& init) {
    _surface = init.GetProperty<ISurface>();
    // This only logs; PostLoadInit then leaves early, and the belt never subscribes to its switch.
    if (!_surface) {
        Log::Error("Surface is required!");
    }
}

void ConveyorBelt::PostLoadInit(const PostLoadInitCommonArgs&) {
    if (!_surface) {
        return;
    }
    const Handle<ToggleClickable> toggle = _toggleClickableForwarder->GetProperty();
    if (!toggle) {
        Log::Error(format("The conveyor belt of {} has no switch.", owner().objectId().ToString()));
        return;
    }
    // Each state of the switch ends what the one before started: turned off, the things stop where they are.
    toggle->maybeToggleState().SubscribeWithSubTracker(
        owner().sceneObjectTracker(),
        [this](const Option<IsToggleableEnabledCondition>& state, const ITracker& meanwhile) {
            // Cleared before the new state is looked at, so that an off state, or none, leaves
            // isRunning() false.
            _run = nullptr;
            if (state && state->enabled && _surface) {
                start(*_surface, meanwhile);
            }
        });
}

void ConveyorBelt::start(ISurface& surface, const ITracker& meanwhile) {
    auto run = std::make_shared<Run>();
    _run = run;
    // The comparison clears just the run that this state began, not one that a later start has put
    // in its place.
    meanwhile.Track([self = Handle(this), run] {
        if (self && self->_run == run) {
            self->_run = nullptr;
        }
    });

    // The things keep the order in which they came; the step sorts them by their edges.
    surface.currentlySnapped().Subscribe(meanwhile, [run](const LyingObjects& lying) {
        // Filled while the matching still reads the old list, and moved over it afterwards.
        LyingObjects kept;
        MatchWith(
            run->initializedList, lying, [](const auto& object) { return object; },
            [](const auto& object) { return object; }, [&](const auto& object, const auto&) { kept.push_back(object); },
            Ignore{}, [&](const auto& object) { kept.push_back(object); });
        run->initializedList = std::move(kept);
    });

    // The world corners are brought into the space of the snap parent, since PackStep compares the
    // ends with local x positions. They are read once, when the belt starts.
    const Bounds bounds = surface.cachedCollider().bounds();
    const Transform& space = surface.snapParent();
    run->minX = space.inverseTransformPoint(bounds.center - bounds.extents).x;
    run->maxX = space.inverseTransformPoint(bounds.center + bounds.extents).x;

    meanwhile.Track(kit::ASync::EveryFrame([self = Handle(this)] {
        if (self && self->_run) {
            self->moveItems(clocks().deltaTime());
        }
        return true;
    }));
}

// Gives each item a slot, counted from the far end, and moves it towards that slot by at most
// maxMove. With ends 0 and 10, speed above 0 and maxMove 0.5, items at 8 (width 2) and 5 (width 4)
// have their slots at 9 and 6 and go to 8.5 and 5.5.
ConveyorBelt::Step ConveyorBelt::PackStep(const std::vector<Item>& items, float speed, float maxMove, float minX,
                                          float maxX) {
    Step step{.x = ToVector(items, [](const Item& item) { return item.x; }),
              .fallsOff = std::vector<bool>(items.size(), false)};
    // Indices are sorted, not items, so that the results stay in the caller's order.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    const bool towardsRight = speed > 0;
    // From the far end: the one whose edge is nearest to it goes first.
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return towardsRight ? items[a].x + items[a].width / 2 > items[b].x + items[b].width / 2
                            : items[a].x - items[a].width / 2 < items[b].x - items[b].width / 2;
    });
    float cursor = towardsRight ? maxX : minX;
    const float sign = towardsRight ? -1.f : 1.f;
    for (const std::size_t i : order) {
        const float half = items[i].width / 2;
        cursor += sign * half;
        step.x[i] = moveTowards(items[i].x, cursor, maxMove);
        // Judged by the centre after this step, not by the slot: an item whose slot lies past the
        // near end still has to travel there before it falls.
        step.fallsOff[i] = towardsRight ? step.x[i] < minX : step.x[i] > maxX;
        cursor += sign * half;
    }
    return step;
}

void ConveyorBelt::moveItems(float deltaTime) {
    // Taking a thing off changes the list, so the step works on a copy.
    const std::shared_ptr<Run> run = _run;
    LyingObjects objects;
    for (const Handle<InteractableObjectBaseInit>& object : run->initializedList) {
        if (object && !object->wasDestroyed()) {
            objects.push_back(object);
        }
    }
    if (objects.empty()) {
        return;
    }
    const std::vector<Item> items = ToVector(objects, [](const Handle<InteractableObjectBaseInit>& object) {
        return Item{object->transform().localPosition().x, object->currentSortingData().collisionSize().x};
    });
    // The sign of the speed only picks the end; the distance is its size times the time, so -2
    // over 0.5 seconds allows a move of 1.
    const Step step = PackStep(items, _speed, std::abs(_speed) * deltaTime, run->minX, run->maxX);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        InteractableObjectBaseInit& object = *objects[i];
        Transform& transform = object.transform();
        if (step.x[i] != items[i].x) {
            Vector3 position = transform.localPosition();
            position.x = step.x[i];
            transform.setLocalPosition(position);
            // Carried into the view, it and what lies on it are switched on at once, not when the culling next
            // looks at their segments.
            object.initParameters().objectCullingManager->UpdateObject(object, false, true);
        }
        // Outside the test for movement, so a thing already past the end is dropped even if it did
        // not move.
        if (step.fallsOff[i]) {
            object.TrySurfaceUnsnap();
            object.TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
        }
    }
}

} // namespace dv::game
