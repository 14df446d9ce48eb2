// A character in a location: how it is carried, what it carries, and how it reacts.

#include "support/game/character_test.h"

#include "core/types/type_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_player.h"
#include "game/camera/camera_controller.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character_settings.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_support.h"
#include "game/dragging/draggable_interface.h"
#include "game/figures/figure_runtime.h"
#include "game/location/game_controller.h"
#include "game/objects/game_settings.h"
#include "game/objects/input_manager.h"
#include "game/objects/touch_result.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/held_blocking.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

/// Counts its runs.
class CountRuns final : public TriggeredAction {
public:
    // The count sits in the app's local storage and not in the action, so that runs() can read it
    // without finding the instance that a template created.
    struct Runs {
        int count = 0;
    };

private:
    // The count goes up during the call itself, before the task is returned, so a test sees the
    // new number without waiting for the task.
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        ++app().local<Runs>().count;
        return {};
    }
};

/// Keeps what has it from being dragged, as a tutorial keeps all that it does not name.
class Locked final : public ISerializedInteractable {
    // The draggable is optional: a thing without one is left as it is. "test" names the reason for
    // the disabling.
    void Initialize(InteractableObjectBaseInit& init) override {
        if (const auto draggable = init.GetProperty<IDraggable>()) {
            draggable->Disable("test");
        }
    }
};

class CharacterPlayTest : public test::CharacterTest {
protected:
    // The names given here are the keys by which the templates in the tests refer to these types,
    // as in `"actionsOnStopDragging": ["CountRuns"]` or `"Locked": {}`.
    void registerTypes(TypeRegistry& types) override {
        CharacterTest::registerTypes(types);
        types.add<CountRuns>("CountRuns");
        types.add<Locked>("Locked");
    }

    static int runs() { return app().local<CountRuns::Runs>().count; }

    /// Opens the location with a doll that has these further fields.
    void openWithDoll(std::string_view fields = "", const std::string& things = "") {
        // The triple braces put the fields inside one pair of braces: no fields give
        // `"SpineCharacter": {}`. So the fields are bare JSON members, joined by commas, without
        // braces of their own. The template is added before the location opens, and the doll is
        // spawned after it.
        addTemplate("doll", objectWith("test/doll", format(R"("SpineCharacter": {{{}}})", fields)));
        open(things);
        spawnDoll(0, "doll");
    }

    // The name serves both as the template's and as the one by which a test later finds the
    // object, so two trinkets in one test need different names.
    void spawnTrinket(const std::string& name, std::string_view properties, float x = 3) {
        addTemplate(name, objectWith("test/trinket", properties));
        spawn(name, {x, GROUND_Y});
    }

    void destroy(std::string_view name) {
        // This destroys the thing alone and does not first free what it carries, unlike
        // Spawning::UnsnapEverythingAndDestroy. The two frames after it let the location react
        // before the test goes on.
        Spawning::Destroy(object(name), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        step(2);
    }

    float floatVariable(const std::string& name) const {
        return doll().animationInit().GetFloat(TovoSpineFloat(name)).value();
    }

    // The doll is drawn in segments, and things can lie between them in depth. A larger z is
    // further back.
    float segmentZ(std::size_t index) const {
        return doll().characterAnimation().allSeparatorSlotDatas_allocates().at(index)->transform()->position().z;
    }

    // How far the pupil is from the middle of the eye. Both are places in the world, so the sign
    // of x is that of the screen and not of the doll's own facing.
    Vector2 gaze() const { return place("Figure/Pupil") - place("Figure/Eye"); }
    Handle<TovoSpineBoolAsset> wet() const {
        return commonArgs().gameSettings().spineCharacterSettings().isWetBoolAsset();
    }
};

// A bare JSON member, so that it can stand alone or be joined with others by a comma, as for the
// trinket that is snappable and can be held as well.
constexpr auto SMALL = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})";

// format() turns the doubled braces into single ones and fills in the zone: "soap" gives
// `characters/zones/soap`.
std::string entering(std::string_view zone) {
    return format(R"("ZoneEntering": {{"zoneData": [{{"zones": ["characters/zones/{}"]}}]}})", zone);
}

