/*
 * Files each registered object under the integer segments that it reaches into along x, and counts
 * how many of those are visible. The count changes from two sides: moveTo adjusts it when the
 * object moves, showRange when the camera's range does; the callers then pass the outcome to
 * switchObject, which sets or clears the culling's tag. Objects enter through
 * RegisterObjectIfNeeded, at once or, while a save loads, through AfterLoad, and tick looks for
 * moves that nobody reported. Segments hold raw pointers to the states in _objects, so a state has
 * to leave its segments before it is erased.
 */
#include "game/culling/object_culling_manager.h"

#include "core/reactive/zip.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "engine/storage/preferences.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"
#include "services/console/dev_console.h"

// Switching an object runs its handlers, which may come back here. So the counts are always settled first, and only
// then is anything switched.

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

constexpr auto ENABLED_KEY = "ObjectCullingManager.enabled3";
// The culling's own entry among the disablers of an object; isOffOnlyForTheCulling looks for the
// same tag.
constexpr auto CULLING_TAG = "culling";
/// The view, and a quarter of it beyond each edge.
constexpr float VIEW_WIDTHS_TO_EACH_SIDE = 0.75f;
/// A scene object at least this wide leaves the culling of its members to themselves.
constexpr float WIDE_GROUP = 4;

// Kept with the app rather than the manager, so that a second manager does not add the console
// option again.
struct ConsoleOption {
    bool addedToDevConsole = false;
};

float centerXOf(const Init& obj) {
    return obj.currentSortingData().WorldPosForCollisionCenter2D(obj.transform()).x;
}

/// Notes what the centre now depends on, and whether that has changed since it was last noted. The centre is mirrored
/// with everything that holds the object, and asking each of those for its scale, for every object of a segment in
/// every frame, was much of a frame on a crowded floor; the transform's change stamp tells when any of it has moved.
bool centerMayHaveMoved(ObjectCullingManager::ObjectState& state) {
    // A state starts with stamp 0, which no transform has, so the first call reports a change.
    const std::uint64_t stamp = state.obj->transform().changeStamp();
    // Compared apart from the stamp, because new sorting data can shift the centre while the
    // transform stays put.
    const float offset = state.obj->currentSortingData().localCollisionCenterOffset().x;
    const bool same = stamp == state.placeStamp && offset == state.centerOffsetX;
    state.placeStamp = stamp;
    state.centerOffsetX = offset;
    return !same;
}

/// Whether any index of `range` has a segment.
bool reachesASegment(ObjectCullingManager::SegmentRange range) {
    constexpr int MOST = ObjectCullingManager::MAX_SEGMENT_SIZE;
    // An empty range such as {0, -1} reaches nothing, and neither does {300, 304}, which lies past
    // the last index, 256.
    return range.first <= range.last && range.last >= -MOST && range.first <= MOST;
}

void forItAndAllOnIt(Init& obj, const std::function<void(Init&)>& action) {
    RunActionOnThisAndAllSnappedObjectsRecursive(obj, [&](Init& visited) {
        action(visited);
        return VisitResult::Continue;
    });
}

} // namespace

// The forced flag affects visibility alone: with visible false and foceVisibleOn true the object
// is flagged visible, yet it is taken out of both update sets.
void RunUpdateOns::Set(InteractableObjectBaseInit& init, bool visible, bool foceVisibleOn) {
    init.setVisible_FromCullingOnly(visible || foceVisibleOn);
    if (!visible || init.wasDestroyed()) {
        remove(init);
        return;
    }
    if (IUpdatable* updatable = init.HasUpdate()) {
        runUpdateOn.insert(updatable);
    }
    if (IFixedUpdatable* updatable = init.HasFixedUpdate()) {
        runFixedUpdateOn.insert(updatable);
    }
}

void RunUpdateOns::remove(InteractableObjectBaseInit& init) {
    runUpdateOn.erase(init.HasUpdate());
    runFixedUpdateOn.erase(init.HasFixedUpdate());
}

