/*
 * Swallows objects that are snapped to a holder once they come near its centre, keeps them in a
 * store and later throws them out again, while its spawners make new objects on a timer. A snap
 * starts a check that runs each frame; an object in range is blocked, shrunk and pulled in, then
 * destroyed if one of the spawners made it, or stored otherwise. SpewOut empties part of the store
 * and adds fresh objects when little is stored. PostLoad has to run first, since it sets the
 * squared range and the common arguments and subscribes to the holder. The object lists are
 * reactive values, changed by copying, editing and setting them.
 */
#include "game/black_hole/black_hole.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/clickables/click_draggable.h"
#include "game/dragging/draggable.h"
#include "game/motion/path_animations.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/visit.h"

namespace dv::game {
namespace {

/// How a black hole lets go of what it makes or gives back.
constexpr FallOptions FALL{.fallIfNoDraggable = true, .ignoreCharacterSelection = true};

// A handle can still lead to an object that is already marked as destroyed, so both conditions are
// tested.
bool exists(const Handle<InteractableObjectBaseInit>& object) {
    return object && !object->wasDestroyed();
}

/// The draggable that moves the object, whether it is its own property or inside a click-draggable.
Draggable* movingDraggableOf(InteractableObjectBaseInit& object) {
    if (const Handle<Draggable> draggable = object.GetProperty<Draggable>()) {
        return draggable.get();
    }
    if (const Handle<ClickDraggableBase> clickDraggable = object.GetProperty<ClickDraggableBase>()) {
        return &clickDraggable->draggable();
    }
    return nullptr;
}

// Blocks dragging and interactions under one key, so that unblocking with the same key undoes what
// was set here.
void setBlackHoleBlock(InteractableObjectBaseInit& object, bool blocked) {
    if (const Handle<IDraggable> draggable = object.GetProperty<IDraggable>()) {
        if (blocked) {
            draggable->Disable(BlackHole::BLOCKING_KEY);
        } else {
            draggable->Enable(BlackHole::BLOCKING_KEY);
        }
    }
    object.SetInteractionsBlockState(BlackHole::BLOCKING_KEY, blocked);
}

} // namespace

// Configuration

void BlackHoleObjectSpawner::describe(TypeBuilder<BlackHoleObjectSpawner>& type) {
    type.field("_objectsToSpawn", &BlackHoleObjectSpawner::_objectsToSpawn).nonEmpty();
    type.field("_spawnPosition", &BlackHoleObjectSpawner::_spawnPosition).notNull();
    type.field("_initialDelay", &BlackHoleObjectSpawner::_initialDelay);
    type.field("_spawnInterval", &BlackHoleObjectSpawner::_spawnInterval);
    type.field("_objectLimit", &BlackHoleObjectSpawner::_objectLimit);
    type.field("_uniqueId", &BlackHoleObjectSpawner::_uniqueId).nonEmpty();
}

// Each call replaces the id, while records saved earlier still carry the previous one.
void BlackHoleObjectSpawner::SetUniqueId() {
    _uniqueId = NewGuid();
}

void BlackHole::describe(TypeBuilder<BlackHole>& type) {
    type.field("_blackHoleRange", &BlackHole::_blackHoleRange);
    type.field("_destroyDuration", &BlackHole::_destroyDuration);
    type.field("_destroyEase", &BlackHole::_destroyEase);
    type.field("_easeOvershoot", &BlackHole::_easeOvershoot);
    type.field("_maybeAutoSpewOutLimit", &BlackHole::_maybeAutoSpewOutLimit);
    type.field("_effectsOnDestroy", &BlackHole::_effectsOnDestroy);
    type.field("_effectsAfterDestroy", &BlackHole::_effectsAfterDestroy);
    type.field("_destroyedObjectsParent", &BlackHole::_destroyedObjectsParent).notNull();
    type.field("_objectSpawners", &BlackHole::_objectSpawners).notNull();
}

// The record of a spawner

BlackHoleSpawnerSaveData BlackHoleSpawnerSaveData::ReadFromJObject(const Json& obj) {
    // Entries that cannot be read as an id are dropped, so the list may come back shorter than it
    // was saved.
    std::vector<IObjectId> ids;
    for (const Json& id : obj.at(SPAWNED_OBJECTS).elements()) {
        if (const Option<IObjectId> read = IObjectId::read(id)) {
            ids.push_back(*read);
        }
    }
    return {std::move(ids), obj.at(UNIQUE_ID).asString()};
}

Json BlackHoleSpawnerSaveData::WriteToJObject() const {
    Json obj = Json::object();
    obj[SPAWNED_OBJECTS] = Json::array(ToVector(objectIds, [](const IObjectId& id) { return id.toJson(); }));
    obj[UNIQUE_ID] = Json(uniqueId);
    return obj;
}

// Only the object ids are mapped; uniqueId names the spawner itself and is carried over as it is.
BlackHoleSpawnerSaveData BlackHoleSpawnerSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return {ToVector(objectIds, [&](const IObjectId& id) { return mapper(id); }), uniqueId};
}

