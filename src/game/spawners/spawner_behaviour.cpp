#include "game/spawners/spawner_behaviour.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/animation/animator.h"
#include "engine/collision/collision_world.h"
#include "engine/loop/waits.h"
#include "game/audio/audio_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/layers.h"
#include "game/objects/touch_result.h"
#include "game/saving/spawning.h"
#include "game/sorting/landing.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface.h"

namespace dv::game {

SpawnerBehaviourBaseInit::SpawnerBehaviourBaseInit(Handle<IObjectSpawner> objectSpawner,
                                                   InteractableObjectBaseInit& init)
    : objectSpawner(std::move(objectSpawner)), owner(init), audio(init.audio()) {}

Option<TouchResult> SpawnerBehaviourBaseInit::GetActiveDraggablePart(const TouchQuery&) {
    return None;
}

std::vector<ClickableData> SpawnerBehaviourBaseInit::GetActiveClickableParts() {
    return {};
}

namespace {

/// The room left between what comes out and what lies there already.
constexpr float GAP = 0.05f;
/// Farther than any floor reaches below a spawn point.
constexpr float RAY_LENGTH = 100;

Bounds boxOf(const InteractableObjectBaseInit& init) {
    return init.currentSortingData().ToBounds(init.transform());
}

bool isOver(const Bounds& one, const Bounds& other) {
    return one.min().x < other.max().x && one.max().x > other.min().x && one.min().y < other.max().y &&
           one.max().y > other.min().y;
}

/// What lies on the surface at rest, where a finger sees it, and is not the machine itself.
std::vector<Bounds> boxesLyingOn(const Surface& surface, const InteractableObjectBaseInit& spawned,
                                 const InteractableObjectBaseInit* machine) {
    std::vector<Bounds> boxes;
    for (const Handle<InteractableObjectBaseInit>& other : surface.snappedObjects()) {
        if (!other || other.get() == &spawned || other.get() == machine || other->wasDestroyed() ||
            !other->sceneObject().isActiveInHierarchy()) {
            continue;
        }
        if (const auto draggable = other->GetProperty<IDraggable>();
            draggable && (draggable->IsDragged() || draggable->isFalling())) {
            continue;
        }
        boxes.push_back(boxOf(*other));
    }
    return boxes;
}

} // namespace

void SpawnerBehaviourBaseInit::LetFallFromSpawnPoint(InteractableObjectBaseInit& spawned) const {
    if (owner) {
        SortingManager::NoteFloorLeft(spawned, *owner);
    }
    // It lands where a thing let go at the spawn point would, in front of the machine. Where something lies there
    // already, what came out before or what was put down there, as a flask or the party box, it would lie over it, or
    // be brought in front of it, and the next in front of that, down towards the screen's bottom. It goes out sideways
    // instead, to the nearest place, one way or the other, that is clear of everything there, as far back as it would
    // lie with nothing there: a fall from the height of the spawn point beside the machine would take it back against
    // the wall, where the floor meets it.
    const Option<Vector2> place = owner ? PlaceOutOfTheWay(spawned) : None;
    FallOptions options = Spawning::FALL_ANYWAY;
    options.fallsFrom = place;
    spawned.TryFalling(options);
}

Option<Vector2> SpawnerBehaviourBaseInit::PlaceOutOfTheWay(InteractableObjectBaseInit& spawned) const {
    const CommonArgs commonArgs = spawned.maybeCommonArgs();
    if (!commonArgs) {
        return None;
    }
    const Vector2 start = spawned.position2D() +
                          spawned.startOffsetForFalling() * Vector2(spawned.getTransform().GetWorldScaleForXFlipping());
    // The search keeps to the machine's own floor, as the fall does: one that the view is leaving, as a lift ride
    // starts while the machine finishes, is still drawn, and the place found among what lies on the floor the view goes
    // to would take it down there.
    const FloorInit* floor =
        commonArgs->floorManager ? commonArgs->floorManager->floorHolding(owner->sceneObject()) : nullptr;
    const Option<ColliderPositionPair> landing =
        commonArgs->sortingManager->TryGetFallPosition(spawned, {.pos = start,
                                                                 .ignoreCharacterSelection = true,
                                                                 .includeDisabledSurfaceSceneObjects = true,
                                                                 .goesFartherAlong = true,
                                                                 .floor = floor});
    const Handle<SurfaceForwarder> forwarder = landing ? landing->fallResult.AsSurfaceForwarder() : nullptr;
    const Handle<Surface> surface = forwarder ? forwarder->GetProperty() : nullptr;
    if (!surface) {
        return None;
    }
    // Where it would lie minding nothing there but the machine.
    Option<Vector2> alone;
    for (const RayHit& hit :
         collisionWorld().rayCast(start, Vector2(0, -1), RAY_LENGTH, Layers::maskOf(Layers::SURFACE))) {
        if (hit.collider == landing->collider) {
            const Option<PartialFallResult> fall =
                Surface::TypicalFallForObject(*surface, *forwarder, hit.point, spawned, None, true, owner.get());
            alone = fall.Map([](const PartialFallResult& result) { return result.resultTransformWorldPos; });
            break;
        }
    }
    if (!alone) {
        return None;
    }
    const Bounds own = boxOf(spawned);
    const Bounds there{own.center + Vector3(*alone - spawned.position2D(), 0), own.extents};
    const std::vector<Bounds> taken = boxesLyingOn(*surface, spawned, owner.get());
    if (taken.empty()) {
        return None;
    }
    // The nearest free place lies there, or just beside one of them.
    std::vector<float> shifts{0};
    for (const Bounds& other : taken) {
        shifts.push_back(other.min().x - GAP - there.max().x);
        shifts.push_back(other.max().x + GAP - there.min().x);
    }
    std::ranges::stable_sort(shifts, {}, [](float shift) { return std::abs(shift); });
    for (const float shift : shifts) {
        const Bounds shifted{there.center + Vector3(shift, 0, 0), there.extents};
        if (std::ranges::none_of(taken, [&](const Bounds& other) { return isOver(shifted, other); })) {
            // A fall from within the floor's area ends where it starts.
            return *alone + Vector2(shift, 0);
        }
    }
    return None;
}

TaskScope* SpawnerBehaviourBaseInit::taskScope() const {
    return owner ? owner->taskScope() : nullptr;
}

// Click and drag

void ClickAndDrag::describe(TypeBuilder<ClickAndDrag>& type) {
    type.field("_objectsToSpawn", &ClickAndDrag::_objectsToSpawn).nonEmpty();
    type.field("_maybeTriggerActionsAfterSpawn", &ClickAndDrag::_maybeTriggerActionsAfterSpawn);
}

Owned<SpawnerBehaviourBaseInit> ClickAndDrag::Initialize(Handle<IObjectSpawner> objectSpawner,
                                                         InteractableObjectBaseInit& init) {
    return makeOwned<ClickAndDragInit>(*this, std::move(objectSpawner), init);
}

ClickAndDragInit::ClickAndDragInit(ClickAndDrag& backing, Handle<IObjectSpawner> objectSpawner,
                                   InteractableObjectBaseInit& init)
    : SpawnerBehaviourBaseInit(std::move(objectSpawner), init), _backing(backing) {
    if (backing._maybeTriggerActionsAfterSpawn) {
        backing._maybeTriggerActionsAfterSpawn->Initialize(init);
    }
}

Option<SpawnableItemBundleAssetRef> ClickAndDragInit::GetSpawnObject() const {
    const auto objects = _backing->objectsToSpawn();
    if (objects.empty()) {
        return None;
    }
    return objects[static_cast<std::size_t>(rng().range(0, static_cast<int>(objects.size())))];
}

Option<TouchResult> ClickAndDragInit::GetActiveDraggablePart(const TouchQuery& touch) {
    // A question that may change nothing is answered as if the touch were taken, and spawns nothing.
    if (!touch.doSideEffects) {
        return TouchResult(TouchResult::Consumed{owner});
    }
    const auto chosen = GetSpawnObject();
    if (!chosen || !objectSpawner) {
        return None;
    }
    const auto spawned = SpawnAndPickUpObject(*objectSpawner, *chosen, touch);
    if (!spawned) {
        return None;
    }
    if (_backing->_maybeTriggerActionsAfterSpawn) {
        _backing->_maybeTriggerActionsAfterSpawn
            ->InvokeAction(TriggerActionsParams(CommonArgs(touch.commonArgs)),
                           {.isImmediate = false, .needToWaitForPreviousRunToRunAgain = false})
            .forget();
    }
    if (const Handle<IDraggable>* draggable = spawned->ifRight()) {
        return TouchResult(TouchResult::Drag{*draggable, false});
    }
    return TouchResult(TouchResult::Consumed{*spawned->ifLeft()});
}

Option<Either<Handle<InteractableObjectBaseInit>, Handle<IDraggable>>>
ClickAndDragInit::SpawnAndPickUpObject(IObjectSpawner& objectSpawner, const SpawnableItemBundleAssetRef& objRef,
                                       const TouchQuery& touch) {
    using Result = Either<Handle<InteractableObjectBaseInit>, Handle<IDraggable>>;
    const Handle<InteractableObjectBaseInit> spawned = objectSpawner.SpawnObject(objRef);
    if (!spawned) {
        return None;
    }
    if (const auto listener = spawned->GetProperty<ITouchListener>()) {
        listener->Touching(true);
    }
    const Handle<IDraggable> draggable = spawned->GetProperty<IDraggable>();
    if (!draggable) {
        return Result::Left(spawned);
    }
    if (spawned->isPartOfRoomEditor()) {
        spawned->TryToPickUpIDraggableForRoomEditor(*draggable, touch, true);
    } else {
        draggable->TryToPickUp({.ray = touch.ray,
                                .raycastHits = touch.raycastHits,
                                .fingerIdx = touch.fingerId,
                                .isImmediately = true,
                                .emitPickUpEvent = true,
                                .playPickUpSound = true,
                                .shouldBlockClickable = false});
    }
    return Result::Right(draggable);
}

// Clickable pairs

void ClickableSpawnerPair::describe(TypeBuilder<ClickableSpawnerPair>& type) {
    type.base<Component>();
    type.field("_clickablePart", &ClickableSpawnerPair::_clickablePart).notNull();
    type.field("_objectToSpawn", &ClickableSpawnerPair::_objectToSpawn);
    type.field("_animator", &ClickableSpawnerPair::_animator).notNull();
    type.field("_parameterName", &ClickableSpawnerPair::_parameterName);
    type.field("_duration", &ClickableSpawnerPair::_duration);
}

ClickableSpawnerPairInit::ClickableSpawnerPairInit(ClickableSpawnerPair& backing, InteractableObjectBaseInit& init)
    : clickablePart(makeOwned<ClickablePartInit>(*backing._clickablePart, init)),
      objectToSpawn(backing._objectToSpawn),
      _backing(backing) {}

namespace {

Task<> playPairAnimation(Handle<engine::Animator> animator, std::string parameterName, float duration) {
    if (animator) {
        animator->setTrigger(parameterName);
    }
    co_await engine::delay(duration);
}

} // namespace

Task<> ClickableSpawnerPairInit::PlayAnimation() const {
    if (!_backing) {
        return playPairAnimation({}, {}, 0);
    }
    return playPairAnimation(_backing->_animator, _backing->_parameterName, _backing->_duration);
}

// Click and spawn

void ClickAndSpawn::describe(TypeBuilder<ClickAndSpawn>& type) {
    type.field("_spawnerPairs", &ClickAndSpawn::_spawnerPairs).notNull();
    type.field("_maybeTriggerActionsBeforeSpawn", &ClickAndSpawn::_maybeTriggerActionsBeforeSpawn);
    type.field("_maybeTriggerActionsAfterSpawn", &ClickAndSpawn::_maybeTriggerActionsAfterSpawn);
}

Owned<SpawnerBehaviourBaseInit> ClickAndSpawn::Initialize(Handle<IObjectSpawner> objectSpawner,
                                                          InteractableObjectBaseInit& init) {
    return makeOwned<ClickAndSpawnInit>(*this, std::move(objectSpawner), init);
}

ClickAndSpawnInit::ClickAndSpawnInit(ClickAndSpawn& backing, Handle<IObjectSpawner> objectSpawner,
                                     InteractableObjectBaseInit& init)
    : SpawnerBehaviourBaseInit(std::move(objectSpawner), init), _backing(backing) {
    for (const Handle<ClickableSpawnerPair>& pair : backing._spawnerPairs) {
        if (!pair) {
            throw std::runtime_error("ClickAndSpawn: a spawner pair is missing.");
        }
        _initializedPairs.emplace_back(*pair, init);
    }
    if (backing._maybeTriggerActionsBeforeSpawn) {
        backing._maybeTriggerActionsBeforeSpawn->Initialize(init);
    }
    if (backing._maybeTriggerActionsAfterSpawn) {
        backing._maybeTriggerActionsAfterSpawn->Initialize(init);
    }
}

void ClickAndSpawnInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    const Handle<ClickAndSpawnInit> self(*this);
    const CommonArgs args(commonArgs);
    for (const ClickableSpawnerPairInit& pair : _initializedPairs) {
        pair.clickablePart->onClick().Subscribe(owner->sceneObjectTracker(),
                                                [self, args](const Handle<ClickablePartInit>& clicked) {
                                                    if (self) {
                                                        self->SpawnSequence(clicked, args).forget();
                                                    }
                                                });
    }
}

