// What a finger lets go over somebody who stands before a piece of furniture, on screens of three shapes: where she
// hides the place on the piece that its fall meets, it passes the piece and comes down on the ground in front of her
// feet; let go over the piece beside her, it lands on the piece, where it is seen. And the telephone on the living
// room's side table stays in sight of Theo, who stands before the table, wherever a finger lets it go there and once
// the room editor's furnished floor has given it back to the table that it stands there.

#include "engine/collision/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/dragging/hand_held_interface.h"
#include "game/house/room_items.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/sorting/drawn_cover.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <filesystem>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class LandingsBeforePeopleTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }

    /// A scene object's id, or what follows the % in a spawned one's; a part of a spawned thing as "Sofa/Top".
    static std::string nameOf(const Init& object) {
        if (const auto* part = object.objectId().as<NestedObjectId>()) {
            return part->parentInstanceId.v + "/" + part->nestedId.v;
        }
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    /// The surface that it lies on, by the name of what the surface is part of, or what holds it.
    static std::string placeOf(std::string_view id) {
        if (const auto holder = holderObjectOf(thing(id))) {
            return nameOf(*holder);
        }
        const auto surface = thing(id).IsSnappedToSurface();
        return surface ? nameOf(surface->GetInit()) : "nothing";
    }
    static Bounds boxOf(const Init& init) { return init.currentSortingData().ToBounds(init.transform()); }
    /// What is drawn of somebody, picture by picture: her head, her hair and her clothes reach wider than her box.
    static std::vector<Bounds> picturesOf(const Init& person) {
        std::vector<Bounds> pictures;
        for (const engine::Renderer* picture : person.sceneObject().componentsInChildren<engine::Renderer>()) {
            if (picture->isEnabled() && picture->sceneObject().componentsInChildren<engine::Renderer>().size() <= 1) {
                pictures.push_back(picture->bounds());
            }
        }
        return pictures;
    }
    /// Picks it up by its middle, carries it until its middle is at `to`, and lets go. The emotions menu is folded
    /// first: what is let go lands clear of its open strip along the bottom.
    void carry(std::string_view id, Vector2 to) {
        foldEmotionsMenu();
        Vector2 finger = middleOf(thing(id));
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 60; ++frame) {
            finger += (to - middleOf(thing(id))) * 0.15f;
            player.move(0, screen(finger));
        }
        step(10);
        ASSERT_EQ(placeOf(id), "nothing") << id << " is carried";
        player.up(0);
        stepSeconds(2);
    }
    /// Whether it lies on a storey's floor, on an area of the floor that the storey's walls lay out, or on the lawn.
    static bool onTheGround(std::string_view id) {
        const Handle<ISurface> surface = thing(id).IsSnappedToSurface();
        return surface && (surface->GetInit().HasProperty<RoomEditorFloorColliders>() ||
                           nameOf(surface->GetInit()).ends_with("Ground"));
    }
    /// Expects it to lie on the ground in front of somebody's feet, clear of all that is drawn of her, where a finger
    /// takes it.
    void expectBeforeTheFeetOf(std::string_view id, std::string_view who) {
        const Init& landed = thing(id);
        EXPECT_TRUE(onTheGround(id)) << "on " << placeOf(id);
        EXPECT_LT(landed.position2D().y, thing(who).position2D().y)
            << "at " << landed.position2D().x << ", " << landed.position2D().y << ", the feet at "
            << thing(who).position2D().x << ", " << thing(who).position2D().y;
        EXPECT_TRUE(landed.position3D().z < thing(who).position3D().z ||
                    shownOf(boxOf(landed), picturesOf(thing(who))) >= 0.5f)
            << who << " hides it";
        EXPECT_TRUE(player.reach(landed.sceneObject().name())) << id << " is out of a finger's reach";
    }
    /// Expects the telephone in Theo's hands, or in sight of him with at least half of it shown past all that is drawn
    /// of him, where a finger takes it.
    void expectTheTelephoneInSight(const std::string& when) {
        SCOPED_TRACE(when);
        const Init& telephone = thing("telephone");
        lookAt(middleOf(telephone).x);
        stepSeconds(1);
        picture(when);
        // His hand may take it, where it reaches over the table.
        if (const auto held = telephone.GetProperty<IHandHeld>(); held && held->IsHandHeldSnapped()) {
            return;
        }
        EXPECT_GE(shownOf(boxOf(telephone), picturesOf(thing("theo"))), 0.5f)
            << "Theo hides it, at " << telephone.position2D().x << ", " << telephone.position2D().y << " on "
            << placeOf("telephone");
        EXPECT_TRUE(player.reach(telephone.sceneObject().name())) << "out of a finger's reach";
    }
    void picture(const std::string& what) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::ranges::replace(test, '/', '_');
            player.shot(std::filesystem::path(folder) / format("{}_{}.png", test, what));
        }
    }
};

