/*
 * Turns input points into a flat ribbon: it samples a Hermite curve, widens the drawn samples into
 * columns of vertices and joins neighbouring columns with triangles. `CalcCounts` fixes the sizes
 * that the later steps index by, so it has to run before them. The position step also measures the
 * segments, and wrapped UVs are laid out by those lengths. In a scene, `Refresh` only follows
 * moved inputs; outside one, it compares the settings with their last state and rebuilds the parts
 * they affect.
 */
#include "kit/meshes/line_on_transforms.h"

#include "core/math/hermite.h"
#include "core/types/type_builder.h"
#include "engine/render/mesh_renderer.h"

#include <numeric>

namespace dv::kit {

namespace {

/// How far a repeating texture advances along one unit of the curve, at scale 1.
constexpr float U_PER_UNIT = 0.1f;

float fraction(std::size_t part, std::size_t whole) {
    return static_cast<float>(part) / static_cast<float>(whole);
}

/// To the left of the step.
Vector2 normalOf(Vector2 from, Vector2 to) {
    // A step from (0, 0) to (2, 0) gives (0, 2), which is (0, 1) once normalized.
    return Normalized(Vector2(from.y - to.y, to.x - from.x));
}

/// 1 if either has no direction.
float cosineBetween(Vector2 a, Vector2 b) {
    const float lengths = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    // Coinciding points would otherwise lead to a division by zero. A result of 1 leaves the
    // ribbon's width alone.
    return lengths < 1e-15f ? 1 : Clamp(glm::dot(a, b) / lengths, -1, 1);
}

} // namespace

void LineOnTransformsEx::describe(TypeBuilder<LineOnTransformsEx>& type) {
    using Self = LineOnTransformsEx;
    type.base<GraphicMeshObjectBase>();
    type.field("m_RotateXY", &Self::m_RotateXY);
    type.field("m_FlipX", &Self::m_FlipX);
    type.field("m_FlipY", &Self::m_FlipY);
    type.field("m_WrapUvs", &Self::m_WrapUvs);
    type.field("m_UvMul", &Self::m_UvMul);
    type.field("m_UvOffset", &Self::m_UvOffset);
    type.field("m_UvScale", &Self::m_UvScale);
    type.field("m_UvLockEnd", &Self::m_UvLockEnd);
    type.field("m_UseInputTransformsList", &Self::m_UseInputTransformsList);
    type.field("m_InputTransforms", &Self::m_InputTransforms).notNull();
    type.field("m_Tension", &Self::m_Tension);
    type.field("m_Bias", &Self::m_Bias);
    type.field("m_HermitePointsCount", &Self::m_HermitePointsCount).nonZero().nonNegative();
    type.field("m_Color", &Self::m_Color);
    type.field("m_UseAlphaGradient", &Self::m_UseAlphaGradient);
    type.field("m_AlphaCurve", &Self::m_AlphaCurve);
    type.field("m_Width", &Self::m_Width);
    type.field("m_DeformationLimit", &Self::m_DeformationLimit);
    type.field("m_WidthChange", &Self::m_WidthChange);
    type.field("m_WidthSubdivisions", &Self::m_WidthSubdivisions).nonNegative();
    type.field("m_SegmentsFrom", &Self::m_SegmentsFrom).nonNegative();
    type.field("m_SegmentsTo", &Self::m_SegmentsTo);
}

std::vector<Handle<Transform>> LineOnTransformsEx::GetInputTransforms() const {
    return m_UseInputTransformsList ? m_InputTransforms : GraphicMeshObjectBase::GetInputTransforms();
}

void LineOnTransformsEx::SetColor(const Color& color) {
    m_Color = color;
    Refresh();
}

void LineOnTransformsEx::Refresh() {
    if (isBeingEdited()) {
        refreshWhileEditing();
        return;
    }
    for (const AutoRebuildType rebuild : autoRebuilding()) {
        if (rebuild == AutoRebuildType::InputVertexPositionsUpdate) {
            const bool moved = PrepareInputChangedPositions(false);
            // This runs even when nothing has moved. With every part off, it still fills any
            // colour, UV or triangle list whose length does not match the counts. Inputs are not
            // looked up again here, so a newly added child is not picked up by this path.
            BuildData({.doV = moved, .doUv = moved && m_WrapUvs});
        }
    }
}

void LineOnTransformsEx::refreshWhileEditing() {
    // Each comparison is stored before the results are combined. Inside a `||` chain, an earlier
    // true would skip the later `Push` calls.
    const bool counts = m_VCountDifs.Push(m_HermitePointsCount, m_WidthSubdivisions, m_SegmentsFrom, m_SegmentsTo);
    const bool shape = m_VPosDifs.Push(m_Tension, m_Bias, m_Width, m_WidthChange.keys().size());
    const bool texture =
        m_UvDifs.Push(m_RotateXY, m_FlipX, m_FlipY, m_UvOffset, m_UvMul, m_UvScale, m_WrapUvs, m_UvLockEnd);
    const bool color = m_ColorDifs.Push(hashOf(m_Color));
    const bool material = m_MaterialDifs.Push(GetMaterial());
    const bool inputCount = PrepareInputCount();
    const bool moved = PrepareInputChangedPositions(inputCount);

    const bool doCount = counts || inputCount;
    // New counts call for every part that is laid out by vertex. Movement also asks for new UVs,
    // since wrapped ones depend on the segment lengths.
    const bool doV = doCount || moved || shape;
    BuildData({.doCount = doCount,
               .doV = doV,
               .doUv = doCount || moved || texture,
               .doColor = doCount || color,
               .doTriangles = doV,
               .doMaterial = material});
}

void LineOnTransformsEx::BuildData(RebuildParts parts) {
    GraphicMeshContainer& container = GetMeshContainer();
    if (parts.doCount) {
        CalcCounts();
        renewIfLengthDiffers(container.Vectors, m_VertexCount);
        renewIfLengthDiffers(container.Normals, m_VertexCount);
        // The old triangles may refer to vertices that the new count no longer has.
        mesh().clear();
    }
    if (m_VertexCount == 0) {
        // It has not been counted yet, or that failed and has been reported.
        return;
    }
    if (parts.doV) {
        BuildResultHermitePositions();
        BuildMeshVertices();
    }
    // The resize stands first in the condition on purpose: after a true `doColor` it would be
    // skipped, and the list would keep its old length. The same holds for the UVs below.
    if (renewIfLengthDiffers(container.Colors, m_VertexCount) || parts.doColor) {
        BuildColors();
    }
    if (renewIfLengthDiffers(container.Uvs, m_VertexCount) || parts.doUv) {
        m_WrapUvs ? BuildUvsWithWrap() : BuildUvs0To1();
        mesh().setChannel(0, container.Uvs);
    }
    if (container.Triangles.size() != m_TrianglesCount || parts.doTriangles) {
        BuildTriangles();
    }
    if (parts.doMaterial) {
        meshRenderer().setSharedMaterial(GetMaterial());
    }
}

void LineOnTransformsEx::CalcCounts() {
    // Stays zero if the check below throws, which makes `BuildData` return early until a later
    // count succeeds.
    m_VertexCount = 0;
    // The outer two points only shape the curve, so n inputs give n - 3 spans. Five inputs at 10
    // segments a span give 20 segments, and an `m_SegmentsTo` of 10000 is cut down to 20.
    const std::int64_t segments = m_HermitePointsCount * (std::ssize(inputPoints()) - 3);
    const std::int64_t to = std::min<std::int64_t>(m_SegmentsTo, segments);
    if (inputPoints().size() < 4 || m_HermitePointsCount < 1 || m_WidthSubdivisions < 0 || m_SegmentsFrom < 0 ||
        m_SegmentsFrom > to) {
        throw std::out_of_range("LineOnTransformsEx: `" + debugName() +
                                "` needs four input points, and segments to draw that lie on its curve.");
    }
    _segmentsPerSpan = static_cast<std::size_t>(m_HermitePointsCount);
    _firstSegment = static_cast<std::size_t>(m_SegmentsFrom);
    // The two edges, plus one vertex for each subdivision between them.
    _verticesPerColumn = static_cast<std::size_t>(m_WidthSubdivisions) + 2;
    m_AllHermitePointsCount = static_cast<std::size_t>(segments);
    m_ResultHermitePointsPositions.assign(m_AllHermitePointsCount + 1, {});
    // One entry more than there are segments. The last stays 0, so that `BuildUvsWithWrap` can
    // read a length after the final column.
    m_HermiteLineLength.assign(m_AllHermitePointsCount + 1, 0);
    m_SegmentsCount = static_cast<std::size_t>(to) - _firstSegment;
    m_VertexCount = _verticesPerColumn * (m_SegmentsCount + 1);
    // Counts indices, not triangles: each cell has two triangles of three. With 4 segments and 3
    // vertices in a column, there are 15 vertices and 4 * 2 * 6 = 48 indices.
    m_TrianglesCount = m_SegmentsCount * (_verticesPerColumn - 1) * 6;
}

void LineOnTransformsEx::BuildResultHermitePositions() {
    std::vector<Vector2>& points = m_ResultHermitePointsPositions;
    for (std::size_t index = 0; index < m_AllHermitePointsCount; ++index) {
        // The quotient picks the span and the remainder the place within it: at 10 segments a
        // span, index 13 is span 1 at 0.3.
        points[index] = XY(Hermite3D(inputPoints(), static_cast<int>(index / _segmentsPerSpan),
                                     fraction(index % _segmentsPerSpan, _segmentsPerSpan), m_Tension, m_Bias));
    }
    // The loop samples each span from its start but never at its end, so the end of the last span,
    // the last input but one, is added here.
    points.back() = XY(inputPoints().at(inputPoints().size() - 2));
    for (std::size_t index = 0; index < m_AllHermitePointsCount; ++index) {
        m_HermiteLineLength[index] = glm::distance(points[index], points[index + 1]);
    }
}

void LineOnTransformsEx::BuildMeshVertices() {
    const std::vector<Vector2>& points = m_ResultHermitePointsPositions;
    std::vector<Vector3>& vertices = GetMeshContainer().Vectors;
    // The first drawn column bends as if the ribbon went on before it: with a first segment of 5,
    // the normal comes from segment 4. At segment 0 there is none before, so it is compared with
    // itself and keeps the full width, unless the limit is lower.
    const std::size_t before = std::max<std::size_t>(_firstSegment, 1) - 1;
    Vector2 normal = normalOf(points[before], points[before + 1]);

    for (std::size_t column = 0; column <= m_SegmentsCount; ++column) {
        const std::size_t point = _firstSegment + column;
        Vector2 offset = normal * m_Width;
        // The last column has no drawn segment after it, so it keeps the full width along the last
        // normal.
        if (column < m_SegmentsCount) {
            // The ribbon narrows in a bend, down to nothing at a right angle.
            const Vector2 next = normalOf(points[point], points[point + 1]);
            // The averaged normal splits the bend evenly, and the cosine sets the width: a bend of
            // 60 degrees halves it. `m_DeformationLimit` caps that factor, so a limit of 0.3 would
            // win over 0.5.
            offset =
                Normalized((normal + next) / 2.f) * m_Width * std::min(cosineBetween(normal, next), m_DeformationLimit);
            normal = next;
        }
        for (std::size_t row = 0; row < _verticesPerColumn; ++row) {
            // Runs from -1 at the right edge to 1 at the left: three vertices get -1, 0 and 1.
            const float side = fraction(2 * row, _verticesPerColumn - 1) - 1;
            vertices.at(column * _verticesPerColumn + row) = Vector3(points[point] + offset * side, 0);
        }
    }
    mesh().setPositions(vertices);
}

void LineOnTransformsEx::BuildColors() {
    std::vector<Color32>& colors = GetMeshContainer().Colors;
    for (std::size_t index = 0; index < colors.size(); ++index) {
        // Vertices are stored column by column, so the curve is read along the ribbon's length.
        // Its value replaces the colour's own alpha and does not scale it.
        const float alpha = m_UseAlphaGradient ? m_AlphaCurve.evaluate(fraction(index, colors.size() - 1)) : m_Color.a;
        colors[index] = Color32::from(m_Color.withAlpha(alpha));
    }
    mesh().setColors(colors);
}

void LineOnTransformsEx::setColumnUvs(std::size_t column, float u, Vector2 v) {
    for (std::size_t row = 0; row < _verticesPerColumn; ++row) {
        const float across = Lerp(v.x, v.y, fraction(row, _verticesPerColumn - 1));
        GetMeshContainer().Uvs[column * _verticesPerColumn + row] =
            m_RotateXY ? Vector2(across, u) : Vector2(u, across);
    }
}

void LineOnTransformsEx::BuildUvsWithWrap() {
    const auto lengthOfFirst = [&](std::size_t segments) {
        const auto lengths = std::span(m_HermiteLineLength).first(segments);
        return std::accumulate(lengths.begin(), lengths.end(), 0.f);
    };
    const float step = U_PER_UNIT * (m_FlipX ? -m_UvScale.x : m_UvScale.x);
    // Starts with the length that lies before the first drawn segment, so a changed
    // `m_SegmentsFrom` uncovers the texture without sliding it. Five skipped segments of length 2
    // at scale 1 add 10 * 0.1 = 1.
    float u = m_UvOffset.x + edgeVs().x + step * lengthOfFirst(_firstSegment);
    if (m_UvLockEnd) {
        // Taking off the whole curve's length pins the texture to the curve's end: when the curve
        // grows, u changes at the start instead.
        u -= step * lengthOfFirst(m_AllHermitePointsCount);
    }
    for (std::size_t column = 0; column <= m_SegmentsCount; ++column) {
        setColumnUvs(column, u, edgeVs() * m_UvScale.y + m_UvOffset.y);
        u += step * m_HermiteLineLength[_firstSegment + column];
    }
}

void LineOnTransformsEx::BuildUvs0To1() {
    // The step is a share of the whole curve, while u starts at 0 on the first drawn column. With
    // 10 of 20 segments drawn and a multiplier of 1, u runs from 0 to 0.5.
    const float step = (m_FlipX ? -m_UvMul : m_UvMul) / static_cast<float>(m_AllHermitePointsCount);
    for (std::size_t column = 0; column <= m_SegmentsCount; ++column) {
        setColumnUvs(column, static_cast<float>(column) * step, edgeVs());
    }
}

void LineOnTransformsEx::BuildTriangles() {
    std::vector<int>& triangles = GetMeshContainer().Triangles;
    triangles.clear();
    for (std::size_t column = 0; column < m_SegmentsCount; ++column) {
        for (std::size_t row = 0; row + 1 < _verticesPerColumn; ++row) {
            const auto here = static_cast<int>(column * _verticesPerColumn + row);
            const int next = here + static_cast<int>(_verticesPerColumn);
            // The two triangles share the diagonal from `here + 1` to `next` and wind the same
            // way. With three vertices in a column, the first cell gives 0, 1, 3 and 1, 4, 3.
            triangles.insert(triangles.end(), {here, here + 1, next, here + 1, next + 1, next});
        }
    }
    mesh().setTriangles(triangles);
}

} // namespace dv::kit
