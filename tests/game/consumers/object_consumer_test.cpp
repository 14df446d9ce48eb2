/*
 * Drives bins that swallow what a finger lets go over them, and checks what is then left in the
 * location, in the bin and in the save. A test opens a small location with a consumer written as
 * JSON, brings something to it and steps the time just far enough to look at one stage, such as
 * the shrinking. One derived fixture adds a buffer that keeps things and gives them back at a tap
 * on the lid; another makes the consumer the whole object instead of a property. Reading notes()
 * starts the list afresh, so the order of those calls matters.
 */
#include "engine/render/renderer.h"
#include "game/consumers/consumer_object.h"
#include "game/consumers/destruction_buffer.h"
#include "game/consumers/object_consumer.h"
#include "game/dragging/draggable_interface.h"
#include "game/liquids/liquid_container.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/saving/spawning.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

// The bin's position in both openBin() and openWholeBin(). Tests that carry a thing to a literal x
// of 3 rely on it.
constexpr Vector2 BIN{3, -2.5f};

// Opens a location with one bin and offers two toys to feed it, a can and a marble. Derived
// fixtures reuse throwIn() and the templates with bins of their own.
class ObjectConsumerTest : public FingerTest {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        // The sprite gives the can a renderer, which the test of the floating picture looks up and
        // dereferences. The marble has a snapper type instead, so that a filter can tell the two
        // apart.
        addTemplate("can", objectWith("test/toy", "", R"("SpriteRenderer": {})"));
        addTemplate(
            "marble",
            objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Painting"}]})"));
    }

    // Both arguments are pasted into the JSON as they are. Members stand in front of other fields,
    // so a caller that passes some ends them with a comma.
    void openBin(std::string_view consumer, std::string_view members = "") {
        openWith({thing("Bin", BIN, fmt::format(R"("ObjectConsumerV2": {{{}}})", consumer), members)});
    }

    // Looked up by name at each call, so it finds the present bin after a reopen() too, where a
    // stored reference would not.
    ObjectConsumerV2& bin() { return property<ObjectConsumerV2>("Bin"); }

    /// Carries a thing from where it lies to just over the bin, and lets go.
    void throwIn(InteractableObjectBaseInit& thing) {
        // Grabs the thing half a unit above its position, then comes down on the bin from above.
        // It returns right after the release, so the caller decides how far into the shrinking to
        // step.
        player.down(0, screen(thing.position2D() + Vector2(0, 0.5f)));
        hover(0, BIN + Vector2(0, 1.5f));
        hover(0, BIN + Vector2(0, 0.5f));
        player.up(0);
    }
};

TEST_F(ObjectConsumerTest, AThingLetGoOverItShrinksAwayAndItIsBusyUntilItsActionsHavePlayed) {
    openBin(R"("openActions": [{"Note": "open"}], "closeActions": [{"Note": "close"}],
               "activeActions": [{"Note": ["done", 0.5]}])");
    // A handle rather than a reference, because the can is destroyed during the test: the handle
    // then turns false and can still be asked.
    Handle<InteractableObjectBaseInit> can(&spawn("can", {-3, GROUND_Y}));
    player.down(0, "can");
    carry(0, "can", {3, GROUND_Y + 0.5f});
    // This reading also clears the list, so the next one holds only what was noted from here on.
    EXPECT_EQ(notes(), "open");

    player.up(0);
    stepSeconds(0.1f);
    EXPECT_TRUE(bin().isBusy());
    ASSERT_TRUE(can) << "It shrinks before it goes";
    EXPECT_LT(can->transform().localScale().x, 1);
    EXPECT_FALSE(can->IsSnappedToSurface()) << "It is not dropped";
    stepSeconds(0.3f);
    EXPECT_FALSE(can);
    // The release closes it, and so may the contact that ends with the thing.
    EXPECT_TRUE(notes().ends_with("close done"));
    // Now 0.4 s after the release, the half-second note cannot be over, as it began after the
    // release. Another 0.5 s later it must be.
    EXPECT_TRUE(bin().isBusy()) << "Its active actions are still playing";
    stepSeconds(0.5f);
    EXPECT_FALSE(bin().isBusy());
}

