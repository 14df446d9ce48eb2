#pragma once

#include "core/math/curve.h"
#include "core/values/hash.h"
#include "kit/meshes/graphic_object.h"

namespace dv::kit {

/// A ribbon along a smooth curve through its input points. The first and the last point only shape the curve, so it
/// needs four. Building throws if there are too few, or if the drawn segments lie outside the curve.
class LineOnTransformsEx : public GraphicMeshObjectBase {
public:
    static void describe(TypeBuilder<LineOnTransformsEx>& type);

    /// While the game runs, it shows from the next `BuildColors` or `FullRebuild`.
    void SetColor(const Color& color);

    void Refresh() override;
    void BuildData(RebuildParts parts) override;
    virtual void BuildColors();

protected:
    std::vector<Handle<Transform>> GetInputTransforms() const override;

private:
    void refreshWhileEditing();
    void CalcCounts();
    void BuildResultHermitePositions();
    void BuildMeshVertices();
    void BuildUvsWithWrap();
    void BuildUvs0To1();
    void BuildTriangles();
    /// Gives the vertices across the ribbon at one point their `u`, and a v that runs evenly from `v.x` to `v.y`.
    void setColumnUvs(std::size_t column, float u, Vector2 v);
    Vector2 edgeVs() const { return m_FlipY ? Vector2(1, 0) : Vector2(0, 1); }

    bool m_RotateXY = false;
    bool m_FlipX = false;
    bool m_FlipY = false;
    /// The texture repeats along the length, in place of being stretched over it.
    bool m_WrapUvs = true;
    float m_UvMul = 1;
    Vector2 m_UvOffset;
    Vector2 m_UvScale{1, 1};
    bool m_UvLockEnd = false;
    bool m_UseInputTransformsList = false;
    std::vector<Handle<Transform>> m_InputTransforms;
    float m_Tension = 0;
    float m_Bias = 0;
    /// The segments between two input points.
    int m_HermitePointsCount = 0;
    Color m_Color = Color::white();
    bool m_UseAlphaGradient = false;
    Curve m_AlphaCurve;
    /// Half the ribbon's width.
    float m_Width = 0;
    float m_DeformationLimit = std::numeric_limits<float>::max();
    Curve m_WidthChange;
    int m_WidthSubdivisions = 0;
    int m_SegmentsFrom = 0;
    int m_SegmentsTo = 10000;

    // What `CalcCounts` made of the settings. The other steps go by these alone, so a changed setting is harmless.
    std::size_t _segmentsPerSpan = 0;
    std::size_t _firstSegment = 0;
    std::size_t _verticesPerColumn = 0;
    std::size_t m_AllHermitePointsCount = 0;
    std::size_t m_SegmentsCount = 0;
    std::size_t m_VertexCount = 0;
    std::size_t m_TrianglesCount = 0;

    std::vector<Vector2> m_ResultHermitePointsPositions;
    std::vector<float> m_HermiteLineLength;
    HashDifs m_VCountDifs;
    HashDifs m_VPosDifs;
    HashDifs m_ColorDifs;
    HashDifs m_UvDifs;
    HashDifs m_MaterialDifs;
};

} // namespace dv::kit
