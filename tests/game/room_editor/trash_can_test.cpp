/*
 * Runs the editor's trash can in a test location: a finger picks up objects, and the tests watch
 * whether the can is offered, how it is drawn and what becomes of a thing dropped on it. The
 * fixture registers the can templates and settings in SetUp, then each test calls start, which
 * builds the editor data and screen and passes them to SetupTrashCan. That call reports through
 * the shared available flag and ties the can's lifetime to the tracker.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/room_editor_ui.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/trash_can.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

class TrashCanTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("editor/bin", R"({"extends": "test/thing",
            "InteractableObjectHolder": {"addressType": "SpawnableObjectId"}, "RoomEditorTrashCan": {}})");
        // This can also carries an ObjectConsumerV2, which the drop test needs for the toy to
        // disappear.
        addTemplate("editor/swallowing_bin", R"({"extends": "test/thing",
            "InteractableObjectHolder": {"addressType": "SpawnableObjectId",
                "interactableObject": {"properties": {"ObjectConsumerV2": {"canConsumeFood": false}}}},
            "RoomEditorTrashCan": {}})");
        // A can drawn at full size that its tween grows from nothing.
        addTemplate("editor/growing_bin", R"({"extends": "test/thing",
            "InteractableObjectHolder": {"addressType": "SpawnableObjectId"},
            "RoomEditorTrashCan": {"collider": ".", "availableTween": "Picture"},
            "children": {"Picture": {"FlowTweenManagerV2": {"timeline": [
                {"LocalScale": {"target": ".", "start": [0, 0, 1], "end": [1, 1, 1], "duration": 0.25}}]}}}})");
        addFile("editor/empty.asset.json", R"({"RoomEditorAssets": {}})");
        addFile("editor/settings.asset.json", R"({"RoomEditorSettings": {"assets": "empty", "assetsDemo": "empty",
            "trashCanBundleRef": "bin"}})");
        addFile("editor/growing.asset.json", R"({"RoomEditorSettings": {"assets": "empty", "assetsDemo": "empty",
            "trashCanBundleRef": "growing_bin"}})");
        addFile("editor/swallowing.asset.json", R"({"RoomEditorSettings": {"assets": "empty", "assetsDemo": "empty",
            "trashCanBundleRef": "swallowing_bin"}})");
        addFile("editor/without.asset.json", R"({"RoomEditorSettings": {"assets": "empty", "assetsDemo": "empty",
            "trashCanBundleRef": "bin", "showTrashCanInRoomEditor": false}})");
        open(R"({"Table": {"extends": "test/table", "position": [0, -2.5]}})");
    }

    void TearDown() override {
        // Disposing comes first, while the location and its scene still exist. A test may have
        // disposed the tracker already, so a second call has to be harmless.
        _tracker.Dispose();
        LocationTest::TearDown();
    }

    /// The can's place on the screen goes through the world camera as a point of its view.
    Option<Handle<InteractableObjectBaseInit>> start(const std::string& settingsAddress, Vector3 place = {4, 1, 0}) {
        auto& settings = *assets().load<RoomEditorSettings>(settingsAddress);
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        _data = makeOwned<RoomEditorSceneData>(Future<CommonArgs>(Handle(&commonArgs())),
                                               SceneObject::create("Camera").transform(), *_settings,
                                               commonArgs().bundleCache(), Handle<Camera>(), Handle<Sprite>());
        SceneObject& screen = SceneObject::create("Editor screen");
        SceneObject& pivot = SceneObject::create("Trash can place");
        pivot.setParent(&screen);
        UiRect::of(pivot);
        pivot.transform().setPosition(place);
        auto& ui = screen.addComponent<RoomEditorUI>();
        // The accessor gives only a const reference, so the cast is what lets the test put its own
        // pivot into the component before SetupTrashCan reads it.
        const_cast<Handle<UiRect>&>(ui.trashCanPivot()) = Handle(UiRect::of(pivot));
        return SetupTrashCan(available, ui, *_data, commonArgs(), _tracker);
    }

    RxVal<bool> available;
    DisposableTracker _tracker;
    // Declared before the scene data, which is built from these settings, so that members
    // destroyed in reverse order drop the data first.
    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorSceneData> _data;
};

TEST_F(TrashCanTest, ItIsOfferedWhileASpawnedObjectIsHeldAndGoesWithTheEditor) {
    spawn("test/toy", {-2, -2.5f});
    settle();
    const Option<Handle<InteractableObjectBaseInit>> bin = start("editor/settings");
    // The option tells whether a can was made at all, and the handle inside whether that object is
    // alive.
    ASSERT_TRUE(bin && *bin);
    step();
    EXPECT_FALSE(available.value());

    player.down(0, screen({-2, -2}));
    step(2);
    EXPECT_TRUE(available.value());
    player.up(0);
    settle();
    EXPECT_FALSE(available.value());

    // A scene object is never offered.
    player.down(0, screen({0, -2.2f}));
    step(2);
    EXPECT_FALSE(available.value());
    player.up(0);
    settle();

    // The handle is copied so that it can be asked after the disposal whether its object still
    // exists.
    const Handle<InteractableObjectBaseInit> binObject = *bin;
    _tracker.Dispose();
    step();
    EXPECT_FALSE(binObject);
}

TEST_F(TrashCanTest, ItIsHiddenFromTheStartUntilSomethingThatCanGoIsHeld) {
    spawn("test/toy", {-2, -2.5f});
    settle();
    const Option<Handle<InteractableObjectBaseInit>> bin = start("editor/growing");
    ASSERT_TRUE(bin && *bin);
    const engine::Transform& picture = (*bin)->sceneObject().find("Picture")->transform();
    step();
    EXPECT_EQ(picture.localScale().x, 0) << "Nothing is held, so the can is out of sight";

    player.down(0, screen({-2, -2}));
    // The 30 frames have to outlast the can's 0.25 second tween, so that the scale is read at its
    // end value.
    step(30);
    EXPECT_EQ(picture.localScale().x, 1);
    player.up(0);
    settle();
    step(30);
    EXPECT_EQ(picture.localScale().x, 0);
}

TEST_F(TrashCanTest, AThingDroppedOnItGoesAndOneDroppedBesideItStays) {
    Handle<InteractableObjectBaseInit> toy(&spawn("test/toy", {-2, -2.5f}));
    Handle<InteractableObjectBaseInit> other(&spawn("test/toy", {-4, -2.5f}));
    settle();
    const Option<Handle<InteractableObjectBaseInit>> bin = start("editor/swallowing", {0.75f, 0.3f, 0});
    ASSERT_TRUE(bin && *bin);
    step();
    // The pivot's place is converted through the camera, so the drop point is taken from where the
    // can really stands.
    const Vector2 can = (*bin)->position2D();

    player.down(0, screen({-2, -2}));
    player.move(0, screen(can + Vector2(0, 1)));
    stepSeconds(0.3f);
    player.move(0, screen(can + Vector2(0, 0.5f)));
    stepSeconds(0.3f);
    // Turned round, it shrinks away turned round.
    toy->GetProperty<IDraggable>()->ForceFlip(true);
    player.up(0);
    // Keeps the largest horizontal scale seen, which is negative while the toy is turned round.
    // Frames at -0.8 and -0.1 leave -0.1 and pass, but a single frame at 0.2 would leave 0.2 and
    // fail.
    float widest = -1;
    // The handle is tested before each read because a step may destroy the toy. The limit of 60
    // frames ends the loop if the toy never goes, and the check on the handle below then fails.
    for (int frame = 0; frame < 60 && toy && !toy->wasDestroyed(); ++frame) {
        widest = std::max(widest, toy->transform().localScale().x);
        step();
    }
    EXPECT_LT(widest, 0);
    EXPECT_FALSE(toy);

    player.down(0, screen({-4, -2}));
    // This drop point is well to the left of the can, so the same release leaves the object alive.
    player.move(0, screen({-1, -1}));
    stepSeconds(0.3f);
    player.up(0);
    settle();
    EXPECT_TRUE(other);
}

TEST_F(TrashCanTest, WithoutATrashCanNothingIsSpawnedAndNothingIsOffered) {
    spawn("test/toy", {-2, -2.5f});
    settle();
    // The settings switch the can off, so start returns an empty option. The flag then stays false
    // for the same grab that turns it true in the first test.
    EXPECT_FALSE(start("editor/without"));
    player.down(0, screen({-2, -2}));
    step(2);
    EXPECT_FALSE(available.value());
    player.up(0);
}

} // namespace
} // namespace dv::game
