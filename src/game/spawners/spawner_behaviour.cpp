#include "game/spawners/spawner_behaviour.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "core/values/min_max.h"
#include "engine/animation/animator.h"
#include "engine/loop/waits.h"
#include "game/audio/audio_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/touch_result.h"
#include "game/saving/spawning.h"
#include "game/sorting/sorting_manager.h"
#include "game/spawners/object_spawner.h"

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

/// How far below its spawn point what came out before still counts as lying where the next one falls.
constexpr float FALL_DEPTH = 2;
/// The room left between two things that came out one after the other.
constexpr float GAP = 0.05f;

} // namespace

void SpawnerBehaviourBaseInit::LetFallFromSpawnPoint(InteractableObjectBaseInit& spawned) const {
    if (owner) {
        SortingManager::NoteFloorLeft(spawned, *owner);
    }
    // Each would fall onto the one before and be brought in front of it, until they stood in a column of overlapping
    // things down to the screen's bottom. It goes out sideways instead, to the nearest place, one way or the other,
    // where it lies clear of each of them.
    const auto* spawner = dynamic_cast<const ObjectSpawnerInit*>(owner.get());
    Transform& transform = spawned.transform();
    const Vector3 start = transform.position();
    std::vector<MinMaxFloat> taken;
    for (const Handle<InteractableObjectBaseInit>& other :
         spawner ? spawner->spawnedObjects() : std::span<const Handle<InteractableObjectBaseInit>>{}) {
        if (!other || other.get() == &spawned || other->wasDestroyed() || !other->IsSnappedToSurface()) {
            continue;
        }
        if (const auto draggable = other->GetProperty<IDraggable>(); draggable && draggable->IsDragged()) {
            continue;
        }
        const Bounds box = other->currentSortingData().ToBounds(other->transform());
        if (box.min().y < start.y && box.min().y > start.y - FALL_DEPTH) {
            taken.push_back({box.min().x, box.max().x});
        }
    }
    const Bounds own = spawned.currentSortingData().ToBounds(transform);
    const float width = own.max().x - own.min().x;
    const auto isClear = [&](float shift) {
        return std::ranges::none_of(taken, [&](const MinMaxFloat& other) {
            return own.min().x + shift < other.max - GAP / 2 && own.max().x + shift > other.min + GAP / 2;
        });
    };
    for (std::size_t step = 0; step <= 2 * taken.size(); ++step) {
        const float side = step % 2 == 1 ? 1.f : -1.f;
        const float shift = side * static_cast<float>((step + 1) / 2) * (width + GAP);
        if (isClear(shift)) {
            transform.setPosition(start + Vector3(shift, 0, 0));
            break;
        }
    }
    spawned.TryFalling(Spawning::FALL_ANYWAY);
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
