/*
 * Keeps a set of member objects with their owner, resolves the authored members to runtime
 * objects, and sorts and visits them as one with it. Members are authored as holders and turned
 * into runtime objects on first need, which takes the owner's object resolver; most other methods
 * work from that resolved list. Sorting places the owner first and continues with the members from
 * the depth it reached. Standing members are handed over to the surface under the group while it
 * lies there, so the sort here and the surface's sort must agree on who draws them.
 */
#include "game/snapping/object_group.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

/// Logs the complaint and lets `takeOut` free the object, which then goes back under its parent.
void takeOutKeepingParent(InteractableObjectBaseInit& object, const std::string& complaint,
                          const std::function<void()>& takeOut) {
    Log::Error(format("{} and object group will cause unexpected sorting behavior. Unsnapping it. object=`{}`",
                      complaint, object.name()),
               &object.transform());
    // The parent is read before `takeOut` runs, because letting go may put the object under
    // another one. It is set back only if it did change.
    const Handle<Transform> parent = object.getTransform().parent();
    takeOut();
    if (object.getTransform().parent() != parent.get()) {
        object.getTransform().SetParentAdvanced(parent.get());
    }
}

} // namespace

void ObjectGroup::describe(TypeBuilder<ObjectGroup>& type) {
    type.field("_baseObjects", &ObjectGroup::_baseObjects).notNull();
    type.field("_shouldSnapToSurfaces", &ObjectGroup::_shouldSnapToSurfaces);
    type.field("_objectsToSort", &ObjectGroup::_objectsToSort);
    type.field("_sortingType", &ObjectGroup::_sortingType);
    type.field("_objectInFront", &ObjectGroup::_objectInFront);
    type.field("_standingMembers", &ObjectGroup::_standingMembers).notNull();
}

void ObjectGroup::Initialize(InteractableObjectBaseInit& init) {
    // When the owner's tracker ends, the group drops its handles and leaves the surface it was
    // registered with, which would otherwise go on holding it as something to sort.
    init.sceneObjectTracker().Track([self = Handle(this)] {
        if (ObjectGroup* group = self.remains()) {
            group->_baseObjects.clear();
            group->_baseObjectsResolved.clear();
            group->_objectInFront.reset();
            group->standWith(nullptr);
            group->_standingMembers.clear();
        }
    });
}

void ObjectGroup::PostLoadInit(const PostLoadInitCommonArgs&) {
    // The owner is needed from here on: `GetAllObjects` asks it for the resolver, and the
    // subscription below uses its tracker.
    if (!hasOwner()) {
        Log::Error(format("ObjectGroup `{}` was not initialized properly.", debugName()));
        return;
    }
    for (const InitHandle& member : GetAllObjects()) {
        AssignObjectToThisGroup(*member, *this);
    }
    // A group without standing members does not follow its surface. `_standingOn` then stays empty
    // and `standsWith` gives null.
    if (!_standingMembers.empty()) {
        owner().surfaceSnapData().Subscribe(owner().sceneObjectTracker(),
                                            [this](const Handle<ISurface>& surface) { standWith(surface); });
    }
}

// Keeps the group registered with at most one surface: the old one is left before the new one is
// joined. A surface that is not a `Surface` becomes null in the cast and counts as none.
void ObjectGroup::standWith(const Handle<ISurface>& surface) {
    const Handle<Surface> next = surface.as<Surface>();
    if (next == _standingOn) {
        return;
    }
    if (_standingOn) {
        _standingOn->stopSortingWhatStandsOn(Handle<IStandsWithASurface>(*this));
    }
    // Set before the registration below, so that if the surface asks for the standing members
    // during that call, `standsWith` already compares with the new surface.
    _standingOn = next;
    if (_standingOn) {
        _standingOn->sortAlsoWhatStandsOn(Handle<IStandsWithASurface>(*this));
    }
}

Handle<Surface> ObjectGroup::standsWith() const {
    // `_standingOn` changes through a subscription, so it can differ for a moment from where the
    // owner lies now. While they differ this gives null, and `SortItself` keeps the standing
    // members with the group instead of leaving them to a surface that no longer has them.
    return _standingOn && owner().IsSnappedToSurface() == _standingOn ? _standingOn : nullptr;
}

bool ObjectGroup::isStanding(const InteractableObjectBaseInit& member) const {
    return Contains(_standingMembers, Handle(member.holder()));
}

void ObjectGroup::collectStanding(LyingObjects& into) const {
    if (!standsWith()) {
        return;
    }
    // Reads the resolved list directly, since a const method cannot resolve it. Until something
    // has resolved the members, nothing is collected.
    for (const InitHandle& member : _baseObjectsResolved) {
        if (member && isStanding(*member)) {
            into.push_back(member);
        }
    }
}

