/*
 * Rebuilds a mesh from its corner objects when a hash of their positions changes. After each
 * update a builder compares the hash with the last one it stored, and takes a share of a per-frame
 * budget common to all builders before it rebuilds. The direct calls skip both the pause and the
 * budget. The builder owns the mesh, and the renderer gets a handle to it.
 */
#include "game/polygons/polygon_builder.h"

#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/objects/interactable_object_holder.h"
#include "game/polygons/line_renderer_contours.h"

#include <bit>

namespace dv::game {
namespace {

struct AutoUpdates {
    bool pauseUpdates = false;
    int autoUpdateFrame = -1;
    int autoUpdatesThisFrame = 0;
};

// 0 and -0 are equal but differ in their bits, so both give 0 and a change of sign alone is no
// movement.
std::int32_t hashOf(float value) {
    return value == 0 ? 0 : std::bit_cast<std::int32_t>(value);
}

} // namespace

void PolygonBuilder::describe(TypeBuilder<PolygonBuilder>& type) {
    type.base<Component>();
    type.field("_meshType", &PolygonBuilder::_meshType).notNull();
    type.field("_meshFilter", &PolygonBuilder::_meshFilter).notNull();
    type.field("_showOutline", &PolygonBuilder::_showOutline);
    type.field("_needsUpdate", &PolygonBuilder::_needsUpdate);
}

// Defined here, where Mesh is a complete type, because the header only declares it and an
// Owned<Mesh> has to destroy it.
PolygonBuilder::PolygonBuilder() = default;
PolygonBuilder::~PolygonBuilder() = default;

void PolygonBuilder::setPauseUpdates(bool pause) {
    app().local<AutoUpdates>().pauseUpdates = pause;
}

bool PolygonBuilder::TryConsumeAutoUpdateBudget() {
    auto& budget = app().local<AutoUpdates>();
    // The exchange stores the current frame and yields the one before, so the first request in a
    // new frame resets the count.
    if (std::exchange(budget.autoUpdateFrame, clocks().frame()) != clocks().frame()) {
        budget.autoUpdatesThisFrame = 0;
    }
    if (budget.autoUpdatesThisFrame >= MAX_AUTO_POLYGON_UPDATES_PER_FRAME) {
        return false;
    }
    ++budget.autoUpdatesThisFrame;
    return true;
}

void PolygonBuilder::onStart() {
    if (_needsUpdate) {
        return;
    }
    // A scene object keeps the mesh that was authored with it, if it has one.
    const auto* holder = sceneObject().componentInParents<InteractableObjectHolder>();
    if (!_meshFilter->mesh() || (holder && holder->addressType() != ObjectIdType::StaticObjectId)) {
        CreateMesh();
    }
}

void PolygonBuilder::onAfterUpdate() {
    if (!_needsUpdate || app().local<AutoUpdates>().pauseUpdates) {
        return;
    }
    const std::int32_t hash = CalculatePositionsHashCode();
    // The hash is compared first, so that a builder at rest uses no budget. One that is refused
    // keeps its old hash and tries again next frame: of 12 moved builders, 10 rebuild now and 2
    // later.
    if (hash != _prevLateUpdateHashCode && TryConsumeAutoUpdateBudget()) {
        ForceUpdate(hash);
    }
}

std::int32_t PolygonBuilder::CalculatePositionsHashCode() const {
    std::uint32_t hash = 17;
    if (_meshType) {
        for (const Handle<Transform>& corner : _meshType->vertices()) {
            const Vector3 p = corner->position();
            // Unsigned arithmetic may wrap, and the factor makes the order of the corners count. A
            // single corner at the origin gives 17 * 23 = 391.
            hash = hash * 23 + static_cast<std::uint32_t>(hashOf(p.x) ^ (hashOf(p.y) << 2) ^ (hashOf(p.z) >> 2));
        }
    }
    return static_cast<std::int32_t>(hash);
}

bool PolygonBuilder::rebuild() {
    if (!_meshType) {
        Log::Error("Mesh type is null");
        return false;
    }
    Owned<Mesh> mesh = _meshType->CreateMesh(transform());
    if (!mesh) {
        return false;
    }
    _mesh = std::move(mesh);
    _meshFilter->setMesh(_mesh.handle());
    return true;
}

void PolygonBuilder::CreateMesh() {
    if (rebuild()) {
        _prevLateUpdateHashCode = CalculatePositionsHashCode();
    }
}

void PolygonBuilder::UpdateMesh() {
    rebuild();
}

void PolygonBuilder::ForceUpdate() {
    const std::int32_t hash = CalculatePositionsHashCode();
    if (hash != _prevLateUpdateHashCode && _meshFilter->mesh()) {
        ForceUpdate(hash);
    }
}

void PolygonBuilder::ForceUpdate(std::int32_t currentHashCode) {
    // Stored before the attempt, so corners that make no shape are tried once and not again each
    // frame until they move.
    _prevLateUpdateHashCode = currentHashCode;
    UpdateMesh();
    auto* contours = sceneObject().componentInChildren<LineRendererContours>();
    if (contours && _meshType) {
        const std::vector<Handle<Transform>> corners = _meshType->vertices();
        contours->SetVertices({corners.begin(), corners.end()});
        contours->CreateLocalContours();
    }
}

} // namespace dv::game