// Mia, brought to stand before the dining table's left half, hides the table's top behind her chest: the juice pop let
// go over her chest comes down on the kitchen's floor in front of her feet, at either height. Let go over the table's
// top at its right half, clear of her, it lands on the top there, in sight.
TEST_P(LandingsBeforePeopleTest, AJuicePopLetGoOverMiaBeforeTheDiningTableLandsBeforeHerFeetAndBesideHerOnTheTop) {
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    const Init& table = thing("dining_table");
    // The juice pop is brought from before the fridge to the floor before the table's right end first.
    lookAt((middleOf(thing("juice_pop")).x + table.position2D().x) / 2);
    stepSeconds(1);
    carry("juice_pop", table.position2D() + Vector2(2.2f, -0.3f));
    lookAt(table.position2D().x);
    stepSeconds(1);
    carryByHead("mia", table.position2D() + Vector2(-1.0f, -0.3f) + Vector2(0, 0.6f));
    const Vector2 feet = thing("mia").position2D();
    ASSERT_LT(feet.y, table.position2D().y) << "Mia stands before the table";
    for (const float above : {1.1f, 1.6f}) {
        SCOPED_TRACE(above);
        carry("juice_pop", feet + Vector2(0, above));
        picture(format("over_her_chest_{}", above));
        expectBeforeTheFeetOf("juice_pop", "mia");
    }
    carry("juice_pop", table.position2D() + Vector2(0.9f, 1.6f));
    picture("over_the_top");
    EXPECT_EQ(placeOf("juice_pop"), "dining_table");
    EXPECT_GE(shownOf(boxOf(thing("juice_pop")), picturesOf(thing("mia"))), 0.5f) << "Mia hides it";
    EXPECT_TRUE(player.reach(thing("juice_pop").sceneObject().name()));
}

// Mia, seated on the kitchen's chair behind the dining table, shows above its top: the knife let go over her middle
// at the top's height, where the table's cloth stands in front of her, lands on the top where it was let go, rather
// than passing it for the floor in front of the table.
TEST_P(LandingsBeforePeopleTest, AKnifeLetGoOverMiaSeatedBehindTheDiningTableLandsOnTheTop) {
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    lookAt(thing("dining_table").position2D().x);
    stepSeconds(1);
    carryByHead("mia", partOf("KitchenChair", "Seat") + Vector2(0, 0.3f));
    ASSERT_EQ(placeOf("mia"), "KitchenChair/Seat") << "Mia sits on the chair";
    const float top = partOf("dining_table", "Top").y;
    // The knife is brought from the counter by the sink first, with the view between the two.
    lookAt((middleOf(thing("knife")).x + middleOf(thing("mia")).x) / 2);
    stepSeconds(1);
    // Between the two her hands reach over the top, and take what is let go there.
    for (const float above : {0.f, 0.4f}) {
        SCOPED_TRACE(above);
        const Vector2 at(middleOf(thing("mia")).x, top + above);
        carry("knife", at);
        lookAt(thing("dining_table").position2D().x);
        stepSeconds(1);
        picture(format("over_her_middle_{}", above));
        EXPECT_EQ(placeOf("knife"), "dining_table")
            << "at " << thing("knife").position2D().x << ", " << thing("knife").position2D().y << ", let go at " << at.x
            << ", " << at.y;
        EXPECT_LT(std::abs(middleOf(thing("knife")).x - at.x), 0.5f) << "away from where it was let go";
    }
}

// Kenji stands on the lawn before the garden's stage, whose boards reach up to his knees: the mitten let go over his
// chest passes the boards and comes down on the lawn in front of his feet. Let go over the boards well beside him, it
// lands on the stage, where it is seen.
TEST_P(LandingsBeforePeopleTest, AMittenLetGoOverKenjiBeforeTheStageLandsBeforeHisFeetAndBesideHimOnTheStage) {
    showMap();
    visit("GardenLawn");
    stepSeconds(1);
    lookAt(-1.6f);
    stepSeconds(1);
    const Vector2 feet = thing("kenji").position2D();
    const Init& stage = thing("StagePlatform");
    carry("neighbours_mitten", feet + Vector2(0, 1.6f));
    picture("over_his_chest");
    expectBeforeTheFeetOf("neighbours_mitten", "kenji");
    carry("neighbours_mitten", Vector2(boxOf(stage).min().x + 1.2f, boxOf(stage).max().y + 0.6f));
    picture("over_the_stage");
    EXPECT_EQ(placeOf("neighbours_mitten"), "StagePlatform/Top");
    EXPECT_GE(shownOf(boxOf(thing("neighbours_mitten")), picturesOf(thing("kenji"))), 0.5f) << "Kenji hides it";
    EXPECT_LT(glm::distance(thing("kenji").position2D(), feet), 0.01f) << "Kenji was taken";
}

