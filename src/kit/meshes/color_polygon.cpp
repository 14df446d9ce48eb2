/*
 * Builds a polygon mesh with a plain or gradient fill and a soft band along its outline, and
 * offers a tool that rounds such outlines. While editing, a refresh compares hashed inputs with
 * their last values and passes the parts to rebuild to `BuildData`, which fills one container and
 * uploads its arrays to the mesh. Positions, UVs and colours share one ring order, on which the
 * triangle indices depend.
 */
#include "kit/meshes/color_polygon.h"

#include "core/geometry/triangulation.h"
#include "core/math/hermite.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"

namespace dv::kit {

namespace {

// The builders below write rings at offsets 0, n and 2n for n points, so this number cannot change
// without them.
constexpr std::size_t RING_COUNT = 3;

Vector2 flattened(Vector3 vertex, ColorPolygonGenUvType plane) {
    switch (plane) {
    case ColorPolygonGenUvType::XY:
        return XY(vertex);
    case ColorPolygonGenUvType::XZ:
        return XZ(vertex);
    case ColorPolygonGenUvType::YZ:
        return {vertex.y, vertex.z};
    }
    throw UnmatchedCase(plane);
}

} // namespace

void ColorPolygonEx::describe(TypeBuilder<ColorPolygonEx>& type) {
    type.base<GraphicMeshObjectBase>();
    type.field("m_Color", &ColorPolygonEx::m_Color);
    type.field("m_CCW", &ColorPolygonEx::m_CCW);
    type.field("m_Width", &ColorPolygonEx::m_Width);
    type.field("m_GemerateUvs", &ColorPolygonEx::m_GemerateUvs);
    type.field("m_UvOffset", &ColorPolygonEx::m_UvOffset);
    type.field("m_UvScale", &ColorPolygonEx::m_UvScale);
    type.field("m_UvType", &ColorPolygonEx::m_UvType);
    type.field("m_UseGradient", &ColorPolygonEx::m_UseGradient);
    type.field("m_ColorTo", &ColorPolygonEx::m_ColorTo);
    type.field("m_From", &ColorPolygonEx::m_From);
    type.field("m_To", &ColorPolygonEx::m_To);
    type.field("m_UseSpriteImitation", &ColorPolygonEx::m_UseSpriteImitation);
    type.field("m_Sprite", &ColorPolygonEx::m_Sprite);
}

void ColorPolygonEx::onWake() {
    readGradientEnds();
    GraphicMeshObjectBase::onWake();
}

// Outside editing this runs only on waking, so ends that move later leave the gradient as it was.
// A missing end gives zero, but `GetColor` then ignores the gradient anyway.
void ColorPolygonEx::readGradientEnds() {
    const auto inOwnSpace = [&](const Handle<Transform>& end) {
        return end ? XY(transform().inverseTransformPoint(end->position())) : Vector2();
    };
    m_FromVector = inOwnSpace(m_From);
    m_ToVector = inOwnSpace(m_To);
}

void ColorPolygonEx::SetColors(const Color& from, const Color& to) {
    m_Color = from;
    m_ColorTo = to;
    Refresh();
}

Color32 ColorPolygonEx::GetColor(Vector3 position) const {
    const Vector2 way = m_ToVector - m_FromVector;
    if (!m_UseGradient || !m_From || !m_To || SqrMagnitude(way) == 0) {
        return Color32::from(m_Color);
    }
    // Projects the point onto the line between the ends. With ends (0, 0) and (10, 0), the point
    // (2.5, 7) gives 25 / 100 = 0.25: a quarter of `m_ColorTo` and three quarters of `m_Color`.
    const float t = Clamp01(glm::dot(XY(position) - m_FromVector, way) / SqrMagnitude(way));
    return Color32::from(m_ColorTo * t + m_Color * (1 - t));
}

void ColorPolygonEx::Refresh() {
    if (isBeingEdited()) {
        refreshWhileEditing();
        return;
    }
    for (const AutoRebuildType rebuild : autoRebuilding()) {
        if (rebuild == AutoRebuildType::ColorUpdate) {
            // Hashed as a pair, so that swapping the two counts as a change.
            BuildData({.doColor = m_ColorDifs.Push(HashFields(hashOf(m_Color), hashOf(m_ColorTo)))});
        } else if (rebuild == AutoRebuildType::InputVertexPositionsUpdate) {
            BuildData({.doV = PrepareInputChangedPositions(false)});
        }
    }
}

void ColorPolygonEx::refreshWhileEditing() {
    const Vector3 ends = (m_From ? m_From->localPosition() : Vector3()) + (m_To ? m_To->localPosition() : Vector3());
    // Each detector is pushed in a statement of its own, because a push inside a short-circuited
    // `||` could be skipped and leave an old hash behind.
    const bool shape = m_VDifs.Push(m_CCW, m_Width);
    const bool color =
        m_ColorDifs.Push(HashFields(hashOf(m_Color), hashOf(m_ColorTo)), m_UseGradient, m_From, m_To, ends);
    const bool texture =
        m_UvDifs.Push(m_CCW, m_Width, m_GemerateUvs, m_UvOffset, m_UvScale, m_UvType, m_UseSpriteImitation, m_Sprite);
    const bool material = m_MaterialDifs.Push(GetMaterial(), m_UseSpriteImitation, m_Sprite);
    const bool inputCount = PrepareInputCount();
    const bool moved = PrepareInputChangedPositions(inputCount);
    // Ends that lie opposite each other add up to zero, which a fresh detector takes for no change.
    if (m_FromToDifs.Push(ends) || inputCount) {
        // Must come before `BuildData`, whose colours use the cached ends.
        readGradientEnds();
    }
    BuildData({.doCount = inputCount,
               .doV = moved || shape,
               .doUv = texture || moved || m_GemerateUvs || m_UseSpriteImitation,
               .doColor = color || inputCount,
               .doTriangles = moved || shape,
               .doMaterial = material});
}

void ColorPolygonEx::BuildData(RebuildParts parts) {
    if (inputPoints().size() < 3) {
        throw std::out_of_range("ColorPolygonEx: `" + debugName() + "` needs three input points.");
    }
    GraphicMeshContainer& container = GetMeshContainer();
    const std::size_t vertexCount = RING_COUNT * inputPoints().size();
    // The length check stands first so that it runs even when the part was asked for: the builders
    // write by index and need arrays of full size. Vertices precede UVs, which can be computed
    // from them.
    if (renewIfLengthDiffers(container.Vectors, vertexCount) || parts.doV) {
        buildVertices();
    }
    if (parts.doUv) {
        renewIfLengthDiffers(container.Uvs, vertexCount);
        buildUvs();
    }
    if (renewIfLengthDiffers(container.Colors, vertexCount) || parts.doColor) {
        buildColors();
    }
    if (parts.doTriangles) {
        buildTriangles();
    }
    if (parts.doMaterial) {
        applyMaterial();
    }
}

// Follows the bisector of the corner, lengthened so that the band is `m_Width` wide measured
// square to both edges. For the counterclockwise square (0, 0), (1, 0), (1, 1), (0, 1) with
// `m_CCW` set, corner 0 has directions (1, 0) and (0, 1), side -1 and sine 0.707, which gives
// (-m_Width, -m_Width).
Vector3 ColorPolygonEx::mitreAt(std::size_t corner) const {
    const std::vector<Vector3>& points = inputPoints();
    const std::size_t count = points.size();
    const Vector3 toNext = Normalized(points[(corner + 1) % count] - points[corner]);
    // `count` is added first because the index is unsigned and would wrap round at corner 0.
    const Vector3 toPrevious = Normalized(points[(corner + count - 1) % count] - points[corner]);
    const bool turnsClockwise = toNext.x * toPrevious.y - toPrevious.x * toNext.y < 0;
    // Where the outline bends inwards the bisector already points out of the polygon, so the sign
    // flips there.
    const float side = turnsClockwise == m_CCW ? 1 : -1;
    const float sineOfHalfAngle = std::sqrt((1 - glm::dot(XY(toNext), XY(toPrevious))) / 2);
    // An outline that doubles back on itself has no mitre there.
    return sineOfHalfAngle > 0 ? Normalized((toNext + toPrevious) / 2.f) * side * m_Width / sineOfHalfAngle : Vector3();
}

void ColorPolygonEx::buildVertices() {
    std::vector<Vector3>& vertices = GetMeshContainer().Vectors;
    const std::size_t count = inputPoints().size();
    for (std::size_t corner = 0; corner < count; ++corner) {
        // The fill and the band's inner edge share positions but not vertices. With four points,
        // corner 1 is at indices 1, 5 and 9.
        vertices[corner] = vertices[count + corner] = inputPoints()[corner];
        vertices[2 * count + corner] = inputPoints()[corner] + mitreAt(corner);
    }
    mesh().setPositions(vertices);
}

void ColorPolygonEx::buildUvs() {
    GraphicMeshContainer& container = GetMeshContainer();
    if (m_UseSpriteImitation) {
        std::ranges::fill(container.Uvs, m_Sprite->uvRect().center());
    } else if (m_GemerateUvs) {
        std::ranges::transform(container.Vectors, container.Uvs.begin(),
                               [&](Vector3 vertex) { return flattened(vertex, m_UvType) * m_UvScale + m_UvOffset; });
    }
    mesh().setChannel(0, container.Uvs);
}

void ColorPolygonEx::buildColors() {
    std::vector<Color32>& colors = GetMeshContainer().Colors;
    const std::size_t count = inputPoints().size();
    for (std::size_t corner = 0; corner < count; ++corner) {
        colors[corner] = colors[count + corner] = colors[2 * count + corner] = GetColor(inputPoints()[corner]);
        // Only alpha drops, so the band fades out without shifting towards another colour.
        colors[2 * count + corner].a = 0;
    }
    mesh().setColors(colors);
}

void ColorPolygonEx::buildTriangles() {
    std::vector<int>& triangles = GetMeshContainer().Triangles;
    // These indices address the first ring alone; the loop then adds two triangles per edge for
    // the band.
    triangles = Triangulate(inputPoints());
    const auto count = static_cast<int>(inputPoints().size());
    for (int corner = 0; corner < count; ++corner) {
        const int inner = count + corner;
        // Wraps at the last corner: with four points, corner 3 has inner 7 and next inner 4,
        // giving (11, 7, 4) and (11, 4, 8).
        const int nextInner = count + (corner + 1) % count;
        triangles.insert(triangles.end(),
                         {inner + count, inner, nextInner, inner + count, nextInner, nextInner + count});
    }
    mesh().setTriangles(triangles);
}

void ColorPolygonEx::applyMaterial() {
    if (m_UseSpriteImitation) {
        // The default material is everybody's, so without one of its own the texture goes to the renderer alone.
        PropertyBlock& properties = GetMaterial() ? GetMaterial()->properties() : meshRenderer().properties();
        properties.setTexture(MAIN_TEXTURE, m_Sprite->texture());
    }
    meshRenderer().setSharedMaterial(GetMaterial());
}

void TransformPolygonRounderEx::describe(TypeBuilder<TransformPolygonRounderEx>& type) {
    type.base<Component>();
    type.method("Round", &TransformPolygonRounderEx::Round);
}

void TransformPolygonRounderEx::Round() {
    std::vector<Vector3> corners;
    for (SceneObject* corner : sceneObject().children()) {
        corners.push_back(corner->transform().position());
        corner->destroyNow();
    }
    const auto add = [&](Vector3 position) {
        sceneObject().createChild(std::to_string(sceneObject().childCount())).transform().setPosition(position);
    };
    const auto count = static_cast<int>(corners.size());
    for (int index = 0; index < count; ++index) {
        // Old corner k becomes child 2k and its midpoint 2k + 1, so one run turns 4 corners into
        // 8.
        add(corners[static_cast<std::size_t>(index)]);
        // Adding `count` keeps the index from going negative: corner 0 of 4 gives 3, where -1 % 4
        // would stay -1.
        add(Hermite3DLoop(corners, (index + count - 1) % count, 0.5f));
    }
}

} // namespace dv::kit