ObjectCullingManager::SegmentRange ObjectCullingManager::SegmentRange::around(float x, float extents) {
    // A damaged save can put an object anywhere, also where no integer reaches.
    constexpr float FAR = 1e6f;
    // Casting a float that does not fit an int is undefined, hence the limits. The comparison is
    // written so that NaN fails it and becomes FAR too, which puts such an object beyond every
    // segment.
    const auto toIndex = [](float value) { return static_cast<int>(value < FAR ? std::max(value, -FAR) : FAR); };
    return {toIndex(x - extents), toIndex(std::ceil(x + extents))};
}

// Subscribes to the frame event and to the held objects, but not yet to the range, which waits for
// PostLoadInit.
ObjectCullingManager::ObjectCullingManager(const Args& args)
    : _tracker(args.tracker),
      _isLoadingSave(args.isLoadingSave),
      _cullingRangeInXAxis(Zip(args.cameraPosRx, args.rectSizeRx,
                               [](const Vector3& camera, const Vector2& view) {
                                   // For a camera at 10 and a view 16 wide this reaches 12 to each
                                   // side and gives {-2, 22}, while the view itself spans 2 to 18.
                                   return SegmentRange::around(camera.x, VIEW_WIDTHS_TO_EACH_SIDE * view.x);
                               })),
      _enabled(preferences().GetBool(ENABLED_KEY, true)) {
    const Handle self(this);
    if (!std::exchange(app().local<ConsoleOption>().addedToDevConsole, true)) {
        DevConsole::Instance().CreateOption(
            "ObjectCullingManager.enable go.SetActive (needs restart)", "Performance",
            [] { return preferences().GetBool(ENABLED_KEY, true); },
            [self](bool enabled) {
                // Takes effect in switchObject from the next call on. What already carries the tag
                // keeps it, as nothing is switched back here.
                if (self) {
                    self->_enabled = enabled;
                }
                preferences().SetBool(ENABLED_KEY, enabled);
            });
    }
    args.onUpdate.Subscribe(_tracker, [self](Unit) {
        if (self) {
            self->tick();
        }
    });
    args.pickedUpObjectsRx.Subscribe(_tracker, [self](const PickedUpObjects& pickedUp) {
        if (self) {
            self->setHeld(pickedUp);
        }
    });
    _tracker.Track([self] {
        if (self) {
            self->clear();
        }
    });
}

// Until this has run no segment is visible, so an object registered earlier within the segments is
// switched off at first.
void ObjectCullingManager::PostLoadInit() {
    _cullingRangeInXAxis.Subscribe(_tracker, [self = Handle(this)](const SegmentRange& range) {
        if (self) {
            self->showRange(range);
        }
    });
}

void ObjectCullingManager::AfterLoad() {
    _tracker.Track(ASync::NextFrame([self = Handle(this)] {
        if (self) {
            // Copied out and emptied before the updates, since these run handlers that may
            // register or unregister further objects.
            const Objects waiting(self->_objectsToRegisterAfterOnLoad.begin(),
                                  self->_objectsToRegisterAfterOnLoad.end());
            self->_objectsToRegisterAfterOnLoad.clear();
            self->updateAll(waiting, true);
        }
    }));
}

bool ObjectCullingManager::ShouldRegisterObject(const InteractableObjectBaseInit& obj) {
    constexpr float NO_SIZE_SQUARED = 9.9999994e-11f;
    const Vector3 size = obj.currentSortingData().collisionSize();
    // The marker may sit on a property or on the class of the object itself, so both are asked.
    if (!obj.cullObject() || obj.HasProperty<INeverCulled>() || dynamic_cast<const INeverCulled*>(&obj) ||
        obj.HasProperty<ISurface>() || glm::dot(size, size) < NO_SIZE_SQUARED) {
        return false;
    }
    const ObjectIdType type = obj.holder().addressType();
    if (type == ObjectIdType::SpawnableObjectId || !obj.objectGroupData()) {
        return true;
    }
    // A member is left alone where it comes and goes with its group's object anyway.
    const Init& owner = obj.objectGroupData()->GetInit();
    const bool isStatic = type == ObjectIdType::StaticObjectId;
    switch (const ObjectIdType ownerType = owner.holder().addressType()) {
    // No member of a nested object's group is culled by itself.
    case ObjectIdType::NestedObjectId:
        return false;
    case ObjectIdType::SpawnableObjectId:
        // A static member is culled by itself whatever its owner does; any other member that gets
        // here is so only if its owner is not to be culled.
        return isStatic || !owner.cullObject();
    case ObjectIdType::StaticObjectId:
        // With an owner that may be culled, a static member is left to it while the owner is 3
        // wide, say, but registered by itself once the owner is 4 or wider.
        return !isStatic || !owner.cullObject() || owner.currentSortingData().collisionSize().x >= WIDE_GROUP;
    default:
        throw UnmatchedCase(ownerType);
    }
}

