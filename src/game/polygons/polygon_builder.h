#pragma once

#include "engine/scene/component.h"
#include "game/polygons/mesh_types.h"

namespace dv::engine {
class MeshRenderer;
}

namespace dv::game {

/// Keeps a mesh, and an outline if there is one, in the shape of a few corner objects.
class PolygonBuilder final : public Component {
public:
    static constexpr int MAX_AUTO_POLYGON_UPDATES_PER_FRAME = 10;

    static void describe(TypeBuilder<PolygonBuilder>& type);

    /// Suspends the automatic rebuilds of all builders, as while a location loads.
    static void setPauseUpdates(bool pause);
    static bool TryConsumeAutoUpdateBudget();

    PolygonBuilder();
    ~PolygonBuilder() override;

    /// Both keep the old mesh when the corners make no shape.
    void CreateMesh();
    void UpdateMesh();
    /// Rebuilds now if there is a mesh and the corners have moved, whatever is left of the frame's budget.
    void ForceUpdate();
    void ForceUpdate(std::int32_t currentHashCode);
    std::int32_t CalculatePositionsHashCode() const;

private:
    void onStart() override;
    void onAfterUpdate() override;
    bool rebuild();

    Owned<IMeshType> _meshType;
    Handle<MeshRenderer> _meshFilter;
    bool _showOutline = false;
    /// Otherwise the mesh is built once, at the start.
    bool _needsUpdate = true;

    std::int32_t _prevLateUpdateHashCode = 0;
    Owned<Mesh> _mesh;
};

} // namespace dv::game
