// The emotions menu played by fingers, on somebody asleep in a bed.

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/clothing/clothing_item.h"
#include "game/emotions/emotion.h"
#include "game/emotions_menu/menu_runtime.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/emotions_menu/take_off_clothes.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/poses/character_runtime.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "support/game/play_test.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <set>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class EmotionsMenuTest : public test::PlayTest {
protected:
    static EmotionsMenuState menuState() {
        for (const EmotionsMenuUI* menu : engine::app().scenes().components<EmotionsMenuUI>()) {
            if (const Handle<EmotionsMenuUIInit>& init = menu->init()) {
                return init->runtime().stateRx().value();
            }
        }
        return {};
    }
    /// The icons of the strip that a finger reaches now, in their order.
    std::vector<Vector2> iconsAndGroups() const {
        std::vector<Vector2> found;
        for (const auto& touchable : player.touchables()) {
            engine::SceneObject* parent = touchable.object ? touchable.object->parent() : nullptr;
            if (touchable.point && parent &&
                ((touchable.object->name() == "Icon" && parent->name() == "Row") ||
                 touchable.object->name() == "Category" || touchable.object->name() == "Shortcut")) {
                found.push_back(*touchable.point);
            }
        }
        return found;
    }
    /// What the finger reaches of the strip's icons and of the group buttons above it.
    std::vector<Vector2> named(std::string_view name) const {
        std::vector<Vector2> found;
        for (const auto& touchable : player.touchables()) {
            engine::SceneObject* parent = touchable.object ? touchable.object->parent() : nullptr;
            if (touchable.point && parent && touchable.object->name() == name &&
                (name != "Icon" || parent->name() == "Row")) {
                found.push_back(*touchable.point);
            }
        }
        return found;
    }
    static std::string feeling(std::string_view name) {
        const auto emotion =
            thing(name).GetProperty<SpineCharacter>()->emotions()->nonHandsState().nullableMainEmotion();
        return emotion ? emotion.as<Asset>()->name() : "";
    }
    /// The flying picture of a chosen emotion, while it is on its way over the interface.
    static bool particleFlies() {
        const std::function<bool(const engine::SceneObject&)> flies = [&](const engine::SceneObject& object) {
            if (object.name() == "Particle" && object.isActiveInHierarchy()) {
                return true;
            }
            return std::ranges::any_of(object.children(),
                                       [&](const engine::SceneObject* child) { return flies(*child); });
        };
        for (const EmotionsMenuUI* menu : engine::app().scenes().components<EmotionsMenuUI>()) {
            const engine::SceneObject* top = &menu->sceneObject();
            while (top->parent()) {
                top = top->parent();
            }
            if (flies(*top)) {
                return true;
            }
        }
        return false;
    }
    /// The midwife lies down in the delivery bed, where she falls asleep, and the menu opens on her.
    void putToBed() {
        showMap();
        visit("ClinicWards");
        lookAt(8, 20);
        stepSeconds(1);
        carryByHead(MIDWIFE, partOf("DeliveryBed", "Sleeper"));
        stepSeconds(2);
        ASSERT_EQ(seated(MIDWIFE), "sleep");
        if (menuState().kind != EmotionsMenuState::Kind::Expanded) {
            player.tap("EmotionsMain");
            stepSeconds(1);
        }
        ASSERT_EQ(menuState().kind, EmotionsMenuState::Kind::Expanded);
    }
    static constexpr std::string_view MIDWIFE = "characters/grown_up%midwife";
    /// Where the strip stands on the screen, from its main button to its last icon.
    static Rect stripOnScreen() {
        Option<Rect> strip;
        for (engine::UiRect* rect : engine::app().scenes().components<engine::UiRect>()) {
            engine::SceneObject& object = rect->sceneObject();
            const engine::SceneObject* parent = object.parent();
            const bool icon = object.name() == "Icon" && parent && parent->name() == "Row";
            if ((!icon && object.name() != "EmotionsMain") || !object.isActiveInHierarchy()) {
                continue;
            }
            const engine::Canvas* canvas = engine::Canvas::around(object);
            const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
            const Vector2 a = rect->localToScreen(rect->rect().min(), camera);
            const Vector2 b = rect->localToScreen(rect->rect().max(), camera);
            const Rect part = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
            strip =
                strip ? Rect::fromMinMax(glm::min(strip->min(), part.min()), glm::max(strip->max(), part.max())) : part;
        }
        return strip.GetOrElse(Rect());
    }

    static std::string seated(std::string_view name) {
        const auto emotion =
            thing(name).GetProperty<SpineCharacter>()->emotions()->nonHandsState().nullableSnapperEmotion();
        return emotion ? emotion.as<Asset>()->name() : "";
    }
};