// The updates start for any object, also for one that is then refused for culling. While a save
// loads, the culling part waits in a set, so that registering twice leaves one entry.
void ObjectCullingManager::RegisterObjectIfNeeded(InteractableObjectBaseInit& obj) {
    runUpdateOns.Set(obj, true, false);
    if (!ShouldRegisterObject(obj)) {
        return;
    }
    if (_isLoadingSave.value()) {
        _objectsToRegisterAfterOnLoad.insert(obj);
    } else {
        UpdateObject(obj, true, false);
    }
}

void ObjectCullingManager::RegisterAllObjectsOnItRecursively(InteractableObjectBaseInit& obj) {
    forItAndAllOnIt(obj, [this](Init& each) { RegisterObjectIfNeeded(each); });
}

// Ends the culling of the object, also if it is still waiting for AfterLoad. It does not touch
// runUpdateOns.
void ObjectCullingManager::UnregisterObject(InteractableObjectBaseInit& obj, RemoveReason removeReason) {
    _objectsToRegisterAfterOnLoad.erase(obj);
    if (const auto found = _objects.find(obj); found != _objects.end()) {
        // Moving to the empty range takes the state out of its segments, which must come before
        // the erase: they would otherwise keep a pointer to freed memory.
        const bool wasInASegment = moveTo(found->second, {});
        _objects.erase(found);
        // An object that stays in use must not be left switched off once nothing follows it any
        // more, so it is switched on. One that went out of scope is switched off instead, provided
        // it was in a segment.
        if (removeReason != RemoveReason::WentOutOffScope) {
            switchObject(obj, true);
        } else if (wasInASegment) {
            switchObject(obj, false);
        }
    }
    if (removeReason == RemoveReason::UnregisterUpdatedManually) {
        obj.setManualUpdateCalling(true);
    }
}

void ObjectCullingManager::UnregisterAllObjectsOnItRecursively(InteractableObjectBaseInit& obj,
                                                               RemoveReason removeReason) {
    forItAndAllOnIt(obj, [&](Init& each) { UnregisterObject(each, removeReason); });
}

void ObjectCullingManager::UnregisterAllObjects() {
    const auto keys = _objects | std::views::keys;
    // The keys are copied first, as UnregisterObject erases from the map that is being walked.
    for (const Handle<Init>& obj : std::set(keys.begin(), keys.end())) {
        if (obj) {
            UnregisterObject(*obj, RemoveReason::Unregister);
        }
    }
}

// A registered object is merely followed; registerIfNeeded matters for one that has no state yet.
// An object in a gravity chamber is not registered.
void ObjectCullingManager::UpdateObject(InteractableObjectBaseInit& obj, bool registerIfNeeded, bool recursively) {
    if (!obj.getTransform() || obj.wasDestroyed()) {
        return;
    }
    if (const auto found = _objects.find(obj); found != _objects.end()) {
        follow(found->second);
    } else if (registerIfNeeded &&
               !obj.maybeSpecialLocationRx().value().FlatMap(&ItemPositionRuntime::AsGravityChamberId)) {
        ObjectState& state = _objects[obj];
        state.obj = obj;
        // The reach to each side is the whole width plus 1, and at least 2: a width of 3 gives 4,
        // a width of 0.5 gives 2.
        state.extents = std::max(obj.currentSortingData().collisionSize().x + 1, 2.f);
        // Called for what it notes, not for its answer: the next follow compares with this place.
        centerMayHaveMoved(state);
        state.positionX = centerXOf(obj);
        const SegmentRange range = SegmentRange::around(state.positionX, state.extents);
        // The range sticks out past the segments at one end at least, so the next tick looks at
        // the object again without waiting for a segment's turn.
        if (range.first < -MAX_SEGMENT_SIZE || range.last > MAX_SEGMENT_SIZE) {
            _objectsToPrioritizeUpdating.push_back(obj);
        }
        // False when the range touches no segment, as {998, 1002} does not; such an object is left
        // switched as it was.
        if (moveTo(state, range)) {
            switchObject(obj, state.visibleInSegmentsCount > 0);
        }
    }
    if (recursively) {
        forItAndAllOnIt(obj, [&](Init& each) { UpdateObject(each, registerIfNeeded, false); });
    }
}

