// How the manager chooses, hands over and finishes the steps of tutorials, and how often a tutorial comes back.

#include "core/async/scope_hold.h"
#include "core/async/task_scope.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/objects/type_assets.h"
#include "game/register_types.h"
#include "game/tutorials/manager.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game::tutorials {
namespace {

using State = UIAnimationState;

class TutorialsTest : public test::ServicesTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    Handle<TutorialId> idNamed(const std::string& name) {
        assets().addFile(name + ".asset.json", format(R"({{"TutorialId": {{"prefValName": "{}"}}}})", name));
        return assets().load<TutorialId>(name);
    }

    static TutorialState inMenu(State state, bool finish = false) {
        TutorialState step;
        auto check = makeOwned<CheckLocationCondition>();
        check->_location = LocationSerializable(state);
        step._conditions.push_back(std::move(check));
        step._finishThisTutorial = finish;
        return step;
    }

    /// The title screen's step, then the map's, which completes the tutorial.
    TutorialBehavior& menuTutorial(const std::string& name) {
        auto& tutorial = spawn<TutorialBehavior>();
        tutorial._tutorialIdentifier = idNamed(name);
        tutorial._states.push_back(inMenu(State::Initial));
        tutorial._states.push_back(inMenu(State::FloorSelection, true));
        return tutorial;
    }

    static Option<int> activeIndex(const TutorialManager& manager) {
        const auto& active = manager.state().activeTutorial;
        return active ? Some(active->index) : None;
    }
};

TEST_F(TutorialsTest, AMenuTutorialFollowsTheScreensAndFinishesOnce) {
    auto manager = makeOwned<TutorialManager>(true);
    TutorialBehavior& tutorial = menuTutorial("menu_first");
    manager->EnteredMenu(State::Initial);
    manager->Add(tutorial);
    // The first poll ran inside the set-up, before the tutorial was added; the next finds it.
    EXPECT_EQ(activeIndex(*manager), None);
    stepSeconds(0.6f);
    EXPECT_EQ(activeIndex(*manager), Some(0));
    ASSERT_EQ(test::analyticsEvents("Tutorial_start").size(), 1U);
    EXPECT_EQ(test::analyticsEvents("Tutorial_start").at(0).parameters,
              (Analytics::Parameters{{"name", "menu_first"}, {"timesTutorialWasShown", 0}}));

    // A transition is no screen of its own: the step ends, and nothing else holds.
    manager->EnteredMenu(State::InitialToFloorSelection);
    EXPECT_EQ(activeIndex(*manager), None);
    manager->EnteredMenu(State::FloorSelection);
    EXPECT_EQ(activeIndex(*manager), None);
    EXPECT_EQ(tutorial.timesTutorialWasShown(), 1);
    EXPECT_EQ(test::analyticsEvents("Tutorial_start").size(), 2U);
    ASSERT_EQ(test::analyticsEvents("Tutorial_complete").size(), 1U);
    EXPECT_EQ(test::analyticsEvents("Tutorial_complete").at(0).parameters,
              (Analytics::Parameters{{"name", "menu_first"}}));
    EXPECT_FALSE(tutorial.ShouldBeShown());

    // With the limit reached it is not even registered again, until the counter is reset.
    auto next = makeOwned<TutorialManager>(true);
    next->Add(tutorial);
    EXPECT_TRUE(next->tutorials().empty());
    tutorial.setTimesTutorialWasShown(0);
    next->Add(tutorial);
    EXPECT_EQ(next->tutorials().size(), 1U);
}

// The first tutorial registers while its location sets up, and the poll that this starts outlives that location: it
// goes on after the location has been held while it was left, and closed, and finds the step.
TEST_F(TutorialsTest, ThePollOutlivesTheLocationWhereTheFirstTutorialRegistered) {
    auto manager = makeOwned<TutorialManager>(true);
    TutorialBehavior& tutorial = menuTutorial("menu_first");
    manager->EnteredMenu(State::Initial);
    auto location = std::make_unique<TaskScope>();
    location->run([&] { manager->Add(tutorial); });
    ScopeHold::set(*location, true);
    stepSeconds(0.2f);
    location->close();
    location.reset();
    EXPECT_EQ(activeIndex(*manager), None);
    stepSeconds(0.6f);
    EXPECT_EQ(activeIndex(*manager), Some(0));
}

// A menu tutorial's step that a location's callback chooses, as when the map opens while that location is being left,
// shows itself on the tutorial's own screen: its marker goes on following its target once the location has been held
// and closed.
TEST_F(TutorialsTest, AStepChosenWhileALocationIsLeftGoesOnShowingItselfAfterwards) {
    assets().addFile("marked.template.json", R"({"UiRect": {"anchor": "Fill"}, "Canvas": {}, "children": {
        "Target": {"UiRect": {"anchor": "BottomLeft", "position": [300, 200], "size": 10}},
        "Marker": {"UiRect": {"anchor": "BottomLeft", "size": 10}}}})");
    SceneObject& screen = instantiate(*assets().load<SceneObject>("marked"));
    auto& target = *screen.find("Target")->component<UiRect>();
    auto& marker = *screen.find("Marker")->component<UiRect>();
    auto manager = makeOwned<TutorialManager>(true);
    TutorialBehavior& tutorial = menuTutorial("menu_marked");
    CutoutPointLocation at;
    at._case = CutoutPointLocation::Case::ScreenSpaceRect;
    at._screenSpaceRect = CutoutScreenSpaceRectData(Handle(&target), {});
    MimicPositionsConfig mimic;
    mimic._mimicPositions.emplace_back(at, std::vector{Handle(&marker)});
    mimic._canvas = Handle(screen.component<Canvas>());
    tutorial._states[0]._mimicPositions = Some(mimic);
    manager->Add(tutorial);

    auto location = std::make_unique<TaskScope>();
    location->run([&] { manager->EnteredMenu(State::Initial); });
    ASSERT_EQ(activeIndex(*manager), Some(0));
    step();
    const Vector2 first = marker.anchoredPosition();
    ScopeHold::set(*location, true);
    location->close();
    location.reset();
    target.setAnchoredPosition({500, 100});
    step();
    step();
    EXPECT_NE(marker.anchoredPosition(), first);
    EXPECT_EQ(activeIndex(*manager), Some(0));
}

