/*
 * Finds where an object stands in the web of snaps and groups: the outermost group above it, and
 * the object at which its chain of snappers ends. The first is walked anew at each call. The
 * second is a reactive value, made on first request and then kept, which joins the chain of
 * whatever the object is snapped to and so follows later snaps.
 */
#include "game/snapping/object_group_interface.h"

#include "game/dragging/draggable_interface.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

// A snap takes precedence over membership: the assigned group is used only when the object is not
// snapped to anything.
Handle<IObjectGroup> groupAbove(const InteractableObjectBaseInit& init) {
    const auto snapper = init.GetProperty<ICustomSnapper>();
    const auto snap = snapper ? snapper->IsSnapped() : None;
    return snap && snap->snappedTo ? Handle<IObjectGroup>(snap->snappedTo) : init.objectGroupData();
}

// The chain ends at the last object that can itself go on. For a cup on a tray on a table without
// a snapper or a draggable group, the tray's chain gives the tray, and the cup's chain gives the
// tray too. The test against `init` keeps an object from following its own chain.
RxVal<InitHandle> chainBelow(const InitHandle& init, const Option<SnapperData>& snap) {
    if (const InitHandle below = snap ? snap->holderObject() : nullptr; below && below != init) {
        if (const auto snapper = below->GetProperty<ICustomSnapper>()) {
            return snapper->maybeLastItemInASnapperOrObjectGroupChainInit();
        }
        if (const auto group = below->objectGroupData(); group && group->GetInit().HasProperty<IDraggable>()) {
            return group->maybeLastItemInASnapperChainInit();
        }
    }
    return RxValStatic(init);
}

} // namespace

const MovableAbstraction& IObjectGroup::getTransform() const {
    return GetInit().getTransform();
}

IObjectGroup& IObjectGroup::FindRootIObjectGroup() {
    IObjectGroup* root = this;
    // Snaps never form a circle, but badly authored groups can.
    for (int depth = 0; depth < MAX_VISIT_DEPTH; ++depth) {
        const Handle<IObjectGroup> above = groupAbove(root->GetInit());
        if (!above) {
            break;
        }
        root = above.get();
    }
    return *root;
}

RxVal<InitHandle> IObjectGroup::maybeLastItemInASnapperChainInit() {
    if (!_maybeLastItemInASnapperChainInit) {
        _maybeLastItemInASnapperChainInit =
            followSnapperChain(GetInit(), GetInit().GetProperty<ICustomSnapper>().get());
    }
    return *_maybeLastItemInASnapperChainInit;
}

RxVal<InitHandle> followSnapperChain(InteractableObjectBaseInit& init, const ICustomSnapper* snapper) {
    if (!snapper) {
        return RxValStatic(InitHandle(init));
    }
    const RxVal<InitHandle> chain = snapper->snapData().FlatMap(
        [self = InitHandle(init)](const Option<SnapperData>& snap) { return chainBelow(self, snap); });
    // The empty listener keeps the chain subscribed for as long as the object's tracker lasts,
    // whether or not others listen.
    chain.Subscribe(init.sceneObjectTracker(), [] {});
    return chain;
}

} // namespace dv::game