TEST_F(ObjectConsumerTest, AThingCarriedAwayAgainClosesItAndStays) {
    openBin(R"("openActions": [{"Note": "open"}], "closeActions": [{"Note": "close"}])");
    Handle<InteractableObjectBaseInit> can(&spawn("can", {-3, GROUND_Y}));
    player.down(0, "can");
    carry(0, "can", {3, GROUND_Y + 0.5f});
    carry(0, "can", {-2, GROUND_Y + 0.5f});
    player.up(0);
    stepSeconds(1);
    ASSERT_TRUE(can);
    EXPECT_TRUE(can->IsSnappedToSurface());
    // Compared in full, unlike after a release over the bin: being carried away closes it exactly
    // once.
    EXPECT_EQ(notes(), "open close");
    EXPECT_FALSE(bin().isBusy());
}

TEST_F(ObjectConsumerTest, AFilterTakesOnlyWhatFitsItAndFoodItMayEat) {
    struct Case {
        const char* consumer;
        bool takesCan, takesMarble, takesPear;
    };
    // The can has no matching type, the marble has one, and the pear is food. Without a filter all
    // three are taken, even food where canConsumeFood is false. With the filter the pear gets in
    // only through canConsumeFood, while the marble passes by its type.
    const Case cases[] = {
        {R"("canConsumeFood": false)", true, true, true},
        {R"("canConsumeFood": false, "typesFilter": [{"DefaultHolderType": "snap/types/Painting"}])", false, true,
         false},
        {R"("canConsumeFood": true, "typesFilter": [{"DefaultHolderType": "snap/types/Painting"}],
            "foodParticlesPosition": ".")",
         false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consumer);
        openBin(c.consumer);
        const auto can = &spawn("can", {-3, GROUND_Y});
        const auto marble = &spawn("marble", {-1, GROUND_Y});
        const auto pear = &spawn("food/pear", {1, GROUND_Y});
        // CanDestroy only answers and takes nothing, so one opened bin serves all three questions.
        EXPECT_EQ(bin().CanDestroy(*can), c.takesCan);
        EXPECT_EQ(bin().CanDestroy(*marble), c.takesMarble);
        EXPECT_EQ(bin().CanDestroy(*pear), c.takesPear);
        close();
    }
}

TEST_F(ObjectConsumerTest, FoodWithoutAPlaceForCrumbsGoesLikeAnythingElseAndLeavesItFree) {
    // It asks for particles but names no foodParticlesPosition, which the filter test's food case
    // does. It has no activeActions either, so nothing keeps it busy once the pear is gone.
    openBin(R"("canConsumeFood": true, "shouldPlayParticlesAtFood": true)");
    Handle<InteractableObjectBaseInit> pear(&spawn("food/pear", {-2, GROUND_Y}));
    throwIn(*pear);
    stepSeconds(0.1f);
    ASSERT_TRUE(pear);
    EXPECT_TRUE(bin().isBusy());
    // The pear is gone and the bin free 0.6 s after the release in total; the look at 0.1 s caught
    // both in between.
    stepSeconds(0.5f);
    EXPECT_FALSE(pear);
    EXPECT_FALSE(bin().isBusy());
}

TEST_F(ObjectConsumerTest, AHoveringThingHidesBehindAFloatingPictureThatGoesWithIt) {
    // The mouth is 0.8 above the bin, at (3, -1.7) in the world. The can itself stays with the
    // finger while its copy is shown there at half size.
    openBin(R"("objectInteractAnimation": {"targetPosition": "Mouth", "targetScale": 0.5, "step": 2})",
            R"("children": {"Mouth": {"position": [0, 0.8]}}, )");
    Handle<InteractableObjectBaseInit> can(&spawn("can", {-3, GROUND_Y}));
    player.down(0, "can");
    carry(0, "can", {3, GROUND_Y + 0.5f});
    ASSERT_EQ(bin().interactAnimations().size(), 1u);
    // Kept as a handle so that the test can see the copy disappear later, after its entry has left
    // the map.
    const Handle<SceneObject> copy = bin().interactAnimations().begin()->second->copy();
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->transform().position().x, BIN.x, 0.01f) << "It has jumped to the mouth";
    EXPECT_NEAR(copy->transform().localScale().x, 0.5f, 0.01f);
    // The can's own renderer is off while the copy stands in for it, or it would be seen twice.
    EXPECT_FALSE(can->sceneObject().componentInChildren<engine::Renderer>()->isEnabled());
    EXPECT_TRUE(objects("can").size() == 1) << "The picture is no object of the location";

    // The thing goes while it hovers: its picture goes with it.
    Spawning::Destroy(*can, resolver(), Spawning::DeletePurpose::Destroy, 0);
    // The finger is still down here, so it is the can's destruction, not a release or a move away,
    // that has to clear the entry.
    step(3);
    EXPECT_FALSE(copy);
    EXPECT_EQ(bin().interactAnimations().size(), 0u);
    player.up(0);
}