// A spawner

BlackHoleObjectSpawnerInit::BlackHoleObjectSpawnerInit(BlackHoleObjectSpawner& backing,
                                                       InteractableObjectBaseInit& owner,
                                                       ICustomSnapperHolder& snapperHolder)
    : _backing(backing), _owner(owner), _snapperHolder(snapperHolder) {}

TaskScope* BlackHoleObjectSpawnerInit::taskScope() const {
    return _owner ? _owner->taskScope() : nullptr;
}

// Compares by identity against the current list, so an object that has been taken off it no longer
// counts. FakeDestroyObject uses the answer to choose between destroying and storing.
bool BlackHoleObjectSpawnerInit::made(const InteractableObjectBaseInit& object) const {
    return std::ranges::any_of(_spawnedObjects.value(),
                               [&](const Handle<InteractableObjectBaseInit>& spawned) { return spawned == &object; });
}

void BlackHoleObjectSpawnerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs, Handle<Object> hologram,
                                          std::function<bool()> hologramIsEnabled,
                                          std::function<void(const InteractableObjectBaseInit&)> actionOnDestroy) {
    // Set before the loop starts, because the loop ends for good when it finds no common
    // arguments.
    _commonArgs = CommonArgs(commonArgs);
    SpawningLoop(hologram, std::move(hologramIsEnabled)).forget();
    const Handle<BlackHoleObjectSpawnerInit> self(*this);
    commonArgs.resolver->preObjectDestroy().Subscribe(
        _owner->sceneObjectTracker(), [self, actionOnDestroy](const Handle<InteractableObjectBaseInit>& object) {
            if (!self || !object) {
                return;
            }
            // Runs for every object about to be destroyed, not just this spawner's own, since the
            // black hole's store also holds objects that came from elsewhere.
            actionOnDestroy(*object);
            if (self->made(*object)) {
                auto spawned = self->_spawnedObjects.value();
                std::erase(spawned, object);
                self->_spawnedObjects.setValue(std::move(spawned));
            }
        });
}

// Counts down in frames that pass the checks and spawns when the time runs out. With an initial
// delay of 2 and an interval of 5, the first object comes after just over 2 seconds of counted
// time and the next about 5 seconds later.
Task<> BlackHoleObjectSpawnerInit::SpawningLoop(Handle<Object> hologram, std::function<bool()> hologramIsEnabled) {
    const Handle<SceneObject> snapParentObject(_snapperHolder->GetSnapParent().sceneObject());
    float timeLeft = _backing->initialDelay();
    while (true) {
        // The wait comes before the checks, so that whatever vanished in the meantime is noticed
        // before it is used.
        co_await engine::nextFrame();
        if (!snapParentObject || !hologram || !_backing || !_commonArgs) {
            co_return;
        }
        // The countdown pauses while the projection is off or out of sight, and while a save loads.
        if (!snapParentObject->isActiveInHierarchy() || !hologramIsEnabled() || _commonArgs->isLoadingSave().value()) {
            continue;
        }
        timeLeft -= clocks().deltaTime();
        if (timeLeft < 0) {
            if (const Handle<InteractableObjectBaseInit> spawned = SpawnRandomObject()) {
                SnapOrDropObject(*spawned);
            }
            // Restarts from the full interval without carrying the overshoot over. A spawn that
            // failed also waits this long before the next try.
            timeLeft = _backing->spawnInterval();
        }
    }
}

