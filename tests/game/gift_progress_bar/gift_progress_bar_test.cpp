#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "game/gift_progress_bar/gift_progress_bar.h"
#include "game/locks/key_locked_item.h"
#include "kit/tweening/flow_tween_manager.h"
#include "support/game/location_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

/// Three presents on the lower floor and the big locked one, counted by the gift bar of the HUD.
class GiftBarTest : public test::LocationTest {
protected:
    static std::string gift(std::string_view name, std::string_view colour, float x) {
        return format(R"("{}": {{"extends": "/gift_progress_bar/present_{}", "position": [{}, -3]}})", name, colour, x);
    }
    /// The first `opened` presents are gone, as after an earlier visit.
    void openWith(int opened, std::string_view giftLinks = "") {
        locationMembers = format(R"("children": {{"Hud/ByHeight": {{"children": {{"GiftBar": {{
            "extends": "/gift_progress_bar/bar", "ChristmasProgressBar": {{"giftLinks": [{}]}}
        }}}}}}}})",
                                 giftLinks.empty() ? std::string(R"(
                [{"address": "G1", "isSceneObject": "StaticObjectId"}, "/gift_progress_bar/icon_coral"],
                [{"address": "G2", "isSceneObject": "StaticObjectId"}, "/gift_progress_bar/icon_mint"],
                [{"address": "G3", "isSceneObject": "StaticObjectId"}, "/gift_progress_bar/icon_lilac"])")
                                                   : std::string(giftLinks));
        std::string floor = gift("G3", "lilac", 0);
        if (opened < 2) {
            floor += "," + gift("G2", "mint", -2);
        }
        if (opened < 1) {
            floor += "," + gift("G1", "coral", -4);
        }
        open("{" + floor + "}");
    }
    ChristmasProgressBar& bar() const { return sceneObject("GiftBar").requireComponent<ChristmasProgressBar>(); }
    int filledSlots() const {
        int filled = 0;
        for (const char* slot : {"Slot1", "Slot2", "Slot3"}) {
            filled += static_cast<bool>(sceneObject("GiftBar").findDescendant(slot)->component<UiImage>());
        }
        return filled;
    }
    bool isPlaying(std::string_view tween) const {
        return sceneObject("GiftBar")
            .findDescendant(tween)
            ->requireComponent<kit::FlowTweenManagerV2>()
            .manager()
            .isPlaying();
    }
    static int reminders() { return ChristmasProgressBar::PopupShowedAmount().Get(); }
};

TEST_F(GiftBarTest, EachUnwrappedPresentFillsTheNextSlotAndTheLastLetsTheBarDropTheKey) {
    openWith(0);
    EXPECT_EQ(filledSlots(), 0);
    EXPECT_EQ(bar().currentGifts(), 0);

    tap("G1");
    stepSeconds(1);
    EXPECT_EQ(filledSlots(), 1);
    const auto opened = test::analyticsEvents("christmas_gift_opened");
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].parameters, (Analytics::Parameters{{"gift", std::string("1")}}));
    EXPECT_EQ(bar().currentGiftTransform(), Handle(sceneObject("GiftBar").findDescendant("Slot2")->transform()));

    tap("G2");
    tap("G3");
    stepSeconds(0.3f);
    EXPECT_EQ(bar().currentGifts(), 2) << "The third waits for the animation of the second.";
    stepSeconds(1.5f);
    EXPECT_EQ(filledSlots(), 3);
    EXPECT_EQ(test::analyticsEvents("christmas_gift_opened").back().parameters,
              (Analytics::Parameters{{"gift", std::string("3")}}));
    EXPECT_TRUE(isPlaying("Bounce")) << "The bar celebrates.";
    EXPECT_THROW(bar().currentGiftTransform(), std::exception) << "Every slot is full.";

    tap("GiftBar");
    stepSeconds(2);
    EXPECT_EQ(objects("key").size(), 1U) << "The key fell into the room.";
    EXPECT_LT(object("key").transform().position().y, -1.5f);
    EXPECT_FLOAT_EQ(sceneObject("GiftBar").requireComponent<CanvasGroup>().alpha(), 0) << "The bar hid.";
}

TEST_F(GiftBarTest, PresentsOpenedBeforeFillTheirSlotsAtOnceWithoutAReport) {
    openWith(2);
    step(2);
    EXPECT_EQ(filledSlots(), 2);
    EXPECT_TRUE(test::analyticsEvents("christmas_gift_opened").empty());
    tap("G3");
    stepSeconds(1.5f);
    EXPECT_EQ(filledSlots(), 3);
    EXPECT_EQ(test::analyticsEvents("christmas_gift_opened").at(0).parameters,
              (Analytics::Parameters{{"gift", std::string("3")}}));
}

TEST_F(GiftBarTest, AtMostTwoRemindersEverFire) {
    openWith(0);
    stepSeconds(21);
    EXPECT_EQ(reminders(), 1) << "After 20 s with nothing collected.";
    stepSeconds(40);
    EXPECT_EQ(reminders(), 1) << "Nothing reschedules it until a present is opened.";
    tap("G1");
    stepSeconds(31);
    EXPECT_EQ(reminders(), 2);
    tap("G2");
    stepSeconds(60);
    EXPECT_EQ(reminders(), 2);
}

TEST_F(GiftBarTest, APresentThatIsNoSceneObjectIsReportedAndLeftOut) {
    openWith(
        0,
        R"([{"address": "gift_progress_bar/present_coral", "isSceneObject": "SpawnableObjectId"}, "/gift_progress_bar/icon_coral"])");
    EXPECT_TRUE(log.take("is not a scene object"));
    const ValidationErrors errors = bar().Validate();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].error, "Christmas gifts should be scene object");
    EXPECT_EQ(errors[0].category, ErrorCategory::Critical_BadSetup);
}

} // namespace
} // namespace dv::game