TEST_F(ObjectConsumerTest, ItDrinksFromAHeldGlassAndSaysWhenItStartsAndStops) {
    openBin(R"("drinkingSupport": {"containerType": "food/kinds/mouth", "liquidPourSpeedPerSecondOverride": 2,
                 "toggleableActions": {"forward": [{"Note": "gulp"}], "backward": [{"Note": "ah"}]}})");
    spawn("kitchen/glass", {-2, GROUND_Y});
    // Starts with a full glass, fill amount 1, so both the first sip and the last can be waited
    // for below.
    property<LiquidContainer>("glass").setState({LiquidsState(DrinkState{Color::fromHex(0xf47c6a), Percentage(1)})});
    player.down(0, "glass");
    carry(0, "glass", {2.6f, GROUND_Y + 0.6f});
    // Waits in two stages, first for drinking to begin and then for an empty glass. The step
    // limits turn a glass that is never drunk into a failure instead of an endless wait.
    ASSERT_TRUE(stepUntil([&] { return property<LiquidContainer>("glass").fillAmount() < 0.9f; }, 180));
    ASSERT_TRUE(stepUntil([&] { return property<LiquidContainer>("glass").fillAmount() == 0; }, 300));
    stepSeconds(0.5f);
    EXPECT_EQ(notes(), "gulp ah") << "Once each, however long it drank";
    player.up(0);
    stepSeconds(1);
    ASSERT_FALSE(objects("glass").empty()) << "A glass is drunk from, not swallowed";
    // Letting go of the empty glass over the bin must not start or stop the drinking a second
    // time.
    EXPECT_EQ(notes(), "");
}

// Adds a bin that keeps up to two things behind a lid that can be tapped. It derives from the
// plain fixture, so throwIn() and the can template work here too.
class DestructionBufferTest : public ObjectConsumerTest {
protected:
    void openBinWithBuffer() {
        openBin(R"("canConsumeFood": false, "destructionBuffer": {"bufferSize": 2, "clickablePart": "Lid",
                     "retrieveActions": [{"Note": "out"}]})",
                R"("children": {"Lid": {"position": [0, 1.1], "BoxCollider": {"size": [1, 0.4]}, "TriggerForwarder": {},
                    "ClickablePart": {}}}, )");
    }
    // Aims at the middle of the Lid, whose position in openBinWithBuffer() is the same 1.1 above
    // the bin. Move one and the other has to follow.
    void tapLid() { player.tap(screen(BIN + Vector2(0, 1.1f))); }
    // Oldest first: the last element is the one the next tap gives back.
    std::vector<Handle<InteractableObjectBaseInit>> kept() { return bin().destructionBuffer()->bufferedObjects(); }
};