TEST_F(EmotionsMenuTest, EveryIconOnASleeperInTheDeliveryBedAnswersWithoutAFault) {
    putToBed();
    // Asleep, she is offered the bed's two ways of lying and no feelings. Each icon and group button is tapped in
    // turn, quickly and slowly: she wakes to lie there, and sleeps again, and nothing is logged.
    ASSERT_EQ(named("Icon").size(), 2u);
    bool layAwake = false;
    for (int round = 0; round < 40; ++round) {
        const auto found = iconsAndGroups();
        ASSERT_FALSE(found.empty()) << round;
        player.tap(found[(round * 7) % found.size()]);
        step(std::array{3, 20, 45, 8}[round % 4]);
        layAwake = layAwake || seated(MIDWIFE) == "lie";
        ASSERT_NE(seated(MIDWIFE), "") << "She stays in the bed, round " << round;
    }
    EXPECT_TRUE(layAwake);
}

// A child who goes from group to group of the menu, and from feeling to feeling, for as long as she likes leaves the
// menu holding what it held: each change of the buttons lets go of what the buttons before it kept.
TEST_F(EmotionsMenuTest, GoingThroughItsGroupsAndIconsLeavesTheMenuHoldingWhatItHeld) {
    putToBed();
    const auto kept = [] {
        for (const EmotionsMenuUI* menu : engine::app().scenes().components<EmotionsMenuUI>()) {
            if (const Handle<EmotionsMenuUIInit>& init = menu->init()) {
                return init->trackedCount();
            }
        }
        return -1;
    };
    std::set<int> seen;
    for (int round = 0; round < 80; ++round) {
        const auto found = iconsAndGroups();
        ASSERT_FALSE(found.empty()) << round;
        player.tap(found[(round * 7) % found.size()]);
        step(std::array{3, 20, 45, 8}[round % 4]);
        // By then each group and icon that comes has been shown once.
        if (round >= 19) {
            seen.insert(kept());
        }
    }
    ASSERT_GT(*seen.begin(), 0);
    EXPECT_LE(*seen.rbegin() - *seen.begin(), 2) << "the menu kept from " << *seen.begin() << " to " << *seen.rbegin();
}

// A tap on her lifts her and lets her go where she lay: she sleeps on in the bed, and the menu still offers her the
// bed's two ways of lying.
TEST_F(EmotionsMenuTest, ATapOnTheSleeperLeavesHerAsleepInTheBedAndTheMenuOnHer) {
    putToBed();
    for (const Vector2& grip : {Vector2(0, 0.25f), Vector2(-0.3f, 0.4f)}) {
        player.tap(screen(partOf(MIDWIFE, "Figure/Head/Grip") + grip));
        stepSeconds(1.5f);
        EXPECT_EQ(seated(MIDWIFE), "sleep");
        EXPECT_EQ(menuState().kind, EmotionsMenuState::Kind::Expanded);
        EXPECT_EQ(named("Icon").size(), 2u);
    }
}

TEST_F(EmotionsMenuTest, AFeelingChosenInTheOpenMenuFliesToHerAndStarts) {
    putToBed();
    player.tap(named("Icon")[1]);
    stepSeconds(1.5f);
    ASSERT_EQ(seated(MIDWIFE), "lie");
    // Awake, her feelings come as another group, the first above the strip: its button opens them.
    const auto groups = named("Category");
    ASSERT_GE(groups.size(), 1u);
    player.tap(groups.front());
    stepSeconds(1);
    const auto feelings = named("Icon");
    ASSERT_GE(feelings.size(), 2u);
    player.tap(feelings[0]);
    step(3);
    EXPECT_TRUE(particleFlies());
    stepSeconds(1.5f);
    EXPECT_FALSE(particleFlies());
    EXPECT_NE(feeling(MIDWIFE), "");
    EXPECT_EQ(seated(MIDWIFE), "lie");
}