TEST_F(CharacterPlayTest, IsCarriedUprightAndLands) {
    openWithDoll(R"("actionsOnStopDragging": ["CountRuns"])");
    EXPECT_EQ(playing(0), "idle");
    // She starts tilted by 10 degrees, so that the check for an upright doll has something to
    // undo.
    object("doll").transform().setLocalEulerAngles({0, 0, 10});

    player.down(0, screen(place("Head")));
    for (int i = 1; i <= 20; ++i) {
        // Twenty small moves lead to (3, 2), as 20 * 0.15 = 3 and 20 * 0.1 = 2. Going right and up
        // at once raises `sway` and `rise` together, while `sink` has to stay at exactly 0.
        player.move(0, screen({0.15f * static_cast<float>(i), 0.1f * static_cast<float>(i)}));
    }
    EXPECT_NEAR(object("doll").transform().localEulerAngles().z, 0, 0.01f);
    EXPECT_GT(floatVariable("sway"), 0);
    EXPECT_GT(floatVariable("rise"), 0);
    EXPECT_EQ(floatVariable("sink"), 0);
    // She is still held here, so the action for the end of dragging must not have run yet. It runs
    // once, on letting go.
    EXPECT_EQ(runs(), 0);

    letGo();
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(object("doll").IsSnappedToSurface());
    EXPECT_NEAR(object("doll").position2D().x, 3, 0.5f);
    // Landing does not clear the variables at once by contract; the test gives them two seconds to
    // come back to exactly 0.
    stepSeconds(2);
    EXPECT_EQ(floatVariable("sway"), 0);
    EXPECT_EQ(floatVariable("rise"), 0);
}

TEST_F(CharacterPlayTest, TheDriverDragsTheViewBesideHerAndNeverFromHer) {
    openWithDoll();
    // Where she wears nothing, her zones pass a finger on, and the game's answer there is that the view would
    // follow it; the driver keeps its pans off her all the same.
    const Vector2 onHer = screen(place("Top"));
    // This has to hold first: it shows that the refusal below is the driver's own and not an
    // answer of the game.
    ASSERT_TRUE(controller().interactionManager()->pansAt(0, onHer));
    EXPECT_FALSE(drive::gamePansAt(0, onHer));
    EXPECT_FALSE(drive::gamePansAt(0, screen(place("Lap"))));
    EXPECT_TRUE(drive::gamePansAt(0, screen({3, 0})));
}

TEST_F(CharacterPlayTest, NeighboursMoveOnAlternateFrames) {
    open();
    const std::array dolls{Handle(spawnDoll(-2)), Handle(spawnDoll(2))};
    std::string moves;
    // Each subscription ends with its own doll's tracker and writes to the local string, which is
    // why the location is closed before the test returns.
    dolls[0]->onUpdate().Subscribe(dolls[0]->init().sceneObjectTracker(), [&] { moves += 'a'; });
    dolls[1]->onUpdate().Subscribe(dolls[1]->init().sceneObjectTracker(), [&] { moves += 'b'; });
    for (int i = 0; i < 4; ++i) {
        step();
        moves += ' ';
    }
    // One letter per frame means that the two never move in the same frame. Which of them begins
    // is left open, so both orders pass.
    EXPECT_THAT(moves, testing::AnyOf("a b a b ", "b a b a "));
    close();
}

TEST_F(CharacterPlayTest, APictureNeedsNoObjectAndOutlivesABrokenBodyPart) {
    // Body part 1 gets an empty list of default skins, which makes its setup fail. The rest of the
    // figure has to work in spite of that.
    addTemplate("doll", objectWith("test/doll", R"("SpineCharacter": {"bodyParts": {"1": {"defaultSkins": []}}})"));
    open();
    // The holder is instantiated straight from its bundle and not spawned, so the services that
    // the character needs are handed to Initialize by hand.
    InteractableObjectHolder& holder =
        instantiate(*commonArgs().bundleCache().Load<InteractableObjectHolder>({"doll"}));
    SpineCharacter& picture = *GetProperty<SpineCharacter>(holder.interactableObject().properties());
    const InteractableObjectInitParameters& services = *commonArgs().initParameters;
    // This tracker stands in for the one a spawned object would have. It carries the setup and the
    // subscription below, and is disposed at the end of the test.
    const DisposableTracker tracker;
    picture.Initialize({.materialsCache = services.spineMaterialsCache,
                        .rootTransform = holder.transform(),
                        .tracker = tracker,
                        .audioManager = services.audio,
                        .clothesSettings = services.clothesSettings,
                        .bundleCache = services.cache,
                        .templatesCache = services.templatesCache});
    EXPECT_EQ(log.take("Error initializing body part `Hat`, see next exception."), 1);
    EXPECT_EQ(log.takeErrors().size(), 1u);

    const auto shirt = dollAsset<TovoSpineAnimationSkinAsset>("wardrobe/top_skin");
    const auto onTop = [&] { return picture.animationInit().activeSkins().at(shirt->group()).asset->name(); };
    picture.ForcedManualUpdate({}, tracker);
    EXPECT_EQ(onTop(), "top_skin");
    // The list names skins to leave out: the shirt is worn by default with an empty list, and
    // naming it brings the group back to "bare".
    picture.ForcedManualUpdate(std::array{shirt}, tracker);
    EXPECT_EQ(onTop(), "bare");

    int moves = 0;
    picture.onUpdate().Subscribe(tracker, [&] { ++moves; });
    for (int i = 0; i < 8; ++i) {
        step();
        // The test calls Update itself, once per frame. Eight calls give two moves, so a picture
        // moves on one call in four, less often than the dolls in a location with their one frame
        // in two.
        picture.Update();
    }
    EXPECT_EQ(moves, 2);
    EXPECT_LT(picture.SortItself(0, 5), 1);
    // The second argument of SortItself has become the z of the holder's root.
    EXPECT_EQ(holder.transform().position().z, 5);
    tracker.Dispose();
}

