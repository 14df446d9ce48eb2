/*
 * Builds procedural meshes from child transforms or a UI rect and checks vertex counts, positions
 * and colours. The shapes get their points from the children in order, so the order in the JSON
 * decides which vertex index belongs to which corner. Meshes are ready as soon as the object is
 * made, and a step is needed just to see a later change.
 */
#include "kit/meshes/color_polygon.h"
#include "kit/meshes/gradient_graphic.h"
#include "kit/meshes/line_on_transforms.h"
#include "support/kit/kit_test.h"

namespace dv::kit {
namespace {

using test::makeObject;
using test::partOf;

using Meshes = test::KitTest;

// Corners run counterclockwise from A at the origin. The given components are pasted into the JSON
// as they are, so they must be complete key and value pairs.
SceneObject& makeSquare(std::string_view components) {
    return makeObject(format(R"({{{}, "children": {{
        "A": {{}}, "B": {{"position": [1, 0]}}, "C": {{"position": [1, 1]}}, "D": {{"position": [0, 1]}}}}}})",
                             components));
}

// Returns a reference into the component, so a mesh fetched once also shows later rebuilds, as
// long as the object lives.
const GraphicMeshContainer& meshOf(SceneObject& object) {
    return partOf<GraphicMeshObjectBase>(object).GetMeshContainer();
}

TEST_F(Meshes, APolygonFadesOutAcrossItsBand) {
    const auto& mesh = meshOf(makeSquare(R"("ColorPolygonEx": {"m_Color": "#ff0000", "m_CCW": true, "m_Width": 0.1})"));
    // Three rings of four corners. The fill has 2 triangles and the band 2 for each of its 4
    // sides, so 10 triangles or 30 indices. Vertices from 8 on form the outer ring, pushed out by
    // the width of 0.1 and fully transparent.
    ASSERT_EQ(mesh.Vectors.size(), 12u);
    EXPECT_EQ(mesh.Triangles.size(), 30u);
    EXPECT_TRUE(Approx(mesh.Vectors[8], Vector3(-0.1f, -0.1f, 0)));
    EXPECT_TRUE(Approx(mesh.Vectors[10], Vector3(1.1f, 1.1f, 0)));
    EXPECT_EQ(mesh.Colors[4], (Color32{255, 0, 0, 255}));
    EXPECT_EQ(mesh.Colors[8], (Color32{255, 0, 0, 0}));
}

TEST_F(Meshes, APolygonsGradientShowsFromWaking) {
    const auto redAt = [](std::string_view to, std::size_t corner) {
        return int{meshOf(makeSquare(format(R"("ColorPolygonEx": {{"m_Color": "#000000", "m_ColorTo": "#ff0000",
            "m_UseGradient": true, "m_From": "A", "m_To": "{}"}})",
                                            to)))
                       .Colors.at(corner)
                       .r};
    };
    // B lies halfway along the diagonal from A to C, so its red is half of 255, rounded to 128.
    // When both ends are A the gradient has no length, and the corners keep the first colour.
    EXPECT_EQ(redAt("C", 1), 128);
    EXPECT_EQ(redAt("C", 2), 255);
    EXPECT_EQ(redAt("A", 2), 0);
}

TEST_F(Meshes, ARibbonRunsBetweenItsInnerPointsAndFollowsThem) {
    SceneObject& rope = makeObject(R"({
        "LineOnTransformsEx": {"m_HermitePointsCount": 10, "m_Width": 0.5, "m_AutoRebuilding": "InputVertexPositionsUpdate"},
        "children": {"A": {}, "B": {"position": [1, 0]}, "C": {"position": [2, 0]}, "D": {"position": [3, 0]}}})");
    const auto& mesh = meshOf(rope);
    // Ten segments need 11 cross sections of two vertices, and 10 * 2 triangles make 60 indices.
    // The ribbon runs from B to C, and the width of 0.5 is applied to either side of the line.
    ASSERT_EQ(mesh.Vectors.size(), 22u);
    EXPECT_EQ(mesh.Triangles.size(), 60u);
    EXPECT_TRUE(Approx(mesh.Vectors.front(), Vector3(1, -0.5f, 0)));
    EXPECT_TRUE(Approx(mesh.Vectors.back(), Vector3(2, 0.5f, 0)));
    EXPECT_TRUE(Approx(mesh.Uvs.back(), Vector2(0.1f, 1)));
    partOf<Transform>(rope, "C").setLocalPosition({2.5f, 0, 0});
    step();
    EXPECT_TRUE(Approx(mesh.Vectors.back(), Vector3(2.5f, 0.5f, 0)));

    // With one child there are too few points, which is logged instead of building a ribbon.
    makeObject(R"({"LineOnTransformsEx": {"m_HermitePointsCount": 10}, "children": {"A": {}}})");
    EXPECT_TRUE(log.take("needs four input points"));
}

TEST_F(Meshes, RoundingPutsAMidpointAfterEachCorner) {
    SceneObject& square = makeSquare(R"("TransformPolygonRounderEx": {})");
    partOf<TransformPolygonRounderEx>(square).Round();
    EXPECT_EQ(square.childCount(), 8);
    // Corners move to the even names, so C, the third one, is now "4". The new point "1" follows A
    // and bulges out below the edge from A to B.
    EXPECT_EQ(partOf<Transform>(square, "4").position(), Vector3(1, 1, 0));
    EXPECT_LT(partOf<Transform>(square, "1").position().y, 0);
}

TEST_F(Meshes, AGradientLeansByItsWeight) {
    GraphicMesh mesh;
    partOf<UIGradientGraphic>(
        makeObject(R"({"UiRect": {"size": 10}, "UIGradientGraphic": {"steps": 2, "topWeight": 0.25}})"))
        .buildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[0].color.r, 0);
    // An even blend would be near 128 between the two ends, and the topWeight of 0.25 pulls it
    // down to 65. The ends themselves stay at 0 and 255.
    EXPECT_EQ(mesh.vertices[2].color.r, 65);
    EXPECT_EQ(mesh.vertices[7].color.r, 255);
}

} // namespace
} // namespace dv::kit