Handle<InteractableObjectBaseInit> BlackHoleObjectSpawnerInit::SpawnRandomObject() {
    const auto templates = _backing->objectsToSpawn();
    // An empty list leaves no index to draw.
    if (templates.empty()) {
        return {};
    }
    return SpawnObject(templates[rng().range(0, static_cast<int>(templates.size()))].address());
}

Handle<InteractableObjectBaseInit> BlackHoleObjectSpawnerInit::SpawnObject(const TemplateAddress& address) {
    if (!_commonArgs || !_backing->spawnPosition()) {
        return {};
    }
    // The new object is made before an old one is given up, so a failed spawn destroys nothing.
    const Handle<InteractableObjectHolderInit> spawned =
        Spawning::Spawn(_backing->spawnPosition()->position(), address, *_commonArgs);
    if (!spawned) {
        return {};
    }
    std::vector<Handle<InteractableObjectBaseInit>> live = _spawnedObjects.value();
    std::erase_if(live, [](const auto& object) { return !exists(object); });
    // Objects are appended as they are made, so the first match is the earliest in the list that
    // DISABLE_TAG does not block.
    const auto oldest = std::ranges::find_if(live, [](const Handle<InteractableObjectBaseInit>& object) {
        return !object->AreInteractionsBlockedBy(Spawning::DISABLE_TAG);
    });
    // Makes room for one: with a limit of 3 and three live objects, the oldest goes and the new
    // one brings the count back to 3. If all of them are blocked by the tag, none is destroyed and
    // the count goes over the limit.
    if (oldest != live.end() && live.size() >= _backing->objectLimit()) {
        Spawning::Destroy(**oldest, *_commonArgs->resolver, Spawning::DeletePurpose::Destroy, 0.25f, 0);
        // Its destruction may have taken it off the list already.
        live = _spawnedObjects.value();
    }
    const Handle<InteractableObjectBaseInit> made(spawned->interactableInit());
    live.push_back(made);
    _spawnedObjects.setValue(std::move(live));
    return made;
}

// Tries to place the object on the holder and lets it fall if it has no snapper, the snap types do
// not match or the holder refuses it.
void BlackHoleObjectSpawnerInit::SnapOrDropObject(InteractableObjectBaseInit& object) {
    object.transform().setRotation({});
    if (const Handle<ICustomSnapper> snapper = object.GetProperty<ICustomSnapper>(); snapper && _snapperHolder) {
        ICustomSnapperHolder& holder = *_snapperHolder;
        if (const Option<IResolvedSnapTypePair> pair = SnapTypes::TryInteractSnapTypes(holder, *snapper)) {
            const Option<CanSnap> accepted =
                holder.CanSnapSomethingOnIt(object, *pair, SizeRestrictionFitsNoCache::instance(), true).AsCanSnap();
            if (accepted) {
                // Kept so that the object has the same local scale after the snap as before it.
                const Vector3 scale = object.transform().localScale();
                const HolderData data = HolderData::CreateAndSetState(holder, *snapper, object, *pair, true);
                holder.SnapSomethingOnIt(data, ActionApplyType::Immediate, *accepted);
                object.transform().setLocalScale(scale);
                return;
            }
        }
    }
    object.TryFalling(FALL);
}

BlackHoleSpawnerSaveData BlackHoleObjectSpawnerInit::CreateSaveData() const {
    std::vector<IObjectId> ids;
    for (const auto& object : _spawnedObjects.value()) {
        // The list can hold destroyed objects until the next spawn clears them out, so they are
        // left out of the record.
        if (exists(object)) {
            ids.push_back(object->objectId());
        }
    }
    return {std::move(ids), _backing->uniqueId()};
}