bool ObjectCullingManager::ObjectIsVisible(const InteractableObjectBaseInit& obj) const {
    const ObjectState* state = ContainsObject(obj);
    return !state || state->visibleInSegmentsCount > 0;
}

bool ObjectCullingManager::IsOffOnlyOutOfView(const InteractableObjectBaseInit& obj,
                                              const engine::SceneObject* within) const {
    // An object that is active in the hierarchy is not off at all, so the answer is no.
    if (obj.wasDestroyed() || !obj.getTransform() || obj.sceneObject().isActiveInHierarchy()) {
        return false;
    }
    // What holds it is its parent, or further up: a toy on a table that the view has left is off with the table.
    for (const engine::SceneObject* up = &obj.sceneObject(); up && up != within; up = up->parent()) {
        if (!up->isActiveSelf() && !isOffOnlyForTheCulling(*up)) {
            return false;
        }
    }
    return true;
}

bool ObjectCullingManager::liesOutOfView(const ObjectState& state) {
    // A count of 0 is not enough, since an object beyond the segments has it as well and is not
    // off for that.
    return state.visibleInSegmentsCount == 0 && reachesASegment(state.segmentRange);
}

bool ObjectCullingManager::isOffOnlyForTheCulling(const engine::SceneObject& object) const {
    const auto* holder = object.component<InteractableObjectHolder>();
    const Handle<Init> init =
        holder && holder->hasInteractableObject() ? holder->interactableObject().init() : Handle<Init>();
    // The scene object must be the very one of the init that its holder names, and a disabled
    // culling is never taken as the reason for anything being off.
    if (!_enabled || !init || init->wasDestroyed() || &init->sceneObject() != &object ||
        !init->comesOnWithoutDisablers()) {
        return false;
    }
    const std::set<std::string>& disablers = init->sceneObjectDisablers();
    const ObjectState* state = ContainsObject(*init);
    // The tag has to be the sole disabler: a second one beside it would keep the object off even
    // with the view on it.
    return state && liesOutOfView(*state) && disablers.size() == 1 && disablers.contains(CULLING_TAG);
}

const ObjectCullingManager::ObjectState*
ObjectCullingManager::ContainsObject(const InteractableObjectBaseInit& obj) const {
    const auto found = _objects.find(Handle<Init>::within(AnyHandle(&obj), nullptr));
    // An unordered_map does not move its elements when it grows, so the pointer holds until this
    // object's state is erased.
    return found == _objects.end() ? nullptr : &found->second;
}

void ObjectCullingManager::CollectVisibleObjects(OrderedSet<Handle<InteractableObjectBaseInit>>& items) const {
    items.clear();
    for (const Segment& segment : _segments) {
        if (segment.isVisible) {
            // An object that reaches into several visible segments turns up once for each; the set
            // keeps it once. Objects without a state are not found here, although ObjectIsVisible
            // says yes for them.
            for (const ObjectState* state : segment.objects) {
                if (state->obj) {
                    items.insert(state->obj);
                }
            }
        }
    }
}

