/*
 * Checks which service templates can be replaced by `_Override` resource files, where the start-up
 * halts when a template lacks its service, and that a direct launch from a game scene shows no
 * privacy popup. The fixture leaves `onStarted` empty, so a test first adds its files or sets its
 * flag and then starts the services itself.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/scene_files.h"
#include "services/bootstrap/services_bootstrap.h"
#include "services/grown_ups/grown_ups.h"
#include "services/parental_gate/kid_lock.h"
#include "services/popups/popup_manager.h"
#include "services/privacy/intro_privacy.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

class ServiceTemplatesTest : public test::ServicesTest {
protected:
    void onStarted() override {}

    template <class T>
    static std::string nameOf() {
        // Dereferences the lookup unchecked, so the service must already be running.
        return Services::Instance()->GetObjectIfInitialized<T>()->sceneObject().name();
    }
};

TEST_F(ServiceTemplatesTest, OnlyThreeOfThemCanBeOverridden) {
    // KidLock gets an override file like the other three, yet its object keeps the name "KidLock"
    // below, which shows that its file is ignored.
    for (const std::string name : {"GrownUps", "GrownUpsIcon", "IntroPrivacyPolicyButton", "KidLock"}) {
        assets().addFile("resources/" + name + "_Override.template.json",
                         R"({"extends": ")" + name + R"(", "name": "Override"})");
    }
    const GameHandOver handOver = test::startServices();

    EXPECT_EQ(nameOf<GrownUps>(), "Override");
    EXPECT_EQ(nameOf<GrownUpsIcon>(), "Override");
    EXPECT_EQ(nameOf<IntroPrivacyPolicyButton>(), "Override");
    EXPECT_EQ(nameOf<KidLock>(), "KidLock");
    EXPECT_EQ(handOver.kidLock, KidLock::Instance());
}

TEST_F(ServiceTemplatesTest, TheStartUpStopsAtTheFirstStepThatNeedsAMissingService) {
    // Replaces the GrownUps template with an empty object. KidLock exists when the start-up halts
    // and GrownUpsIcon does not, so the test also fixes their order.
    assets().addFile("resources/GrownUps.template.json", "{}");
    loadScene("boot/boot");
    EXPECT_EQ(log.takeErrors().size(), 1U);
    EXPECT_EQ(log.take("Services.onWake"), 2);
    EXPECT_TRUE(Services::Instance()->GetObjectIfInitialized<KidLock>());
    EXPECT_FALSE(Services::Instance()->GetObjectIfInitialized<GrownUpsIcon>());
}

TEST_F(ServiceTemplatesTest, ALaunchFromAGameSceneSkipsThePrivacyPopup) {
    Services::wasLaunchedFromGameSceneDirectly() = true;
    test::loadServicesWithoutGame();
    EXPECT_FALSE(PopupManager::Instance()->maybeCurrentPopup());
    EXPECT_FALSE(IntroPrivacyPopup::wasShown());
}

} // namespace
} // namespace dv::services