TEST_F(CharacterPlayTest, WhatItCarriesIsDrawnBetweenItsSegmentsAndComesBackAfterARestart) {
    openWithDoll("", R"({"Chair": {"extends": "test/chair", "position": [-4, -2.5]}})");
    spawn("test/rattle", {3, GROUND_Y});
    spawnTrinket("pebble", SMALL, 4);

    carry("rattle", place("NearHand"));
    // The rattle is still on the finger here, and the arm on track 2 only reaches for it. Once it
    // is let go, the same track plays "hold_near".
    EXPECT_EQ(playing(2), "reach_near");
    letGo();
    dragToPart("pebble", "Lap");
    // The doll is filled first and seated afterwards, so what she carries has to come along onto
    // the chair.
    carry("doll", {-4, -0.5f});
    letGo();

    // The first visit checks what the test built, the second what was restored from the save. The
    // relaunch at the end of the second visit means that the removals below act on restored
    // objects too.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        step(4);
        EXPECT_EQ(playing(0), "sit");
        EXPECT_EQ(playing(2), "hold_near");
        EXPECT_EQ(holderObjectOf(object("doll")), &object("Chair"));
        EXPECT_EQ(holderObjectOf(object("pebble")), &object("doll"));
        // The chair is behind all segments, the rattle between segments 1 and 2, and the pebble in
        // front of the last one. Depth falls from back to front, hence the sort by std::greater,
        // which lets equal depths pass.
        const std::vector backToFront{object("Chair").position3D().z,  segmentZ(0), segmentZ(1),
                                      object("rattle").position3D().z, segmentZ(2), object("pebble").position3D().z};
        EXPECT_TRUE(std::ranges::is_sorted(backToFront, std::greater())) << testing::PrintToString(backToFront);

        std::vector<std::string> carried;
        // The visit covers both what is in the hand and what is snapped to the body. It does not
        // climb to the chair, which holds her and is not held by her.
        doll().RunActionOnSnappedObjectsRecursive(
            [&](InteractableObjectBaseInit& init) {
                carried.push_back(init.name());
                return VisitResult::Continue;
            },
            0);
        EXPECT_THAT(carried, testing::ElementsAre("rattle", "pebble"));
        relaunch();
    }

    // What is held, what lies in the lap and the seat under her go one after another, with frames
    // in between, so that the doll is updated after each loss.
    for (const auto* name : {"rattle", "pebble", "Chair"}) {
        destroy(name);
        stepSeconds(0.3f);
    }
}

TEST_F(CharacterPlayTest, AHandComesBeforeAHolderAndWhatIsSnappedKeepsItsSize) {
    // Body part 5 shares the trigger of the near hand, so that one spot offers both a hand and a
    // holder to whatever is dropped there.
    openWithDoll(R"("bodyParts": {"5": {"triggerForwarder": "NearHand"}})");
    // With the figure enlarged by half, a pebble that took on its parent's scale would come out
    // 1.5 high. The check at the end expects a world scale of 1.
    doll().animationTransform().setLocalScale({1.5f, 1.5f, 1});
    spawnTrinket("both", format(R"({}, "HandHeld": {{}})", SMALL));
    spawnTrinket("pebble", SMALL, 4);

    dragToPart("both", "NearHand");
    // It fits both, and the hand wins: it counts as held, and no holder has it.
    EXPECT_EQ(doll().itemsInHands().size(), 1u);
    EXPECT_FALSE(holderObjectOf(object("both")));

    // The pebble has no `HandHeld`, so the hand is no choice for it and the holder at the same
    // spot takes it.
    dragToPart("pebble", "NearHand");
    EXPECT_EQ(holderObjectOf(object("pebble")), &object("doll"));
    EXPECT_NEAR(object("pebble").transform().lossyScale().y, 1, 0.01f);
}

