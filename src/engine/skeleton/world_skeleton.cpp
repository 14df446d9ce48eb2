/*
 * Draws one posed mesh in three ways: the figure draws the slots before its first segment, a
 * segment those from its own start to the next segment's, and an echo all of them again. The mesh,
 * the shade and the list of segments belong to the `WorldSkeleton`; the others hold a handle to it
 * and draw with their own transform. Ranges are worked out from `_segments` at each call, so
 * drawing and the tests for what is seen at a point cover the same slots.
 */
#include "engine/skeleton/world_skeleton.h"

#include "core/math/triangle.h"
#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/attachment.h"
#include "engine/skeleton/skeleton.h"

namespace dv::engine {

void WorldSkeleton::describe(TypeBuilder<WorldSkeleton>& type) {
    type.base<Renderer>();
    type.base<SkeletonPlayer>();
}

// The renderer settings are copied once; changing them on the figure later does not pass them on
// from here.
SkeletonSegment& WorldSkeleton::addSegment(const std::string& firstSlot) {
    SceneObject& object = sceneObject().createChild(firstSlot.empty() ? "First segment" : "Segment " + firstSlot);
    auto& segment = object.addComponent<SkeletonSegment>(firstSlot);
    segment.setSortingLayer(sortingLayer());
    segment.setSortingOrder(sortingOrder());
    segment.setMaskInteraction(maskInteraction());
    segment.setSharedMaterial(sharedMaterial());
    return segment;
}

// With segments at 4 and 9, -1 gives 4, 4 gives 9 and 9 gives the default end. The comparison is
// strict so that a segment does not cut itself off.
int WorldSkeleton::nextCutAfter(int slot) const {
    int cut = SkeletonMesh::Slots().end;
    for (const Handle<SkeletonSegment>& segment : _segments) {
        if (segment && segment->_firstIndex > slot) {
            cut = std::min(cut, segment->_firstIndex);
        }
    }
    return cut;
}

WorldSkeleton::PieceTexture WorldSkeleton::textureOf(const Skeleton& posed, const SkeletonMesh::Piece& piece) {
    // The cast takes every kind but `Point` for a `PictureAttachment`; a new kind without a
    // picture has to be left out here too.
    const Attachment* attachment = posed.attachment(piece.slot).get();
    const auto* picture = attachment && attachment->kind() != Attachment::Kind::Point
                              ? static_cast<const PictureAttachment*>(attachment)
                              : nullptr;
    const PropertyId onMaterial = picture ? picture->pageTexture() : MAIN_TEXTURE;
    Handle<Texture> texture = onMaterial == MAIN_TEXTURE ? piece.page.texture : nullptr;
    if (!texture && piece.page.material) {
        texture = piece.page.material->texture(onMaterial);
    }
    return {texture, picture};
}

Option<int> WorldSkeleton::slotSeenAt(Vector2 worldPoint, SkeletonMesh::Slots slots, bool solid) const {
    if (solid && _shade.a < SOLID_ALPHA) {
        return None;
    }
    const Vector2 at(transform().worldToLocal() * Vector4(worldPoint, 0, 1));
    const SkeletonMesh& figure = mesh();
    const std::span<const SkeletonMesh::Piece> pieces = figure.piecesOf(slots);
    if (pieces.empty()) {
        return None;
    }
    // Pieces were posed from the skeleton, so it is there already and asking for it makes nothing.
    const Skeleton& posed = const_cast<WorldSkeleton&>(*this).skeleton();
    // Later pieces lie in front, so the first hit from the back of the list is the frontmost.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        if (glm::any(glm::lessThan(at, piece->min)) || glm::any(glm::greaterThan(at, piece->max))) {
            continue;
        }
        const auto [texture, picture] = textureOf(posed, *piece);
        // A piece's indices count from its own first vertex.
        const std::span<const Vertex> vertices = figure.vertices().subspan(piece->firstVertex, piece->vertexCount);
        const std::span<const int> indices = figure.indices().subspan(piece->firstIndex, piece->indexCount);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vertex& a = vertices[indices[i]];
            const Vertex& b = vertices[indices[i + 1]];
            const Vertex& c = vertices[indices[i + 2]];
            const Vector2 weights = TriangleWeights(Vector2(a.position), Vector2(b.position), Vector2(c.position), at);
            if (!IsWithinTriangle(weights)) {
                continue;
            }
            const float toB = weights.x;
            const float toC = weights.y;
            if (solid) {
                // The weights are the shares of b and c, and a has the rest. With alphas 255, 255
                // and 0 and a `toC` of 0.4 this gives 153 / 255 = 0.6.
                const float alpha = (a.color.a + (b.color.a - a.color.a) * toB + (c.color.a - a.color.a) * toC) / 255.f;
                if (alpha < SOLID_ALPHA || !texture) {
                    continue;
                }
            }
            const Vector2 uv = a.uv + (b.uv - a.uv) * toB + (c.uv - a.uv) * toC;
            const Vector2 onPage = picture ? picture->onPage(uv) : uv;
            // A blank spot lets the search go on to the triangles and pieces behind. Without a
            // texture the triangle itself counts as seen; the solid test has already passed over
            // that case.
            if (!texture || (solid ? texture->isSolidAt(onPage) : texture->isSeenAt(onPage))) {
                return piece->slot;
            }
        }
    }
    return None;
}

