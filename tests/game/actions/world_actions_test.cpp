/*
 * Runs lists of triggered actions against a small location and checks what they do to the world:
 * what is spawned, destroyed, snapped, dropped, moved, blocked or switched. A test writes its
 * lists as JSON into the script of the object "Host", opens the location, and starts a list by
 * name, with the Host or another object as the target. It then looks at who holds what, at
 * positions, at the notes that Note actions leave, and at the log. Templates, holders and loads
 * come from shared helpers, whose common snap type lets cups fit the holders. Many tests run
 * several lists in turn, each starting from the state the last one left, so the order of the lines
 * matters.
 */
#include "core/collections/sequences.h"
#include "engine/collision/collider.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/toggle_clickable.h"
#include "game/dragging/draggable_interface.h"
#include "game/props/door.h"
#include "game/props/many_variants.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snap_resolution.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/surfaces/surface.h"
#include "script.h"
#include "support/game/finger_test.h"
#include "support/game/near.h"

namespace dv::game {
namespace {

using test::near;
using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

// The snap type is the one that holderFor accepts, so whatever has this property fits those
// holders. The toys added without it are refused by them, which several tests rely on.
constexpr auto SNAPPER = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})";
// Lets actions refer to the Host through either kind of forwarder, as the lists that name
// "SnapperHolderForwarder" or "ISnapperHolderForwarder" with "." do.
constexpr auto FORWARDERS = R"("SnapperHolderForwarder": {}, "ISnapperHolderForwarder": {})";

// Gives the JSON of a holder with room for count objects. One more is refused instead of pushing
// another out: with holderFor(5), a sixth cup has to go elsewhere.
std::string holderFor(int count) {
    // Doubled braces come out of format as single ones; the lone pair is where count goes.
    return format(R"("SnapperHolder": {{"snapTypes": [{{"DefaultHolderType": "snap/types/Small"}}],
        "simultaneouslySnapped": {}, "onSnapperLimitReachedAction": "PreventSnapping"}})",
                  count);
}

// Gives each test the same templates and a Host with a script. Tests that need no Host call open()
// instead of openHost.
class WorldActionsTest : public test::WithScript<test::FingerTest> {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        // Of the templates added here, only the cup can be snapped; the four toys below are told
        // apart by name alone.
        addTemplate("cup", objectWith("test/toy", SNAPPER));
        for (const char* name : {"ball", "drum", "kite", "boat"}) {
            addTemplate(name, objectWith("test/toy", ""));
        }
    }

    /// The host holds five cups, and has the children "A", "B" and "C" in the air.
    void openHost(std::string_view lists, std::vector<std::string> others = {}) {
        // The Host joins the objects that the caller passes, which is why the vector is taken by
        // value. The last argument ends in a comma, as do the other extra members given to thing.
        // The children's positions are relative to the Host at x = 0, so their x values are also
        // world values until an action moves them.
        others.push_back(thing("Host", {0, GROUND_Y}, holderFor(5), script(lists) + "," + FORWARDERS + R"(,
            "children": {"A": {"position": [-4, 3]}, "B": {"position": [2, 3]}, "C": {"position": [4, 3]}},)"));
        openWith(others);
    }

    // Spawns objects and snaps them at once onto the holder of the object with this name. The
    // result is in snapping order, so its front is the oldest load; tests compare it directly with
    // heldBy. The holder needs room for count more objects, or the expectation inside fails.
    Objects fill(std::string_view holder, int count, const std::string& address = "cup") {
        Objects added;
        while (std::ssize(added) < count) {
            added.push_back(spawnInPlace({address}, {}, commonArgs()));
            // The holder is looked up by name for each object, so the name should mean a single
            // object at that time.
            EXPECT_TRUE(SnappingExts::TrySnappingSomethingOnIt(property<SnapperHolder>(holder), *added.back(),
                                                               commonArgs(), {.isImmediate = true}));
        }
        step(2);
        return added;
    }

    // Comparing this with an Objects vector checks the order as well as the contents.
    Objects heldBy(std::string_view holder) const { return property<SnapperHolder>(holder).TryGetSnappedInits(); }
    // The Host's children are opened without children of their own, so one found beneath them
    // while a spawn is animated belongs to that flight. It should be gone once the flight lands,
    // is cancelled or loses its object.
    static bool hasAnchor(const SceneObject& target) { return target.childCount() > 0; }

    /// An object that runs these actions when it is tapped.
    void addTappable(const std::string& address, std::string_view actions, std::string_view properties) {
        // The properties follow a comma, so callers pass at least one. In these actions "." means
        // the tapped object itself, not a Host.
        addTemplate(address,
                    objectWith("test/toy", format(R"("Clickable": {{"actions": {}}}, {})", actions, properties)));
    }
    // Invokes the clickable directly and waits for its whole list, so the checks after a click see
    // the final state.
    void click(InteractableObjectBaseInit& init) { finish(init.GetProperty<Clickable>()->InvokeAction(commonArgs())); }
};

// Five templates meet three targets, so three objects are spawned. With a delay of 1 and a flight
// of 0.5 the spawns come at 0, 1 and 2 seconds, and the last one lands at 2.5.
constexpr auto GIFT = R"("open": [{"SpawnObjectsAtTransform": {
    "templates": ["ball", "drum", "kite", "boat", "cup"], "targets": ["A", "B", "C"], "delayBetweenSpawns": 1,
    "animation": {"animation": {"MoveAnimation": {"duration": 0.5}}, "initialPosition": "."}}}])";