TEST_F(DestructionBufferTest, ItKeepsTheNewestOutOfSightAndATapGivesBackTheLastAfterAReopen) {
    openBinWithBuffer();
    std::vector<Handle<InteractableObjectBaseInit>> cans;
    for (const float x : {-4.f, -2.5f, -1.f}) {
        cans.emplace_back(spawn("can", {x, GROUND_Y}));
    }
    for (std::size_t i = 0; i < cans.size(); ++i) {
        throwIn(*cans[i]);
        if (i == 2) {
            // While it is still on its way in, a tap takes nothing out.
            stepSeconds(0.05f);
            // The third can counts as soon as it is let go, so for a moment there are three in a
            // buffer of two. The oldest is dropped only afterwards.
            ASSERT_EQ(kept().size(), 3u);
            tapLid();
            EXPECT_EQ(kept().size(), 3u);
            EXPECT_EQ(notes(), "");
        }
        stepSeconds(0.6f);
    }
    EXPECT_FALSE(cans[0]) << "The oldest beyond its size is destroyed";
    ASSERT_EQ(kept(), (std::vector{cans[1], cans[2]}));
    EXPECT_FALSE(cans[2]->sceneObject().isActiveInHierarchy());
    // The shrinking is undone once the can is hidden, so it is kept at full size and not at the
    // tiny scale it vanished with.
    EXPECT_EQ(cans[2]->transform().localScale(), Vector3(1));

    reopen();
    EXPECT_NE(savedText().find(R"("bfr")"), std::string::npos);
    ASSERT_EQ(kept().size(), 2u);
    // Taken from the buffer again, not from cans, whose handles were made before the reload.
    const Handle<InteractableObjectBaseInit> newest = kept()[1];
    EXPECT_FALSE(newest->sceneObject().isActiveInHierarchy());

    tapLid();
    step();
    EXPECT_EQ(notes(), "out");
    EXPECT_TRUE(newest->sceneObject().isActiveInHierarchy());
    EXPECT_LT(newest->transform().localScale().x, 0.5f) << "It grows out of the bin";
    // The first tap took one of the two kept cans. This one comes while that can is still in the
    // air and must leave the other in place.
    tapLid();
    EXPECT_EQ(kept().size(), 1u) << "A tap during the arc takes nothing";
    stepSeconds(1);
    EXPECT_NEAR(newest->transform().localScale().x, 1, 0.01f);
    EXPECT_LE(std::abs(newest->position2D().x - BIN.x), 0.51f);
    EXPECT_TRUE(newest->IsSnappedToSurface());
    EXPECT_EQ(notes(), "");

    // Once the first can has landed, the lid answers again and gives back the older one, which
    // empties the buffer.
    tapLid();
    stepSeconds(1);
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(notes(), "out");
}

// A can turned round goes into the bin and comes back out turned round, by a tap before a load and after one; one that
// was never turned comes out as it went in. It shrinks on its way in and grows on its way out facing the same way.
TEST_F(DestructionBufferTest, WhatWasTurnedRoundComesBackOutTurnedRound) {
    openBinWithBuffer();
    // Turning round mirrors the x scale, so the sign is -1 for a turned can even while it shrinks.
    // The draggable keeps a flag besides, and the test checks both, as either could be lost alone.
    const auto facing = [](const InteractableObjectBaseInit& can) { return Sign(can.transform().localScale().x); };
    const auto turned = [](InteractableObjectBaseInit& can) { return can.GetProperty<IDraggable>()->isFlipped(); };
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after a load" : "before a load");
        Handle<InteractableObjectBaseInit> plain(&spawn("can", {-4, GROUND_Y}));
        Handle<InteractableObjectBaseInit> round(&spawn("can", {-2, GROUND_Y}));
        settle();
        round->GetProperty<IDraggable>()->ForceFlip(true);
        ASSERT_TRUE(turned(*round));
        throwIn(*plain);
        stepSeconds(0.6f);
        // Thrown in second, so the first tap gives back the turned can and the second tap the
        // plain one.
        throwIn(*round);
        stepSeconds(0.1f);
        EXPECT_EQ(facing(*round), -1) << "It shrinks facing as it went in";
        EXPECT_LT(std::abs(round->transform().localScale().x), 1);
        stepSeconds(0.5f);
        ASSERT_EQ(kept(), (std::vector{plain, round}));
        EXPECT_EQ(round->transform().localScale(), Vector3(-1, 1, 1));
        EXPECT_TRUE(turned(*round));

        // The second round replaces both handles from the buffer, relying on its order: plain went
        // in first and is at index 0.
        if (reopened) {
            reopen();
            ASSERT_EQ(kept().size(), 2u);
            plain = kept()[0];
            round = kept()[1];
            EXPECT_TRUE(turned(*round));
        }
        tapLid();
        step();
        EXPECT_EQ(facing(*round), -1) << "It grows out of the bin facing as it went in";
        stepSeconds(1);
        ASSERT_TRUE(round->IsSnappedToSurface());
        EXPECT_LT(glm::distance(round->transform().localScale(), Vector3(-1, 1, 1)), 0.01f);
        EXPECT_TRUE(turned(*round));
        tapLid();
        stepSeconds(1);
        ASSERT_TRUE(plain->IsSnappedToSurface());
        EXPECT_LT(glm::distance(plain->transform().localScale(), Vector3(1)), 0.01f);
        EXPECT_FALSE(turned(*plain));
        EXPECT_EQ(notes(), "out out");
        // Both rounds share one location, so these cans must go before the next round adds its own
        // pair.
        Spawning::Destroy(*plain, *commonArgs().resolver, Spawning::DeletePurpose::ForceDestroy);
        Spawning::Destroy(*round, *commonArgs().resolver, Spawning::DeletePurpose::ForceDestroy);
        step(2);
    }
}