TEST_F(EmotionsMenuTest, IconsOfAFoldingMenuTakeNoTaps) {
    putToBed();
    const auto icons = named("Icon");
    ASSERT_EQ(icons.size(), 2u);
    player.tap("EmotionsMain");
    step(2);
    // Still on the screen as the strip folds, the icon of lying awake is tapped: nothing flies, nothing changes.
    player.tap(icons[1]);
    step(3);
    EXPECT_FALSE(particleFlies());
    stepSeconds(1);
    EXPECT_EQ(seated(MIDWIFE), "sleep");
    EXPECT_EQ(menuState().kind, EmotionsMenuState::Kind::Collapsed);
}

TEST_F(EmotionsMenuTest, AFeelingThatArrivesAfterSheFellAsleepIsNotStarted) {
    putToBed();
    player.tap(named("Icon")[1]);
    stepSeconds(1.5f);
    player.tap(named("Category").front());
    stepSeconds(1);
    // A feeling is chosen, and while its picture flies she is sent to sleep again, which no feeling may join: she
    // sleeps on in the bed, without the feeling, and nothing is logged.
    player.tap(named("Icon")[0]);
    step(3);
    ASSERT_TRUE(particleFlies());
    auto& runtime = *thing(MIDWIFE).GetProperty<SpineCharacter>()->emotions();
    const auto set = runtime.nonHandsState().nullableSnapperEmotionSet();
    ASSERT_TRUE(set);
    runtime.SetSnapperEmotion(*set->firstEmotion(), set);
    stepSeconds(1.5f);
    EXPECT_EQ(seated(MIDWIFE), "sleep");
    EXPECT_EQ(feeling(MIDWIFE), "");
}

TEST_F(EmotionsMenuTest, AWayOfLyingThatArrivesAfterSheWasTakenOutOfTheBedIsNotStarted) {
    putToBed();
    auto& runtime = *thing(MIDWIFE).GetProperty<SpineCharacter>()->emotions();
    const auto bed = thing("DeliveryBed/Sleeper").GetProperty<ICustomSnapperHolder>();
    ASSERT_TRUE(bed);
    // Lying awake is chosen, and while its picture flies a finger lifts her out of the bed: the picture lands on her
    // in the air, the bed's way of lying is not started, and nothing is logged.
    player.tap(named("Icon")[1]);
    step(3);
    ASSERT_TRUE(particleFlies());
    Vector2 finger = partOf(MIDWIFE, "Figure/Head/Grip") + Vector2(0, 0.25f);
    player.down(0, screen(finger));
    step(15);
    for (int frame = 0; frame < 10; ++frame) {
        finger.y += 0.1f;
        player.move(0, screen(finger));
    }
    stepSeconds(1);
    EXPECT_FALSE(particleFlies());
    EXPECT_EQ(seated(MIDWIFE), "");
    EXPECT_FALSE(runtime.nonHandsState().maybeSnapperData());
    EXPECT_TRUE(bed->TryGetSnappedInits().empty());
    // Let go above the bed, she falls back into it and sleeps there as before.
    player.up(0);
    stepSeconds(2);
    EXPECT_EQ(seated(MIDWIFE), "sleep");
    EXPECT_EQ(bed->TryGetSnappedInits().size(), 1u);
}

// The character editor's window covers the location, and nothing of the menu stands over it: the menu goes the moment
// the window shows, and comes back on the same girl when it has closed.
TEST_F(EmotionsMenuTest, TheCharacterEditorOpensWithNothingOfTheMenuOverItsWindow) {
    constexpr auto MIA = "characters/child%mia";
    showMap();
    visit("HomeGroundFloor");
    player.drag(screen(partOf(MIA, "Figure/Head/Grip")), screen(partOf(MIA, "Figure/Head/Grip")) + Vector2(-300, 30));
    stepSeconds(2);
    ASSERT_NE(menuState().kind, EmotionsMenuState::Kind::Hidden);
    const auto menus = engine::app().scenes().components<EmotionsMenuUI>();
    ASSERT_EQ(menus.size(), 1u);
    const engine::SceneObject* mainButton = menus.front()->sceneObject().find("EmotionsMain");
    ASSERT_NE(mainButton, nullptr);
    ASSERT_TRUE(mainButton->isActiveInHierarchy());

    player.tap("CharacterEditor");
    int framesWithTheWindow = 0;
    int framesWithTheMenuOverIt = 0;
    for (int frame = 0; frame < 240; ++frame) {
        step(1);
        if (commonArgs().characterEditorIsVisibleRx().value()) {
            ++framesWithTheWindow;
            framesWithTheMenuOverIt += mainButton->isActiveInHierarchy() ? 1 : 0;
        }
    }
    ASSERT_GT(framesWithTheWindow, 60);
    EXPECT_EQ(framesWithTheMenuOverIt, 0);

    player.tap("Close");
    player.until("BackToMap", 300);
    stepSeconds(1.5f);
    EXPECT_TRUE(mainButton->isActiveInHierarchy());
    EXPECT_NE(menuState().kind, EmotionsMenuState::Kind::Hidden);
    leave();
}