// Follows the timetable of GIFT on both sides of its end, then reopens the location to see that
// the gifts are kept.
TEST_F(WorldActionsTest, AGiftBoxGivesItsFirstTemplatesOneByOneAndTheyLast) {
    openHost(GIFT);
    const auto gifts = [&] { return objects("ball").size() + objects("drum").size() + objects("kite").size(); };
    const Task<> opening = start("open");
    // The first gift is there as soon as the list starts, before any step.
    EXPECT_EQ(gifts(), 1u);
    // At 2.2 seconds the third gift has been spawned but is still flying, so the task is not done.
    // The further 0.4 makes 2.6, just past the landing at 2.5.
    stepSeconds(2.2f);
    EXPECT_EQ(gifts(), 3u);
    EXPECT_FALSE(opening.isDone());
    stepSeconds(0.4f);
    EXPECT_TRUE(opening.isDone());
    EXPECT_FALSE(hasAnchor(child("C")));

    reopen();
    // A set leaves open which gift lands on which target, and rounding leaves room for small
    // shifts. Two gifts on one target would make the set too small.
    std::set<int> places;
    for (const char* name : {"ball", "drum", "kite"}) {
        EXPECT_TRUE(object(name).IsSnappedToSurface());
        places.insert(RoundToInt(object(name).position2D().x));
    }
    EXPECT_EQ(places, (std::set{-4, 2, 4}));
    // The boat is the fourth template, and there is no fourth target for it.
    EXPECT_TRUE(objects("boat").empty());
}

// Puts three flights of 3 seconds in the air together and ends each differently: the ball is
// caught, the drum is destroyed and the kite is still flying when the location is reopened. The
// order is not randomized, so the ball goes to A, the drum to B and the kite to C.
TEST_F(WorldActionsTest, AGiftInFlightIsSavedAtItsDestinationAndMayBeCaughtOrDestroyed) {
    openHost(R"("open": [{"SpawnObjectsAtTransform": {"templates": ["ball", "drum", "kite"], "randomizeOrder": false,
        "targets": ["A", "B", "C"],
        "animation": {"animation": {"MoveAnimation": {"duration": 3}}, "initialPosition": "."}}}])");
    // The test does not wait for this task, since it interferes while the flights are going on.
    start("open").forget();
    step(5);
    // The ball has no snapper, so the holder does not take it and the result asks for a drop. The
    // new parent set below is what stands for the catch.
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(property<SnapperHolder>("Host"), object("ball"), commonArgs())
                    .shouldDrop);
    Spawning::Destroy(object("drum"), resolver(), Spawning::DeletePurpose::Destroy, 0);
    object("ball").transform().setParent(&sceneObject("Host").transform());
    step(3);
    // The place is read a few steps after the change of parent and compared exactly much later. A
    // flight that still drove the ball would move it in between.
    const Vector2 caughtAt = object("ball").position2D();
    step(30);
    EXPECT_EQ(object("ball").position2D(), caughtAt);
    EXPECT_EQ(object("ball").sceneObject().parent(), &sceneObject("Host"));
    // A flight whose object was taken or destroyed has to clear its target too, not just one that
    // lands.
    EXPECT_FALSE(hasAnchor(child("A")));
    EXPECT_FALSE(hasAnchor(child("B")));

    // Proves that the kite is still in flight. Without this, the check after reopening would also
    // pass for a kite that had simply landed at x = 4.
    ASSERT_TRUE(hasAnchor(child("C")));
    reopen();
    EXPECT_NEAR(object("kite").position2D().x, 4, 0.01f);
}

// Cancels during the wait between the first and the second spawn: what exists stays, and nothing
// more comes.
TEST_F(WorldActionsTest, ACancelledRowKeepsWhatItHasSpawned) {
    openHost(GIFT);
    const std::size_t before = resolver().initToHolder().size();
    const CancellationSource cancel;
    const Task<> opening = start("open", {.token = cancel.token()});
    step(5);
    cancel.cancel();
    // The task ends within cancel itself; no step is taken before this check.
    EXPECT_TRUE(opening.isDone());
    // Goes past 1 and 2 seconds, when the second and third gifts would have been spawned, so the
    // count below shows that they were really called off.
    stepSeconds(2.5f);
    EXPECT_EQ(resolver().initToHolder().size(), before + 1);
    EXPECT_FALSE(hasAnchor(child("A")));
}

// Runs many kinds of action with the flag that makes a run a preview. Several of them would spawn,
// unsnap or destroy something in a real run, and some name objects that do not exist.
TEST_F(WorldActionsTest, APreviewChangesNothingInTheWorld) {
    openHost(R"("all": [{"SpawnObjectAt": "ball"}, {"SpawnObjectAtTransform": ["ball", "A"]},
        {"SpawnObjectsAtTransform": {"templates": ["ball"], "targets": ["A"]}}, {"SpawnObjectAndSnap": ["cup", "."]},
        {"SpawnObjectAtTransformAndDoTriggerActions": {"templates": ["ball"], "target": "A"}},
        {"ReSnapEverythingOnISnapperHolder": "."}, {"UnsnapFromHolder": "."}, "SortScene",
        {"TeleportThisHolderToOtherHolder": {"target": ["nowhere"]}},
        {"TeleportHolderRefToOtherHolder": {"source": ["nowhere"]}}, {"DestroyObject": [".", true]},
        {"OpenOrCloseCharacterSelection": true}])");
    // Gives the unsnapping kinds a load that they could lose; an empty holder would prove nothing.
    fill("Host", 1);
    const std::size_t before = resolver().initToHolder().size();
    // The list has to get through with default CommonArgs as well as with the fixture's filled
    // ones, so a preview may not depend on what those arguments carry.
    for (const CommonArgs args : {CommonArgs(), CommonArgs(commonArgs())}) {
        finish(list("all").InvokeAction(object("Host"), {args, false}));
        step(2);
    }
    EXPECT_EQ(resolver().initToHolder().size(), before);
    EXPECT_EQ(heldBy("Host").size(), 1u);
}