void WorldSkeleton::prepareSeenMaps(SkeletonMesh::Slots slots) {
    const std::span<const SkeletonMesh::Piece> pieces = mesh().piecesOf(slots);
    // Without pieces it has not been posed, and may have no rig to ask for its skeleton.
    if (pieces.empty()) {
        return;
    }
    const Skeleton& posed = skeleton();
    Handle<Texture> asked;
    for (const SkeletonMesh::Piece& piece : pieces) {
        // Only repeats in a row are spared: pages A, A, B, A ask three times.
        if (const Handle<Texture> texture = textureOf(posed, piece).texture; texture && texture != asked) {
            texture->prepareSeenMap();
            asked = texture;
        }
    }
}

// The segment with the greatest start not beyond the slot has it: with starts 4 and 9, slot 3 is
// the figure's own and slot 8 the first segment's.
const Renderer& WorldSkeleton::drawerOf(int slot) const {
    const SkeletonSegment* drawer = nullptr;
    for (const Handle<SkeletonSegment>& segment : _segments) {
        if (segment && segment->_firstIndex <= slot && (!drawer || segment->_firstIndex > drawer->_firstIndex)) {
            drawer = segment.get();
        }
    }
    if (drawer) {
        return *drawer;
    }
    return *this;
}

bool WorldSkeleton::hidesAt(Vector2 worldPoint) const {
    return slotSeenAt(worldPoint, {0, nextCutAfter(-1)}, true).isSome();
}

void WorldSkeleton::prepareHiding() {
    prepareSeenMaps({0, nextCutAfter(-1)});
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

// A segment that finds no figure or slot keeps a null `_skeleton` and stays out of `_segments`, so
// its slots go on being drawn by whatever had them.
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

bool SkeletonSegment::hidesAt(Vector2 worldPoint) const {
    return _skeleton && _skeleton->isEnabled() && _skeleton->slotSeenAt(worldPoint, slots(), true);
}

void SkeletonSegment::prepareHiding() {
    if (_skeleton) {
        _skeleton->prepareSeenMaps(slots());
    }
}

// `draw` reads `_skeleton` unchecked and counts on None here to keep a segment without a figure
// from being drawn.
Option<DrawOrder> SkeletonSegment::placeIn(const View& view) {
    return _skeleton && _skeleton->isEnabled() ? Renderer::placeIn(view) : None;
}

void SkeletonSegment::draw(DrawList& list) {
    _skeleton->mesh().draw(list, slots(), transform().localToWorld(), paint(), _skeleton->shade());
}

void SkeletonEcho::describe(TypeBuilder<SkeletonEcho>& type) {
    type.base<Renderer>();
}

// Copies the state of this moment, so later changes to the skeleton need another call. The whole
// property block is replaced: the echo's own properties have to be set afterwards.
void SkeletonEcho::echo(WorldSkeleton& skeleton) {
    _skeleton = skeleton;
    setSharedMaterial(Handle(&skeleton.sharedMaterial()));
    setMaskInteraction(skeleton.maskInteraction());
    properties() = skeleton.properties();
}

Bounds SkeletonEcho::localBounds() const {
    return _skeleton ? _skeleton->mesh().bounds({}) : Bounds();
}

// An echo need not stand below the figure, so it also asks whether the figure's object is active.
Option<DrawOrder> SkeletonEcho::placeIn(const View& view) {
    return _skeleton && _skeleton->isActiveAndEnabled() ? Renderer::placeIn(view) : None;
}

void SkeletonEcho::draw(DrawList& list) {
    if (_skeleton) {
        _skeleton->mesh().draw(list, {}, transform().localToWorld(), paint(), _skeleton->shade());
    }
}

} // namespace dv::engine