// Merges the record into the present list rather than replacing it: with A listed and A and B
// saved, the result is A and B. The list is set once at the end, so subscribers see a single
// change.
void BlackHoleObjectSpawnerInit::SetStateFromSave(const BlackHoleSpawnerSaveData& saveData, ObjectResolver& resolver) {
    std::vector<Handle<InteractableObjectBaseInit>> spawned = _spawnedObjects.value();
    for (const IObjectId& id : saveData.objectIds) {
        const Handle<InteractableObjectBaseInit> object = resolver.TryGetObjectById(id);
        if (!object) {
            // The others are still its own, and still count towards its limit.
            Log::Warning(format("Could not find object with id {} to restore list of objects spawned by black hole. "
                                "Either the object was deleted, the save data corrupted, or it is in another scene.",
                                id.ToString()));
            continue;
        }
        if (std::ranges::find(spawned, object) == spawned.end()) {
            spawned.push_back(object);
        }
    }
    _spawnedObjects.setValue(std::move(spawned));
}

// The black hole

BlackHoleInit::BlackHoleInit(BlackHole& backing, InteractableObjectBaseInit& owner, ICustomSnapperHolder& snapperHolder,
                             Handle<IAnimation> snapAnimation)
    : _backing(backing), _owner(owner), _snapperHolder(snapperHolder) {
    // The centre comes from the spiral animation. A cast of a null pointer gives null, so an
    // absent animation takes the other branch too and is logged as "null".
    if (const auto* spiral = dynamic_cast<const MoveSpiralAnimation*>(snapAnimation.get())) {
        _center = spiral->localPosition();
    } else {
        const IAnimation* animation = snapAnimation.get();
        Log::Error(format("Unsupported animation: {}", animation ? shortTypeName(typeid(*animation)) : "null"),
                   &owner.sceneObject());
    }
    // Remembered because stored objects may be moved under another parent; spewOne brings them
    // back to this one.
    _originalSnapParent = snapperHolder.GetSnapParent();
    backing._effectsOnDestroy.Initialize(owner);
    backing._effectsAfterDestroy.Initialize(owner);
    // Null entries are skipped here, so the code that walks _objectSpawners need not test for
    // them.
    for (const Owned<BlackHoleObjectSpawner>& spawner : backing._objectSpawners) {
        if (spawner) {
            _objectSpawners.push_back(makeOwned<BlackHoleObjectSpawnerInit>(*spawner, owner, snapperHolder));
        }
    }
    // With a limit of 5, the fifth stored object sets off SpewOut. That sets the store again,
    // which brings the shorter list back here, and a further SpewOut follows only if it still
    // reaches the limit.
    if (const Option<int> limit = backing.maybeAutoSpewOutLimit()) {
        const Handle<BlackHoleInit> self(*this);
        const int atLeast = *limit;
        _destroyedObjectsList.Subscribe(owner.sceneObjectTracker(),
                                        [self, atLeast](const std::vector<Handle<InteractableObjectBaseInit>>& stored) {
                                            if (self && std::cmp_greater_equal(stored.size(), atLeast)) {
                                                self->SpewOut();
                                            }
                                        });
    }
}

BlackHoleInit::~BlackHoleInit() = default;

TaskScope* BlackHoleInit::taskScope() const {
    return _owner ? _owner->taskScope() : nullptr;
}

void BlackHoleInit::PostLoad(const PostLoadInitCommonArgs& commonArgs, Handle<Object> hologram,
                             std::function<bool()> hologramIsEnabled) {
    _commonArgs = CommonArgs(commonArgs);
    // Squared once here so that Reaches can compare squared distances without a square root.
    _rangeSquared = _backing->blackHoleRange() * _backing->blackHoleRange();
    const Handle<BlackHoleInit> self(*this);
    // Subscribed before the objects already snapped are walked, so that a snap cannot fall between
    // the two.
    _snapperHolder->onSnap().Subscribe(
        _snapperHolder->GetInit().sceneObjectTracker(), [self](const SnappedState& snapped) {
            if (self) {
                self->CheckIfFakeDestroy(snapped.holderData.snapperObject, false).forget();
            }
        });
    // These objects were on the holder before the subscription, so each gets its own check, and
    // one already in range has its effects played as immediate.
    for (const SnappedState& snapped : _snapperHolder->currentlySnapped().value()) {
        CheckIfFakeDestroy(snapped.holderData.snapperObject, true).forget();
    }
    for (const Owned<BlackHoleObjectSpawnerInit>& spawner : _objectSpawners) {
        spawner->PostLoad(commonArgs, hologram, hologramIsEnabled, [self](const InteractableObjectBaseInit& object) {
            if (!self) {
                return;
            }
            auto stored = self->_destroyedObjectsList.value();
            // Each spawner reports each destroyed object, so the same object can arrive several
            // times. Setting the store only when something was erased keeps the repeats from
            // notifying its subscribers.
            if (std::erase(stored, Handle(object)) > 0) {
                self->_destroyedObjectsList.setValue(std::move(stored));
            }
        });
    }
}

