/*
 * Checks the effect that moves marked objects off the screen and halves them during the first
 * start. Files added in `onStarted` define two markers and a config that lists one of them, and
 * `makeBadge` then builds an object carrying either marker. The effect ends when the start screen
 * count rises to 2 or when the app has been restarted.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/ui/ui_rect.h"
#include "services/first_start/first_start_screen_effect.h"
#include "support/kit/kit_test.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

struct FirstStart : test::ServicesTest {
    void onStarted() override {
        ServicesTest::onStarted();
        // Only "used" appears in the config below, so a badge with "unused" acts as the control
        // that must stay put.
        assets().addFile("test/effects.assets.json",
                         R"({"used": "FirstStartScreenEffectMarker", "unused": "FirstStartScreenEffectMarker"})");
        assets().addFile("resources/FirstStartScreenEffectConfig.asset.json",
                         R"({"FirstStartScreenEffectConfig": ["test/effects/used"]})");
    }

    /// A badge in the top right corner of a screen. The effect halves its size.
    static SceneObject& makeBadge(std::string_view marker) {
        return *test::makeObject(format(R"({{"UiRect": {{"size": 200}}, "children": {{
            "Badge": {{"UiRect": {{"anchor": "TopRight"}},
                      "FirstStartScreenEffectToggle": ["test/effects/{}", {{"LocalScale": [".", {{"Yes": 0.5, "No": 1}}]}}]}},
            "Title": {{}}}}}})",
                                        marker))
                    .find("Badge");
    }
};

TEST_F(FirstStart, AMarkedObjectIsAwayUntilTheStartScreenShowsAgain) {
    const SceneObject& badge = makeBadge("used");
    const SceneObject& other = makeBadge("unused");
    step();
    // The top right corner of a 200 by 200 rect lies at (100, 100) from its centre. The effect
    // adds 10000 on both axes.
    EXPECT_EQ(badge.transform().position(), Vector3(10100, 10100, 0));
    EXPECT_EQ(badge.transform().localScale().x, 0.5f);
    ASSERT_EQ(badge.parent()->name(), "FirstStartScreenEffectToggle (Badge)");
    // The wrapper takes over the badge's place in front of "Title", so the drawing order of the
    // siblings is unchanged.
    EXPECT_EQ(badge.parent()->siblingIndex(), 0);
    EXPECT_EQ(other.transform().position(), Vector3(100, 100, 0));

    FirstStartScreenEffectController::instance().UpdateStartScreenCount(2);
    EXPECT_EQ(badge.transform().localScale().x, 1);
    // Resizes the root, which is now the badge's grandparent. The corner moves to (400 / 2, 200 /
    // 2), which shows that anchoring still works through the wrapper.
    UiRect::of(*badge.parent()->parent()).setSize({400, 200});
    EXPECT_EQ(badge.transform().position(), Vector3(200, 100, 0));
}

TEST_F(FirstStart, LaterRunsLeaveItAlone) {
    // The restart comes before the badge is made, so the badge is created in a run that no longer
    // counts as the first.
    restart();
    const SceneObject& badge = makeBadge("used");
    step();
    EXPECT_EQ(badge.transform().position(), Vector3(100, 100, 0));
    EXPECT_EQ(badge.transform().localScale().x, 1);
}

} // namespace
} // namespace dv::services