// Home's kitchen bins keep a dining table each, with a vase standing at one end of it, and each bin is turned round:
// one before its table goes in, the other while its table is in it. What a bin keeps stands within it the same way
// round after a load as before it, with the vase at the same end of the table.
TEST_F(DestructionBufferTest, TablesKeptInBinsTurnedRoundKeepTheirVasesWhereTheyStoodAfterALoad) {
    open();
    // The handles serve until the reload. The plain values below them are measured before it and
    // compared with the objects found afterwards.
    struct Kept {
        const char* when;
        Handle<InteractableObjectBaseInit> bin;
        Handle<InteractableObjectBaseInit> table;
        Handle<InteractableObjectBaseInit> vase;
        Vector2 binAt{};
        float facing = 0;
        Vector2 vaseFromTable{};
    };
    std::array<Kept, 2> kept{Kept{.when = "turned before the table went in"},
                             Kept{.when = "turned while the table was in it"}};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Each set is 3.5 further right: bins at 2.5 and 6, tables at -4.5 and -1. A vase starts
        // 0.8 left of its table's middle and above it, so that it comes to rest on top.
        const float x = static_cast<float>(i) * 3.5f;
        kept[i].bin = spawn("home/movable/bin", {x + 2.5f, GROUND_Y});
        kept[i].table = spawn("kitchen/dining_table", {x - 4.5f, GROUND_Y});
        kept[i].vase = spawn("living_room/vase", {x - 5.3f, GROUND_Y + 1.8f});
    }
    settle();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        Kept& k = kept[i];
        SCOPED_TRACE(k.when);
        ASSERT_TRUE(k.vase->IsSnappedToSurface());
        // Makes sure that each vase stands on its own table, or the later distances would compare
        // the wrong pair.
        ASSERT_EQ(&k.vase->IsSnappedToSurface()->GetInit(), k.table.get());
        const auto turnRound = [&k] { k.bin->GetProperty<IDraggable>()->ForceFlip(true); };
        if (i == 0) {
            turnRound();
        }
        auto& consumer = *k.bin->GetProperty<ObjectConsumerV2>();
        // Hands the table straight to the consumer instead of dragging it there, as the way in is
        // not what is tested.
        consumer.Destroy(*k.table);
        stepSeconds(1);
        ASSERT_EQ(consumer.destructionBuffer()->bufferedObjects(), std::vector{k.table});
        if (i == 1) {
            turnRound();
        }
        step(2);
        k.binAt = k.bin->position2D();
        // lossyScale includes the turning of the parents, so it shows which way the table faces in
        // the world. Its local scale alone would miss a turned bin.
        k.facing = Sign(k.table->transform().lossyScale().x);
        k.vaseFromTable = k.vase->position2D() - k.table->position2D();
    }

    save();
    reopen();
    step(5);
    const auto bins = objects("bin");
    ASSERT_EQ(bins.size(), kept.size());
    ASSERT_EQ(objects("dining_table").size(), kept.size());
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.when);
        // The two bins share a name, so they are told apart by where they stood. They are 3.5
        // apart, far more than the tolerance.
        const auto bin = std::ranges::find_if(
            bins, [&](const auto& again) { return glm::distance(again->position2D(), k.binAt) < 0.01f; });
        ASSERT_NE(bin, bins.end());
        const auto tables = (*bin)->GetProperty<ObjectConsumerV2>()->destructionBuffer()->bufferedObjects();
        ASSERT_EQ(tables.size(), 1U);
        const InteractableObjectBaseInit& table = *tables.front();
        EXPECT_EQ(Sign(table.transform().lossyScale().x), k.facing);
        const auto vases = objects("vase");
        // A vase is matched by the table it stands on, not by its position, which is the thing in
        // question.
        const auto vase = std::ranges::find_if(vases, [&](const auto& again) {
            return again->IsSnappedToSurface() && &again->IsSnappedToSurface()->GetInit() == &table;
        });
        ASSERT_NE(vase, vases.end());
        const Vector2 again = (*vase)->position2D() - table.position2D();
        // A mirrored vase would be caught easily: at 0.8 instead of -0.8 from the table it would
        // be 1.6 off, against 0.01 allowed.
        EXPECT_LT(glm::distance(again, k.vaseFromTable), 0.01f)
            << "It stood at " << ToString(k.vaseFromTable) << " from the table, and stands at " << ToString(again);
    }
}