// Works in local space and ignores z. With a range of 2 the limit is 4: an offset of (1, 1) gives
// 2 and is reached, while (2, 1) gives 5 and is not.
bool BlackHoleInit::Reaches(const InteractableObjectBaseInit& object) const {
    const Vector3 local = object.transform().localPosition();
    const float dx = local.x - _center.x;
    const float dy = local.y - _center.y;
    return dx * dx + dy * dy <= _rangeSquared;
}

// Looks once a frame until the object is in range, and gives up when it is destroyed, leaves this
// holder or is already stored.
Task<> BlackHoleInit::CheckIfFakeDestroy(Handle<InteractableObjectBaseInit> object, bool immediate) {
    while (true) {
        if (!exists(object) || !_snapperHolder) {
            co_return;
        }
        const Handle<ICustomSnapper> snapper = object->GetProperty<ICustomSnapper>();
        const Option<SnapperData> snapped = snapper ? snapper->snapData().value() : None;
        if (!snapped || snapped->snappedTo != _snapperHolder) {
            co_return;
        }
        // Already swallowed, and kept in the store.
        if (Contains(_destroyedObjectsList.value(), object)) {
            co_return;
        }
        if (Reaches(*object)) {
            // Two things cancel the swallowing: the end of the object's scene object, through the
            // link, and any later change of its snap data.
            const CancellationSource source = CancellationSource::linkedTo({object->sceneObject().lifetime()});
            // Leaving the holder in the middle of it ends the swallowing.
            const auto once = std::make_shared<Subscription>();
            *once = snapper->snapData().SubscribeWithoutEmit(_snapperHolder->GetInit().sceneObjectTracker(),
                                                             [source, once](const Option<SnapperData>&) {
                                                                 source.cancel();
                                                                 // The callback holds the subscription that holds the
                                                                 // callback; disposing of it after the first change
                                                                 // lets both go.
                                                                 once->Dispose();
                                                             });
            FakeDestroyObject(object, source.token(), immediate).forget();
            co_return;
        }
        // Only a hit on the very first check counts as immediate; an object that drifts in
        // afterwards gets the normal effects.
        immediate = false;
        co_await engine::nextFrame();
    }
}