TEST_F(TutorialsTest, TheRemoteSwitchStopsFirstStartsButNotHandOvers) {
    auto manager = makeOwned<TutorialManager>(false);
    TutorialBehavior& forbidden = menuTutorial("forbidden");
    manager->EnteredMenu(State::Initial);
    manager->Add(forbidden);
    stepSeconds(0.6f);
    EXPECT_EQ(activeIndex(*manager), None);

    // One that ignores the switch starts; when its step stops holding, the forbidden one takes over, since the switch
    // only keeps tutorials from starting by themselves.
    auto& allowed = spawn<TutorialBehavior>();
    allowed._tutorialIdentifier = idNamed("allowed");
    allowed._ignoreRemoteConfigDisableFlag = true;
    allowed._states.push_back(inMenu(State::FloorSelectionToInitial));
    manager->Add(allowed);
    manager->EnteredMenu(State::FloorSelectionToInitial);
    ASSERT_EQ(activeIndex(*manager), Some(0));
    EXPECT_EQ(manager->state().activeTutorial->tutorial, Handle(&allowed));
    manager->EnteredMenu(State::Initial);
    ASSERT_EQ(activeIndex(*manager), Some(0));
    EXPECT_EQ(manager->state().activeTutorial->tutorial, Handle(&forbidden));

    // Once nothing holds, the forbidden one does not start again by itself.
    manager->EnteredMenu(State::InitialToFloorSelection);
    EXPECT_EQ(activeIndex(*manager), None);
    manager->EnteredMenu(State::Initial);
    stepSeconds(0.6f);
    EXPECT_EQ(activeIndex(*manager), None);
}

TEST_F(TutorialsTest, EveryChoiceIsANewStateAndAStepThatStaysIgnoresItsConditions) {
    auto manager = makeOwned<TutorialManager>(true);
    auto& tutorial = spawn<TutorialBehavior>();
    tutorial._tutorialIdentifier = idNamed("stays");
    tutorial._states.push_back(inMenu(State::Initial));
    tutorial._states.back()._exitStateIfConditionsNotMet = false;
    tutorial._states.push_back(inMenu(State::FloorSelection));
    manager->EnteredMenu(State::Initial);
    manager->Add(tutorial);
    stepSeconds(0.6f);
    ASSERT_EQ(activeIndex(*manager), Some(0));
    manager->EnteredMenu(State::FloorSelection);
    EXPECT_EQ(activeIndex(*manager), Some(0));

    // Destroying the component of the active tutorial empties the state.
    tutorial.sceneObject().destroy();
    step();
    EXPECT_EQ(activeIndex(*manager), None);
    EXPECT_TRUE(manager->tutorials().empty());
}

TEST_F(TutorialsTest, AStepWithoutConditionsHoldsEvenWithoutALocation) {
    auto manager = makeOwned<TutorialManager>(true);
    auto& tutorial = spawn<TutorialBehavior>();
    tutorial._tutorialIdentifier = idNamed("anywhere");
    tutorial._limitTimesToShow = None;
    tutorial._states.emplace_back();
    manager->Add(tutorial);
    stepSeconds(0.6f);
    EXPECT_EQ(activeIndex(*manager), Some(0));
    EXPECT_TRUE(tutorial.ShouldBeShown());
}

TEST(TutorialStorage, ACopyKeepsItsObjectsAndNoneRecordsNothing) {
    LocationsStorage storage;
    storage.Add(InitHandle(), ObjectIdentifierPointer::None);
    EXPECT_TRUE(storage.dict.empty());
    storage.Add(InitHandle(), ObjectIdentifier::Object2);
    const LocationsStorage copy(storage);
    storage.Clear();
    EXPECT_TRUE(copy.has(ObjectIdentifier::Object2));
    EXPECT_FALSE(copy.has(ObjectIdentifier::Object1));
}

TEST(TutorialLocations, MenuStatesCompareByValueAndNeverEqualNone) {
    EXPECT_EQ(LocationState(State::Initial), LocationState(State::Initial));
    EXPECT_NE(LocationState(State::Initial), LocationState(State::FloorSelection));
    EXPECT_NE(LocationState(State::Initial), LocationState());
    LocationSerializable location(State::FloorSelection);
    EXPECT_THAT(location.BlacklistedValidationFields(), testing::ElementsAre("_inGame"));
    location.ChangeVariant();
    EXPECT_EQ(location, LocationSerializable(Unit()));
}

TEST(TutorialHoles, TheDistanceToAHoleIsMeasuredToItsSegment) {
    struct Case {
        Vector2 p, v, w;
        float expected;
    };
    const Case cases[] = {
        {{0, 50}, {0, 0}, {0, 0}, 2500}, // both ends at one point
        {{5, 3}, {0, 0}, {10, 0}, 9},    // beside the middle
        {{-4, 3}, {0, 0}, {10, 0}, 25},  // beyond the first end
        {{13, 4}, {0, 0}, {10, 0}, 25},  // beyond the second
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(DistanceToSegmentSquared(c.p, c.v, c.w), c.expected);
    }
}

} // namespace
} // namespace dv::game::tutorials