// The room editor's panels come over the location as the rest of the HUD goes at once, and so does the menu, rather
// than folding away over the editor's catalogue and buttons; it comes back as it stood once the editor is closed.
TEST_F(EmotionsMenuTest, TheRoomEditorOpensWithNothingOfTheMenuOverItAndTheMenuComesBackAfterIt) {
    constexpr auto MIA = "characters/child%mia";
    showMap();
    visit("HomeGroundFloor");
    player.drag(screen(partOf(MIA, "Figure/Head/Grip")), screen(partOf(MIA, "Figure/Head/Grip")) + Vector2(-300, 30));
    stepSeconds(2);
    const EmotionsMenuState::Kind before = menuState().kind;
    ASSERT_NE(before, EmotionsMenuState::Kind::Hidden);
    const auto menus = engine::app().scenes().components<EmotionsMenuUI>();
    ASSERT_EQ(menus.size(), 1u);
    const engine::SceneObject* mainButton = menus.front()->sceneObject().find("EmotionsMain");
    ASSERT_NE(mainButton, nullptr);
    ASSERT_TRUE(mainButton->isActiveInHierarchy());

    player.tap("RoomEditor");
    // While it folded away over the editor, a finger still reached its main button for 50 frames.
    int framesWithTheEditor = 0;
    int framesWithTheMenuOverIt = 0;
    int framesWithItsButtonInReach = 0;
    for (int frame = 0; frame < 120; ++frame) {
        step(1);
        if (commonArgs().roomEditorIsOpen()) {
            ++framesWithTheEditor;
            framesWithTheMenuOverIt += mainButton->isActiveInHierarchy() ? 1 : 0;
            framesWithItsButtonInReach += player.reach("EmotionsMain") ? 1 : 0;
        }
    }
    ASSERT_GT(framesWithTheEditor, 60);
    EXPECT_EQ(framesWithTheMenuOverIt, 0);
    EXPECT_EQ(framesWithItsButtonInReach, 0);
    EXPECT_EQ(menuState().kind, EmotionsMenuState::Kind::Hidden) << "The menu serves nobody in the editor.";

    player.tap("TopLeft/Exit");
    player.until("BackToMap", 300);
    stepSeconds(1.5f);
    EXPECT_TRUE(mainButton->isActiveInHierarchy());
    EXPECT_NE(menuState().kind, EmotionsMenuState::Kind::Hidden);
    leave();
}