// Whoever stands on the wagon rides to every location with what she holds. A piece of this location's scene is in no
// other: her hand does not take it, and it stays here, while a toy of her own goes along in it.
TEST_F(CharacterPlayTest, ADollOnTheWagonTakesNoPieceOfTheLocationInHand) {
    // This and the save file have to be in place before openWithDoll(), which opens the location.
    locationMembers = R"("GameController": {"transporterForwarder": "Transporter"})";
    addFile("resources/DefaultSaveFiles/Transporter.json", R"({"saveDatas": []})");
    // `StaticObjectId` is what marks the kit as a piece of this location's scene. The rattle
    // spawned further down is of the same kind but has no such mark, so the address alone makes
    // the difference.
    openWithDoll("", R"({"Transporter": {"extends": "transporter/station", "position": [0, -2.2]},
        "Kit": {"extends": "test/rattle", "position": [-5, -2.5], "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
    stepSeconds(2.5f);
    carry("doll", {0, 1});
    letGo();
    // All that follows depends on her standing on the wagon and not on the ground beside it, hence
    // the assertion on the surface's name.
    const Handle<ISurface> under = object("doll").IsSnappedToSurface();
    ASSERT_TRUE(under && under->GetInit().name() == "Bed");

    dragToPart("Kit", "NearHand");
    EXPECT_TRUE(doll().itemsInHands().empty());
    // The refused piece is not left hanging at her hand but lands on a surface.
    EXPECT_TRUE(object("Kit").IsSnappedToSurface());
    spawn("test/rattle", {3, GROUND_Y});
    dragToPart("rattle", "NearHand");
    ASSERT_EQ(doll().itemsInHands().size(), 1u);

    relaunch();
    stepSeconds(2.5f);
    // The toy came back in her hand, and the wagon's save does not mention the kit.
    EXPECT_EQ(doll().itemsInHands().size(), 1u);
    EXPECT_THAT(savedText("Transporter"), testing::Not(testing::HasSubstr("Kit")));
}

TEST_F(CharacterPlayTest, ADollThatVanishesLeavesWhatItCarriedOnTheGround) {
    openWithDoll();
    spawn("test/rattle", {3, GROUND_Y});
    spawnTrinket("pebble", SMALL, 4);
    dragToPart("rattle", "NearHand");
    dragToPart("pebble", "Lap");
    ASSERT_EQ(doll().itemsInHands().size(), 1u);
    ASSERT_EQ(holderObjectOf(object("pebble")), &object("doll"));

    // Unlike a plain Destroy, this first frees what she holds and what is snapped to her, so that
    // the rattle and the pebble survive her and fall.
    Spawning::UnsnapEverythingAndDestroy(object("doll"), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
    stepSeconds(1);
    EXPECT_TRUE(objects("doll").empty());
    EXPECT_TRUE(object("rattle").IsSnappedToSurface());
    EXPECT_TRUE(object("pebble").IsSnappedToSurface());
}

// Somebody who sits on a piece that goes, as one that the room editor takes away, gets up with what she holds and what
// lies in her lap, and so she is found after a restart: the pebble used to come out of her lap as she got up.
// Seated where her seat is out of reach, she is out of reach as well, and so is whatever the game, and not a finger,
// puts into her hand or her lap meanwhile, until her seat is in reach again.
TEST_F(CharacterPlayTest, WhatTheGameGivesSomebodyOutOfReachIsOutOfReachWithHer) {
    openWithDoll("", R"({"Chair": {"extends": "test/chair", "position": [-4, -2.5]}})");
    carry("doll", {-4, -0.5f});
    letGo();
    step(4);
    ASSERT_EQ(holderObjectOf(object("doll")), &object("Chair"));
    // The link and the block use the same key, "shut". The link passes the chair's block under
    // that key on to whoever sits there, and it lasts as long as the chair's tracker.
    BlockWhatItHoldsWithIt(*object("Chair").GetProperty<SnapperHolder>(), "shut", object("Chair").sceneObjectTracker());
    object("Chair").SetInteractionsBlockState("shut", true);
    step();
    // Only the chair was blocked, so the doll can have this from her seat alone.
    ASSERT_TRUE(object("doll").shouldBlockInteractions());

    InteractableObjectBaseInit& rattle = giveRattle(doll());
    spawnTrinket("pebble", SMALL, 4);
    // The pebble is snapped by code, immediately and by force, since a finger could not bring it
    // to a lap that is out of reach.
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(bodyPart("lap").snapperHolder()->snapperHolder(),
                                                       object("pebble"), commonArgs(),
                                                       {.isImmediate = true, .force = true}));
    settle();
    ASSERT_EQ(holderObjectOf(object("pebble")), &object("doll"));
    ASSERT_EQ(doll().itemsInHands().size(), 1U);
    // Asks what a finger at the middle of the thing's collider would pick up. Being unblocked is
    // not enough: it also has to be the thing itself and not something in front of it.
    const auto reached = [&](InteractableObjectBaseInit& thing) {
        return drive::gamePicksUpAt(0, screen(thing.currentSortingData().WorldPosForCollisionCenter2D(
                                           thing.transform()))) == &thing.sceneObject();
    };
    for (InteractableObjectBaseInit* thing : {&rattle, &object("pebble")}) {
        SCOPED_TRACE(thing->name());
        // Neither thing was blocked by the test. Both came to her after the block was set, so they
        // must have taken it over from her.
        EXPECT_TRUE(thing->shouldBlockInteractions());
        EXPECT_FALSE(reached(*thing));
    }

    // Lifting the chair's block alone has to free the doll and, through her, both things.
    object("Chair").SetInteractionsBlockState("shut", false);
    step();
    for (InteractableObjectBaseInit* thing : {&rattle, &object("pebble")}) {
        SCOPED_TRACE(thing->name());
        EXPECT_FALSE(thing->shouldBlockInteractions());
        EXPECT_TRUE(reached(*thing));
    }
}

TEST_F(CharacterPlayTest, SomebodyWhoseChairGoesGetsUpWithWhatSheHoldsAndWhatLiesInHerLap) {
    openWithDoll("", R"({"Chair": {"extends": "test/chair", "position": [-4, -2.5]}})");
    spawn("test/rattle", {3, GROUND_Y});
    spawnTrinket("pebble", SMALL, 4);
    carry("rattle", place("NearHand"));
    letGo();
    dragToPart("pebble", "Lap");
    carry("doll", {-4, -0.5f});
    letGo();
    step(4);
    ASSERT_EQ(holderObjectOf(object("doll")), &object("Chair"));
    // Looks the objects up anew on each call, so that it still holds after the relaunch, when the
    // earlier objects are gone. The size is checked first, so an empty hand fails the test without
    // reading held[0].
    const auto keepsAll = [&] {
        const auto held = doll().itemsInHands();
        EXPECT_TRUE(held.size() == 1 && held[0] && &held[0]->GetInit() == &object("rattle"));
        EXPECT_EQ(holderObjectOf(object("pebble")), &object("doll"));
    };
    keepsAll();

    // The chair goes with a time of 0.25 and not at once, so a full second is stepped before it is
    // expected to be gone.
    Spawning::Destroy(object("Chair"), resolver(), Spawning::DeletePurpose::ForceDestroy, 0.25f);
    stepSeconds(1);
    settle();
    ASSERT_TRUE(objects("Chair").empty());
    EXPECT_FALSE(holderObjectOf(object("doll")));
    EXPECT_TRUE(object("doll").IsSnappedToSurface());
    keepsAll();
    relaunch();
    step(4);
    SCOPED_TRACE("After a restart");
    EXPECT_TRUE(object("doll").IsSnappedToSurface());
    keepsAll();
}

TEST_F(CharacterPlayTest, ATouchPullsOffWhatMayComeOff) {
    openWithDoll();
    // `part` names a place on the figure, such as "Hat", while wear() and worn() take the body
    // part's own name, "hat".
    const auto pull = [&](std::string_view part) {
        player.drag(screen(place(part)), screen({4, 0}));
        settle();
    };

    // A finger that only asks hears that the cap would take it, and the cap stays on: the view does not pan there,
    // and the doll is not what a finger there picks up, as she is by her head.
    wear("hat", "cap");
    // An input manager without any input, so that the probe is a plain question with no finger
    // behind it.
    InputManager noInput(commonArgs().cameraController().MainCamera(), {}, {});
    const TouchQuery probe{{}, commonArgs(), {}, *bodyPart("hat").triggerForwarder(), 0, noInput, false};
    const Option<TouchResult> answer = doll().GetTouchResult(probe);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->as<TouchResult::Consumed>());
    EXPECT_FALSE(controller().interactionManager()->pansAt(0, screen(place("Hat"))));
    EXPECT_EQ(drive::gamePicksUpAt(0, screen(place("Hat"))), nullptr);
    EXPECT_EQ(drive::gamePicksUpAt(0, screen(place("Head"))), &object("doll").sceneObject());
    // None of the questions above has changed anything.
    EXPECT_EQ(worn("hat"), "cap");

    pull("Hat");
    EXPECT_EQ(worn("hat"), "");
    // Bare, the head's top passes a finger on.
    EXPECT_FALSE(doll().GetTouchResult(probe));
    EXPECT_TRUE(controller().interactionManager()->pansAt(0, screen(place("Hat"))));
    EXPECT_NEAR(object("garment").position2D().x, 4, 0.5f);
    // The loose garment is removed so that the next one pulled off is the sole object named
    // "garment".
    destroy("garment");

    // One of a pair comes off alone, and both together.
    wear("near", "glove", 1);
    pull("NearHand");
    EXPECT_EQ(property<SpineCharacterClothingItem>("garment").skinAsset()->name(), "glove");
    destroy("garment");

    wear("far", "glove", 0);
    wear("near", "glove", 1);
    pull("NearHand");
    // The two names joined are empty only if both hands are bare.
    EXPECT_EQ(worn("far") + worn("near"), "");
    ASSERT_EQ(objects("garment").size(), 1u);
    // Two gloves come off as one garment, which wears the skin of the pair, "gloves", and not that
    // of a single one.
    EXPECT_EQ(property<SpineCharacterClothingItem>("garment").skinAsset()->name(), "gloves");

    // The shirt has the same pull as the cap and stays on: not every garment may come off.
    pull("Top");
    EXPECT_EQ(worn("top"), "shirt");
}

TEST_F(CharacterPlayTest, AGarmentPulledOffThatTheFingerCannotCarryDropsToTheGround) {
    // Every garment comes out locked, so that the finger that pulls one off cannot carry it.
    addTemplate("test/doll/garment", R"({
        "Body": {},
        "InteractableObjectHolder": {"addressType": "SpawnableObjectId", "interactableObject": {
            "sortingData": {"size": [0.5, 0.5, 0.01], "bottomAreaYSize": 0.1},
            "properties": {
                "Draggable": {"specificTriggerForwarders": ["Grip"], "offsetSettingsOverride": "/location/settings/big_offset"},
                "Locked": {},
                "Snapper": {},
                "SpineCharacterClothingItem": {"animationTemplate": "@figure", "animationController": "settings/still",
                    "spritesVisualParent": "Sprites", "spineVisualParent": "Figure", "spriteVisual1": "Sprites/First",
                    "spriteVisual2": "Sprites/Second", "textureRenderer": "Textures/First",
                    "textureRenderer2": "Textures/Second", "textureMaterial": "/figures/palette_preview"}
            }
        }},
        "children": {
            "Grip": {"BoxCollider": {"size": [0.5, 0.5]}, "TriggerForwarder": {}},
            "Figure": {},
            "Sprites": {"children": {"First": {"SpriteRenderer": {}}, "Second": {"SpriteRenderer": {}}}},
            "Textures": {"children": {"First": {"MeshRenderer": {}}, "Second": {"MeshRenderer": {}}}}
        }
    })");
    // The garment's template is set before the location opens, so that the cap pulled off below is
    // made from it.
    openWithDoll();
    wear("hat", "cap");
    // The finger ends at a height of 2, well above the ground, so a garment that merely stopped
    // being carried would be seen in the air.
    player.drag(screen(place("Hat")), screen({4, 2}));
    settle();
    EXPECT_EQ(worn("hat"), "");
    const InteractableObjectBaseInit& loose = object("garment");
    EXPECT_FALSE(loose.GetProperty<IDraggable>()->IsDragged());
    EXPECT_TRUE(loose.IsSnappedToSurface()) << "It lies on the ground, not in the air where it came off.";
}

