/*
 * Builds the four house floor pieces as JSON template texts, each paired with its name. All share
 * one frame, a toy with a snapper of the caller's type, into which each piece puts its own
 * properties and child objects. Nothing is parsed or registered here, so a mistake in a text shows
 * up when the caller's templates are loaded.
 */
#include "support/game/house_pieces.h"

namespace dv::test {

namespace {

std::string piece(std::string_view snapType, std::string_view properties, std::string_view members) {
    // In the format string a doubled brace gives one brace, and a single pair is a gap.
    // `properties` and `members` are therefore passed as bare lists of members, without braces
    // around them.
    return format(R"({{"extends": "test/toy", "InteractableObjectHolder": {{"interactableObject": {{"properties": {{
        "Snapper": {{"snapTypes": [{{"DefaultSnapperType": "{}"}}]}}, {}}}}}}}, {}}})",
                  snapType, properties, members);
}

} // namespace

std::vector<std::pair<std::string, std::string>> houseFloorPieceTemplates(std::string_view snapType) {
    // The names inside the properties, such as "Area" or "Shape/TL", are paths to the children
    // built beside them, so both have to be renamed together.
    return {
        {"floor_area",
         piece(snapType, R"("Surface": {}, "SnapperHolder": {},
                  "RoomEditorFloorColliders": {"colliders": ["Area"], "snapperHolderForwarder": "Area",
                                               "surfaceForwarder": "Area"})",
               R"("children": {"Area": {"layer": 8, "PolygonCollider": {"points": [[0, 0], [1, 0], [1, -1], [0, -1]]},
                   "SnapperHolderForwarder": {"holder": ".."}, "SurfaceForwarder": {"holder": ".."}}})")},
        {"floor_visual", piece(snapType, R"("RoomEditorFloorVisual": {"topPt": "Top"})", R"("children": {"Top": {}})")},
        {"separator", piece(snapType, R"("RoomEditorFloorSeparatorVisual": {"zoneColliders": [], "midPt": "Mid"})",
                            R"("children": {"Mid": {}})")},
        {"darkness", piece(snapType, R"("RoomEditorDarknessOverlay": {"polygonBuilder": "Shape", "topLeft": "Shape/TL",
                    "topRight": "Shape/TR", "midRight": "Shape/MR", "bottomRight": "Shape/BR",
                    "bottomLeft": "Shape/BL", "midLeft": "Shape/ML"})",
                           R"("children": {"Shape": {"MeshRenderer": {}, "PolygonBuilder": {"meshFilter": ".",
                   "meshType": {"PolygonMeshType": {"vertices": ["TL", "TR", "MR", "BR", "BL", "ML"]}}},
                   "children": {"TL": {}, "TR": {}, "MR": {}, "BR": {}, "BL": {}, "ML": {}}}})")},
    };
}

} // namespace dv::test