void ObjectGroup::AssignObjectToThisGroup(InteractableObjectBaseInit& objectToAssign, IObjectGroup& group) {
    // The object joins the group first; the three checks after it run independently, each on the
    // state the one before left behind.
    objectToAssign.AssignToObjectGroup_FromObjectGroupOnly(group);
    const auto complaint = [&](std::string_view subject, std::string_view place,
                               const InteractableObjectBaseInit& other, std::string_view both) {
        return format("{} object in ObjectGroup `{}` should not be snapped to {} `{}`. Having it in both {}", subject,
                      group.GetInit().name(), place, other.name(), both);
    };
    if (const auto surface = objectToAssign.IsSnappedToSurface()) {
        takeOutKeepingParent(objectToAssign, complaint("Child", "surface", surface->GetInit(), "surface"),
                             [&] { objectToAssign.TrySurfaceUnsnap(); });
    }
    if (const auto holderObject = holderObjectOf(objectToAssign)) {
        takeOutKeepingParent(objectToAssign, complaint("Child", "holder", *holderObject, "spper holder"),
                             [&] { objectToAssign.GetProperty<ICustomSnapper>()->TryUnsnap(false); });
    }
    const auto handHeld = objectToAssign.GetProperty<IHandHeld>();
    // A hand counts only if it belongs to a character. Otherwise the object is left as it is.
    if (const auto hand = handHeld ? handHeld->IsHandHeldSnapped() : None; hand && hand->character) {
        takeOutKeepingParent(objectToAssign, complaint("Handheld child", "character", hand->init(), "handheld"),
                             [&] { handHeld->TryUnsnap(false, true, true); });
    }
}

void ObjectGroup::SetObjectInFront(Option<ObjectInFront> newObjInFront) {
    // The resolved list is not rebuilt here. The sort still sees the new value, because
    // `SortItself` passes `_objectInFront` along separately.
    _objectInFront = newObjInFront;
    owner().initParameters().sortObjectsInScene();
}

void ObjectGroup::ResolveBaseObjectsIfNeeded() {
    // An empty resolved list means that resolving is still to be done, so a call that found no
    // member is repeated next time. Once one entry is in it, the list is not filled again.
    if ((_baseObjects.empty() && !_objectInFront) || !_baseObjectsResolved.empty()) {
        return;
    }
    const Handle<ObjectResolver> resolver = owner().maybeObjectResolver();
    if (!resolver) {
        Log::Error(format("You are trying to get objects from ObjectGroup `{}` before it has a object resolver.",
                          owner().name()),
                   &owner().transform());
        return;
    }
    for (const auto& holder : _baseObjects) {
        // A member the resolver does not know is left out. With three authored members of which
        // one is unknown, plus an object in front, the list holds two members and then the front
        // object.
        if (const auto member = holder ? resolver->TryGetObjectInit(holder->interactableObject(), true) : nullptr) {
            _baseObjectsResolved.push_back(member);
        }
    }
    if (const auto front = _objectInFront ? _objectInFront->GetObject(resolver) : nullptr) {
        _baseObjectsResolved.push_back(front);
    }
}

void ObjectGroup::AddObject(InteractableObjectBaseInit& init) {
    const Handle<InteractableObjectHolder> holder = init.holder();
    if (Contains(_baseObjects, holder)) {
        return;
    }
    // Resolves the authored members first where that is possible, so that the new one lands behind
    // them in the order used for sorting.
    if (owner().maybeObjectResolver()) {
        ResolveBaseObjectsIfNeeded();
    }
    // While the authored members are unresolved, the new one waits with them.
    if (!_baseObjectsResolved.empty() || (_baseObjects.empty() && !_objectInFront)) {
        // In a group with no members and no object in front, the new object goes straight into the
        // resolved list. With two authored members still unresolved it must not: one entry there
        // would make `ResolveBaseObjectsIfNeeded` return early, and those two would stay missing.
        // It goes just into `_baseObjects`, and all three are resolved later.
        _baseObjectsResolved.emplace_back(init);
    }
    // Comes last because the condition above asks whether the group was empty before this object.
    _baseObjects.push_back(holder);
}

void ObjectGroup::RemoveObject(const InteractableObjectBaseInit& init) {
    // Only an object listed as a member is taken from the resolved list. One that is there merely
    // as the object in front stays.
    if (std::erase(_baseObjects, Handle(init.holder())) > 0) {
        std::erase_if(_baseObjectsResolved, [&](const InitHandle& member) { return member == &init; });
    }
}