Task<> BlackHoleInit::FakeDestroyObject(Handle<InteractableObjectBaseInit> object, CancellationToken token,
                                        bool immediate) {
    // The holder's own snap animation has to stop, or it would move the object against the pull
    // started below.
    if (const SnappedState* state = _snapperHolder->currentlySnapped().value().find(*object)) {
        Disposable(state->animationDispose).Dispose();
    }
    // Gathers everything snapped to the object, directly or further down, so that the whole stack
    // is blocked together. The object itself is skipped in the visit and added once at the end.
    std::vector<Handle<InteractableObjectBaseInit>> collected;
    RunActionOnThisAndAllSnappedObjectsRecursive(*object, [&](InteractableObjectBaseInit& visited) {
        if (&visited != object.get()) {
            collected.emplace_back(visited);
        }
        return VisitResult::Continue;
    });
    collected.push_back(object);
    for (const auto& each : collected) {
        setBlackHoleBlock(*each, true);
    }

    Transform& moved = object->transform();
    // Taken before the shrinking starts, because both undo and store put this scale back.
    const Vector3 scale = moved.localScale();
    const float duration = _backing->destroyDuration();
    const engine::Easing ease = _backing->destroyEase();
    // Facing the way that it came in, all the way down.
    const float facing = scale.x < 0 ? -1.f : 1.f;
    // The sign of x is kept: a scale of (-1.5, 1.5, 1) shrinks to (-0.01, 0.01, 1). Aiming at a
    // positive x would flip the object over on the way.
    const Tween shrink = tweenScale(moved, Vector3(0.01f * facing, 0.01f, scale.z), duration).ease(ease);
    const Tween pull =
        tweenLocalPosition(moved, Vector3(_center.x, _center.y, moved.localPosition().z), duration).ease(ease);
    // Without the kills, the tweens would go on shrinking and pulling the object after undo had
    // restored its scale.
    const auto registration = token.onCancel([shrink, pull] {
        shrink.kill();
        pull.kill();
    });
    const TriggerActionsParams params(_commonArgs);
    _backing->_effectsOnDestroy.InvokeAction(params, {.isImmediate = immediate}).forget();

    // Once it has left the holder, or is gone, the rest is undone for what still exists.
    const auto undo = [collected, scale, object] {
        if (exists(object)) {
            object->transform().setLocalScale(scale);
        }
        for (const auto& each : collected) {
            if (exists(each)) {
                setBlackHoleBlock(*each, false);
            }
        }
    };
    try {
        // Waits as long as the two tweens last. Cancellation arrives here as an exception, which
        // is turned into undo and a normal end of the task.
        co_await engine::delay(duration, token);
    } catch (const TaskCancelled&) {
        undo();
        co_return;
    }
    co_await _backing->_effectsAfterDestroy.InvokeAction(params, {.isImmediate = immediate});
    // The effects are awaited without the token, so a cancellation during them throws nothing here
    // and has to be asked for.
    if (token.isCancelled() || !exists(object)) {
        undo();
        co_return;
    }
    const bool ownSpawn = std::ranges::any_of(
        _objectSpawners, [&](const Owned<BlackHoleObjectSpawnerInit>& spawner) { return spawner->made(*object); });
    // A spawner's own product is destroyed instead of stored, as the spawners can make more; its
    // snapped companions need no restored scale, since only the object itself was shrunk.
    if (ownSpawn && _commonArgs) {
        Spawning::Destroy(*object, *_commonArgs->resolver, Spawning::DeletePurpose::Destroy, 0, 0);
        co_return;
    }
    store(*object, scale, collected);
}

// Gives an offset and not a position: callers add it to the centre or to a landing point.
Vector2 BlackHoleInit::randomPointInRange() const {
    return rng().insideUnitCircle() * _backing->blackHoleRange();
}

void BlackHoleInit::store(InteractableObjectBaseInit& object, Vector3 scale,
                          const std::vector<Handle<InteractableObjectBaseInit>>& collected) {
    // The parent changes first, because the local position set next is measured in the parent's
    // space.
    if (const Handle<Transform>& parent = _backing->destroyedObjectsParent()) {
        object.getTransform().SetParentAdvanced(parent.get());
    }
    const Vector2 place = _center + randomPointInRange();
    object.transform().setLocalPosition(Vector3(place, object.transform().localPosition().z));
    object.transform().setLocalScale(scale);
    for (const auto& each : collected) {
        if (exists(each)) {
            setBlackHoleBlock(*each, false);
        }
    }
    // Comes last, because setting the store can set off SpewOut at once, and the object must by
    // then have its scale back and its blocks lifted.
    auto stored = _destroyedObjectsList.value();
    stored.emplace_back(object);
    _destroyedObjectsList.setValue(std::move(stored));
}

