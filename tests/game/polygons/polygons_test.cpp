/*
 * Checks the building of meshes from corner objects and the drawing of contours around a list of
 * points. In the mesh tests the corners are child objects; a step lets the builder work, and the
 * result is read from the object's renderer. Moving a corner and stepping again shows what becomes
 * of the mesh when the new shape cannot be used. The contour test sets its vertices and asks for
 * the line directly, without a step.
 */
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/polygons/line_renderer_contours.h"
#include "game/polygons/polygon_builder.h"
#include "game/register_types.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::game {
namespace {

class PolygonsTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    // Names the corners "A", "B", "C" and so on in the order given, and the mesh type, pasted in
    // as JSON, refers to them by these letters.
    static SceneObject& shape(std::string_view meshType, std::span<const Vector2> corners) {
        std::string children;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            children += format(R"("{}": {{"position": [{}, {}]}},)", char('A' + i), corners[i].x, corners[i].y);
        }
        return test::makeObject(format(
            R"({{"MeshRenderer": {{}}, "PolygonBuilder": {{"meshFilter": ".", "meshType": {}}}, "children": {{{}}}}})",
            meshType, children));
    }
    static SceneObject& quad(std::string_view mapping) {
        return shape(format(R"({{"QuadMeshType": {{"textureMapping": "{}", "bottomLeft": "A", "bottomRight": "B",
                                                   "topRight": "C", "topLeft": "D"}}}})",
                            mapping),
                     std::array<Vector2, 4>{{{-2, -1}, {2, -1}, {1, 1}, {-1, 1}}});
    }
    static Handle<Mesh> meshOf(SceneObject& object) { return object.component<MeshRenderer>()->mesh(); }
};

TEST_F(PolygonsTest, OnlyTenRebuildInAFrameAndNoneWhilePaused) {
    std::vector<SceneObject*> quads;
    for (int i = 0; i < 12; ++i) {
        quads.push_back(&quad("Clip"));
    }
    const auto built = [&] { return std::ranges::count_if(quads, [](SceneObject* q) { return bool(meshOf(*q)); }); };
    PolygonBuilder::setPauseUpdates(true);
    step();
    EXPECT_EQ(built(), 0);
    PolygonBuilder::setPauseUpdates(false);
    step();
    // Twelve quads are waiting: ten get a mesh in this frame and the other two in the next.
    EXPECT_EQ(built(), 10);
    step();
    EXPECT_EQ(built(), 12);
    EXPECT_EQ(Vector2(meshOf(*quads[0])->channel(0)[1]), Vector2(2, -1));
}

TEST_F(PolygonsTest, ASkewedQuadIsInPerspectiveAndKeepsItsMeshWhenItCavesIn) {
    SceneObject& object = quad("Skew");
    step();
    const Handle<Mesh> mesh = meshOf(object);
    // The diagonals cross at (0, 1/3), two thirds of the way from A to C. The whole diagonal
    // divided by the part beyond the crossing gives 3 for A, and divided by the part before it
    // gives 1.5 for C.
    EXPECT_FLOAT_EQ(mesh->channel(1)[0].x, 3);
    EXPECT_FLOAT_EQ(mesh->channel(1)[2].x, 1.5f);

    // This puts C inside the triangle of the other three corners, so the outline has a dent.
    object.find("C")->transform().setLocalPosition({-1, -0.5f, 0});
    step();
    EXPECT_EQ(log.take("SKEW: Shape must be convex"), 1);
    EXPECT_EQ(meshOf(object), mesh);
}

TEST_F(PolygonsTest, APolygonMergesNearCornersAndKeepsItsMeshWhenItHasNoArea) {
    // B and C are about 0.0007 apart and become one vertex, which leaves three.
    SceneObject& object = shape(R"({"PolygonMeshType": {"vertices": ["A", "B", "C", "D"]}})",
                                std::array<Vector2, 4>{{{0, 0}, {2, 0}, {2.0005f, 0.0005f}, {0, 2}}});
    step();
    const Handle<Mesh> mesh = meshOf(object);
    EXPECT_EQ(mesh->vertexCount(), 3U);

    // D now lies on the line from A to B, so the polygon is flat.
    object.find("D")->transform().setLocalPosition({1, 0, 0});
    step(2);
    EXPECT_EQ(meshOf(object), mesh);
    EXPECT_TRUE(mesh);
}

TEST_F(PolygonsTest, ContoursMoveInwardsByHalfTheirWidth) {
    using Offset = LineRendererContours::OffsetVertices;
    auto& contours = spawn<LineRendererContours>();
    contours.SetVertices({Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 2, 0), Vector3(0, 2, 0)});
    // With a width of 1 each corner moves by 0.5 along both axes, (0, 0) to (0.5, 0.5), and the
    // last argument lifts the line to z = 3.
    contours.CreateLocalContoursV2(1, true, Offset::OffsetInwards, {0, 0, 3});
    EXPECT_THAT(contours.contour().points(),
                ::testing::ElementsAre(Vector3(0.5f, 0.5f, 3), Vector3(1.5f, 0.5f, 3), Vector3(1.5f, 1.5f, 3),
                                       Vector3(0.5f, 1.5f, 3), Vector3(0, 0, 3)));

    // A lone vertex has no neighbours to tell which way is inwards, so it stays where it is.
    contours.SetVertices({Vector3(1, 1, 0)});
    contours.CreateLocalContoursV2(1, false, Offset::OffsetInwards, {});
    EXPECT_THAT(contours.contour().points(), ::testing::ElementsAre(Vector3(1, 1, 0)));
}

} // namespace
} // namespace dv::game
