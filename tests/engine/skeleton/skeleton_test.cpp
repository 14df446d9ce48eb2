/*
 * Plays a small rig of three bones and checks what comes out at each stage: tracks mix into a
 * pose, the pose moves linked objects, and the mesh built from it feeds the drawing, the bounds
 * and the boxes laid over slots. Animation time moves when a test advances the player, not with
 * the scene's steps, while the mesh normally follows in the next step(). Expected values rest on
 * 100 pixels to a world unit, so the hand is 0.5 along the arm.
 */
#include "core/reactive/tracker.h"
#include "engine/collision/box_collider.h"
#include "engine/skeleton/bone_link.h"
#include "engine/skeleton/canvas_skeleton.h"
#include "engine/skeleton/drawn_slots_box.h"
#include "engine/skeleton/slots_box.h"
#include "engine/skeleton/world_skeleton.h"
#include "support/engine/inline_content.h"
#include "support/engine/picture_test.h"

namespace dv::engine {
namespace {

using namespace testing;
using test::Looks;

// "slide" moves the arm a unit a second, so that the arm's x reads as the animation's time.
constexpr const char* RIG = R"({
    "bones": {"root": {}, "arm": {"parent": "root"}, "hand": {"parent": "arm", "at": [50, 0]}},
    "slots": {
        "back": {"bone": "root", "darkColor": "#ff0000", "attachments": {"red": "red", "blue": "blue"}},
        "ghost": {"bone": "root", "color": "#ffffff00", "attachments": {"ghost": "red"}},
        "front": {"bone": "arm", "attachments": {"front": {"picture": "blue", "at": [20, 0]}}}
    },
    "skins": {"bare": {"front": {"front": null}}},
    "mix": 0, "mixes": [["slide", "far", 1]],
    "animations": {
        "slide": {"ease": "Linear", "bones": {"arm": {"move": [[0, 0, 0], [1, 100, 0]]}},
                  "events": {"start": 0, "middle": 0.5}},
        "far": {"duration": 1, "bones": {"arm": {"move": [400, 0]}}},
        "turn": {"duration": 1, "bones": {"arm": {"rotate": 90}}, "slots": {"back": [[0.5, "blue"]]},
                 "events": {"turned": 0.25}}
    }})";

class SkeletonTest : public test::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        assets().addFile("red.svg", R"(<svg width="40" height="40"><rect width="40" height="40" fill="#f00"/></svg>)");
        assets().addFile("blue.svg", R"(<svg width="40" height="40"><rect width="40" height="40" fill="#00f"/></svg>)");
        assets().addFile("test.rig.json", RIG);
        player = test::makeObject(R"({"position": [1, 1], "WorldSkeleton": "test",
            "children": {"Arm": {"BoneLink": "arm"}, "Hand": {"BoneLink": "hand"}}})")
                     .component<WorldSkeleton>();
        // Without this, step() would move the animation as well and the exact times in the tests
        // would not hold.
        player->setManual(true);
        mixer().events().Subscribe(tracker, [this](const std::string& name) { events.push_back(name); });
    }

    void TearDown() override {
        // The subscription's handler holds this fixture, so it ends before the base class takes
        // the rest down.
        tracker.Dispose();
        PictureTest::TearDown();
    }

    TrackMixer& mixer() { return player->mixer(); }
    const RigAnimation& named(std::string_view name) { return *player->rig()->findAnimation(name); }
    Transform& child(std::string_view name) { return player->sceneObject().find(name)->transform(); }

    // Bone 1 is the arm, the second in the rig. Its x is read from the pose itself, so no mesh and
    // no step() is needed; zero seconds poses it again at the same time.
    float armAfter(float seconds) {
        player->advance(seconds);
        return player->skeleton().pose().bones[1].position.x;
    }

    Handle<WorldSkeleton> player;
    DisposableTracker tracker;
    std::vector<std::string> events;
};

