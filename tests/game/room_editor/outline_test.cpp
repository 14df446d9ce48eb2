/*
 * Checks the coloured rings that the room editor draws around objects by placing copies named
 * "Outline_" under their pictures. The base fixture writes a settings file, builds the editor's
 * scene data from it and hands that to the location; derived fixtures change the values that go
 * into the file, which they must do before the base SetUp runs. Some tests outline a whole object
 * through the settings, others call the helper's baking functions directly or open the editor and
 * let it outline by itself. The results are judged by counting copies, reading their colours or
 * comparing captures of the screen. An outline lasts until the tracker it was given is disposed.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/world_skeleton.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/photos/texture_printer.h"
#include "game/room_editor/outline_helper.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_ui_init.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/selection_state.h"
#include "support/engine/picture_test.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

// These two must match the gradients in the settings that SetUp writes, #00ff00 and #ff0000.
constexpr Color SELECTED{0, 1, 0, 1};
constexpr Color ILLEGAL{1, 0, 0, 1};

/// A sofa with a picture, which its outline copies.
constexpr auto SOFA = R"({"extends": "test/toy", "children": {
    "Picture": {"position": [0, 0.5], "SpriteRenderer": {"sprite": "dot"}},
    "Cutout": {"position": [0, 0.5], "SpriteRenderer": {"sprite": "dot"}},
    "Faded": {"SpriteRenderer": {"sprite": "dot", "color": [1, 1, 1, 0.9]}}}})";

class OutlineTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addFile("editor/dot.svg", R"(<svg width="20" height="20"><circle cx="10" cy="10" r="10"/></svg>)");
        // The count of 4 is the number of copies that tests using this helper expect for each
        // outlined picture.
        addTemplate("editor/outline", R"({"OutlineMonoHelper": {"count": 4, "thickness": 0.1}})");
        addTemplate("editor/sofa", SOFA);
        addFile("editor/empty.asset.json", R"({"RoomEditorAssets": {}})");
        // The doubled braces come out of format as single ones, and the two plain pairs take
        // helper and outlineShowing as they are at this moment. Both ends of each gradient are the
        // same colour, so the outline's colour can be compared exactly, wherever the gradient is
        // sampled.
        addFile("editor/settings.asset.json",
                format(R"({{"RoomEditorSettings": {{"assets": "empty", "assetsDemo": "empty",
            "objectOutlineHelperTemplate": "{}", "outlineShowingSetting": "{}",
            "colorOfSelectedItemInScene": {{"gradient": ["#00ff00", "#00ff00"]}},
            "colorOfOfIllegalPlacementOfItemInScene": {{"gradient": ["#ff0000", "#ff0000"]}}}}}})",
                       helper, outlineShowing));
        open(R"({"Table": {"extends": "test/table", "position": [0, -2.5]}})");
        auto& settings = *assets().load<RoomEditorSettings>("editor/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        _data = makeOwned<RoomEditorSceneData>(Future<CommonArgs>(Handle(&commonArgs())),
                                               SceneObject::create("Camera").transform(), *_settings,
                                               commonArgs().bundleCache(), Handle<Camera>(), Handle<Sprite>());
        // The parameters are only reachable as const, hence the cast. The objects spawned later
        // get the editor's state from here, so it has to be in place before a test spawns
        // anything.
        const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).roomEditorStateForThisLocation =
            _data.handle();
    }

    void TearDown() override {
        // Outlines end while their objects still exist, and the parameters let go of the scene
        // data before the location is taken down.
        _tracker.Dispose();
        const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).roomEditorStateForThisLocation = {};
        LocationTest::TearDown();
    }

    /// The outline copies under one part of an object.
    static std::vector<SpriteRenderer*> copiesUnder(SceneObject& part) {
        std::vector<SpriteRenderer*> copies;
        for (int i = 0; i < part.childCount(); ++i) {
            // Only direct children count, because the copies hang under the picture they copy.
            // Asking an object's root would therefore not find those of its pictures. An entry is
            // null if such a child has no SpriteRenderer.
            if (part.child(i).name() == "Outline_") {
                copies.push_back(part.child(i).component<SpriteRenderer>());
            }
        }
        return copies;
    }

    /// The outline helper that the settings name.
    std::string helper = "outline";
    /// Which objects the editor outlines.
    std::string outlineShowing = "ShowForSelectedItem";
    DisposableTracker _tracker;
    // Declared before the scene data, which is built with it, so that it is also destroyed after
    // it.
    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorSceneData> _data;
};

TEST_F(OutlineTest, ADraggedSofaShowsTheIllegalColourFromTheSecondTickOverAPlaceItWouldFallFrom) {
    InteractableObjectBaseInit& sofa = spawn("editor/sofa", {0, -2.5f});
    settle();
    // The outline is set up while the sofa rests on the table, so it begins in the selected
    // colour.
    RoomEditorSettings::SetupOutlineForInSceneObject(sofa, _tracker, 0, "", None, None);
    SceneObject& picture = *sofa.sceneObject().find("Picture");
    ASSERT_EQ(copiesUnder(picture).size(), 4);
    // Pictures named as cut-outs, and faint ones, get no outline.
    EXPECT_TRUE(copiesUnder(*sofa.sceneObject().find("Cutout")).empty());
    EXPECT_TRUE(copiesUnder(*sofa.sceneObject().find("Faded")).empty());
    EXPECT_EQ(copiesUnder(picture)[0]->color(), SELECTED);

    // Held high above the table, it would fall: the colour shows it from the second tick on.
    player.down(0, screen({0, -2}));
    player.move(0, screen({0, 2}));
    // The check for an illegal place runs in ticks, not every frame. After 0.15 seconds the second
    // tick has not come; after 0.25 in all it has.
    stepSeconds(0.15f);
    EXPECT_EQ(copiesUnder(picture)[0]->color(), SELECTED);
    stepSeconds(0.1f);
    EXPECT_EQ(copiesUnder(picture)[0]->color(), ILLEGAL);

    player.up(0);
    // Let go, the sofa falls back to rest, and the colour must return by itself without the
    // outline being set up again.
    settle();
    EXPECT_EQ(copiesUnder(picture)[0]->color(), SELECTED);

    // The outline ends with its tracker.
    _tracker.Dispose();
    // The copies are counted only after a frame has passed since the tracker ended.
    step();
    EXPECT_TRUE(copiesUnder(picture).empty());
}

// The stand's SnapperHolder names the lid as its object in front, and that is the way the lid's
// picture gets its ring. Both rings hang on the one tracker, so a single Dispose removes them.
TEST_F(OutlineTest, WhatStandsInFrontOfAHolderIsOutlinedWithIt) {
    // The lid is an object of its own, which the walk through the stand's pictures passes over.
    addTemplate("editor/stand", R"({"extends": "test/toy",
        "InteractableObjectHolder": {"interactableObject": {"properties": {"SnapperHolder": {"objectInFront": "Lid"}}}},
        "children": {
            "Picture": {"position": [0, 0.5], "SpriteRenderer": {"sprite": "dot"}},
            "Lid": {"InteractableObjectHolder": {"addressType": "NestedObjectId", "interactableObject": {}},
                "children": {"Front": {"position": [0, 0.2], "SpriteRenderer": {"sprite": "dot"}}}}}})");
    InteractableObjectBaseInit& stand = spawn("editor/stand", {0, -2.5f});
    settle();
    RoomEditorSettings::SetupOutlineForInSceneObject(stand, _tracker, 0, "", None, None);
    EXPECT_EQ(copiesUnder(*stand.sceneObject().find("Picture")).size(), 4);
    SceneObject& front = *stand.sceneObject().find("Lid/Front");
    ASSERT_EQ(copiesUnder(front).size(), 4);
    EXPECT_EQ(copiesUnder(front)[0]->color(), SELECTED);
    _tracker.Dispose();
    step();
    EXPECT_TRUE(copiesUnder(front).empty());
}

TEST_F(OutlineTest, TheShippedHelperOutlinesTheClothOfFurnitureThatTakesColours) {
    const auto helperObject = assets().load<SceneObject>("room_editor/outline_helper");
    ASSERT_TRUE(helperObject);
    // Hides the fixture's string of the same name: this is the shipped helper itself, and the
    // settings play no part in the baking below.
    OutlineMonoHelper& helper = *helperObject->component<OutlineMonoHelper>();
    for (const char* address : {"living_room/sofa", "bedroom/bed", "bedroom/child_bed", "bedroom/wardrobe"}) {
        SCOPED_TRACE(address);
        InteractableObjectBaseInit& thing = spawn(address, {0, -2.5f});
        settle();
        std::vector<OutlineRenderer> cloth;
        for (MeshRenderer* mesh : thing.sceneObject().componentsInChildren<MeshRenderer>()) {
            // Takes just the meshes that are shown and that can be painted, which are the cloth.
            if (mesh->isEnabled() && mesh->sceneObject().component<PaintableUsingSpinePaletteEntry>()) {
                cloth.push_back(OutlineRenderer::FromB(Handle(*mesh)));
            }
        }
        // Without any cloth the comparison below would be 0 == 0 and prove nothing.
        ASSERT_FALSE(cloth.empty());
        const auto copies = helper.BakeWithRenderers(cloth, thing.transform(), 0, "", None, None, _tracker);
        // One copy for each renderer and each place in the ring: three meshes with a count of 4
        // would make 12.
        EXPECT_EQ(copies.size(), cloth.size() * static_cast<std::size_t>(helper.count()));
    }
    // A mesh whose shader does not suit the outline material is reported in the log. One look
    // after the loop covers all four pieces of furniture.
    EXPECT_EQ(log.take("different shader than the outline material"), 0);
}

/// The room editor's settings name the game's own outline helper.
class EveryItemOutlineTest : public OutlineTest {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which writes it into the settings file. With this
        // value the tests need not ask for an outline; opening the editor brings it.
        outlineShowing = "ShowForAllItems";
        OutlineTest::SetUp();
    }

    // Opens the editor in a mode, or switches the mode if it is open already. The opened state
    // keeps a reference to _state, so later calls only change its value. It is filled before the
    // first opening because it starts out null.
    void openIn(RoomEditorMode mode) {
        _state.setValue(std::make_shared<const RoomEditorSelectionState>(
            ExpandState::Expanded, Some(0.f), mode, IPackSelection::AllAssets::instance(), None, None, None));
        if (!_data->isOpen().value()) {
            _data->openStateRx_onlySetItFromRoomEditorUiInit.setValue(
                Some(std::make_shared<const OpenedRoomEditorState>(_state, Handle<RoomEditorPaintEffectInit>(), None,
                                                                   RxValStatic(false), Promise<Unit>(),
                                                                   Handle<RoomEditorUIInit>())));
        }
        step();
    }

    RxRef<SelectionStatePtr> _state{nullptr};
};

// The cupboard is the sofa with a drag override that leaves moving it to the editor. The two share
// the same pictures, so a difference in their outlines comes from that override alone.
TEST_F(EveryItemOutlineTest, WhatOnlyTheEditorMovesIsOutlinedWhileItsModeMovesIt) {
    addTemplate("editor/cupboard",
                objectWith("editor/sofa", R"("Draggable": {"roomEditorEnableDragOverride": "RoomEditor"})"));
    InteractableObjectBaseInit& cupboard = spawn("editor/cupboard", {-2, -2.5f});
    InteractableObjectBaseInit& sofa = spawn("editor/sofa", {2, -2.5f});
    settle();
    SceneObject& cupboardPicture = *cupboard.sceneObject().find("Picture");
    SceneObject& sofaPicture = *sofa.sceneObject().find("Picture");
    EXPECT_TRUE(copiesUnder(cupboardPicture).empty());

    // A thing that a finger moves outside the editor as well is never outlined, and the editor's own only while its
    // mode lets them be moved.
    openIn(RoomEditorMode::Regular);
    EXPECT_EQ(copiesUnder(cupboardPicture).size(), 4);
    EXPECT_TRUE(copiesUnder(sofaPicture).empty());
    openIn(RoomEditorMode::WallEdit);
    EXPECT_TRUE(copiesUnder(cupboardPicture).empty());
    openIn(RoomEditorMode::PaintMode);
    // The ring comes back after wall editing took it away, so it follows the mode instead of
    // ending for good at the first change.
    EXPECT_EQ(copiesUnder(cupboardPicture).size(), 4);

    // An empty state closes the editor, and the outlines go with it.
    _data->openStateRx_onlySetItFromRoomEditorUiInit.setValue(None);
    step();
    EXPECT_TRUE(copiesUnder(cupboardPicture).empty());
    EXPECT_TRUE(copiesUnder(sofaPicture).empty());
}

class ShippedOutlineTest : public OutlineTest {
protected:
    // A constructor runs before SetUp, in time for the settings file. The leading slash makes the
    // address start at the root; plain names such as "empty" are found beside the settings in
    // "editor".
    ShippedOutlineTest() { helper = "/room_editor/outline_helper"; }
};

TEST_F(ShippedOutlineTest, AChosenThingsPictureOnAScreenIsOutlinedInTheOutlineColour) {
    // The camera's screen shows what its lens sees, and a print the drawing board's picture in the board's material.
    float x = -2;
    for (const char* address : {"photos/photo_camera", "drawing_board/print"}) {
        SCOPED_TRACE(address);
        InteractableObjectBaseInit& thing = spawn(address, {x += 2, -2.5f});
        // Only a thing with this property needs a picture put in; a small texture of one colour is
        // enough to have something to outline.
        if (const auto print = thing.GetProperty<TexturePrinterPhoto>()) {
            print->SetPhotoTexture(makeOwned<Texture>(Image({4, 3}, Color32(200, 120, 90, 255))));
        }
        settle();
        // Counted before the outline exists, since its copies are mesh renderers too. One screen
        // with a count of 4 would otherwise be counted as five.
        const auto screens = thing.sceneObject().componentsInChildren<MeshRenderer>();
        ASSERT_FALSE(screens.empty());
        DisposableTracker chosen;
        RoomEditorSettings::SetupOutlineForInSceneObject(thing, chosen, 0, "", None, None);
        EXPECT_EQ(log.take("different shader than the outline material"), 0);
        int copies = 0;
        for (MeshRenderer* mesh : thing.sceneObject().componentsInChildren<MeshRenderer>()) {
            if (mesh->sceneObject().name() != "Outline_") {
                continue;
            }
            ++copies;
            const Material& material = mesh->sharedMaterial();
            // A mesh copy carries the outline's colour in its material, unlike a sprite copy,
            // which has it on the renderer.
            EXPECT_EQ(material.color("_ColorOverlay"), SELECTED);
        }
        EXPECT_EQ(copies,
                  static_cast<int>(screens.size()) * _settings->backing().objectOutlineHelperTemplate()->count());
        chosen.Dispose();
        step();
    }
}

/// A location dressed as the game dresses its characters, with its loose garments.
class GarmentOutlineTest : public OutlineTest {
protected:
    // Chosen in the constructor so that it is known before SetUp opens the location.
    GarmentOutlineTest() { clothesSettingsAddress = "clothes/settings"; }

    void TearDown() override {
        OutlineTest::TearDown();
        // This location has no transporter, and the characters' save at its end says so.
        log.take("objectBase is null!");
    }

    /// The game's own crown, lying on the ground at that x.
    Handle<InteractableObjectBaseInit> layCrown(float x) {
        auto& crown = *assets().load<ClothingLibraryAssetSpineBase>("clothes/hats/crown");
        const Handle<InteractableObjectBaseInit> garment = ClothingSupport::CreateClothingItem(
            commonArgs(), SortingPosition({x, GROUND_Y + 0.5f}, {}), crown, {.randomOffsetX = 0});
        settle();
        return garment;
    }

    /// What an outline in white has changed on the screen: a ring, which at its soft edges lightens what lies behind
    /// it and darkens nothing.
    static void expectWhiteRing(const Image& before, const Image& after) {
        // Both pictures must have the same size, as the loops take their bounds from the second. A
        // pixel is white when all three channels are above 250. It is darkened when a channel
        // drops by more than 2: from 200, 198 still passes and 197 does not.
        int changed = 0;
        int white = 0;
        int darkened = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const Color32 was = before.at(x, y);
                const Color32 is = after.at(x, y);
                if (is == was) {
                    continue;
                }
                ++changed;
                white += is.r > 250 && is.g > 250 && is.b > 250 ? 1 : 0;
                darkened += is.r + 2 < was.r || is.g + 2 < was.g || is.b + 2 < was.b ? 1 : 0;
            }
        }
        EXPECT_GT(white, 100);
        // The second bound scales with the ring: of 300 changed pixels at least 151 must be plain
        // white, so soft edges may not make up most of it.
        EXPECT_GT(white, changed / 2);
        EXPECT_EQ(darkened, 0);
    }
};

TEST_F(GarmentOutlineTest, TheShippedHelperRingsALooseGarmentsPictureInTheOutlineColour) {
    const Handle<InteractableObjectBaseInit> garment = layCrown(0);
    ASSERT_TRUE(garment);
    MeshRenderer& picture = *garment->sceneObject().find("Textures/Left")->component<MeshRenderer>();
    ASSERT_TRUE(picture.isEnabled());
    // Taken with the crown at rest and no outline yet, so that the ring is the only difference to
    // the later capture.
    const Image before = renderSystem().capture();

    const auto helperObject = assets().load<SceneObject>("room_editor/outline_helper");
    OutlineMonoHelper& helper = *helperObject->component<OutlineMonoHelper>();
    const std::vector<OutlineRenderer> renderers{OutlineRenderer::FromB(Handle(picture))};
    const auto copies = helper.BakeWithRenderers(renderers, garment->transform(), 0, "", None, None, _tracker);
    EXPECT_EQ(copies.size(), static_cast<std::size_t>(helper.count()));
    EXPECT_EQ(log.take("different shader than the outline material"), 0);
    step();

    // A ring shows around the crown in the helper's white, and the crown itself is drawn as it was.
    ASSERT_EQ(helper.color(), Color::white());
    // The white just checked is a precondition of the comparison, which counts white pixels and
    // allows no darker ones.
    const Image after = renderSystem().capture();
    expectWhiteRing(before, after);
    const Vector2Int middle(screen(Vector2(picture.bounds().center)));
    // The centre of the picture is unchanged only if the copies lie behind the crown and not over
    // it.
    EXPECT_EQ(after.at(middle.x, middle.y), before.at(middle.x, middle.y));
}

TEST_F(GarmentOutlineTest, AHeldGarmentsFigureIsRingedByEchoesOfItInTheOutlineColour) {
    const Handle<InteractableObjectBaseInit> garment = layCrown(3);
    ASSERT_TRUE(garment);
    // Held, the crown shows as a figure, which stays still once it has come up to the finger.
    const Option<Vector2> reached = player.reach(garment->sceneObject().name());
    ASSERT_TRUE(reached);
    const Vector2 from = *reached;
    player.down(0, from);
    step(12);
    // Ten equal steps lead from the point of grasp to the target, the last one landing exactly on
    // it.
    for (int i = 1; i <= 10; ++i) {
        player.move(0, glm::mix(from, screen({3, 0}), static_cast<float>(i) / 10));
    }
    // The figure must have stopped swinging, or its own movement would show up as a difference
    // between the two captures.
    step(90);
    WorldSkeleton* skeleton = garment->sceneObject().componentInChildren<WorldSkeleton>();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_TRUE(skeleton->isActiveAndEnabled());
    const auto echoesOf = [skeleton] {
        int echoes = 0;
        for (int i = 0; i < skeleton->sceneObject().childCount(); ++i) {
            const SceneObject& child = skeleton->sceneObject().child(i);
            // Counts direct children that have both the outline's name and a SkeletonEcho, since a
            // figure is copied by echoes and not by sprite or mesh renderers.
            echoes += child.name() == "Outline_" && child.component<SkeletonEcho>() ? 1 : 0;
        }
        return echoes;
    };

    // The room editor's outline of the held garment rings its figure, and takes its echoes away when it ends.
    DisposableTracker selected;
    RoomEditorSettings::SetupOutlineForInSceneObject(*garment, selected, 0, "", None, None);
    step(3);
    // Four is the count of the test's own helper, which the settings name here. The second half
    // bakes with the shipped one and asks it for its count.
    EXPECT_EQ(echoesOf(), 4);
    selected.Dispose();
    step();
    // These echoes have to be gone before the first capture, or a ring would already be in the
    // picture that serves as "before".
    EXPECT_EQ(echoesOf(), 0);

    // Drawn, the ring shows around the figure in the helper's white, and the figure itself as it was.
    const Image before = renderSystem().capture();
    const auto helperObject = assets().load<SceneObject>("room_editor/outline_helper");
    const OutlineMonoHelper& helper = *helperObject->component<OutlineMonoHelper>();
    const std::vector<Handle<WorldSkeleton>> skeletons{Handle(*skeleton)};
    const auto echoes = helper.BakeSkeletons(skeletons, garment->transform(), 0, Color::white(), _tracker);
    EXPECT_EQ(echoes.size(), static_cast<std::size_t>(helper.count()));
    step();
    const Image after = renderSystem().capture();
    expectWhiteRing(before, after);
    const Vector2Int middle(screen(Vector2(skeleton->bounds().center)));
    EXPECT_EQ(after.at(middle.x, middle.y), before.at(middle.x, middle.y));
    // The finger stays down until both captures are done, because the figure shows only while the
    // crown is held.
    player.up(0);
    settle();
}

TEST_F(OutlineTest, TheValidatorNamesAPictureThatAFlatParentWouldOutlineAtTheWrongDepth) {
    InteractableObjectBaseInit& sofa = spawn("editor/sofa", {0, -2.5f});
    Transform& root = sofa.sceneObject().transform();
    EXPECT_TRUE(RoomEditorSettings::ValidateRenderersForOutlines(sofa, root).empty());

    SceneObject& picture = *sofa.sceneObject().find("Picture");
    // Copies are children of the picture, so its scale applies to them: with a z scale of 0,
    // whatever depth they are offset by becomes 0.
    picture.transform().setLocalScale({1, 1, 0});
    const ValidationErrors errors = RoomEditorSettings::ValidateRenderersForOutlines(sofa, root);
    // The other two pictures keep their scale and add no errors.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_THAT(errors[0].error, testing::HasSubstr("with zero z scale, which will cause outline to render at wrong "
                                                    "position. Consider not using zero z scale."));
    EXPECT_EQ(errors[0].category, ErrorCategory::TodoForRelease_MightCauseVisualBugs);
}

TEST_F(OutlineTest, CopiesKeepTheirRingInWorldUnitsAndStayPutWhileTheirObjectHasNoSize) {
    SceneObject& parent = SceneObject::create("Thing");
    auto& sprite = SceneObject::create("Picture").addComponent<SpriteRenderer>();
    // Keeping the local position puts the picture at the parent's origin, so the offsets measured
    // below are those of the ring alone.
    sprite.sceneObject().setParent(&parent, Keep::Local);
    sprite.setSprite(assets().load<Sprite>("editor/dot"));
    parent.transform().setLocalScale({2, -2, 1});
    const std::vector<OutlineRenderer> renderers{OutlineRenderer::FromA(Handle(sprite))};
    DisposableTracker outline;
    const std::vector<OutlineRenderer> copies = OutlineMonoHelper::BakeAt(
        renderers, parent.transform(), 0.5f, 4, ILLEGAL, {}, 0.05f, "", {}, {}, 5, None, None, outline);
    ASSERT_EQ(copies.size(), 4);
    step();
    const Transform& first = copies[0].ifA()->get()->transform();
    const Transform& second = copies[1].ifA()->get()->transform();
    // The ring's width is given in world units. Under a scale of 2 the copy has to sit 0.025 away
    // locally, as 0.025 × 2 = 0.05.
    EXPECT_NEAR(first.position().x - sprite.transform().position().x, 0.05f, 1e-5f);
    // Mirrored, the ring is mirrored too, and as wide.
    EXPECT_NEAR(std::abs(second.position().y - sprite.transform().position().y), 0.05f, 1e-5f);
    // The depth asked for was 0.5; the first copy lies a further 0.001 behind it.
    EXPECT_NEAR(first.position().z, parent.transform().position().z + 0.501f, 1e-5f);

    // Shrunk to nothing, the copy stays where it was rather than flying off.
    parent.transform().setLocalScale({0, 0, 1});
    step();
    // Turning a world offset into a local one divides by the scale, which at 0 would give
    // infinity.
    EXPECT_TRUE(std::isfinite(first.localPosition().x));
    EXPECT_EQ(Vector2(first.position()), Vector2(0, 0));

    // Once the outline hands its copies back, nothing moves them any more.
    parent.transform().setLocalScale({1, 1, 1});
    outline.Dispose();
    // The copies outlive this tracker and can still be moved. If the outline were still keeping
    // its ring, the next step would pull this one back from 7, 7.
    const_cast<Transform&>(first).setLocalPosition({7, 7, 0});
    step();
    EXPECT_EQ(first.localPosition(), Vector3(7, 7, 0));
}

} // namespace
} // namespace dv::game