// Called twice with the ranges swapped, it visits just the difference: from {1, 5} to {3, 7} the
// first call visits 6 and 7, the second 1 and 2, and 3 to 5 are left alone.
template <class Visit>
bool ObjectCullingManager::forSegments(SegmentRange range, SegmentRange except, Visit visit) {
    bool any = false;
    // Clamped to the indices that have a segment, which also keeps a range at FAR from being
    // walked.
    for (int index = std::max(range.first, -MAX_SEGMENT_SIZE); index <= std::min(range.last, MAX_SEGMENT_SIZE);
         ++index) {
        if (!except.contains(index)) {
            visit(GetSegmentOrCreate(index));
            any = true;
        }
    }
    return any;
}

// The segments exist from the start; what grows here is the span that reexamineOneSegment goes
// through. Index -256 is slot 0 and 256 is slot 512.
ObjectCullingManager::Segment& ObjectCullingManager::GetSegmentOrCreate(int index) {
    _segmentMin = std::min(_segmentMin, index);
    _segmentMax = std::max(_segmentMax, index);
    return _segments.at(static_cast<std::size_t>(index + MAX_SEGMENT_SIZE));
}

void ObjectCullingManager::follow(ObjectState& state) {
    if (!centerMayHaveMoved(state)) {
        return;
    }
    const float x = centerXOf(*state.obj);
    // The stamp also changes for a move straight up or down, which leaves the segments as they
    // are. The new x is stored either way.
    if (x == std::exchange(state.positionX, x)) {
        return;
    }
    // Read before moveTo, which changes the count.
    const bool wasVisible = state.visibleInSegmentsCount > 0;
    const SegmentRange range = SegmentRange::around(x, state.extents);
    if (moveTo(state, range)) {
        // Beyond every segment nothing lies out of the view: it is on there, as what lies there from the start is.
        if (const bool isVisible = state.visibleInSegmentsCount > 0 || !reachesASegment(range);
            !isVisible || !wasVisible) {
            // Left out only for an object that was visible and still is. One that comes in from
            // beyond the segments was on with a count of 0, so it must be switched off here if it
            // lands out of view.
            switchObject(state.obj, isVisible);
        }
    }
}

/// True when it has entered or left any segment.
bool ObjectCullingManager::moveTo(ObjectState& state, SegmentRange range) {
    // Changes the lists and the count but switches nothing; that is up to the caller. With
    // segments 0 to 5 visible, a move from {4, 6} to {5, 7} enters 7, which adds nothing, and
    // leaves 4, so the count goes from 2 to 1.
    const SegmentRange old = std::exchange(state.segmentRange, range);
    const bool entered = forSegments(range, old, [&](Segment& segment) {
        segment.objects.push_back(&state);
        state.visibleInSegmentsCount += segment.isVisible;
    });
    const bool left = forSegments(old, range, [&](Segment& segment) {
        std::erase(segment.objects, &state);
        state.visibleInSegmentsCount -= segment.isVisible;
    });
    return entered || left;
}

void ObjectCullingManager::showRange(SegmentRange range) {
    const SegmentRange old = std::exchange(_shownRange, range);
    Objects changed;
    const auto toggle = [&](Segment& segment) {
        // Flipping works because a segment is visible exactly when _shownRange contains it, and
        // the two calls below visit only segments whose answer changes.
        segment.isVisible = !segment.isVisible;
        for (ObjectState* state : segment.objects) {
            state->visibleInSegmentsCount += segment.isVisible ? 1 : -1;
            // Notes an object just when its count crosses between 0 and 1; going from 2 to 3
            // switches nothing.
            if (state->visibleInSegmentsCount == (segment.isVisible ? 1 : 0)) {
                changed.push_back(state->obj);
            }
        }
    };
    // New segments come first, so that an object reaching into both an entered and a left one does
    // not drop to 0 in between and is not noted.
    forSegments(range, old, toggle);
    forSegments(old, range, toggle);
    for (const Handle<Init>& obj : changed) {
        // Looked up again, with the count as it is now, since switching an earlier object may have
        // unregistered or moved this one.
        if (const auto found = _objects.find(obj); found != _objects.end()) {
            switchObject(obj, found->second.visibleInSegmentsCount > 0);
        }
    }
}

