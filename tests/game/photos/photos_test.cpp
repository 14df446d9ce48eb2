/*
 * Drives the in-game photo camera and its photos through a running test scene: tapping, stepping
 * time, saving, restarting and looking at the pixels. A fixture sets up a red wall and the camera,
 * and its lookups fetch scene objects afresh on each call, so they still work after a restart.
 * Taking a photo spans many steps, so a test has to wait for the camera to finish before it counts
 * or inspects photos. The tests follow a photo from the lens to the ground, into its saved JSON
 * text and back, and then as it grows and shrinks under a finger.
 */
#include "core/json/json.h"
#include "core/text/base64.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/photos/photo.h"
#include "game/photos/photo_camera.h"
#include "game/photos/picture_text.h"
#include "game/saving/spawning.h"
#include "support/engine/picture_test.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

// The same red as the wall's fill #e61a1a: 0.9 of 255 is 229.5, close to e6 (230), and 0.1 of 255
// is 25.5, close to 1a (26). Change one and the other must follow.
constexpr Color RED{0.9f, 0.1f, 0.1f};

class PhotoCameraTest : public LocationTest {
protected:
    /// A red wall in front of the camera's lens, so that its photos can be told from anything else.
    void openWithRedWall() {
        // The sprite is added before the scene is opened, because the scene's JSON refers to it,
        // by its path without the extension.
        addFile("test/red.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400">)"
                                R"(<rect width="600" height="400" fill="#e61a1a"/></svg>)");
        open(R"({"RedWall": {"position": [0, 0, 5], "SpriteRenderer": {"sprite": "test/red"}}})");
        spawn("photos/photo_camera", {0, GROUND_Y});
    }
    // The cast is to a reference, so an object of another type throws std::bad_cast instead of
    // giving a null to be checked.
    PhotoCameraInit& camera() const { return dynamic_cast<PhotoCameraInit&>(object("photo_camera")); }
    std::vector<Handle<InteractableObjectBaseInit>> photos() const { return objects("photo"); }
    // The index follows the order of photos(), which the tests rely on being oldest first. An
    // index past the end throws, because at() checks it.
    PhotoCameraPhotoInit& photo(std::size_t index) const {
        return dynamic_cast<PhotoCameraPhotoInit&>(*photos().at(index));
    }
    /// Taps the camera and waits until its photo is out.
    void takePhoto() {
        tap("photo_camera");
        // Gives up after 300 steps, so a camera that never finishes fails the test instead of
        // hanging it. ASSERT_TRUE needs a function that returns void, and on failure it leaves
        // only this helper, not the calling test.
        ASSERT_TRUE(stepUntil([&] { return !camera().isPhotoInProgress(); }, 300));
        settle();
    }
    /// How many of its frames the photo shows.
    static int activeFrames(const PhotoCameraPhotoInit& photo) {
        int shown = 0;
        for (int index = 0; index < static_cast<int>(photo.borderCount()); ++index) {
            const Handle<engine::SceneObject>& frame = photo.border(static_cast<std::size_t>(index));
            // An empty handle counts as a frame that is not shown. Only the frame's own active
            // flag is asked for, not whether its parents are active.
            shown += frame && frame->isActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    // Integer division picks the pixel: for a 400 by 292 picture it is (200, 146).
    static Color32 middleOf(const engine::Texture& texture) {
        return texture.readPixels().at(texture.width() / 2, texture.height() / 2);
    }
};

// Follows the number of photos: one, then two despite three further taps' worth of haste being
// possible, then five, where it stays. Removing one by hand brings it to four, and the next photo
// back to five.
TEST_F(PhotoCameraTest, ATapTakesAPhotoOfWhatTheLensSeesAndTheSixthReplacesTheOldest) {
    openWithRedWall();
    EXPECT_THAT(middleOf(camera().renderTexture()), Looks(RED, 8)) << "The screen shows the live picture.";

    takePhoto();
    ASSERT_EQ(photos().size(), 1u);
    const engine::Texture* picture = photo(0).texture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), Vector2Int(400, 292));
    EXPECT_THAT(middleOf(*picture), Looks(RED, 8));
    EXPECT_TRUE(photo(0).IsSnappedToSurface()) << "It fell out of the camera onto the ground.";
    EXPECT_TRUE(photo(0).GetProperty<IDraggable>()->IsInteractable()) << "Once out, it can be taken.";
    // The frame is drawn at random, so only its range, below 4, and the number of visible frames
    // can be checked, not which one it is.
    EXPECT_LT(photo(0).BorderNumber(), 4);
    EXPECT_EQ(activeFrames(photo(0)), 1) << "One frame, drawn at random.";