// Here the consumer is the object itself, so it is reached by casting the object and not by asking
// for a property.
class WholeConsumerTest : public ObjectConsumerTest {
protected:
    // The fields follow a comma in the template, so they must not be empty. In the world A is at y
    // = -0.5, B at -1.5 and the mouth at -2.
    void openWholeBin(std::string_view fields) {
        addTemplate("bin", fmt::format(R"({{"extends": "test/thing", "InteractableObjectHolder": {{"interactableObject":
            {{"ObjectConsumer": {{"destination": "Mouth", {}}}}}}},
            "children": {{"Mouth": {{"position": [0, 0.5]}}, "A": {{"position": [0, 2]}}, "B": {{"position": [0, 1]}}}}}})",
                                       fields));
        open(fmt::format(R"({{"Bin": {{"extends": "bin", "position": [{}, {}]}}}})", BIN.x, BIN.y));
    }
    // The cast is to a reference, so an object of another type throws here instead of giving null.
    ObjectConsumerInit& wholeBin() { return dynamic_cast<ObjectConsumerInit&>(object("Bin")); }
};

TEST_F(WholeConsumerTest, ItFliesAThingAlongItsPathAndTakesNoOtherMeanwhile) {
    openWholeBin(R"("maybeSpecificDisposePath": {"path": ["A", "B"], "duration": 1},
                    "activeActions": [{"Note": "gone"}])");
    Handle<InteractableObjectBaseInit> first(&spawn("can", {-3, GROUND_Y}));
    Handle<InteractableObjectBaseInit> second(&spawn("can", {-1, GROUND_Y}));
    throwIn(*first);
    // Starts below anything in the location, so the first sample replaces it. The can passes A
    // between two looks, so the peak is collected over eight samples, 0.4 s of the 1 s flight.
    float highest = -10;
    for (int i = 0; i < 8; ++i) {
        stepSeconds(0.05f);
        ASSERT_TRUE(first);
        highest = std::max(highest, first->position2D().y);
    }
    EXPECT_TRUE(wholeBin().isBusy());
    EXPECT_NEAR(highest, BIN.y + 2, 0.1f) << "It has been up at A";
    EXPECT_NEAR(first->position2D().y, BIN.y + 1, 0.3f) << "and is on its way down to B";

    // Moved by hand with fixed waits, to release while the first can still flies: 0.4 s have
    // passed and the two moves add 0.5 s, so the finger lifts at about 0.9 s of 1 s.
    player.down(0, screen(second->position2D() + Vector2(0, 0.5f)));
    for (const float y : {1.5f, 0.5f}) {
        player.move(0, screen(BIN + Vector2(0, y)));
        stepSeconds(0.25f);
    }
    player.up(0);
    stepSeconds(0.05f);
    ASSERT_TRUE(second) << "A busy bin offers nothing";
    stepSeconds(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(wholeBin().isBusy());
    EXPECT_EQ(notes(), "gone");

    // These checks read the raw text of the save, so a renamed key fails here even if loading
    // still worked.
    save();
    EXPECT_NE(savedText().find(R"("t":13)"), std::string::npos);
    EXPECT_NE(savedText().find(R"("vrt":[])"), std::string::npos);
}

TEST_F(WholeConsumerTest, WithExtraOptionsItsFilterDecides) {
    struct Case {
        const char* fields;
        bool takesCan;
    };
    // The first two cases have the same filter, which the can does not fit. It is refused only
    // where extraOptions is true; without that the filter is ignored. Extra options with no filter
    // take everything offered here.
    for (const Case c :
         {Case{R"("typesFilter": [{"DefaultHolderType": "snap/types/Painting"}])", true},
          Case{R"("extraOptions": true, "typesFilter": [{"DefaultHolderType": "snap/types/Painting"}])", false},
          Case{R"("extraOptions": true)", true}}) {
        SCOPED_TRACE(c.fields);
        openWholeBin(c.fields);
        EXPECT_EQ(wholeBin().CanDestroy(spawn("can", {-3, GROUND_Y})), c.takesCan);
        // The marble has the filter's type, so it is taken in all three cases, which shows that
        // the filter does not simply refuse everything.
        EXPECT_TRUE(wholeBin().CanDestroy(spawn("marble", {-1, GROUND_Y})));
        close();
    }
}

} // namespace
} // namespace dv::game
