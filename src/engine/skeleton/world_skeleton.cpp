#include "engine/skeleton/world_skeleton.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void WorldSkeleton::describe(TypeBuilder<WorldSkeleton>& type) {
    type.base<Renderer>();
    type.base<SkeletonPlayer>();
}

SkeletonSegment& WorldSkeleton::addSegment(const std::string& firstSlot) {
    SceneObject& object = sceneObject().createChild(firstSlot.empty() ? "First segment" : "Segment " + firstSlot);
    auto& segment = object.addComponent<SkeletonSegment>(firstSlot);
    segment.setSortingLayer(sortingLayer());
    segment.setSortingOrder(sortingOrder());
    segment.setMaskInteraction(maskInteraction());
    segment.setSharedMaterial(sharedMaterial());
    return segment;
}

int WorldSkeleton::nextCutAfter(int slot) const {
    int cut = SkeletonMesh::Slots().end;
    for (const Handle<SkeletonSegment>& segment : _segments) {
        if (segment && segment->_firstIndex > slot) {
            cut = std::min(cut, segment->_firstIndex);
        }
    }
    return cut;
}

void WorldSkeleton::draw(DrawList& list) {
    mesh().draw(list, {0, nextCutAfter(-1)}, transform().localToWorld(), paint(), _shade);
}

void WorldSkeleton::onDisable() {
    Renderer::onDisable();
    noteVisibility(false);
}

void SkeletonSegment::describe(TypeBuilder<SkeletonSegment>& type) {
    type.base<Renderer>();
    type.field("_firstSlot", &SkeletonSegment::_firstSlot);
}

void SkeletonSegment::onAttached() {
    WorldSkeleton* skeleton = sceneObject().componentInParents<WorldSkeleton>(Inactive::Include);
    if (!skeleton || !skeleton->rig()) {
        Log::Error("A skeleton segment needs a world skeleton with a rig above it.", this);
        return;
    }
    const Option<int> first = _firstSlot.empty() ? Some(0) : skeleton->rig()->findSlot(_firstSlot);
    if (!first) {
        Log::Error(format("The rig `{}` has no slot `{}`.", skeleton->rig()->name(), _firstSlot), this);
        return;
    }
    _firstIndex = *first;
    _skeleton = skeleton;
    skeleton->_segments.emplace_back(this);
}

Bounds SkeletonSegment::localBounds() const {
    return _skeleton ? _skeleton->mesh().bounds(slots()) : Bounds();
}

Option<DrawOrder> SkeletonSegment::placeIn(const View& view) {
    return _skeleton && _skeleton->isEnabled() ? Renderer::placeIn(view) : None;
}

void SkeletonSegment::draw(DrawList& list) {
    _skeleton->mesh().draw(list, slots(), transform().localToWorld(), paint(), _skeleton->shade());
}

void SkeletonEcho::describe(TypeBuilder<SkeletonEcho>& type) {
    type.base<Renderer>();
}

void SkeletonEcho::echo(WorldSkeleton& skeleton) {
    _skeleton = skeleton;
    setSharedMaterial(Handle(&skeleton.sharedMaterial()));
    setMaskInteraction(skeleton.maskInteraction());
    properties() = skeleton.properties();
}

Bounds SkeletonEcho::localBounds() const {
    return _skeleton ? _skeleton->mesh().bounds({}) : Bounds();
}

Option<DrawOrder> SkeletonEcho::placeIn(const View& view) {
    return _skeleton && _skeleton->isActiveAndEnabled() ? Renderer::placeIn(view) : None;
}

void SkeletonEcho::draw(DrawList& list) {
    if (_skeleton) {
        _skeleton->mesh().draw(list, {}, transform().localToWorld(), paint(), _skeleton->shade());
    }
}

} // namespace dv::engine