// Theo stands where a fresh Home has him, just before the living room's side table and to its right, with a hand over
// the table's right end. The telephone on the table stays in sight of him, with at least half of it shown past all
// that is drawn of him and within a finger's reach, as the house begins and once a finger lets it go over the table's
// top at its middle, at its left end, and over his hand there, which may take it.
TEST_P(LandingsBeforePeopleTest, TheTelephoneLetGoOverTheSideTableBeforeTheoStaysInSightOfHim) {
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    expectTheTelephoneInSight("as_home_begins");
    const Bounds top = boxOf(thing("SideTable"));
    for (const float across : {0.5f, 0.2f, 0.85f}) {
        carry("telephone", Vector2(top.min().x + top.size().x * across, top.max().y + 0.6f));
        expectTheTelephoneInSight(format("let_go_at_{}", across));
    }
}

// With Theo where a fresh Home has him, the room editor's furnished floor lays the living room out again, giving the
// telephone back to the side table that it stands there, a little nearer to Theo than Home's own: Theo, who falls
// back onto the floor after the pieces, stood with his hair over more than half of it, also after a restart, where
// the table's top is too short for the telephone to come out from behind him. He steps aside until it shows, also on
// the narrowest screen, where the editor's view leaves the living room out of view while the floor is laid out and he
// has not been in sight since Home opened.
TEST_P(LandingsBeforePeopleTest, TheTelephoneThatTheFurnishedFloorGivesBackToTheSideTableStaysInSightOfTheo) {
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    player.tap("RoomEditor");
    step(60);
    const Handle<RoomEditorDataForCurrentScene> editor = commonArgs().initParameters->roomEditorStateForThisLocation;
    ASSERT_TRUE(editor && editor->isOpen().value());
    player.tap("TopLeft/Presets");
    step(60);
    player.tap("Panel/Furnished");
    step(90);
    player.tap("TopLeft/Exit");
    step(90);
    ASSERT_FALSE(editor->isOpen().value());
    expectTheTelephoneInSight("furnished");
    leave();
    restart();
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    expectTheTelephoneInSight("after_a_restart");
}

// On a screen narrow enough for the view to leave Home's living room wholly, what is drawn of Theo while he is out of
// view, where he is switched off, and on the narrowest has not been in sight since Home opened, is what shows of him
// once the view comes to him: picture by picture, as his figure stands. Asking leaves him off.
using TheoOutOfViewTest = LandingsBeforePeopleTest;

TEST_P(TheoOutOfViewTest, WhatIsDrawnOfHimIsWhatShowsOnceTheViewComesToHim) {
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    lookAt(-12);
    stepSeconds(1);
    const Init& theo = thing("theo");
    ASSERT_FALSE(theo.sceneObject().isActiveInHierarchy()) << "Theo is in view, at " << cameraX();
    std::vector<MinMaxVector2> unseen;
    AddPictureBoxesOfSomebody(theo, unseen);
    EXPECT_FALSE(theo.sceneObject().isActiveInHierarchy()) << "Asking switched him on";
    lookAt(theo.position2D().x);
    step(2);
    ASSERT_TRUE(theo.sceneObject().isActiveInHierarchy());
    std::vector<MinMaxVector2> seen;
    AddPictureBoxesOf(theo.sceneObject(), seen);
    ASSERT_EQ(unseen.size(), seen.size());
    float tallest = 0;
    for (std::size_t each = 0; each < seen.size(); ++each) {
        SCOPED_TRACE(each);
        tallest = std::max(tallest, seen[each].max.y - seen[each].min.y);
        // He breathes meanwhile.
        EXPECT_LT(glm::distance(unseen[each].min, seen[each].min), 0.1f);
        EXPECT_LT(glm::distance(unseen[each].max, seen[each].max), 0.1f);
    }
    EXPECT_GT(tallest, 1.f) << "Next to nothing is drawn of him";
}

INSTANTIATE_TEST_SUITE_P(Screens, TheoOutOfViewTest, ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, LandingsBeforePeopleTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
} // namespace dv::game
