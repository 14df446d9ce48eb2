#pragma once

#include "engine/scene/component.h"

namespace dv::engine {
class LineRenderer;
}

namespace dv::game {

/// Draws a line through a list of points: a thin closed outline, or a wide contour.
class LineRendererContours final : public Component {
public:
    /// An object, wherever it is at the time, or a place in the world.
    using Vertex = Either<Handle<Transform>, Vector3>;
    enum class OffsetVertices { DontOffset = 0, OffsetInwards = 1 };

    static void describe(TypeBuilder<LineRendererContours>& type);

    /// The one on its object, added if need be.
    LineRenderer& contour();
    void SetVertices(std::vector<Vertex> vertices);
    void ClearPoints() { SetVertices({}); }

    /// The thin outline.
    void CreateLocalContours();
    void SetLocalPositions();
    /// The contour. An inward one lies inside the points, by half its width.
    void CreateLocalContoursV2(float startWidth, bool loop, OffsetVertices offsetVertices, Vector3 offset);
    void SetLocalPositionsV2(float width, bool loop, OffsetVertices offsetVertices, Vector3 offset);

private:
    void onWake() override { contour(); }
    /// Logs when there are none.
    std::vector<Vector3> worldPositions() const;

    Handle<LineRenderer> _contour;
    std::vector<Vertex> _vertices;
};

} // namespace dv::game