TEST_F(CharacterPlayTest, AGarmentBroughtPastAHandIsPutOnWhereItIsLetGo) {
    openWithDoll();
    wear("hat", "cap");
    player.drag(screen(place("Hat")), screen({4, 0}));
    settle();
    ASSERT_EQ(worn("hat"), "");

    // The hand reaches for it on its way, but it is let go on the head.
    carry("garment", place("NearHand"));
    const Vector2 hand = screen(place("NearHand"));
    for (int i = 1; i <= 40; ++i) {
        // The path runs in screen space from the hand, nearly there at i = 1, to exactly the head
        // at i = 40, where the factor is 1.
        player.move(0, glm::mix(hand, screen(place("Hat")), static_cast<float>(i) / 40));
    }
    player.wait(20);
    letGo();
    EXPECT_EQ(worn("hat"), "cap");
    // The hand's reach on the way must leave nothing behind: the cap is worn, not held.
    EXPECT_TRUE(doll().itemsInHands().empty());
}

TEST_F(CharacterPlayTest, EyesGlanceAboutAndFollowWhatIsCarried) {
    // The doll's glances have no period at all.
    openWithDoll();
    std::set<float> glances;
    for (int i = 0; i < 5; ++i) {
        step();
        glances.insert(gaze().x);
        // The division turns the eye's ellipse, 0.1 wide and 0.05 high from its middle, into a
        // unit circle: a gaze of (0.06, 0.04) becomes (0.6, 0.8), of length 1. The extra 0.001 is
        // for rounding.
        EXPECT_LE(glm::length(gaze() / Vector2(0.1f, 0.05f)), 1.001f);
    }
    EXPECT_EQ(glances.size(), 5u);

    spawn("test/trinket", {3, GROUND_Y});
    // Four units to the left is far beyond the eye, so the pupil goes to its full 0.1 on that
    // side.
    carry("trinket", place("Figure/Eye") + Vector2(-4, 0));
    EXPECT_NEAR(gaze().x, -0.1f, 0.005f);
    letGo();

    doll().ForceFacing(Facing::Right);
    // The override is in the figure's own directions: with her facing right, an x of 1 shows as
    // -0.1 in the world. Each axis is scaled on its own, so (1, 1) gives 0.1 and 0.05 at once, a
    // corner outside the ellipse that bounds her glances.
    doll().eyesDirectionOverride = Vector2(1, 1);
    stepSeconds(0.5f);
    EXPECT_NEAR(gaze().x, -0.1f, 0.005f);
    EXPECT_NEAR(gaze().y, 0.05f, 0.005f);
}