    // A tap while the photo comes out is not a second photo.
    tap("photo_camera");
    // Three steps are few enough that the first photo is still coming out when the second tap
    // lands. takePhoto() would not do here, since it waits for the end.
    step(3);
    tap("photo_camera");
    ASSERT_TRUE(stepUntil([&] { return !camera().isPhotoInProgress(); }, 300));
    EXPECT_EQ(photos().size(), 2u);

    for (int more = 0; more < 3; ++more) {
        takePhoto();
    }
    // Two photos and three more make five. The handle is kept from before the next photo, because
    // it turns false once its object is destroyed and so shows which photo had to go.
    const Handle<InteractableObjectBaseInit> oldest = photos().front();
    ASSERT_EQ(camera().spawnedObjects().size(), 5u);
    takePhoto();
    EXPECT_EQ(photos().size(), 5u) << "Never more than five.";
    EXPECT_FALSE(oldest);
    EXPECT_EQ(camera().spawnedObjects(), photos());

    // One thrown away leaves the list, so the next photo destroys nothing.
    const Handle<InteractableObjectBaseInit> thrown = photos().at(2);
    Spawning::Destroy(*thrown, *camera().maybeObjectResolver(), Spawning::DeletePurpose::Destroy, 0);
    step(2);
    // Four are left at this point. Were the destroyed photo still counted, this one would push out
    // another and leave four instead of five.
    takePhoto();
    EXPECT_EQ(photos().size(), 5u);
}

TEST_F(PhotoCameraTest, PhotosComeBackAfterARestartWithTheirPictureFrameAndOrder) {
    openWithRedWall();
    takePhoto();
    takePhoto();
    const std::vector<Handle<InteractableObjectBaseInit>> before = photos();
    // The id and the frame number are kept as plain values, to be compared after the restart with
    // photos that are looked up again.
    const IObjectId first = before.at(0)->objectId();
    const int frame = photo(0).BorderNumber();

    const Json record = SaveDataConverter::WriteJson(*camera().CreateSaveData());
    // Keys and numbers are spelled out here, so a change to the saved form fails the test even if
    // writing and reading still agree with each other.
    EXPECT_EQ(record.at("t").asInt(), 19);
    EXPECT_EQ(record.at("spwn").at(0).write(), first.toJson().write());
    const Json photoRecord = SaveDataConverter::WriteJson(*photo(0).CreateSaveData());
    EXPECT_EQ(photoRecord.at("t").asInt(), 18);
    EXPECT_EQ(photoRecord.at("brd").asInt(), frame);
    const std::string text = photoRecord.at("tex").asString();
    EXPECT_EQ(text.find_first_of("\n\r "), std::string::npos);
    EXPECT_EQ(engine::Image::decodeJpeg(decodeBase64(text)).size(), Vector2Int(400, 292));

    relaunch();
    ASSERT_EQ(photos().size(), 2u);
    EXPECT_EQ(photos().at(0)->objectId(), first);
    EXPECT_EQ(photo(0).BorderNumber(), frame);
    EXPECT_TRUE(photo(0).border(static_cast<std::size_t>(frame))->isActiveSelf()) << "The saved frame shows.";
    ASSERT_TRUE(photo(0).texture());
    // This picture has been through JPEG, which loses detail, so its colour is matched
    // approximately and not exactly.
    EXPECT_THAT(middleOf(*photo(0).texture()), Looks(RED, 12));
    EXPECT_EQ(camera().spawnedObjects(), photos()) << "The first saved is the next to go.";
    EXPECT_EQ(SaveDataConverter::WriteJson(*photo(0).CreateSaveData()).at("tex").asString(), text)
        << "A restored photo writes back its text, and is not encoded again.";
}