TEST_F(SkeletonTest, LoopsWrapAndFinishedEntriesRunOnHoldingTheirPose) {
    const TrackEntryRef loop = mixer().play(0, named("slide"), true);
    loop->animationEnd = 0.5f;
    loop->timeScale = 2;
    // 0.625 s at twice the speed is 1.25 s of track time, which wraps at the shortened end of 0.5
    // s to 0.25 s.
    EXPECT_FLOAT_EQ(armAfter(0.625f), 0.25f);
    EXPECT_FLOAT_EQ(loop->trackTime(), 1.25f);

    const TrackEntryRef once = mixer().play(0, named("slide"), false);
    EXPECT_FALSE(once->isComplete());
    // The pose stops at the last key, one unit, while the entry's own time runs on to 3.
    EXPECT_FLOAT_EQ(armAfter(3), 1);
    EXPECT_FLOAT_EQ(once->animationTime(), 3);
    EXPECT_TRUE(once->isComplete());
    EXPECT_EQ(mixer().current(0), once);
    EXPECT_FLOAT_EQ(loop->animationTime(), 0.25f) << "a replaced entry can still be read";
}

TEST_F(SkeletonTest, QueuedEntriesFollowTheChangedEndOrTheirDelay) {
    // On an empty track the first queued entry is current at once, whatever its delay. Using track
    // 2 also makes track 1 below it, but gives that no entry.
    const TrackEntryRef first = mixer().queue(2, named("turn"), false, 5);
    EXPECT_EQ(mixer().current(2), first);
    EXPECT_TRUE(mixer().hasTrack(1) && !mixer().current(1));
    EXPECT_FALSE(mixer().hasTrack(3));

    const TrackEntryRef second = mixer().queue(2, named("slide"), false);
    const TrackEntryRef third = mixer().queue(2, named("slide"), true, 0.5f);
    // The second entry was queued without a delay and waits for the first to end, now at 2 s, so
    // at 2.25 s it is 0.25 s in. The third starts 0.5 s after the second and is 0.125 s in at
    // 2.625 s.
    first->animationEnd = 2;
    player->advance(1.75f);
    EXPECT_EQ(mixer().current(2), first);
    EXPECT_FLOAT_EQ(armAfter(0.5f), 0.25f);
    EXPECT_EQ(mixer().current(2), second);
    EXPECT_FLOAT_EQ(armAfter(0.375f), 0.125f);
    EXPECT_EQ(mixer().current(2), third);

    mixer().queue(2, named("far"), false);
    const TrackEntryRef replacing = mixer().play(2, named("turn"), false);
    player->advance(10);
    EXPECT_EQ(mixer().current(2), replacing) << "playing drops the queue";
}

TEST_F(SkeletonTest, MixesBetweenEntriesAndLaysTracksOverEachOther) {
    mixer().play(0, named("slide"), false);
    player->advance(1);
    const TrackEntryRef far = mixer().play(0, named("far"), true);
    // The rig mixes slide into far over 1 s: halfway between the held 1 and far's 4 is 2.5.
    EXPECT_FLOAT_EQ(armAfter(0.5f), 2.5f);
    EXPECT_TRUE(far->isMixing());
    EXPECT_FLOAT_EQ(armAfter(0.5f), 4);
    EXPECT_FALSE(far->isMixing());

    // Slide reaches 1 and at half strength pulls the arm halfway down from 4, to 2.5. Turn keys no
    // movement and leaves that alone. With Add, half of 1 goes on top of 4.
    mixer().play(1, named("slide"), false)->alpha = 0.5f;
    mixer().play(2, named("turn"), false);
    EXPECT_FLOAT_EQ(armAfter(1), 2.5f) << "a higher track wins only what it keys";
    mixer().current(1)->blend = TrackBlend::Add;
    EXPECT_FLOAT_EQ(armAfter(0), 4.5f);

    // The empty entry keeps the track's blending, so the added 0.5 fades evenly: half of it is
    // left after 0.5 s and none after 1 s.
    const TrackEntryRef empty = mixer().playEmpty(1, 1);
    EXPECT_EQ(empty->animation().name, "<empty>");
    EXPECT_EQ(empty->blend, TrackBlend::Add);
    EXPECT_FLOAT_EQ(armAfter(0.5f), 4.25f);
    mixer().playEmpty(1, 1);
    EXPECT_FLOAT_EQ(armAfter(0.5f), 4) << "clearing it again does not prolong the fade";
}

