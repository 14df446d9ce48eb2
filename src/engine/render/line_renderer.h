#pragma once

#include "engine/render/renderer.h"

namespace dv::engine {

class Mesh;

/// A smooth-edged ribbon through a list of points. Width and colour blend from start to end along its length; the width
/// is in world units whatever the object's scale. A texture runs along it once, u from start to end.
class LineRenderer : public Renderer {
public:
    static void describe(TypeBuilder<LineRenderer>& type);

    const std::vector<Vector3>& points() const { return _points; }
    void setPoints(std::vector<Vector3> points) { _points = std::move(points); }
    /// New points are at the origin.
    void setPointCount(std::size_t count) { _points.resize(count, Vector3(0)); }
    void setPoint(std::size_t index, Vector3 point) { _points.at(index) = point; }

    /// Whether the points are world positions rather than local ones.
    bool inWorldSpace() const { return _inWorldSpace; }
    void setInWorldSpace(bool inWorldSpace) { _inWorldSpace = inWorldSpace; }
    bool loops() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    float startWidth() const { return _startWidth; }
    void setStartWidth(float width) { _startWidth = width; }
    /// The start width, until one is set.
    float endWidth() const { return _endWidth.GetOrElse(_startWidth); }
    void setEndWidth(float width) { _endWidth = width; }

    const Color& startColor() const { return _startColor; }
    void setStartColor(const Color& color) { _startColor = color; }
    /// The start colour, until one is set.
    Color endColor() const { return _endColor.GetOrElse(_startColor); }
    void setEndColor(const Color& color) { _endColor = color; }

    /// Fills the mesh with the ribbon, in the space of the points.
    void bake(Mesh& mesh) const;

    Bounds localBounds() const override;
    Bounds bounds() const override;
    void draw(DrawList& list) override;

private:
    struct Ribbon;

    std::vector<Vector3> worldPoints() const;
    Bounds boundsAround(std::span<const Vector3> points) const;
    Ribbon buildRibbon(std::span<const Vector3> points, float feather) const;

    std::vector<Vector3> _points;
    bool _inWorldSpace = false;
    bool _loop = false;
    float _startWidth = 0.05f;
    Option<float> _endWidth;
    Color _startColor{1, 1, 1, 1};
    Option<Color> _endColor;
};

} // namespace dv::engine