// Restores altered copies of the first photo's record beside the two real photos, and finally
// checks that the second photo still saves the same text.
TEST_F(PhotoCameraTest, ADamagedPictureIsRefusedAndTheOtherPhotosKeepTheirs) {
    openWithRedWall();
    takePhoto();
    takePhoto();
    save();
    const std::string good = SaveDataConverter::WriteJson(*photo(1).CreateSaveData()).at("tex").asString();
    const std::string small = encodeBase64(engine::Image({40, 20}, Color32{0, 0, 255, 255}).encodeJpeg(80));

    // The texts fail at different stages: "not base64!" has characters outside the alphabet, the
    // blue image is a real JPEG but 40 by 20 instead of 400 by 292, and the bytes 1, 2, 3 are
    // proper base64 but no JPEG.
    for (const std::string& bad :
         {std::string("not base64!"), std::string(), small, encodeBase64(std::vector<unsigned char>{1, 2, 3})}) {
        Json first = SaveDataConverter::WriteJson(*photo(0).CreateSaveData());
        first["tex"] = bad;
        first["brd"] = 99;
        const SaveDataPtr record = SaveDataConverter::ReadFromJObject(first);
        const std::vector<Handle<InteractableObjectBaseInit>> restored = Spawning::SpawnObjectsFromSavedStates(
            std::span(&record, 1), {0, 0, 0}, *camera().maybeCommonArgs(),
            [](const IObjectId&) { return IObjectId(SpawnableObjectId::Generate(TemplateAddress{"photos/photo"})); });
        EXPECT_TRUE(log.take("the saved picture is refused")) << bad;
        EXPECT_EQ(log.take("frame"), 0) << "A frame that it lacks is nothing to report.";
        ASSERT_FALSE(restored.empty());
        auto& damaged = dynamic_cast<PhotoCameraPhotoInit&>(*restored.back());
        EXPECT_EQ(damaged.texture(), nullptr) << "It keeps the picture of its template.";
        EXPECT_EQ(damaged.BorderNumber(), 99);
        EXPECT_EQ(activeFrames(damaged), 0) << "A frame that it lacks is not shown, nor another in its place.";
        const Json written = SaveDataConverter::WriteJson(*damaged.CreateSaveData());
        EXPECT_EQ(written.at("tex").asString(), bad) << "What it was given is kept as it was.";
        EXPECT_EQ(written.at("brd").asInt(), 99);
        // The copy is removed before the next round, so each text is tried with just the two real
        // photos present.
        Spawning::Destroy(damaged, *camera().maybeObjectResolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        step(2);
    }
    ASSERT_TRUE(photo(1).texture());
    EXPECT_EQ(SaveDataConverter::WriteJson(*photo(1).CreateSaveData()).at("tex").asString(), good);
}

TEST_F(PhotoCameraTest, ATappedPhotoGrowsToAThirdOfTheScreenAndAnyTouchShrinksIt) {
    openWithRedWall();
    takePhoto();
    PhotoCameraPhotoInit& small = photo(0);
    // Extents are half sizes, hence the doubling.
    const float height = 2 * small.photo().bounds().extents.y;
    tap("photo");
    stepSeconds(0.3f);
    ASSERT_TRUE(small.isEnlarged());
    const float screenHeight = 2 * camera().initParameters().gameCamera->MainCamera().orthographicSize();
    // The orthographic size is half the height of the view, so doubling it gives the whole. With a
    // size of 5 the view is 10 high and the picture has to be 4, give or take 0.02.
    EXPECT_NEAR(2 * small.photo().bounds().extents.y, 0.4f * screenHeight, 0.02f);
    EXPECT_GT(2 * small.photo().bounds().extents.y, height);

    // A finger on the enlarged picture shrinks it and picks nothing up.
    const Vector2 middle = Vector2(small.photo().transform().position());
    // The finger goes down and up in separate calls, so that the state can be checked while it
    // still rests on the picture. The photo stops counting as enlarged at once, while its size is
    // measured only after 0.3 seconds.
    player.down(0, screen(middle));
    step(2);
    EXPECT_FALSE(small.isEnlarged());
    player.up(0);
    stepSeconds(0.3f);
    EXPECT_NEAR(2 * small.photo().bounds().extents.y, height, 0.01f);
    EXPECT_FALSE(small.GetProperty<IDraggable>()->IsDragged());

    // Where the enlarged picture hides another camera, a tap on it only shrinks the picture: that camera takes no
    // photo.
    auto& hidden = dynamic_cast<PhotoCameraInit&>(spawn("photos/photo_camera", {3, GROUND_Y}));
    settle();
    tap("photo");
    stepSeconds(0.3f);
    ASSERT_TRUE(small.isEnlarged());
    // The camera goes 0.4 below the picture's middle and the finger 0.4 above the camera, so the
    // touch meets both. With the picture at (1, 2), the camera is put at (1, 1.6) and touched at
    // (1, 2).
    hidden.getTransform().SetPosition2D(Vector2(small.photo().transform().position()) - Vector2(0, 0.4f));
    step(1);
    player.down(0, screen(hidden.position2D() + Vector2(0, 0.4f)));
    step(2);
    player.up(0);
    stepSeconds(0.3f);
    EXPECT_FALSE(small.isEnlarged());
    EXPECT_FALSE(hidden.isPhotoInProgress());
    EXPECT_EQ(photos().size(), 1u);
}

// A photo by either edge of the screen grows in just far enough to be seen whole, frame and all; one in the middle
// grows where it lies. By the right edge half of it was off the screen.
TEST_F(PhotoCameraTest, APhotoEnlargedByAnEdgeOfTheScreenIsSeenWhole) {
    openWithRedWall();
    takePhoto();
    PhotoCameraPhotoInit& taken = photo(0);
    const engine::Camera& view = camera().initParameters().gameCamera->MainCamera();
    // Viewport x runs from 0 at the left edge to 1 at the right, which gives the edges in world
    // units whatever the width of the view.
    const float left = view.viewportToWorld({0, 0.5f, 0}).x;
    const float right = view.viewportToWorld({1, 0.5f, 0}).x;
    const auto frame = [&]() -> const engine::Renderer& {
        for (std::size_t index = 0; index < taken.borderCount(); ++index) {
            if (taken.border(index)->isActiveSelf()) {
                return taken.border(index)->requireComponent<engine::Renderer>();
            }
        }
        throw std::logic_error("no frame");
    };
    // The grown frame is over 2 wide, so it reaches more than 1 to each side. Centred 0.3 from an
    // edge, it would stick out by more than 0.7 unless it moved inwards.
    for (const float x : {right - 0.3f, left + 0.3f, (left + right) / 2}) {
        SCOPED_TRACE(x);
        taken.getTransform().SetPosition2D({x, taken.position2D().y});
        settle();
        const float before = frame().bounds().center.x;
        tap("photo");
        stepSeconds(0.3f);
        ASSERT_TRUE(taken.isEnlarged());
        const Bounds grown = frame().bounds();
        EXPECT_GT(grown.size().x, 2.f);
        EXPECT_GE(grown.min().x, left - 0.01f);
        EXPECT_LE(grown.max().x, right + 0.01f);
        // Picks the third round alone: x was computed by this same expression, so the exact
        // comparison holds.
        if (x == (left + right) / 2) {
            EXPECT_NEAR(grown.center.x, before, 0.01f) << "it moves although it fits where it lies";
        }
        // The photo must be small again before the next round, whose tap is expected to enlarge
        // it.
        player.down(0, screen(Vector2(taken.photo().transform().position())));
        step(2);
        player.up(0);
        stepSeconds(0.3f);
        ASSERT_FALSE(taken.isEnlarged());
    }
}

} // namespace
} // namespace dv::game