TEST_F(SkeletonTest, RaisesEachEventOfEachTrackOnce) {
    mixer().play(0, named("slide"), true);
    mixer().play(1, named("turn"), false);
    player->advance(0);
    player->advance(0.5f);
    // Neither a new pose nor an advance of no length raises an event twice. Events come track by
    // track and not by time: middle at 0.5 s is ahead of turned at 0.25 s.
    player->refreshPose();
    player->advance(0);
    EXPECT_THAT(events, ElementsAre("start", "middle", "turned"));
    events.clear();
    // This takes the loop from 0.5 s to 1.25 s: it passes start again at 1 s but not middle at 1.5
    // s, and turned belongs to an entry that does not loop.
    player->advance(0.75f);
    EXPECT_THAT(events, ElementsAre("start"));
}

TEST_F(SkeletonTest, AHandlerMayChangeTracksAndDestroyTheFigure) {
    // The handler runs inside advance(), while events are still being handed out. It adds a track,
    // sets the rig again and destroys the figure, yet middle, which is due in the same advance,
    // must still reach the fixture's own subscriber.
    mixer().events().subscribeForOneEvent(tracker, [this] {
        mixer().play(7, named("turn"), false);
        player->setRig(player->rig());
        player->sceneObject().destroyNow();
    });
    mixer().play(0, named("slide"), false);
    player->advance(1);
    step();
    EXPECT_THAT(events, ElementsAre("start", "middle"));
    EXPECT_FALSE(player);
}

TEST_F(SkeletonTest, SkinsShadowTheDefaultAndOnlyVisibleSlotsAreBuilt) {
    const auto slotsBuilt = [&] {
        player->refreshPose();
        player->rebuildMesh();
        std::vector<int> slots;
        std::ranges::transform(player->mesh().pieces(), std::back_inserter(slots), &SkeletonMesh::Piece::slot);
        return slots;
    };
    Skeleton& skeleton = player->skeleton();
    // Slot 1 is left out because its colour has an alpha of 0.
    EXPECT_THAT(slotsBuilt(), ElementsAre(0, 2));
    EXPECT_EQ(player->mesh().channels()[0][1], Vector4(1, 0, 0, 1)) << "the dark colour";

    // Bare maps the front slot to null, which hides the default's picture and is not the same as
    // having no entry. Merging must carry that null over.
    const auto skin = std::make_shared<Skin>("worn");
    skin->merge(*player->rig()->findSkin("bare"));
    skeleton.setSkin(skin);
    EXPECT_THAT(slotsBuilt(), ElementsAre(0));
    skeleton.setSkin(nullptr);
    // Switching off the root drops the slot on it, but not the one on the arm, its child.
    skeleton.setBoneActive(0, false);
    EXPECT_THAT(slotsBuilt(), ElementsAre(2));

    mixer().play(0, named("turn"), false);
    player->advance(0.5f);
    EXPECT_EQ(skeleton.attachment(0)->name(), "blue");
    skeleton.resetSlots();
    EXPECT_EQ(skeleton.attachment(0)->name(), "red");
}

// The corners of a picture are where the mesh puts them for the pose that is shown, and follow other frames of the
// bones, or another picture of the slot, without the mesh: a region on its bone and nothing for a hidden picture.
TEST_F(SkeletonTest, ThePlaceOfAPictureIsFoundForOtherFramesAndOtherPicturesOfItsSlot) {
    player->refreshPose();
    player->rebuildMesh();
    const Skeleton& skeleton = player->skeleton();
    const Rig& rig = *player->rig();
    const int front = *rig.findSlot("front");
    const std::vector<Vector2> corners =
        *SkeletonMesh::cornersOf(*skeleton.attachment(front), rig.slots()[front].bone, skeleton.frames());
    const SkeletonMesh::Piece& drawn = player->mesh().pieces().back();
    ASSERT_EQ(drawn.slot, front);
    ASSERT_EQ(corners.size(), drawn.vertexCount);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_EQ(corners[i], Vector2(player->mesh().vertices()[drawn.firstVertex + i].position));
    }

    // The arm turned a quarter round its root and moved a unit up.
    std::vector<BoneFrame> frames(skeleton.frames().begin(), skeleton.frames().end());
    frames[1] = BoneFrame::of({{0, 1}, 90, {1, 1}});
    const std::vector<Vector2> turned =
        *SkeletonMesh::cornersOf(*skeleton.attachment(front), rig.slots()[front].bone, frames);
    // A quarter turn takes (x, y) to (-y, x), and the move adds 1 to y: the corner (0.4, 0.2) ends
    // at (-0.2, 1.4).
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_LT(glm::distance(turned[i], Vector2(-corners[i].y, corners[i].x + 1)), 1e-5f);
    }

    const int back = *rig.findSlot("back");
    const AttachmentRef blue = skeleton.findAttachment(back, "blue");
    ASSERT_TRUE(blue);
    EXPECT_EQ(SkeletonMesh::cornersOf(*blue, rig.slots()[back].bone, frames)->size(), 4U);
    EXPECT_FALSE(SkeletonMesh::cornersOf(PointAttachment("hidden"), 0, frames));
}