TEST_F(CharacterPlayTest, EyesHoldAGlanceForItsPeriod) {
    openWithDoll(R"("bodyParts": {"0": {"eyes": {"followTargetData": {"minPeriod": 0.5, "maxPeriod": 0.5}}}})");
    int glances = 0;
    Vector2 last = gaze();
    for (int frame = 0; frame < 100; ++frame) {
        step();
        // Adds 1 when the gaze differs at all from the last frame, so a glance that is held has to
        // stay exactly equal.
        glances += gaze() != last;
        last = gaze();
    }
    // 100 frames are a little over 1.6 seconds.
    EXPECT_THAT(glances, testing::AllOf(testing::Ge(3), testing::Le(4)));
}

TEST_F(CharacterPlayTest, SoapFoamsUntilEitherIsGone) {
    openWithDoll();
    // The soap goes first and the doll second, so the doll is still there for both rounds, and
    // each round brings a new soap.
    for (const auto* victim : {"soap", "doll"}) {
        spawnTrinket("soap", entering("soap"));
        const auto foam = [&] { return object("soap").sceneObject().componentsInChildren<ParticleSystem>().size(); };
        carry("soap", place("Top"));
        // The soap's particle systems are counted before the wait, so the check is on growth:
        // about four more in a second.
        const std::size_t before = foam();
        stepSeconds(1);
        EXPECT_NEAR(static_cast<double>(foam() - before), 4, 1);

        // The victim goes while the finger still carries the soap, and the finger lets go a second
        // later, in the first round with nothing left to hold.
        destroy(victim);
        stepSeconds(1);
        letGo();
    }
}