void BlackHoleInit::SpewOut() {
    std::vector<Handle<InteractableObjectBaseInit>> stored = _destroyedObjectsList.value();
    std::erase_if(stored, [](const auto& object) { return !exists(object); });
    std::vector<Handle<InteractableObjectBaseInit>> out;
    // When little is stored, fresh objects are added so that there is still something to throw
    // out; without spawners only the stored ones come.
    if (stored.size() < BlackHole::FRESH_BELOW && !_objectSpawners.empty()) {
        const int count = static_cast<int>(_objectSpawners.size());
        const int start = rng().range(0, count);
        for (int i = 0; i < BlackHole::FRESH_COUNT; ++i) {
            // Starts at a random spawner and takes them in turn: with three spawners and a start
            // of 2, the order is 2, 0, 1. A spawner that makes nothing uses up its turn.
            const Handle<InteractableObjectBaseInit> fresh =
                _objectSpawners.at((start + i) % count)->SpawnRandomObject();
            if (!fresh) {
                continue;
            }
            if (const Handle<Transform>& parent = _backing->destroyedObjectsParent()) {
                fresh->getTransform().SetParentAdvanced(parent.get());
            }
            fresh->transform().setLocalPosition(Vector3(_center + randomPointInRange(), 0));
            out.push_back(fresh);
        }
    }
    // Takes from the front, where the longest stored are, and never more than there are. If
    // SPEW_COUNT were 3, seven stored objects would give the first three and keep four.
    const std::size_t given = std::min(stored.size(), BlackHole::SPEW_COUNT);
    out.insert(out.end(), stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(given));
    // The store changes once, before anything moves, so that what it notifies sees the objects as given back.
    _destroyedObjectsList.setValue(std::vector<Handle<InteractableObjectBaseInit>>(
        stored.begin() + static_cast<std::ptrdiff_t>(given), stored.end()));
    for (const auto& object : out) {
        // Asked again because spawning may have destroyed an older object to stay within a limit,
        // and subscribers to the store have run since the list was drawn up.
        if (exists(object)) {
            spewOne(*object);
        }
    }
}

// Puts the object back under the holder's original parent, frees it from the snap that it kept
// while stored, grows it to full size and throws it down to a random place below.
void BlackHoleInit::spewOne(InteractableObjectBaseInit& object) {
    if (_originalSnapParent) {
        object.getTransform().SetParentAdvanced(_originalSnapParent.get());
    }
    object.transform().setLocalRotation({});
    if (const Handle<ICustomSnapper> snapper = object.GetProperty<ICustomSnapper>()) {
        snapper->TryUnsnap(false);
    }
    // Out at its full size, facing the way that it went in.
    const Vector3 scale = object.transform().localScale();
    tweenScale(object.transform(), Vector3(scale.x < 0 ? -1.f : 1.f, 1, scale.z), BlackHole::SPEW_SCALE_DURATION)
        .linkTo(object.transform());
    // Starts the ordinary fall, which is all that an object without a draggable gets; for the
    // others ReplaceFall puts the aimed one in its place.
    object.TryFalling(FALL);
    Draggable* draggable = movingDraggableOf(object);
    if (!draggable) {
        return;
    }
    const float range = _backing->blackHoleRange();
    const Vector2 offset = randomPointInRange();
    const Vector2 from = object.sortingPosition().worldPos();
    // With a range of 3, an offset of (1, -0.5) and a start at (10, 8), the landing is (12, 4.5).
    // The offset's y is never more than the range, so the landing is never above the start.
    const Vector2 landing(from.x + 2 * offset.x, from.y - range + offset.y);
    const Handle<Transform> parent(object.transform().parent());
    // The sorting position is that of the landing from the start of the fall, and the bottom
    // offset below is read after it is set.
    object.SetLocalSortingPosition(SortingPosition::InferFromWp(parent, Vector3(landing, 0)));
    Vector2 bottom = object.currentSortingData().localBottomAreaCenterOffset2D();
    // A mirrored object has its bottom on the other side, so x changes sign with it.
    if (object.transform().localScale().x < 0) {
        bottom.x = -bottom.x;
    }
    // Subtracting the offset makes the bottom, not the origin, meet the landing: for (12, 4.5) and
    // a bottom of (0.5, -1) the target is (11.5, 5.5). The second argument equals the sideways
    // distance from start to landing.
    draggable->ReplaceFall(landing - bottom, 2 * offset.x);
}

} // namespace dv::game