std::vector<ClickableData> ClickAndSpawnInit::GetActiveClickableParts() {
    std::vector<ClickableData> parts;
    for (const ClickableSpawnerPairInit& pair : _initializedPairs) {
        parts.emplace_back(*pair.clickablePart, true);
    }
    return parts;
}

Task<> ClickAndSpawnInit::SpawnSequence(Handle<ClickablePartInit> clicked, CommonArgs commonArgs) {
    // The pass is given back on every way out, a failure included.
    const Gate::Pass turn = co_await semaphore.enter();
    const auto pair = std::ranges::find_if(_initializedPairs, [&](const ClickableSpawnerPairInit& candidate) {
        return clicked && candidate.clickablePart.get() == clicked.get();
    });
    if (pair == _initializedPairs.end() || !owner || owner->wasDestroyed()) {
        co_return;
    }
    const SpawnableItemBundleAssetRef objectToSpawn = pair->objectToSpawn;
    const InvokeOptions options{.isImmediate = false, .needToWaitForPreviousRunToRunAgain = true};
    if (_backing->_maybeTriggerActionsBeforeSpawn) {
        co_await _backing->_maybeTriggerActionsBeforeSpawn->InvokeAction(TriggerActionsParams(commonArgs), options);
    }
    co_await pair->PlayAnimation();
    if (!owner || owner->wasDestroyed() || !objectSpawner) {
        co_return;
    }
    if (const Handle<InteractableObjectBaseInit> spawned = objectSpawner->SpawnObject(objectToSpawn)) {
        LetFallFromSpawnPoint(*spawned);
    }
    if (_backing->_maybeTriggerActionsAfterSpawn) {
        co_await _backing->_maybeTriggerActionsAfterSpawn->InvokeAction(TriggerActionsParams(commonArgs), options);
    }
}

} // namespace dv::game