// Covers a spawn that snaps, one that is refused for lack of room, one that is refused for lack of
// a snapper, and one whose template is unknown.
TEST_F(WorldActionsTest, ADispenserFillsItsHolderAndDropsWhatThatRefuses) {
    openHost(R"("give": [{"SpawnObjectAndSnap": ["cup", "."]}],
                "offer": [{"SpawnObjectAt": {"template": "ball", "trySnapping": true, "offset": [3, 2, 0]}}],
                "missing": [{"SpawnObjectAtTransform": ["unicorn", "A"]}])");
    // Six cups for five places: the last is refused, which is logged, and it ends on the ground
    // instead of vanishing.
    for (int count = 0; count < 6; ++count) {
        run("give");
    }
    EXPECT_EQ(heldBy("Host").size(), 5u);
    EXPECT_TRUE(log.take("result="));
    EXPECT_TRUE(objects("cup").back()->IsSnappedToSurface());

    // Snapping is tried, but a ball has no snapper. It starts above the ground because of its
    // offset and has come down by the time the list ends.
    run("offer");
    EXPECT_TRUE(object("ball").IsSnappedToSurface());
    EXPECT_LT(object("ball").position2D().y, -1.5f);
    log.takeErrors();

    // No template is called "unicorn", so the action reports the failure and the list still
    // finishes.
    run("missing");
    EXPECT_TRUE(log.take("Failed to spawn object `TemplateAddress(unicorn)`"));
    log.takeErrors();
}

// The balloon's first action destroys the object that runs the list. The delay then lets time
// pass, so the later actions run when it is long gone, and the list must still reach its end.
TEST_F(WorldActionsTest, AListGoesOnAfterDestroyingItsOwnObject) {
    addTappable("balloon", R"([{"DestroyObject": "."}, {"TriggeredDelay": 0.1}, {"Note": "gone"},
                               {"DestroyObject": "."}, {"SetLocalPosition": "."}, {"Note": "end"}])",
                holderFor(1));
    open();
    InteractableObjectBaseInit& balloon = spawn("balloon", {0, GROUND_Y});
    // The handle is kept because the load outlives its holder: it drops to the ground when the
    // balloon goes.
    const auto load = fill("balloon", 1).front();
    click(balloon);
    // Both notes come through although the actions between them fail, so a failing action does not
    // stop those after it.
    EXPECT_EQ(notes(), "gone end");
    EXPECT_TRUE(objects("balloon").empty());
    EXPECT_TRUE(load->IsSnappedToSurface());
    EXPECT_TRUE(log.take("was not found for deletion!"));
    // The log counts from zero: DestroyObject is 0, the delay 1, the note 2, the second
    // DestroyObject 3 and SetLocalPosition 4.
    EXPECT_TRUE(log.take("Exception while running 4th action SetLocalPosition!"));
    log.takeErrors();
}

// Tries three replacements: a plate with one load, a plate with two, and an egg whose successor
// can neither be held nor hold.
TEST_F(WorldActionsTest, AReplacementTakesThePlaceAndASingleLoadAndNothingHangsInTheAir) {
    // The parentheses make the inner sum a std::string first. SNAPPER + "," would add two
    // character pointers, which does not compile.
    const std::string both = SNAPPER + ("," + holderFor(2));
    addTemplate("saucer", objectWith("test/toy", both));
    addTappable("plate", R"([{"ReplaceObject": [".", "saucer"]}])", both);
    addTappable("egg", R"([{"ReplaceObject": [".", "ball"]}])", both);
    openHost("");

    // The plate is held by the Host and itself holds one cup. The saucer has to take over both
    // links: its place in the Host and the cup on it.
    InteractableObjectBaseInit& plate = *fill("Host", 1, "plate").front();
    const Objects one = fill("plate", 1);
    click(plate);
    EXPECT_EQ(heldBy("Host"), objects("saucer"));
    EXPECT_EQ(heldBy("saucer"), one);

    InteractableObjectBaseInit& fullPlate = spawn("plate", {3, GROUND_Y});
    // The first plate has been replaced by now, so the name "plate" means the one on the ground.
    // Two loads are not handed over to the new saucer, though it has room for two; they drop.
    const Objects two = fill("plate", 2);
    click(fullPlate);
    EXPECT_TRUE(two[0]->IsSnappedToSurface() && two[1]->IsSnappedToSurface());
    EXPECT_TRUE(objects("saucer").back()->IsSnappedToSurface());

    // A ball neither snaps nor holds.
    InteractableObjectBaseInit& egg = *fill("Host", 1, "egg").front();
    // The egg is in the Host's holder with a cup on it. The ball cannot keep that place or the
    // cup, so both must come down instead of staying where the egg was.
    const Objects loose = fill("egg", 1);
    click(egg);
    EXPECT_TRUE(object("ball").IsSnappedToSurface());
    EXPECT_TRUE(loose[0]->IsSnappedToSurface());
    log.takeErrors();
}