// Something let go at the chin of whoever the menu serves, and not taken there, falls to the floor at her feet; where
// the menu's open strip lies over that floor it lands clear of the strip, within a finger's reach, and the strip stays
// open: the pulse headband let go at somebody's face upstairs in the workshop lay behind the strip, out of reach
// until the strip was folded. Let go higher, from the eyes up, it goes onto her head.
TEST_F(EmotionsMenuTest, TheHeadbandLetGoAtAFaceLandsWithinReachClearOfTheOpenStrip) {
    showMap();
    visit("WorkshopUpstairs");
    const Vector2 treadmill = thing("Treadmill").position2D();
    lookAt(treadmill.x - 1.3f);
    const Handle<InteractableObjectHolderInit> made = Spawning::Spawn(
        Vector3(treadmill.x - 1.3f, treadmill.y + 0.4f, 0), {"characters/grown_up"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(made);
    stepSeconds(1.5f);
    const auto id = made->interactableInit().objectId().AsSpawnableObjectId();
    ASSERT_TRUE(id);
    const std::string her = id->v;
    carryByHead(her, partOf(her, "Hips"));
    if (menuState().kind != EmotionsMenuState::Kind::Expanded) {
        player.tap("EmotionsMain");
        stepSeconds(1);
    }
    ASSERT_EQ(menuState().kind, EmotionsMenuState::Kind::Expanded);

    Init& headband = thing("PulseHeadband");
    for (const Vector2& atTheFace : {Vector2(0, -0.7f), Vector2(0.15f, -0.6f), Vector2(-0.15f, -0.65f)}) {
        SCOPED_TRACE(format("let go {} from her head's grip", atTheFace));
        // Taken by what shows of it, as a finger finds it.
        const Option<Vector2> grip = player.reach("PulseHeadband");
        ASSERT_TRUE(grip);
        Vector2 finger = *grip;
        player.down(0, finger);
        step(15);
        for (int frame = 0; frame < 40; ++frame) {
            finger += (screen(partOf(her, "Figure/Head/Grip") + atTheFace) - screen(middleOf(headband))) * 0.2f;
            player.move(0, finger);
        }
        player.up(0);
        stepSeconds(2);
        const Rect strip = stripOnScreen();
        const Vector2 middle = screen(middleOf(headband));
        ASSERT_FALSE(holderObjectOf(headband)) << "It went onto her head.";
        EXPECT_TRUE(headband.IsSnappedToSurface());
        EXPECT_EQ(menuState().kind, EmotionsMenuState::Kind::Expanded);
        EXPECT_FALSE(strip.contains(middle)) << "Its middle lies under the strip, at " << format("{}", middle);
        EXPECT_TRUE(player.reach("PulseHeadband")) << "It lies at " << format("{}", middle) << " on the screen.";
    }
    leave();
}

// A garment that comes off through the menu lands where a finger can take it. Where the menu's strip covers the floor
// she stands on, it lands just beside the strip rather than behind it, on every shape of screen.
class EmotionsMenuScreensTest : public EmotionsMenuTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        EmotionsMenuTest::configure(options);
        options.screenSize = GetParam();
    }
    /// Taps the group buttons until the strip shows what she can take off.
    void showWhatComesOff() {
        if (menuState().kind == EmotionsMenuState::Kind::Collapsed) {
            player.tap("EmotionsMain");
            stepSeconds(1);
        }
        for (int taps = 0;
             taps < 4 && !dynamic_cast<const EmotionsCategoryTakeOffClothes*>(menuState().selectedCategory.get());
             ++taps) {
            const auto groups = named("Category");
            ASSERT_FALSE(groups.empty());
            player.tap(groups[static_cast<std::size_t>(taps) % groups.size()]);
            stepSeconds(1);
        }
        ASSERT_TRUE(dynamic_cast<const EmotionsCategoryTakeOffClothes*>(menuState().selectedCategory.get()));
        ASSERT_EQ(menuState().kind, EmotionsMenuState::Kind::Expanded);
    }
    /// From the left of the main button to the right of the last icon, on the screen.
    static std::pair<float, float> stripAcross() {
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (engine::UiRect* rect : engine::app().scenes().components<engine::UiRect>()) {
            engine::SceneObject& object = rect->sceneObject();
            const engine::SceneObject* parent = object.parent();
            const bool icon = object.name() == "Icon" && parent && parent->name() == "Row";
            if ((!icon && object.name() != "EmotionsMain") || !object.isActiveInHierarchy()) {
                continue;
            }
            const engine::Canvas* canvas = engine::Canvas::around(object);
            const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
            for (const Vector2& corner : {rect->rect().min(), rect->rect().max()}) {
                const float x = rect->localToScreen(corner, camera).x;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return {left, right};
    }
    static std::set<Handle<Init>> garments() {
        std::set<Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && object->HasProperty<SpineCharacterClothingItem>()) {
                found.insert(object);
            }
        }
        return found;
    }
};

