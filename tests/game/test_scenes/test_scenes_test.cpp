#include "core/types/type_registry.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/register_types.h"
#include "game/test_scenes/animation_testing.h"
#include "game/test_scenes/vfx_loader.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::game {
namespace {

TEST(AnimationCaseTitleTest, DropsTheExpressionPrefixesAndSpacesTheWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"Expression_face_big_smile", "big smile"},
        {"Expression_wave_hello", "wave hello"},
        {"sit_on_chair", "sit on chair"},
        {"Idle", "Idle"},
    };
    for (const auto& [name, title] : cases) {
        EXPECT_EQ(AnimationCaseTitle(name), title) << name;
    }
}

TEST(AnimationInstanceTest, EachReviewStateHasItsColourAndAnUnknownOneThrows) {
    EXPECT_EQ(AnimationInstance::TitleColor(AnimationInstance::State::Regular), Color(0, 0, 0, 1));
    EXPECT_EQ(AnimationInstance::TitleColor(AnimationInstance::State::Red), Color(1, 0, 0, 1));
    EXPECT_EQ(AnimationInstance::TitleColor(AnimationInstance::State::Purple), Color(0.82f, 0.31f, 1.0f, 1));
    EXPECT_EQ(AnimationInstance::TitleColor(AnimationInstance::State::Green), Color(0.23f, 0.47f, 0.12f, 1));
    EXPECT_THROW(AnimationInstance::TitleColor(static_cast<AnimationInstance::State>(7)), std::exception);
}

TEST(AnimationGroupTest, ACanvasIsAGapForEachAnimation) {
    EXPECT_FLOAT_EQ(AnimationGroup("Four", std::vector<AnimationInstance>(4)).getCanvasWidth(), 10);
    EXPECT_FLOAT_EQ(AnimationGroup("Six", std::vector<AnimationInstance>(6)).getCanvasWidth(), 15);
}

TEST(RobotMusicBarTest, ASegmentShowsFromItsShareOfTheBar) {
    EXPECT_EQ((std::vector<bool>{RobotMusicBar::IsShown(0, 4, 0.5f), RobotMusicBar::IsShown(1, 4, 0.5f),
                                 RobotMusicBar::IsShown(2, 4, 0.5f), RobotMusicBar::IsShown(3, 4, 0.5f)}),
              (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(RobotMusicBar::IsShown(0, 4, 0));
    EXPECT_FALSE(RobotMusicBar::IsShown(1, 4, 0));
}

TEST(AnimationSnappingSurfaceTest, ListsOneAnimationALine) {
    EXPECT_EQ(AnimationSnappingSurface::AnimationsText("idle+blink+wave"), "idle\nblink\nwave");
    EXPECT_EQ(AnimationSnappingSurface::AnimationsText(""), "");
}

class TestScenesTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }
};

TEST_F(TestScenesTest, TheSwitchesStartAsTheScenesDefaultsAndOnlyTheTestSceneIsIt) {
    EXPECT_TRUE(AnimationTesting::showEmotionIcons().value());
    EXPECT_TRUE(AnimationTesting::showAnimStateAboveCharacter().value());
    EXPECT_FALSE(AnimationTesting::showHiddenAnimations().value());
    EXPECT_TRUE(AnimationTesting::isInTestScene("TestScene"));
    EXPECT_FALSE(AnimationTesting::isInTestScene("testscene"));
    EXPECT_FALSE(AnimationTesting::isInTestScene("home"));
    EXPECT_FALSE(AnimationTesting::isInTestScene());
}

TEST_F(TestScenesTest, RowColoursGoRoundTenHues) {
    AnimationGroupUI::ResetColorHue();
    const auto next = [] { return AnimationGroupUI::NextRowColor(0.4f, 0.95f); };
    const Color first = next();
    EXPECT_NEAR(first.r, 0.95f, 1e-5f);
    EXPECT_NEAR(first.g, 0.57f, 1e-5f);
    EXPECT_NEAR(first.b, 0.57f, 1e-5f);
    const Color second = next();
    EXPECT_NEAR(second.r, 0.95f, 1e-5f);
    EXPECT_NEAR(second.g, 0.798f, 1e-5f);
    EXPECT_NEAR(second.b, 0.57f, 1e-5f);
    for (int i = 2; i < 10; ++i) {
        next();
    }
    const Color eleventh = next();
    EXPECT_NEAR(eleventh.r, first.r, 1e-5f);
    EXPECT_NEAR(eleventh.g, first.g, 1e-4f);
    EXPECT_NEAR(eleventh.b, first.b, 1e-5f);
}

