#include "core/text/strings.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/label.h"
#include "services/console/dev_console.h"
#include "services/grown_ups/grown_ups.h"
#include "services/parental_gate/kid_lock.h"
#include "services/popups/popup_manager.h"
#include "services/settings/settings.h"
#include "support/game/play_test.h"

namespace dv::services {
namespace {

class GrownUpsPlayTest : public test::PlayTest {
protected:
    static constexpr std::string_view SERIES = "0132013201";

    void onStarted() override {
        settings().set(DevConsole::SWIPE_SETTING, std::string(SERIES));
        settings().set(DevConsole::PIN_SETTING, "2580");
        PlayTest::onStarted();
    }

    void openTheConsole() {
        const auto middleOf = [](char quadrant) {
            return Vector2((quadrant - '0') % 2 * 640 + 320, (quadrant - '0') / 2 * 360 + 180);
        };
        player.down(0, middleOf(SERIES.front()));
        for (const char quadrant : SERIES) {
            player.move(0, middleOf(quadrant));
        }
        player.up(0);
        play("tap Keys/2 \n tap Keys/5 \n tap Keys/8 \n tap Keys/0");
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
    openTheConsole();
    play("tap List/German \n tap Options/Panel/Close");
    EXPECT_EQ(textOf(GrownUps::Instance()->sceneObject(), "Title"), "Für Erwachsene");

    play("back \n wait 180 \n until Play \n back \n tap Leave");
    EXPECT_TRUE(app().isQuitting());
}

} // namespace
} // namespace dv::services