// Cups are held in the order they were snapped. The first part takes them from either end; the
// second disturbs a run that is putting them out one by one.
TEST_F(WorldActionsTest, UnsnappingCountsFromEitherEndAndSkipsWhatWasTakenMeanwhile) {
    openHost(R"("oldest": [{"UnsnapFromHolder": {"snapperHolder": ".", "countToUnsnap": 2}}],
        "newest": [{"UnsnapFromHolder": {"snapperHolder": ".", "countToUnsnap": 2, "reverseUnsnapOrder": true}}],
        "food": [{"UnsnapFromHolder": {"snapperHolder": ".", "snapTypeFilters": ["snap/types/Food"]}}],
        "hop": [{"UnsnapFromHolder": {"snapperHolder": ".",
                                      "dropItemOnTheGroundNextToContainer": {"parentData": {"left": "."}}}}])",
             {thing("Shelf", {4, 1}, holderFor(1))});
    const Objects cups = fill("Host", 5);
    // The cups are of another snap type, so this filter matches none and the five stay.
    run("food");
    run("oldest");
    // Of cups 0 to 4, "oldest" takes 0 and 1, and "newest" then takes 4 and 3, which leaves 2.
    EXPECT_EQ(heldBy("Host"), Objects(cups.begin() + 2, cups.end()));
    run("newest");
    EXPECT_EQ(heldBy("Host"), Objects{cups[2]});
    EXPECT_TRUE(cups[0]->IsSnappedToSurface());

    const Objects more = fill("Host", 3);
    const Task<> hopping = start("hop");
    step(5);
    // The Host held cup 2 and three new ones. So far only cup 2, the oldest, has left, so the hops
    // go one after another and the others can still be changed under the running action.
    EXPECT_EQ(heldBy("Host"), more);
    // One waiting cup moves to the shelf and the next is destroyed. The action must pull neither
    // back and still put out the last.
    more[0]->GetProperty<ICustomSnapper>()->TryUnsnap();
    SnappingExts::TrySnappingSomethingOnIt(property<SnapperHolder>("Shelf"), *more[0], commonArgs());
    Spawning::Destroy(*more[1], resolver(), Spawning::DeletePurpose::Destroy, 0);
    finish(hopping);
    settle();
    EXPECT_EQ(heldBy("Shelf"), Objects{more[0]});
    EXPECT_TRUE(more[2]->IsSnappedToSurface());
    // The cup has to be back at full size and on the ground beside the Host, which stands at x =
    // 0.
    EXPECT_TRUE(near(Vector2(more[2]->transform().lossyScale()), {1, 1}));
    EXPECT_NEAR(more[2]->position2D().x, 0, 0.51f);
}

TEST_F(WorldActionsTest, WhatIsPutOutBesideAHostWhoseGroundHasNoRoomNearLiesFartherAlongUnwarned) {
    openHost(R"("hop": [{"UnsnapFromHolder": {"snapperHolder": ".",
                                      "dropItemOnTheGroundNextToContainer": {"parentData": {"left": "."}}}}])");
    const Objects cups = fill("Host", 1);
    // The ground is taken from its left end to x = 10, so that no free place is near the host.
    Surface& ground = property<Surface>("Ground");
    // Centred on x = -2 with a width of 24, the cutout reaches from -14 to 10.
    const std::vector<Cutout> taken = {CutoutEntry{object("Ground").getTransform(), {-2, GROUND_Y}, {24, 2}, {}}};
    // The callback keeps its own copy of the cutouts, since the surface may still call it after
    // the test's locals are gone. It adds to the list and leaves entries from elsewhere in place.
    ground.setGetCutoutsList([taken](const Droppable&, std::vector<Cutout>& cutouts) {
        cutouts.insert(cutouts.end(), taken.begin(), taken.end());
    });
    run("hop");
    settle();
    // take gives a number here, and zero shows that the search for a place did not log this
    // warning on its way to the far end.
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
    EXPECT_TRUE(cups[0]->IsSnappedToSurface());
    EXPECT_GT(cups[0]->position2D().x, 10);
}

// In these lists "." is the Host, which has the script, while the target is whatever startFor is
// given. The same list can thus serve the shelf, a cup or a ball.
TEST_F(WorldActionsTest, SnapActionsMoveWhatFitsAndLeaveTheRestWhereItIs) {
    openHost(R"("pass": [{"SnapSnappedObjectsToTargetHolder": "."}], "take": [{"SnapTargetSnapperToHolder": "."}],
                "relay": [{"ReSnapEverythingOnISnapperHolder": "."}], "shelve": [{"SnapToSnapperHolder": ["A", "Shelf"]}])",
             {thing("Shelf", {4, 1}, holderFor(2), R"("SnapperHolderForwarder": {},)")});
    const Objects cups = fill("Host", 3);
    // The Host offers three cups to a shelf with room for two. The oldest two move; the third is
    // refused and stays with the Host.
    finish(startFor(object("Shelf"), "pass"));
    EXPECT_EQ(heldBy("Shelf"), (Objects{cups[0], cups[1]}));
    EXPECT_TRUE(log.take("cond="));

    // The shelf is full, and the cup is in the host's holder.
    cups[2]->transform().setParent(&child("A").transform());
    // The list names A as its source, and the cup now lies beneath it. A refusal by the full shelf
    // must leave the cup in the air instead of dropping it.
    run("shelve");
    EXPECT_TRUE(log.take("canSnapResult="));
    EXPECT_FALSE(cups[2]->IsSnappedToSurface());
    // Snapping again what the Host holds keeps the cup there, although its parent was changed by
    // hand.
    run("relay");
    EXPECT_EQ(heldBy("Host"), Objects{cups[2]});

    finish(startFor(spawn("cup", {-3, GROUND_Y}), "take"));
    EXPECT_EQ(heldBy("Host").size(), 2u);
    // A ball cannot be snapped, so this is reported and nothing joins the two cups.
    finish(startFor(spawn("ball", {-3, GROUND_Y}), "take"));
    EXPECT_TRUE(log.take("does not have a snapper"));
}