class VFXLoaderTest : public TestScenesTest {
protected:
    void onStarted() override {
        const auto particles = R"({"ParticleSystem": {"emission": {"delay": 3, "enabled": false, "playOnEnable": false,
                                  "loop": true, "perSecond": 20}}})";
        assets().addFile("fx/sparkle.template.json", particles);
        assets().addFile("fx/stars.template.json", particles);
        assets().addFile("fx/bubbles.asset.json", R"({"VFXContainerSO": {"objectsToSpawn": ["sparkle"]}})");
        assets().addFile("fx/confetti.asset.json", R"({"VFXContainerSO": {"objectsToSpawn": ["stars", "sparkle"]}})");
        assets().addFile("fx/magic.asset.json", R"({"VFXCategorySO": {"vfxContainers": ["bubbles", "confetti"]}})");
        assets().addFile("fx/button.template.json", R"({"UiRect": {}, "Toggle": {}, "children": {"Text": {
                                                        "UiRect": {}, "Label": {}}}})");
        assets().addFile("fx/holder.template.json", R"({"UiRect": {}})");
        loader = &test::makeObject(R"({
            "UiRect": {},
            "AudioTrackerBehavior": {},
            "VFXLoader": {"audioTrackerBehaviour": ".", "categoryButtonTemplate": "@fx/button",
                          "containerHolderTemplate": "@fx/holder", "containerButtonTemplate": "@fx/button",
                          "categoryContent": "Categories", "containerContent": "Containers",
                          "vfxCategories": ["fx/magic"], "pathText": "Path", "objectsText": "Objects"},
            "children": {"Categories": {"UiRect": {}}, "Containers": {"UiRect": {}},
                         "Path": {"UiRect": {}, "Label": {}}, "Objects": {"UiRect": {}, "Label": {}}}
        })")
                      .requireComponent<VFXLoader>();
    }

    Toggle& toggleOf(const std::string& path) const {
        return loader->sceneObject().find(path)->requireComponent<Toggle>();
    }
    Toggle& effect(int index) const {
        return loader->sceneObject().find("Containers/magic")->child(index).requireComponent<Toggle>();
    }
    std::string text(const std::string& path) const {
        return loader->sceneObject().find(path)->requireComponent<Label>().text();
    }
    std::vector<Handle<SceneObject>> shown() const { return loader->previousContainer().value()->objects; }

    Handle<VFXLoader> loader;
};

TEST_F(VFXLoaderTest, ChoosingAnotherEffectHidesTheFirstAndNamesTheSecond) {
    toggleOf("Categories/magic").setOn(true);
    EXPECT_TRUE(loader->sceneObject().find("Containers/magic")->isActiveSelf());
    EXPECT_EQ(text("Categories/magic/Text"), "magic");

    effect(0).setOn(true);
    const std::vector<Handle<SceneObject>> first = shown();
    ASSERT_EQ(first.size(), 1U);
    const ParticleSystem& sparkle = first[0]->requireComponent<ParticleSystem>();
    EXPECT_TRUE(first[0]->isActiveSelf());
    EXPECT_TRUE(sparkle.isPlaying());
    EXPECT_EQ(sparkle.emission().delay, 0);
    EXPECT_TRUE(sparkle.emission().enabled);
    EXPECT_EQ(text("Path"), "Path: magic/bubbles");
    EXPECT_EQ(text("Objects"), "Templates: sparkle");

    effect(1).setOn(true);
    EXPECT_FALSE(first[0]->isActiveSelf());
    EXPECT_FALSE(effect(0).isOn());
    ASSERT_EQ(shown().size(), 2U);
    EXPECT_TRUE(shown()[0]->isActiveSelf() && shown()[1]->isActiveSelf());
    EXPECT_EQ(loader->previousContainer().value()->name, "confetti");
    EXPECT_EQ(text("Path"), "Path: magic/confetti");
    EXPECT_EQ(text("Objects"), "Templates: stars, sparkle");
}

// Outside a location there are no common arguments: switching off must still hide and empty, and never come back on.
TEST_F(VFXLoaderTest, SwitchingTheShownEffectOffHidesItAndEmptiesTheSelection) {
    toggleOf("Categories/magic").setOn(true);
    effect(1).setOn(true);
    const std::vector<Handle<SceneObject>> objects = shown();

    effect(1).setOn(false);
    EXPECT_FALSE(effect(1).isOn());
    EXPECT_FALSE(loader->previousContainer().value());
    for (const Handle<SceneObject>& object : objects) {
        EXPECT_FALSE(object->isActiveSelf());
    }
    EXPECT_EQ(text("Path"), "Path: ");
    EXPECT_EQ(text("Objects"), "Templates: ");

    effect(1).setOn(true);
    EXPECT_TRUE(objects[0]->isActiveSelf());
    EXPECT_EQ(text("Path"), "Path: magic/confetti");
}

} // namespace
} // namespace dv::game
