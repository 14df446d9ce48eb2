#include "core/text/strings.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/label.h"
#include "services/grown_ups/grown_ups.h"
#include "services/parental_gate/kid_lock.h"
#include "services/popups/popup_manager.h"
#include "support/game/play_test.h"

namespace dv::services {
namespace {

class GrownUpsPlayTest : public test::PlayTest {
protected:
    void onStarted() override {
        allowTheDevConsole();
        PlayTest::onStarted();
    }

    static std::string textOf(const SceneObject& service, std::string_view path) {
        return Handle(service.child(0).find(path))->requireComponent<Label>().text();
    }

    void answerTheGate() {
        const auto words = Split(textOf(KidLock::Instance()->sceneObject(), "QuestionText"), " ");
        for (const char digit : std::to_string(*ParseInt(words.at(0)) * *ParseInt(words.at(2)))) {
            player.tap(std::string("Panel/") + digit);
        }
    }
};

TEST_F(GrownUpsPlayTest, FromTheFirstStartThroughTheGateAndOutByTheBackKey) {
    play("until Window/Close \n wait 30");
    EXPECT_FALSE(player.reach("Play"));
    play("tap Window/Close \n until Play");

    restart();
    play("until Play \n wait 120");
    EXPECT_FALSE(PopupManager::Instance()->maybeCurrentPopup());

    play("tap GrownUpsIcon/Button \n wait 120 \n tap Panel/1 \n tap Panel/1");
    EXPECT_FALSE(GrownUps::Instance()->dialogEnabled().value());
    answerTheGate();
    play("until GrownUpsPanel/Back \n wait 120");
    EXPECT_FALSE(player.reach("Play"));

    EXPECT_EQ(textOf(GrownUps::Instance()->sceneObject(), "Title"), "For grown-ups");
    openTheDevConsole();
    play("tap List/German \n tap Options/Panel/Close");
    EXPECT_EQ(textOf(GrownUps::Instance()->sceneObject(), "Title"), "Für Erwachsene");

    play("back \n wait 180 \n until Play \n back \n tap Leave");
    EXPECT_TRUE(app().isQuitting());
}

TEST_F(GrownUpsPlayTest, TheBackKeyClosesThePopupInFrontAndAsksToLeaveOnlyWithNoneOpen) {
    // The welcome of a first start goes as its close button would take it, and does not come again.
    play("until Window/Close \n wait 30 \n back \n wait 120");
    EXPECT_FALSE(PopupManager::Instance()->maybeCurrentPopup());
    EXPECT_FALSE(player.reach("Leave"));
    play("until Play");
    restart();
    play("until Play \n wait 120");
    EXPECT_FALSE(PopupManager::Instance()->maybeCurrentPopup());

    // The question whether to clear the saves is answered no, and the policy page is left, each by one press.
    for (const std::string_view opening : {"tap Reset", "tap IntroPrivacyPolicyButton/Button"}) {
        play(std::string(opening) + " \n wait 120");
        EXPECT_TRUE(PopupManager::Instance()->maybeCurrentPopup()) << opening;
        play("back \n wait 120");
        EXPECT_FALSE(PopupManager::Instance()->maybeCurrentPopup()) << opening;
        EXPECT_FALSE(player.reach("Leave")) << opening;
        EXPECT_TRUE(player.reach("Play")) << opening;
    }

    // With nothing open the back key asks whether to leave.
    play("back \n wait 60 \n until Leave \n tap Stay \n wait 60 \n until Play");
    EXPECT_FALSE(app().isQuitting());
}

} // namespace
} // namespace dv::services