// Works through the tags alone: segments, counts and _shownRange stay as they are, so the counts
// still tell afterwards what lies out of the view.
void ObjectCullingManager::ShowAllWhile(const std::function<void()>& whileShown) {
    // Only what the culling itself has switched off for lying out of the view, and nothing else keeps off, as each
    // object is read by `IsOffOnlyOutOfView`: what is off for anything else stays off with it. Something that reaches
    // into no segment at all, as beyond their range, does not lie out of the view, and neither is anything that an
    // earlier call has switched on for the time being off.
    Objects shown;
    for (const auto& [obj, state] : _objects) {
        if (obj && !obj->wasDestroyed() && isOffOnlyForTheCulling(obj->sceneObject())) {
            shown.push_back(obj);
        }
    }
    // Switched in a second pass, because the handlers may change _objects, which the first pass
    // walks.
    for (const Handle<Init>& obj : shown) {
        switchObject(obj, true);
    }
    // What has left the culling meanwhile is left as that left it, and what has moved is where its moves put it: off
    // again is only what still lies out of the view.
    const auto hideAgain = [&] {
        for (const Handle<Init>& obj : shown) {
            if (const auto found = _objects.find(obj); found != _objects.end() && liesOutOfView(found->second)) {
                switchObject(obj, false);
            }
        }
    };
    try {
        whileShown();
    } catch (...) {
        // The exception is passed on, but not before the objects are hidden again.
        hideAgain();
        throw;
    }
    hideAgain();
}

// Setting on only lifts the culling's own tag; an object with another disabler stays off. The
// handle comes by value, as callers pass state.obj and a handler may erase that state.
void ObjectCullingManager::switchObject(Handle<InteractableObjectBaseInit> obj, bool on) const {
    if (_enabled && obj && !obj->wasDestroyed()) {
        obj->SetDisableObjectTag(CULLING_TAG, !on);
    }
}

void ObjectCullingManager::updateAll(const Objects& objects, bool registerIfNeeded) {
    // By index, since a handler may change the list.
    for (std::size_t index = 0; index < objects.size(); ++index) {
        // Caught for each object, so that one failing handler does not keep the rest from being
        // updated.
        try {
            if (const Handle<Init> obj = objects[index]) {
                UpdateObject(*obj, registerIfNeeded, false);
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

// What lies on a held object is gathered when the set of held objects changes, not in every frame.
void ObjectCullingManager::setHeld(const PickedUpObjects& pickedUp) {
    _held.clear();
    for (const Handle<Init>& obj : pickedUp) {
        if (obj) {
            forItAndAllOnIt(*obj, [this](Init& each) { _held.push_back(each); });
        }
    }
}

void ObjectCullingManager::tick() {
    // Without registering, so that an object unregistered since it was listed is not brought back.
    updateAll(_objectsToPrioritizeUpdating, false);
    _objectsToPrioritizeUpdating.clear();
    reexamineOneSegment();
    updateAll(_held, false);
}

void ObjectCullingManager::reexamineOneSegment() {
    const int span = _segmentMax - _segmentMin;
    // Covers the start, when the minimum is still above the maximum, and keeps the remainder below
    // from dividing by zero.
    if (span < 1) {
        return;
    }
    _reexamined.clear();
    // One segment a frame, in turn: with a minimum of 2 and a span of 3, frame 7 takes 2 + 7 % 3 =
    // 3. The handles are copied out because an update can change this very list.
    for (const ObjectState* state : GetSegmentOrCreate(_segmentMin + clocks().frame() % span).objects) {
        _reexamined.push_back(state->obj);
    }
    for (const Handle<Init>& obj : _reexamined) {
        try {
            if (obj) {
                UpdateObject(*obj, false, false);
            } else if (const auto dead = _objects.find(obj); dead != _objects.end()) {
                moveTo(dead->second, {});
                _objects.erase(dead);
            }
        } catch (...) {
            Log::Error("Error while updating object culling for `" + (obj ? obj->name() : "NULL") + "`.");
            Log::Exception(std::current_exception());
        }
    }
}

// Switches nothing back on. Segments go before the states that they point to, and _shownRange is
// emptied with them, as showRange relies on both agreeing.
void ObjectCullingManager::clear() {
    runUpdateOns = {};
    _segments = {};
    _objects.clear();
    _shownRange = {};
}

} // namespace dv::game