TEST_F(WorldActionsTest, ATeleportFreesMovesAndDropsUnlessItsObjectIsGone) {
    openHost(R"("send": [{"TeleportToHolder": {"target": ["Gate", "StaticObjectId"], "offset": [1, 0, 0]}}],
        "slowly": [{"TeleportThisHolderToOtherHolder": {"target": ["Gate", "StaticObjectId"],
                                                        "animation": {"MoveAnimation": {"duration": 1}}}}],
        "lost": [{"TeleportHolderRefToOtherHolder": {"source": ["cup"], "target": ["kite"]}}])",
             {thing("Gate", {4, 1}, "")});
    // Both cups start in the Host's holder, so a teleport has to free them before it can move
    // them.
    const Objects cups = fill("Host", 2);
    finish(startFor(*cups[0], "send"));
    settle();
    // The gate is at x = 4 and the offset adds 1.
    EXPECT_NEAR(cups[0]->position2D().x, 5, 0.01f);
    EXPECT_TRUE(cups[0]->IsSnappedToSurface());

    const Task<> slowly = startFor(*cups[1], "slowly");
    step(5);
    EXPECT_FALSE(slowly.isDone());
    // The cup is destroyed during its flight of 1 second. The task has to end soon after, or a
    // list waiting for it would never go on.
    Spawning::Destroy(*cups[1], resolver(), Spawning::DeletePurpose::Destroy, 0);
    step(3);
    EXPECT_TRUE(slowly.isDone());

    // The kite is only a template here; none has been spawned, so the target cannot be found.
    run("lost");
    EXPECT_TRUE(log.take("Failed to find spawned object `kite`"));
}

// Checks first that blocks are kept by key, then how far the actions reach in a stack of a Host, a
// plate on it and two cups on the plate.
TEST_F(WorldActionsTest, BlocksAddUpByKeyAndReachThroughStacks) {
    addTemplate("plate", objectWith("test/toy", SNAPPER + ("," + holderFor(2))));
    openHost(
        R"("ab": [{"ChangeBlockedInteractionsFor": [".", true, "a"]}, {"ChangeBlockedInteractionsFor": [".", true, "b"]},
                       {"ChangeBlockedInteractionsFor": [".", false, "a"]}],
        "b": [{"ChangeBlockedInteractionsFor": [".", false, "b"]}],
        "top": [{"EnableDisablePropertiesInSnappedObjects": {"snapperHolder": ".", "disableDraggingTags": ["top"]}}],
        "deep": [{"EnableDisableDraggingAndInteractionsRecursivelyForSnappedObjects": {
            "ref": {"SnapperHolderForwarder": "."}, "draggingTags": ["shut"], "interactionsTags": ["shut"]}}],
        "free": [{"EnableDisableDraggingAndInteractionsRecursively": [["."], true, ["shut"], ["shut"]]}],
        "each": [{"RunTriggerActionsOnSnappedObjects": {"snapperRef": {"ISnapperHolderForwarder": "."},
                                                        "triggeredActions": [{"Note": "x"}]}}],
        "all": [{"RunTriggerActionsOnSnappedObjects": {"snapperRef": {"SnapperHolderForwarder": "."},
                                                       "triggeredActions": [{"Note": ["x", 1]}], "recursively": true}}])");
    // Keys "a" and "b" are added and "a" is removed, so "b" alone still blocks. Only after the
    // second list has removed it is the Host free.
    run("ab");
    EXPECT_TRUE(object("Host").shouldBlockInteractions());
    run("b");
    EXPECT_FALSE(object("Host").shouldBlockInteractions());

    fill("Host", 1, "plate");
    fill("plate", 2);
    run("top");
    // The plain kind reaches what the Host holds directly, the plate, and not the cups on it.
    EXPECT_FALSE(property<IDraggable>("plate").IsInteractable());
    EXPECT_TRUE(property<IDraggable>("cup").IsInteractable());
    // The recursive kind goes down to the cups. The Host is where the walk starts and is not
    // blocked itself.
    run("deep");
    EXPECT_FALSE(property<IDraggable>("cup").IsInteractable());
    EXPECT_TRUE(object("cup").shouldBlockInteractions());
    EXPECT_FALSE(object("Host").shouldBlockInteractions());
    run("free");
    EXPECT_FALSE(object("cup").shouldBlockInteractions());

    run("each");
    // The Host holds one object directly, hence one note. Reading the notes also clears them for
    // the next check.
    EXPECT_EQ(notes(), "x");
    const Task<> all = start("all");
    // The plate and two cups make three notes. They are there at once although each note lasts 1
    // second, so the objects run their actions side by side; the task still waits for them.
    EXPECT_EQ(notes(), "x x x");
    EXPECT_FALSE(all.isDone());
}

// A is named in both the list to enable and the list to disable, and must end enabled.
TEST_F(WorldActionsTest, SwitchesEndEnabledAndALidSwapsAfterItsDelay) {
    openHost(
        R"("switch": [{"EnablerDisablerAction": {"objects": {"enableObjects": ["A"], "disableObjects": ["A", "B", "Gate"],
                                                                  "disableComponents": [":BoxCollider"]}}}],
        "lid": [{"ToggleInteraction": {"initialEnabled": ["C"], "onTapEnabled": ["B"], "delay": 0.5,
                                       "colliders": {"afterTapColliders": ["."]}}}])",
        {thing("Gate", {4, 1}, "")});
    run("switch");
    EXPECT_TRUE(child("A").isActiveSelf());
    EXPECT_FALSE(child("B").isActiveSelf());
    // An object such as the gate is disabled under a key, unlike the plain child B, whose active
    // flag is cleared.
    EXPECT_TRUE(object("Gate").sceneObjectDisablers().contains("EnablerDisablerAction"));
    EXPECT_FALSE(sceneObject("Host").requireComponent<Collider>().isEnabled());

    const Task<> lid = start("lid");
    // B was switched off by the first list, so it can show that nothing changes before the delay
    // of 0.5 has passed.
    stepSeconds(0.4f);
    EXPECT_FALSE(child("B").isActiveSelf());
    finish(lid);
    EXPECT_TRUE(child("B").isActiveSelf() && !child("C").isActiveSelf());
    EXPECT_EQ(sceneObject("Host").layer(), 23);
    // A second run swaps back: C for B, and the layer of the Host's collider object from 23 to 6.
    run("lid");
    EXPECT_TRUE(child("C").isActiveSelf());
    EXPECT_EQ(sceneObject("Host").layer(), 6);
}