ObjectGroup::Objects ObjectGroup::GetAllObjects(bool recursively) {
    ResolveBaseObjectsIfNeeded();
    // Works on a copy, so callers may add and erase freely. Destroyed members are dropped from the
    // copy while the stored list keeps their empty handles.
    Objects objects = _baseObjectsResolved;
    std::erase_if(objects, [](const InitHandle& member) { return !member; });
    if (recursively) {
        collectHeld(objects, true, true);
    }
    return objects;
}

ObjectGroup::Objects ObjectGroup::GetSnappedObjects(bool recursively) {
    Objects objects;
    collectHeld(objects, recursively, true);
    return objects;
}

void ObjectGroup::collectHeld(Objects& objects, bool recursively, bool withPlainMembers) {
    const ObjectVisitor collect = [&](InteractableObjectBaseInit& held) {
        objects.emplace_back(held);
        // Without `recursively`, Break keeps the visit from going on below what a member holds
        // directly.
        return recursively ? VisitResult::Continue : VisitResult::Break;
    };
    // This asks for the members without recursion, as the recursive form calls back into this
    // method. The returned list is separate from `objects`, so appending to `objects` during the
    // loop is fine even when it began as the same members.
    for (const InitHandle& member : GetAllObjects()) {
        // Each holding part of the member: a chair holds whoever sits in it and what lies on its seat apart.
        if (const std::vector<Handle<IObjectGroup>> groups = HoldingPartsOf(*member); !groups.empty()) {
            for (const Handle<IObjectGroup>& group : groups) {
                group->RunActionOnSnappedObjectsRecursive(collect, 1);
            }
        } else if (withPlainMembers) {
            objects.push_back(member);
        }
    }
}

// Returns the depth reached, from which the caller carries on. If sorting the members fails, that
// is the owner's own `z`, so what comes after is still placed beyond the owner.
float ObjectGroup::SortItself(int recursionDepth, float zSoFar) {
    const float z = owner().SortItselfWithoutCheckingForObjGroup(zSoFar);
    try {
        if (recursionDepth > MAX_VISIT_DEPTH) {
            // Thrown inside the try, so a circle of groups ends in a logged error and a usable
            // depth instead of endless recursion.
            throw std::runtime_error("The group is a member of itself.");
        }
        // With `SnappedToBase`, the directly held objects of the members are sorted together, and
        // a member that can hold nothing takes part itself.
        Objects objects = _objectsToSort == ObjectsToSort::Base ? GetAllObjects() : GetSnappedObjects(false);
        // Those that stand up from the surface under the group are drawn by that surface, where they stand.
        if (!_standingMembers.empty() && standsWith()) {
            // Left in, these would be given a depth both here and by the surface. `isStanding`
            // compares authored holders, so it also works on objects that came from
            // `GetSnappedObjects`.
            std::erase_if(objects, [&](const InitHandle& member) { return isStanding(*member); });
        }
        return SortingHelpers::SortObjectsV2(objects, &InitHandle::get, z, _sortingType, _objectInFront.begin(),
                                             recursionDepth + 1, owner().maybeObjectResolver().get());
    } catch (...) {
        Log::Error(
            format("Error while sorting objects in ObjectGroup `{}`. See next exception.", getTransform().DebugPath()),
            &owner().transform());
        Log::Exception(std::current_exception());
        return z;
    }
}

void ObjectGroup::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    if (recursionDepth > MAX_VISIT_DEPTH) {
        Log::Error("Recursion depth exceeded in ObjectGroup.RunActionOnSnappedObjectsRecursive method. object=" +
                       owner().name(),
                   &owner().transform());
        return;
    }
    Objects objects = GetAllObjects();
    // The object in front is among those, unless it was set later.
    const InitHandle front = _objectInFront ? _objectInFront->GetObject(owner().maybeObjectResolver()) : nullptr;
    if (front && !Contains(objects, front)) {
        objects.push_back(front);
    }
    for (const InitHandle& object : objects) {
        // An action run on an earlier object may have destroyed this one, so the handle is tested
        // again just before use.
        if (object) {
            RunActionOnThisAndAllSnappedObjectsRecursive(*object, actionOnVisit, recursionDepth + 1);
        }
    }
}

void ObjectGroup::GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) {
    if (recursionDepth > MAX_RELATED_DEPTH) {
        Log::Error(format("Recursion depth exceeded for {} at {}", owner().name(), getTransform().DebugPath()));
        return;
    }
    const auto enter = [&](InteractableObjectBaseInit& object) {
        // What is found at whatever depth is entered with this group's owner, not with the object
        // that directly holds it.
        dictToPopulate.set(object, maybeOwner());
        return VisitResult::Continue;
    };
    RunActionOnSnappedObjectsRecursive(enter, recursionDepth + 1);
    // The visit covers what belongs to the group but does not start with the owner, so the owner
    // is entered separately, under itself.
    enter(owner());
}

} // namespace dv::game