TEST_F(CharacterPlayTest, ABathWetsWhileItsTapIsOnAndATowelDriesInTime) {
    openWithDoll(
        "",
        format(
            R"({{"Bath": {}}})",
            objectWith(
                "test/chair",
                R"("ToggleClickable": {}, "CharacterIsWetProperty": {"target": {"snapperHolder": "."}, "clickable": "."})",
                R"("position": [-4, -2.5], "SnapperHolderForwarder": {}, "ToggleClickableForwarder": {})")));
    spawnTrinket("towel", entering("towel"));
    carry("doll", {-4, -0.5f});
    letGo();
    // Sitting in the bath is not enough: she is dry until the tap, the bath's own toggle, is on.
    EXPECT_FALSE(doll().GetBool(wet()));
    tap("Bath");
    step(2);
    EXPECT_TRUE(doll().GetBool(wet()));

    carry("doll", {0, -0.5f});
    letGo();
    carry("towel", place("Top"));
    // The towel touches her only in passing. Two seconds away from her must not dry her, while two
    // seconds held on her do.
    player.move(0, screen({4, 0}));
    stepSeconds(2);
    EXPECT_TRUE(doll().GetBool(wet()));

    player.move(0, screen(place("Top")));
    stepSeconds(2);
    EXPECT_FALSE(doll().GetBool(wet()));
    letGo();
}

TEST_F(CharacterPlayTest, AWetMatWetsWhoLandsOnItAndDropsThemWhenItIsPickedUp) {
    openWithDoll("", format(R"({{"Mat": {}}})",
                            objectWith("test/table",
                                       R"("Draggable": {}, "CharacterIsWetProperty": {"target": {"surface": "Top"}})",
                                       R"("position": [-4, -2.5])")));
    // The mat names no clickable, so standing on it is enough to get wet, with no tap to turn on.
    carry("doll", {-4, 0});
    letGo();
    stepSeconds(1);
    ASSERT_TRUE(object("doll").IsSnappedToSurface());
    EXPECT_TRUE(doll().GetBool(wet()));

    carry("Mat", {-2, -1.5f});
    // The mat is still on the finger here: she comes off as it is lifted, not when it is put down.
    EXPECT_FALSE(object("doll").IsSnappedToSurface());
    letGo();
}

TEST_F(CharacterPlayTest, ReactsToTheZonesOfOthersWithASound) {
    openWithDoll(R"("zoneEnteringDatas": [{"zones": ["characters/zones/water"], "actionsOnEnter": ["CountRuns"],
                                           "soundForZone": "sounds/lift_hum"}])",
                 format(R"({{"Rain": {}}})",
                        objectWith("test/thing", R"("InteractionZone": {"zoneTypes": ["characters/zones/water"]})",
                                   R"("position": [4, 0])")));
    const auto isHumming = [] {
        // A source is asked for its clip only once it is known to be playing.
        return std::ranges::any_of(app().scenes().active().components<AudioSource>(), [](const AudioSource* source) {
            return source->isPlaying() && source->clip()->name() == "lift_hum";
        });
    };
    EXPECT_FALSE(isHumming());
    // She is still carried when the checks run, so the reaction comes from entering the zone and
    // not from landing in it.
    carry("doll", {4, 1});
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(isHumming());
    letGo();
}