// A change asked for while the lamp is locked is put off until it is unlocked. It must then
// compare the lamp with the wanted state, since a blind tap would turn a lamp that is already on
// off again.
TEST_F(WorldActionsTest, ADeferredToggleChangeLooksAgainBeforeItTaps) {
    openHost(R"("on": [{"ChangeToggleClickableState": {"ref": "Lamp", "state": true, "isNonSkippable": false}}],
                "flip": [{"ToggleToggleClickableState": "Lamp"}],
                "lock": [{"EnableDisableToggleClickable": ["Lamp", "key", false]}],
                "unlock": [{"EnableDisableIClickable": [["Lamp"], "key", true]}])",
             {thing("Lamp", {3, GROUND_Y}, R"("ToggleClickable": {})",
                    R"("ToggleClickableForwarder": {}, "IClickableForwarder": {},)")});
    const auto& lamp = property<ToggleClickable>("Lamp");
    for (const bool isSwitchedMeanwhile : {false, true}) {
        // The order matters: the lock must be there when "on" runs, so that the change is deferred
        // and the lamp is still off right after unlocking.
        run("lock");
        run("on");
        run("unlock");
        EXPECT_FALSE(lamp.isOn());
        if (isSwitchedMeanwhile) {
            // Turns the lamp on by another way before the deferred change comes round, so that the
            // change has nothing left to do.
            run("flip");
        }
        step(2);
        EXPECT_TRUE(lamp.isOn());
        // Turns the lamp off again, so the second pass starts like the first.
        run("flip");
    }
}

// Runs the same actions on Long with five states and Short with two. What a list keeps from one
// object has to give a valid state on the other.
TEST_F(WorldActionsTest, OneCounterServesObjectsWithDifferentNumbersOfStates) {
    addFile("look.asset.json", R"("ManyVariantsType")");
    // The states come in as a JSON array and fill the single open pair of braces; the doubled ones
    // are literal.
    const auto withStates = [](std::string_view states) {
        return format(R"("ManyVariantsProperty": {{"variants": [{{"type": "look",
                            "variantEffectsV2": {{"stateToggle": {{"variants": {}}}}}}}]}})",
                      states);
    };
    openHost(
        R"("back": [{"ManyVariantsPropertyNextStateWithCounterAt": ["look", "Previous"]}],
                "next": [{"ManyVariantsPropertyNextState": ["Long", "look"]}],
                "roll": [{"RandomizedManyVariantsProperty": ["Long", "look"]}],
                "rollAt": [{"RandomizedManyVariantsPropertyAt": "look"}])",
        {thing("Long", {3, 1}, withStates(R"(["a", "b", "c", "d", "e"])"), R"("ManyVariantsPropertyForwarder": {},)"),
         thing("Short", {5, 1}, withStates(R"(["a", "b"])"))});
    const auto stateOf = [&](std::string_view name) {
        return property<ManyVariantsProperty>(name).variants()[0].currentVariant().value();
    };
    finish(startFor(object("Long"), "back"));
    // A step back from the start wraps round to the last of the five states. Short, next, must end
    // on one of its own two.
    EXPECT_EQ(stateOf("Long"), "e");
    finish(startFor(object("Short"), "back"));
    EXPECT_EQ(stateOf("Short"), "b");
    run("next");
    // Stepping on from "e", the last state, wraps round to "a".
    EXPECT_EQ(stateOf("Long"), "a");
    // list returns the stored list by reference, so the number set here is the one the next run
    // uses and the result can be foretold. The expected state matches the remainder: 7 over five
    // states leaves 2, which is "c".
    dynamic_cast<ITriggeredActionRandomized&>(*list("roll").actions_()[0]).Initialize(7);
    run("roll");
    EXPECT_EQ(stateOf("Long"), "c");
    // By the same count, 2 over two states leaves 0, which is "a".
    dynamic_cast<ITriggeredActionRandomized&>(*list("rollAt").actions_()[0]).Initialize(2);
    finish(startFor(object("Short"), "rollAt"));
    EXPECT_EQ(stateOf("Short"), "a");
    // The Host has no variants, so this run only logs that the type was not found.
    run("back");
    EXPECT_TRUE(log.take("Variant type not found`look` in `"));
}

// Each door leaves its own name as a note when it is opened, which tells which doors a list has
// really moved.
TEST_F(WorldActionsTest, AMasterSwitchOpensOnlyTheShutDoorsAndTransmutesOnce) {
    const auto leaf = [](std::string_view name) {
        // The numbered placeholder puts the name in twice, as the child's key and as the text of
        // its note.
        return format(R"("{0}": {{"BoxCollider": {{}}, "TriggerForwarder": {{}},
            "ClickablePartDoor": {{"clickActions": {{"actions": [{{"Note": ["{0}", 0.5]}}]}}}}}})",
                      name);
    };
    openHost(
        R"("open": [{"ChangeDoorsState": ["Cupboard", true]}], "bake": [{"DoTransmute": ["Cupboard"]}, "DoTransmuteSelf"])",
        {thing("Cupboard", {3, GROUND_Y},
               R"("Door": {"doors": ["Left", "Right"]}, "TransmuteOnCondition": {
                        "condition": "DontTransmuteAutomatically", "transmuteActions": [{"Note": "baked"}]})",
               format(R"("DoorForwarder": {{}}, "TransmuteOnConditionForwarder": {{}}, "children": {{{}, {}}},)",
                      leaf("Left"), leaf("Right")))});
    // With the flag false, the list opens no door and leaves no note.
    finish(list("open").InvokeAction(object("Host"), {commonArgs(), false}));
    EXPECT_EQ(notes(), "");
    // Opens the left door by itself and throws its note away, so that the list finds one door open
    // and one shut.
    finish(property<Door>("Cupboard").initDoors()[0]->InvokeAction(commonArgs(), false));
    notes();
    const Task<> opening = start("open");
    // The note of the right door lasts half a second, and the list waits for it.
    EXPECT_FALSE(opening.isDone());
    finish(opening);
    EXPECT_EQ(notes(), "Right");

    // Both actions in the list reach the cupboard, one by name and one as the target, yet a single
    // note is expected.
    finish(startFor(object("Cupboard"), "bake"));
    step(3);
    EXPECT_EQ(notes(), "baked");
}