TEST_F(SkeletonTest, LinksFollowOrOverrideTheirBones) {
    mixer().play(0, named("turn"), false);
    player->advance(0);
    // The arm's quarter turn puts the hand 0.5 above the figure's place at (1, 1).
    EXPECT_LT(glm::distance(child("Hand").position(), Vector3(1, 1.5f, 0)), 1e-5f);

    auto& arm = child("Arm").sceneObject().requireComponent<BoneLink>();
    arm.setMode(BoneLink::Mode::Override);
    // The bone now takes its position from the object but keeps the animation's quarter turn,
    // although the object's angle is 0. That puts the hand at (1 + 2, 1 + 0.5); with the object's
    // angle it would be at (3.5, 1).
    arm.setLinksRotation(false);
    child("Arm").setLocalPosition({2, 0, 0});
    child("Arm").setLocalEulerAngles({0, 0, 0});
    player->advance(0);
    EXPECT_LT(glm::distance(child("Hand").position(), Vector3(3, 1.5f, 0)), 1e-5f);

    // On a canvas the bones stay in the rig's pixels, hence 50 and not 0.5.
    SceneObject& canvas = test::makeObject(R"({"CanvasSkeleton": "test", "children": {"Hand": {"BoneLink": "hand"}}})");
    step();
    EXPECT_FLOAT_EQ(canvas.find("Hand")->transform().localPosition().x, 50);
}

TEST_F(SkeletonTest, ModesFollowChangesOfVisibilityAndTheMeshWaitsForItsStep) {
    player->setModeWhenInvisible(SkeletonUpdateMode::Nothing);
    mixer().play(0, named("slide"), false);
    step();
    player->transform().setPosition({50, 1, 0});
    // In this step the player notices that it is out of sight and goes over to Nothing. The 0.5 s
    // that follow are lost and not caught up later.
    step();
    EXPECT_FLOAT_EQ(armAfter(0.5f), 0);
    // The mode for being out of sight is applied when the visibility changes, so a mode set by
    // hand afterwards holds.
    player->setMode(SkeletonUpdateMode::Full);
    step();
    EXPECT_FLOAT_EQ(armAfter(0.25f), 0.25f) << "staying out of sight is no change";

    player->setMode(SkeletonUpdateMode::Nothing);
    player->transform().setPosition({1, 1, 0});
    // Coming back into view ends Nothing again, even though it was set by hand.
    step();
    // Without the late step the pose moves on to 0.5 but the mesh stays as built for 0.25, so its
    // right edge is 0.25 + 0.4 = 0.65. Once it is allowed, the next step gives 0.5 + 0.4.
    player->setAllowsLateStep(false);
    EXPECT_FLOAT_EQ(armAfter(0.25f), 0.5f);
    step();
    EXPECT_FLOAT_EQ(player->localBounds().max().x, 0.65f);
    player->setAllowsLateStep(true);
    step();
    EXPECT_FLOAT_EQ(player->localBounds().max().x, 0.9f);
}

TEST_F(SkeletonTest, SomethingElseIsDrawnBetweenItsSegments) {
    SkeletonSegment& front = player->addSegment("front");
    // A smaller z lies nearer to the viewer: the back slot is at 0, the white strip at -0.001 and
    // this segment at -0.002.
    front.transform().setLocalPosition({0, 0, -0.002f});
    show(whitePicture(100, 10), {1, 1, -0.001f});
    step();
    const Image image = capture();
    // World (1, 1) is pixel (100, 100). Red spans 80 to 120, the strip reaches only 5 pixels up
    // and down, and blue starts at x 100. The points thus show red beside the strip, the strip
    // over red, and blue over the strip.
    EXPECT_THAT(image.at(90, 112), Looks({1, 0, 0}));
    EXPECT_THAT(image.at(90, 100), Looks(Color::white()));
    EXPECT_THAT(image.at(110, 100), Looks({0, 0, 1}));
    EXPECT_FLOAT_EQ(front.bounds().min().x, 1);
}

