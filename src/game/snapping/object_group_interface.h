#pragma once

#include "core/reactive/rx_val.h"
#include "game/snapping/object_in_front.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/visit.h"
#include "kit/transforms/movable_abstraction.h"

namespace dv::game {

class ObjectGroup;

/// Anything that holds other objects and is sorted as one with them: a group, a holder, a surface.
class IObjectGroup {
public:
    /// A walk for related objects gives up beyond this depth.
    static constexpr int MAX_RELATED_DEPTH = 100;

    virtual ~IObjectGroup() = default;

    virtual InteractableObjectBaseInit& GetInit() const = 0;
    /// That of its object.
    const MovableAbstraction& getTransform() const;
    virtual Option<ObjectInFront> objectInFront() const = 0;
    /// Null when things of any size are welcome.
    virtual SizeRestriction* sizeRestriction() { return nullptr; }
    /// Null for a holder or a surface.
    virtual ObjectGroup* asObjectGroup() { return nullptr; }

    /// Places its object, and in front of that what it holds. Gives the next free z.
    virtual float SortItself(int recursionDepth, float zSoFar) = 0;
    /// Hands each object that it holds to `RunActionOnThisAndAllSnappedObjectsRecursive`.
    virtual void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) = 0;
    /// Enters its own object, and all that it holds at any depth.
    virtual void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) = 0;
    /// The objects that are authored as its parts.
    virtual std::vector<Handle<InteractableObjectHolder>> getObjectsInGroupForEditorValidation() const { return {}; }

    /// The outermost holder or group that its object hangs on; itself when there is none.
    IObjectGroup& FindRootIObjectGroup();
    /// The last movable object of the chain that its own object is snapped onto; that object when there is none.
    RxVal<Handle<InteractableObjectBaseInit>> maybeLastItemInASnapperChainInit();

private:
    Option<RxVal<Handle<InteractableObjectBaseInit>>> _maybeLastItemInASnapperChainInit;
};

/// The last movable object of the chain that the object rests on through that snapper, which may be null. The stream
/// stays live for as long as the object does.
RxVal<Handle<InteractableObjectBaseInit>> followSnapperChain(InteractableObjectBaseInit& init,
                                                             const ICustomSnapper* snapper);

} // namespace dv::game