TEST_P(EmotionsMenuScreensTest, AGarmentTakenOffWhereTheStripCoversTheFloorLandsBesideItWithinReach) {
    constexpr auto MIA = "characters/child%mia";
    showMap();
    visit("HomeGroundFloor");
    // The view is panned along the ceiling until she stands right of the middle.
    const Vector2 size(GetParam());
    for (int pans = 0; pans < 6; ++pans) {
        const float off = screen(partOf(MIA, "Hips")).x - 0.6f * size.x;
        if (std::abs(off) < 40) {
            break;
        }
        const float half = std::clamp(off / 2, -0.3f * size.x, 0.3f * size.x);
        player.drag(Vector2(size.x / 2 + half, size.y - 10), Vector2(size.x / 2 - half, size.y - 10));
    }
    const Vector2 standing = partOf(MIA, "Hips");
    // She is carried to the floor near the screen's left side, where the strip opens over it, which opens the menu on
    // her.
    const Vector3 under = commonArgs().cameraController().MainCamera().screenToWorld(Vector2(250, screen(standing).y));
    carryByHead(MIA, Vector2(under.x, standing.y));
    showWhatComesOff();
    const auto [stripLeft, stripRight] = stripAcross();
    const float feet = screen(thing(MIA).sortingPosition().worldPos()).x;
    ASSERT_GT(feet, stripLeft);
    ASSERT_LT(feet, stripRight);

    const auto before = garments();
    const auto icons = named("Icon");
    ASSERT_FALSE(icons.empty());
    player.tap(icons.front());
    stepSeconds(3);
    std::vector<Handle<Init>> fresh;
    for (const Handle<Init>& garment : garments()) {
        if (!before.contains(garment)) {
            fresh.push_back(garment);
        }
    }
    ASSERT_FALSE(fresh.empty());
    for (const Handle<Init>& garment : fresh) {
        SCOPED_TRACE(garment->name());
        EXPECT_TRUE(garment->IsSnappedToSurface());
        EXPECT_GT(screen(middleOf(*garment)).x, stripRight);
        EXPECT_LT(screen(middleOf(*garment)).x, static_cast<float>(GetParam().x));
        const engine::SceneObject* object = &garment->getTransform().sceneObject();
        EXPECT_TRUE(std::ranges::any_of(player.touchables(), [&](const drive::Touchable& touchable) {
            return touchable.object.get() == object && touchable.point && !touchable.isCovered;
        }));
    }
    leave();
}

// Upstairs, the floor's front edge borders on the floor beneath, whose top lies just under it. A garment taken off a
// child let go as low as she goes there comes down beside her, on her floor, and not on the furniture a floor below.
TEST_P(EmotionsMenuScreensTest, AGarmentTakenOffAChildAtTheFrontOfAnUpperFloorLandsOnHerFloor) {
    constexpr auto YUKI = "characters/child%yuki";
    showMap();
    visit("HomeFirstFloor");
    const Vector2 size(GetParam());
    lookAt(partOf(YUKI, "Hips").x);
    const FloorInit& floor = commonArgs().floorManager->currentFloor();
    const float front = floor.floorBorders().floorBottomPt->position().y;
    const float top = floor.floorBorders().floorTopPt->position().y;
    // She is taken by the head right of the middle, where the strip does not open over her, and down to the screen's
    // bottom, as low as she goes.
    player.drag(screen(partOf(YUKI, "Figure/Head/Grip")), Vector2(0.6f * size.x, 0.05f * size.y));
    stepSeconds(2);
    ASSERT_LT(thing(YUKI).sortingPosition().worldPos().y - 0.5f, front);
    showWhatComesOff();

    const auto before = garments();
    const auto icons = named("Icon");
    ASSERT_FALSE(icons.empty());
    player.tap(icons.front());
    stepSeconds(3);
    int fresh = 0;
    for (const Handle<Init>& garment : garments()) {
        if (before.contains(garment)) {
            continue;
        }
        ++fresh;
        SCOPED_TRACE(garment->name());
        EXPECT_TRUE(garment->IsSnappedToSurface());
        const Vector2 at = middleOf(*garment);
        EXPECT_GT(at.y, front);
        EXPECT_LT(at.y, top);
        EXPECT_NEAR(at.x, thing(YUKI).sortingPosition().worldPos().x, 2);
        const engine::SceneObject* object = &garment->getTransform().sceneObject();
        EXPECT_TRUE(std::ranges::any_of(player.touchables(), [&](const drive::Touchable& touchable) {
            return touchable.object.get() == object && touchable.point && !touchable.isCovered;
        }));
    }
    EXPECT_GT(fresh, 0);
    leave();
}

INSTANTIATE_TEST_SUITE_P(Screens, EmotionsMenuScreensTest,
                         testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
} // namespace dv::game