// The top of a box rises over the pictures of some slots as they are posed, wherever its object is, and comes down to
// where it was made once they draw nothing; its sides and its bottom stay.
TEST_F(SkeletonTest, ABoxRisesOverWhatSomeSlotsDraw) {
    SceneObject& hand = test::makeObject(
        R"({"BoneLink": "hand", "BoxCollider": {"size": [0.1, 0.1]}, "SlotsBox": {"slots": ["front", "nothing"]}})");
    hand.setParent(&player->sceneObject());
    const auto& box = hand.requireComponent<BoxCollider>();
    const auto expectOverFront = [&] {
        const SkeletonMesh::Piece& front = player->mesh().pieces().back();
        ASSERT_EQ(front.slot, 2);
        float top = -1000;
        // Two opposite corners are enough, since the bones are turned by 0 or 90 degrees here.
        for (const Vector2& corner : {front.min, front.max}) {
            const Vector3 world = player->transform().transformPoint(Vector3(corner, 0));
            top = std::max(top, hand.transform().inverseTransformPoint(world).y);
        }
        EXPECT_NEAR(box.offset().y + box.size().y / 2, top, 0.02f);
        EXPECT_NEAR(box.offset().y - box.size().y / 2, -0.05f, 1e-4f) << "the bottom stays";
        EXPECT_NEAR(box.size().x, 0.1f, 1e-4f) << "and so do the sides";
    };
    mixer().play(0, named("slide"), false);
    step();
    player->advance(0.5f);
    step();
    // Front reaches 0.2 above the hand and the bottom stays at -0.05, so the height becomes about
    // 0.25 and the offset about 0.075.
    expectOverFront();
    mixer().play(0, named("turn"), false);
    player->advance(0.5f);
    step();
    expectOverFront();

    const auto skin = std::make_shared<Skin>("worn");
    skin->merge(*player->rig()->findSkin("bare"));
    player->skeleton().setSkin(skin);
    player->advance(0);
    step();
    EXPECT_LT(glm::distance(box.size(), Vector2(0.1f, 0.1f)), 1e-5f);
    EXPECT_LT(glm::length(box.offset()), 1e-5f);
}

// A box lies over all that some slots draw as they are posed, on every side, wherever its object is and however it has
// turned; it is off while they draw nothing and on again once they draw, and one that something else switched off stays
// off.
TEST_F(SkeletonTest, ABoxLiesOverAllThatSomeSlotsDraw) {
    SceneObject& hand = test::makeObject(
        R"({"BoneLink": "hand", "BoxCollider": {"size": [3, 3]}, "DrawnSlotsBox": {"slots": ["front", "nothing"]}})");
    hand.setParent(&player->sceneObject());
    auto& box = hand.requireComponent<BoxCollider>();
    const auto expectOverFront = [&](const std::string& when) {
        ASSERT_TRUE(box.isEnabled()) << when;
        const SkeletonMesh::Piece& front = player->mesh().pieces().back();
        ASSERT_EQ(front.slot, 2);
        // Starting from the infinities, the first corner sets both bounds. All four corners are
        // taken so that the measure holds for other angles than quarter turns too.
        Vector2 low(INFINITY);
        Vector2 high(-INFINITY);
        for (const Vector2& corner :
             {front.min, front.max, Vector2(front.min.x, front.max.y), Vector2(front.max.x, front.min.y)}) {
            const Vector2 at(
                hand.transform().inverseTransformPoint(player->transform().transformPoint(Vector3(corner, 0))));
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        const Vector2 boxLow = box.offset() - box.size() / 2.f;
        const Vector2 boxHigh = box.offset() + box.size() / 2.f;
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_LE(boxLow[axis], low[axis]) << when;
            EXPECT_GE(boxHigh[axis], high[axis]) << when;
            EXPECT_LT(low[axis] - boxLow[axis], 0.06f) << when << ": no more than a little beside it";
            EXPECT_LT(boxHigh[axis] - high[axis], 0.06f) << when;
        }
    };
    mixer().play(0, named("slide"), false);
    step();
    player->advance(0.5f);
    step();
    expectOverFront("slid");
    mixer().play(0, named("turn"), false);
    player->advance(0.5f);
    step();
    expectOverFront("turned");

    const auto bare = std::make_shared<Skin>("bare");
    bare->merge(*player->rig()->findSkin("bare"));
    player->skeleton().setSkin(bare);
    player->advance(0);
    step();
    EXPECT_FALSE(box.isEnabled()) << "nothing is drawn";
    // An empty skin falls through to the default, which has the front picture, unlike bare with
    // its null.
    player->skeleton().setSkin(std::make_shared<Skin>("worn"));
    player->advance(0);
    step();
    expectOverFront("drawn again");

    box.setEnabled(false);
    step();
    step();
    EXPECT_FALSE(box.isEnabled()) << "switched off by something else";
}