// What blocks the doors, as the ambulance's tools block its rear door while they are out, keeps them shut when a list
// opens them.
TEST_F(WorldActionsTest, AMasterSwitchLeavesBlockedDoorsShut) {
    openHost(R"("open": [{"ChangeDoorsState": ["Cupboard", true]}])",
             {thing("Cupboard", {3, GROUND_Y}, R"("Door": {"doors": ["Left"]})",
                    R"("DoorForwarder": {}, "children": {"Left": {"BoxCollider": {}, "TriggerForwarder": {},
                        "ClickablePartDoor": {"clickActions": {"actions": [{"Note": ["Left", 0.5]}]}}}},)")});
    Door& door = property<Door>("Cupboard");
    // The block is kept under a key, and the same key is needed to lift it below.
    door.SetBlockedState("tools-out", true);
    finish(start("open"));
    EXPECT_FALSE(door.initDoors()[0]->IsOpened().value());
    EXPECT_EQ(notes(), "");

    // The same list now opens the door, which shows that the block alone had kept it shut.
    door.SetBlockedState("tools-out", false);
    finish(start("open"));
    EXPECT_TRUE(door.initDoors()[0]->IsOpened().value());
    EXPECT_EQ(notes(), "Left");
}

// The small kinds, one after another in one room: each row runs a list and shows what has changed.
TEST_F(WorldActionsTest, EachSmallKindDoesWhatItSays) {
    openHost(
        R"("lock": [{"ChangeBlockedSnapperInteractionsFor": ["Mug", true, "k"]}],
        "unlock": [{"ChangeBlockedSnapperInteractionsFor": ["Mug", false, "k"]}],
        "shelve": [{"SnapToSnapperHolder2": {"snapper": "Mug", "target": "Shelf", "forceImmediate": true}}],
        "host": [{"SnapToISnapperHolder": ["Mug", "."]}],
        "free": [{"UnsnapFromEverything": "Mug"}],
        "drop": ["UnsnapTargetFromEverything"],
        "keep": [{"UnsnapEverything": {"target": "Shelf"}}],
        "empty": [{"UnsnapEverything": {"target": "Shelf", "fall": true}}],
        "send": [{"TeleportHolderToOtherHolder": {"source": "Mug", "target": ["Gate", "StaticObjectId"]}}],
        "copy": [{"TeleportToTransform": {"source": "A", "target": "B", "offset": [0, 1, 0]}}],
        "hide": [{"ToggleObjectActiveThisHolder": false}], "show": [{"ToggleObjectActiveThisHolder": true}],
        "dice": [{"RunRandomAction": {"actions": [{"Note": "only"}]}}], "noDice": ["RunRandomAction"],
        "turn": [{"SetLocalRotationZ": ["A", 30]}], "lift": [{"SetLocalPosition": {"target": "C", "y": 5}}],
        "front": [{"SetObjectInFrontForSnapperHolder": {"target": {"left": "."}, "objectInFront": "C"}}],
        "noFront": [{"SetObjectInFrontForSnapperHolder": {"target": {"left": "."}}}],
        "sort": ["SortScene"],
        "place": [{"SpawnObjectAtTransform": ["ball", "A", [1, 0, 0]]}],
        "unpack": [{"SpawnObjectAtTransformAndDoTriggerActions": {"templates": ["kite"], "target": "B",
                                                                  "triggeredActionsWithTarget": [{"Note": "in"}]}}],
        "on": [{"ChangeToggleClickableDraggableStateForInit": true}],
        "noTaps": [{"EnableDisableClickDraggable": {"clickDraggables": ["Box"], "tag": "t", "mode": "Clicking"}}],
        "noDrags": [{"EnableDisableClickDraggable": [["Box"], "t", false, "Dragging"]}])",
        {thing("Shelf", {4, 1}, holderFor(2), R"("SnapperHolderForwarder": {}, "ISnapperHolderForwarder": {},)"),
         thing("Mug", {-2, GROUND_Y}, SNAPPER + std::string(R"(, "Draggable": {})"),
               R"("SnapperForwarder": {}, "ICustomSnapperForwarder": {}, "IDraggableForwarder": {},)"),
         thing("Gate", {6, 1}, ""), thing("Radio", {-6, GROUND_Y}, R"("ToggleClickDraggable": {"clickable": {}})"),
         thing("Box", {-5, GROUND_Y}, R"("ClickDraggable": {"clickable": {}})", R"("ClickDraggableForwarder": {},)")});
    InteractableObjectBaseInit& mug = object("Mug");
    const ICustomSnapper& snapper = *mug.GetProperty<ICustomSnapper>();
    const auto isIn = [&](std::string_view holder) { return Contains(heldBy(holder), Handle(mug)); };
    int sorts = 0;
    // The count rises with every sort in the room, whatever caused it, so the "sort" row sets it
    // to zero first.
    commonArgs().sortingEventHandler->onSort.Subscribe(mug.sceneObjectTracker(), [&] { ++sorts; });

    // The first "host" row expects the mug to stay on the shelf, because an object that is already
    // held is not taken over. After "free" the same list succeeds.
    const std::vector<std::pair<std::string, std::function<void()>>> rows = {
        {"lock",
         [&] { EXPECT_FALSE(IsSnapperInteractableWithSnapperHolder(snapper, property<SnapperHolder>("Host"))); }},
        {"unlock",
         [&] { EXPECT_TRUE(IsSnapperInteractableWithSnapperHolder(snapper, property<SnapperHolder>("Host"))); }},
        {"shelve",
         [&] {
             step(2);
             EXPECT_TRUE(isIn("Shelf"));
             // The mug is already at its slot after two steps, as the immediate snap asks for.
             EXPECT_TRUE(near(mug.position2D(),
                              Vector2(property<SnapperHolder>("Shelf").GetSnapParent(&mug).position()), 0.1f));
         }},
        {"host", [&] { EXPECT_TRUE(isIn("Shelf")); }},
        {"free",
         [&] {
             settle();
             EXPECT_FALSE(isIn("Shelf"));
             EXPECT_TRUE(mug.IsSnappedToSurface());
         }},
        {"host", [&] { EXPECT_TRUE(isIn("Host")); }},
        {"drop",
         [&] {
             settle();
             EXPECT_TRUE(heldBy("Host").empty());
             EXPECT_TRUE(mug.IsSnappedToSurface());
         }},
        {"keep",
         [&] {
             fill("Shelf", 2);
             // Runs here because the shelf has to be filled first. Without "fall" the cups are let
             // go but not dropped, so they do not reach a surface.
             run("keep");
             EXPECT_TRUE(heldBy("Shelf").empty());
             EXPECT_FALSE(objects("cup").back()->IsSnappedToSurface());
         }},
        {"empty",
         [&] {
             const Objects cups = fill("Shelf", 2);
             // The row before has emptied the shelf, so two new cups fit. With "fall" they must
             // come down.
             run("empty");
             settle();
             EXPECT_TRUE(heldBy("Shelf").empty());
             EXPECT_TRUE(cups[0]->IsSnappedToSurface() && cups[1]->IsSnappedToSurface());
         }},
        {"send",
         [&] {
             settle();
             EXPECT_NEAR(mug.position2D().x, 6, 0.01f);
             EXPECT_TRUE(mug.IsSnappedToSurface());
         }},
        {"copy", [&] { EXPECT_TRUE(near(Vector2(child("A").transform().position()), {2, 1.5f})); }},
        {"hide",
         [&] {
             // These lists act on their target, so they are started for the mug and not for the
             // Host.
             finish(startFor(mug, "hide"));
             EXPECT_FALSE(mug.sceneObject().isActiveSelf());
             finish(startFor(mug, "show"));
             EXPECT_TRUE(mug.sceneObject().isActiveSelf());
         }},
        {"dice", [&] { EXPECT_EQ(notes(), "only"); }},
        {"noDice", [&] { EXPECT_TRUE(log.take("No actions in RunRandomAction!")); }},
        {"turn", [&] { EXPECT_NEAR(child("A").transform().localEulerAngles().z, 30, 0.01f); }},
        {"lift", [&] { EXPECT_TRUE(near(Vector2(child("C").transform().localPosition()), {4, 5})); }},
        {"front",
         [&] {
             const auto inFront = property<SnapperHolder>("Host").objectInFront();
             // A failed ASSERT returns from this lambda alone: the empty handle is not followed,
             // and the later rows still run.
             ASSERT_TRUE(inFront);
             EXPECT_EQ(inFront->transform(), Handle(child("C").transform()));
         }},
        {"noFront", [&] { EXPECT_FALSE(property<SnapperHolder>("Host").objectInFront()); }},
        {"sort",
         [&] {
             sorts = 0;
             run("sort");
             EXPECT_EQ(sorts, 1);
         }},
        {"place",
         [&] {
             settle();
             // The "copy" row has put A above B, at x = 2, and the offset adds 1. A was also
             // turned by 30 degrees since, so the offset does not follow its rotation.
             EXPECT_NEAR(object("ball").position2D().x, 3, 0.01f);
             EXPECT_TRUE(object("ball").IsSnappedToSurface());
         }},
        {"unpack",
         [&] {
             EXPECT_EQ(notes(), "in");
             step(30);
             // After 30 steps the kite is still at B, in the air: this kind does not let what it
             // spawns fall.
             EXPECT_TRUE(near(object("kite").position2D(), {2, 0.5f}));
         }},
        {"on",
         [&] {
             finish(startFor(object("Radio"), "on"));
             EXPECT_TRUE(property<ToggleClickDraggable>("Radio").toggleClickable().isOn());
         }},
        {"noTaps", [&] { EXPECT_TRUE(property<ClickDraggable>("Box").clickable().blockers().contains("t")); }},
        {"noDrags", [&] { EXPECT_FALSE(property<ClickDraggable>("Box").IsInteractable()); }},
    };
    for (const auto& [name, check] : rows) {
        // Names the row in a failure message, since the checks share one loop.
        SCOPED_TRACE(name);
        // "drop" acts on its target, so it is started for the mug. The names listed below are left
        // out here because their checks start the list themselves, after some preparation or for
        // another object.
        if (name == "drop") {
            finish(startFor(mug, name));
        } else if (!Contains(std::vector<std::string>{"keep", "empty", "hide", "on", "sort"}, name)) {
            run(name);
        }
        check();
    }
    log.takeErrors();
}

} // namespace
} // namespace dv::game