TEST_F(CharacterPlayTest, AnimationEventsRunActionsWhoseConditionsHold) {
    openWithDoll(R"("eventActions": {"breath": [{"actions": ["CountRuns"],
                                                 "conditions": [{"BoolCondition": "test/doll/variables/drinking"}]}]})");
    stepSeconds(2);
    // The breaths of these two seconds met a condition that did not hold. The next two seconds,
    // with the variable set, give two runs.
    EXPECT_EQ(runs(), 0);
    doll().SetBool(dollAsset<TovoSpineBoolAsset>("variables/drinking"), true);
    stepSeconds(2);
    EXPECT_EQ(runs(), 2);

    // So do those of what it holds, for as long as it does.
    doll().SetBool(dollAsset<TovoSpineBoolAsset>("variables/drinking"), false);
    spawnTrinket("whistle", R"("HandHeld": {"spineEventsDatas": {"breath": [{"actions": ["CountRuns"]}]}})");
    dragToPart("whistle", "NearHand");
    // The doll's own action is off again, so every run from here on is the whistle's. The second
    // while it is held gives one, and the second after the drop gives none.
    const int before = runs();
    stepSeconds(1);
    doll().TryDropItemsFromHands(true);
    stepSeconds(1);
    EXPECT_EQ(runs() - before, 1);
}

TEST_F(CharacterPlayTest, TellsWhenAnAnimationPassesAMoment) {
    openWithDoll();
    TovoSpineAnimationInit& figure = doll().animationInit();
    const DisposableTracker tracker;
    const Subject2<Unit> afterUpdate;
    // Counts how often the moment passes in that many steps of a quarter second. The subscription
    // is disposed before the count is returned, since it writes to a local, and the same tracker
    // then serves the next call.
    const auto count = [&](int track, float delay, int quarters) {
        int passes = 0;
        SpineEventDataBase::AnimStartOrLoopObs(tracker, track, afterUpdate, delay, figure).Subscribe(tracker, [&] {
            ++passes;
        });
        for (int i = 0; i < quarters; ++i) {
            // The push comes before the advance, so the first check sees the animation at its very
            // start.
            afterUpdate.Push({});
            figure.skeletonAnimationState().advance(0.25f);
        }
        tracker.Dispose();
        return passes;
    };
    const auto play = [&](bool loops) {
        figure.skeletonAnimationState().play(5, *doll().characterAnimation().GetCachedAnimationOrLogOnce("sit"), loops);
    };
    // Ten checks fall at 0, 0.25 and so on up to 2.25 seconds. The counts fit a cycle of one
    // second: without delay the moment passes at 0, 1 and 2, and with 0.4 it is noticed at 0.5 and
    // 1.5. A delay of 2 still passes twice, and without looping there is a single start.
    for (const auto& [loops, delay, expected] :
         {std::tuple(true, 0.f, 3), {true, 0.4f, 2}, {true, 0.75f, 2}, {true, 2.f, 2}, {false, 0.f, 1}}) {
        play(loops);
        EXPECT_EQ(count(5, delay, 10), expected) << loops << " " << delay;
    }

    // One track lies empty below that one, and the other does not exist.
    EXPECT_EQ(count(4, 0, 4) + count(9, 0, 4), 0);
    // One message for each of the two calls, although each made four checks.
    EXPECT_EQ(log.take("not found in the animation state for character !"), 2);
}

TEST_F(CharacterPlayTest, AVariablesChangeIsTakenBackWithoutUndoingOthers) {
    openWithDoll(R"("clothesWereChangedEffects": {"triggers": ["twirl", "bow"], "forceFacing": "Right",
                        "changeBool": {"test/doll/variables/drinking": true}, "setEnum": ["test/doll/variables/old"]})");
    const SpineCharacterVariablesChange& change = doll().clothesWereChangedEffects();
    EXPECT_EQ(change.ToString(), "Triggers: [twirl,bow], Bools: [drinking->True], Enums: [age.old]");
    int triggers = 0;
    doll().animationInit().onTrigger().Subscribe(object("doll").sceneObjectTracker(), [&] { ++triggers; });
    // Sums up the state as triggers fired, `drinking` and the age, so "0 true old" means no
    // trigger, drinking, old.
    const auto state = [&] {
        return format("{} {} {}", triggers, doll().GetBool(dollAsset<TovoSpineBoolAsset>("variables/drinking")),
                      doll().animationInit().getEnums().at(0)->name());
    };

    // The second argument applies the change or takes it back. The third, when true, holds the
    // triggers back, so the count stays 0 here.
    change.Invoke(doll(), true, true);
    EXPECT_EQ(state(), "0 true old");
    change.Invoke(doll(), false, false);
    EXPECT_EQ(state(), "0 false young");
    // Facing is not taken back with the rest: she is still turned to the right.
    EXPECT_TRUE(property<IDraggable>("doll").isFlipped());

    change.Invoke(doll(), true, false);
    // Someone else sets the age after the change did. Taking the change back then leaves "grown"
    // alone, where before it put "young" back. The 2 comes from `twirl` and `bow`, which fired
    // when the change was applied.
    doll().SetEnum(dollAsset<TovoSpineEnumCaseAsset>("variables/grown"));
    change.Invoke(doll(), false, false);
    EXPECT_EQ(state(), "2 false grown");
    // The subscription above writes to the local `triggers`, so the location is closed while that
    // still exists.
    close();
}

} // namespace
} // namespace dv::game