// A finger in such a box counts only where a slot's picture is seen: on a round picture and the square in its top left
// corner, not in its other corners nor past it, wherever the figure stands and however it has turned.
TEST_F(SkeletonTest, ABoxOverSomeSlotsCountsOnlyWhereTheirPicturesAreSeen) {
    assets().addFile("round.svg", R"(<svg width="40" height="40"><circle cx="20" cy="20" r="20" fill="#0f0"/>
        <rect width="10" height="10" fill="#0f0"/></svg>)");
    assets().addFile("round.rig.json", R"({"bones": {"root": {}}, "slots": {"hair": {"bone": "root",
        "attachments": {"hair": "round"}}}})");
    SceneObject& figure = test::makeObject(R"({"position": [2, 1], "WorldSkeleton": "round",
        "children": {"Hair": {"BoxCollider": {"size": [0.1, 0.1]}, "DrawnSlotsBox": {"slots": ["hair"]}}}})");
    auto& skeleton = figure.requireComponent<WorldSkeleton>();
    skeleton.setManual(true);
    skeleton.advance(0);
    step();
    const auto& hair = figure.find("Hair")->requireComponent<DrawnSlotsBox>();
    ASSERT_TRUE(figure.find("Hair")->requireComponent<BoxCollider>().isEnabled());
    // Where, in the picture's own half widths, a finger counts.
    const std::vector<std::pair<Vector2, bool>> points = {
        {{0, 0}, true},          {{-0.85f, 0.85f}, true},   {{0.6f, 0}, true},
        {{0.85f, 0.85f}, false}, {{-0.85f, -0.85f}, false}, {{0.85f, -0.85f}, false},
        {{1.3f, 0}, false},      {{0, -1.2f}, false}};
    const auto expectSeen = [&](const std::string& when) {
        for (const auto& [inPicture, seen] : points) {
            // Half of the picture's 40 pixels is 0.2 units, and y counts upwards. So (-0.85, 0.85)
            // is pixel (3, 3), outside the circle but in the square, while (0.85, 0.85) is 1.2
            // half widths from the middle and past the circle, though inside the box.
            const Vector2 at = XY(figure.transform().transformPoint(Vector3(inPicture * 0.2f, 0)));
            EXPECT_EQ(hair.drawsAt(at), seen) << when << " at " << inPicture.x << ", " << inPicture.y;
        }
    };
    expectSeen("standing");
    figure.transform().setLocalEulerAngles({0, 0, 90});
    figure.transform().setLocalPosition({-1, 3, 0});
    skeleton.advance(0);
    step();
    expectSeen("turned and moved");
}

TEST_F(SkeletonTest, ABrokenRigNamesItsMistake) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"bones": {"a": {}, "b": {"parent": "A"}}})", "bones: b: there is no bone `A`"},
        {R"({"bones": {"a": {}}, "slots": {"a": {"colour": 1}}})", "`colour` is none of"},
        {R"({"bones": {"a": {}}, "animations": {"x": {"bones": {"a": {"rotate": [[1, 0], [0, 5]]}}}}})",
         "in the order"},
        {R"({"bones": {"a": {}}, "slots": {"a": {}}, "animations": {"x": {"slots": {"a": "b"}}}})",
         "no attachment `b`"},
    };
    // The rigs all go under one name, so a failed load must not be remembered for the next. Names
    // are matched by case, which is why A does not find a.
    for (const auto& [json, problem] : cases) {
        assets().addFile("broken.rig.json", json);
        EXPECT_FALSE(assets().load<Rig>("broken"));
        EXPECT_EQ(log.take(problem), 1) << problem;
    }
}

} // namespace
} // namespace dv::engine
