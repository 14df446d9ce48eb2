// The service layer's dialogs as they ship, played with fingers and the back key.

#include "core/math/random.h"
#include "core/text/strings.h"
#include "drive/player.h"
#include "engine/input/device.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/rich_text.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "services/bootstrap/services_bootstrap.h"
#include "services/grown_ups/grown_ups.h"
#include "services/localization/language_manager.h"
#include "services/more_apps/banner_tweens.h"
#include "services/more_apps/more_apps_banner.h"
#include "services/parental_gate/kid_lock.h"
#include "services/popups/clear_save_popup.h"
#include "services/popups/popup_manager.h"
#include "services/privacy/intro_privacy.h"
#include "services/privacy/privacy_section.h"
#include "services/screens/splash_screen.h"
#include "services/settings/links.h"
#include "services/settings/settings.h"
#include "support/engine/inline_content.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace dv::services {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// These paths serve twice: canTouch looks them up below the services' GUI parent, and the player
// takes the same text to find what to tap.
const std::string GROWN_UPS = "GrownUpsIcon/Button";
const std::string POLICY = "IntroPrivacyPolicyButton/Button";
const std::string SEAL = "PrivoSeal/Button";
const std::string BANNER = "MoreAppsBanner/Button";
// A point beside the gate's panel, where a tap closes the gate.
const Vector2 SCREEN_EDGE{20, 400};

// Base of the dialog tests. Links are recorded in place of being opened, so that a test can
// compare exactly what was asked for and in which order. The fields withoutAddress and seed take
// effect only at a start: set them first, then call restart().
class DialogsTest : public test::ServicesTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        // This asks whether a seed was given, not whether it differs from zero, so a seed of 0
        // would be used as well.
        if (seed) {
            options.seed = seed;
        }
    }

    // The services read the addresses as they start.
    void onStarted() override {
        watchLinks();
        ServicesTest::onStarted();
    }

    void watchLinks() {
        device().setLinkOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        for (const char* key : {LinkSettings::WEBSITE, LinkSettings::FACEBOOK, LinkSettings::INSTAGRAM,
                                LinkSettings::PRIVACY_SEAL, LinkSettings::MORE_APPS}) {
            // Each address ends in its own settings key, so a recorded one tells which page was
            // opened: the seal's ends in PrivacySealLink.
            settings().set(key, withoutAddress.contains(key) ? "" : "https://example.org/" + std::string(key));
        }
        settings().set(LinkSettings::SUPPORT_MAIL, "help@example.org");
    }

    bool canTouch(const std::string& name) const {
        // To the player, an object without a touch target is reached wherever it is seen.
        const SceneObject* docked = Services::Instance()->guiParent()->sceneObject().find(name);
        // An object that is not below the GUI parent is judged by the player alone. One that is
        // there must also be a touch target, so a button that is still visible while it slides
        // away does not count as touchable.
        return (!docked || docked->requireComponent<Graphic>().isTouchTarget()) && player.reach(name);
    }

    void awaitReach(const std::string& name) {
        // A fatal assertion leaves only the function it stands in. If the wait fails, the test is
        // marked as failed, but the caller goes on to its next line.
        ASSERT_TRUE(stepUntil([&] { return canTouch(name); })) << name;
    }

    void tap(const std::string& name) {
        awaitReach(name);
        player.tap(name);
    }

    /// Saves a screenshot if DV_PICTURES names a folder.
    void shot(const std::string& name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / (name + ".png"));
        }
    }

    static Label& label(const std::string& path) {
        // The result of find is used at once, so the path must name an object that exists. The
        // label belongs to the scene: fetch it anew after a restart instead of keeping the
        // reference.
        return Services::Instance()->guiParent()->sceneObject().find(path)->requireComponent<Label>();
    }

    static bool exists(std::string_view name) { return app().scenes().findObject(name) != nullptr; }
    static bool isGateOpen() { return KidLock::Instance()->isVisibleRx().value(); }
    static std::size_t eventCount(std::string_view name) { return test::analyticsEvents(name).size(); }

    static std::string currentPopup() {
        const auto popup = PopupManager::Instance()->maybeCurrentPopup();
        // "none" is an ordinary return value, so awaitPopup("none") waits until the last popup has
        // closed.
        return popup ? (*popup)->debugName() : "none";
    }

    void awaitPopup(const std::string& name) {
        ASSERT_TRUE(stepUntil([&] { return currentPopup() == name; }, 120)) << name;
        // A popup can be the current one while it is still opening, so some time passes before the
        // caller touches it.
        stepSeconds(0.5f);
    }

    void awaitGate() {
        // Waits for the gate's state to reach Show, which is stricter than isGateOpen(). Whatever
        // types or leaves waits here first.
        ASSERT_TRUE(stepUntil([] { return KidLock::Instance()->stateRx().value() == KidLock::States::Show; }));
    }

    /// Worked out from the question on the screen.
    static std::string rightAnswer() {
        // The question is three words, a number, a sign and a number, of which the first and third
        // are multiplied: "6 x 7" gives "42". Call it while the question is still on the screen,
        // for the answer is not kept anywhere in the test.
        const auto words = Split(label("KidLock/Panel/QuestionText").text(), " ");
        return std::to_string(*ParseInt(words.at(0)) * *ParseInt(words.at(2)));
    }

    void type(const std::string& digits) {
        for (const char digit : digits) {
            // The std::string is needed: a bare literal plus a char would move the pointer along
            // instead of appending the digit.
            player.tap(std::string("Panel/") + digit);
        }
    }

    void solveGate() {
        awaitGate();
        type(rightAnswer());
    }

    void openGrownUps() {
        tap(GROWN_UPS);
        solveGate();
        stepSeconds(3);
    }

    void unfoldSealText() {
        tap(POLICY);
        awaitPopup("PrivacyPolicyPage");
        tap("Unfold");
        // The link search asks the text as it is laid out, so a few frames pass after the
        // unfolding.
        step(3);
    }

    void tapLink(const std::string& id) {
        tapLink(app().scenes().findObject("SealText")->requireComponent<Label>(), id);
    }

    // Finds a link by probing points, since a link is part of a text and has no object of its own.
    // The middle column, 640, is tried first, then every 16th from 0 to 1264, each from 0 to 716
    // in steps of 4. The bounds suit a screen of 1280 by 720; on a larger one, links beyond them
    // would not be found.
    void tapLink(const Label& text, const std::string& id) {
        std::vector<float> columns{640};
        for (float x = 0; x < 1280; x += 16) {
            columns.push_back(x);
        }
        for (const float x : columns) {
            for (Vector2 point(x, 0); point.y < 720; point.y += 4) {
                if (text.linkAt(point, nullptr) == Some(id)) {
                    // The first hit lies at the very rim of the link, so the tap goes 4 further
                    // in.
                    player.tap(point + Vector2(0, 4));
                    return;
                }
            }
        }
        FAIL() << "No link " << id;
    }

    drive::Player player;
    std::vector<std::string> opened;
    /// Addresses that the next start leaves empty.
    std::set<std::string> withoutAddress;
    /// The seed of the next start, in place of a new one.
    std::optional<std::uint64_t> seed;
};

// Stops where loading ends: the splash screen is still up and touches are off until
// finishLoading() is called. It does not call the base's onStarted(), so links are not recorded in
// these tests.
class FirstStartTest : public DialogsTest {
protected:
    void onStarted() override { handOver = *test::loadServicesWithoutGame()->handOver; }

    void finishLoading() {
        // Does the game's part of the hand-over: it takes the splash screen away and lets touches
        // through. Before this call the player can reach no button.
        SplashScreen::Instance()->sceneObject().setActive(false);
        handOver.eventSystem->setEnabled(true);
        stepSeconds(0.5f);
    }

    void TearDown() override {
        // The hand-over refers to objects of the running application, such as the event system, so
        // it is let go before the base takes the application down.
        handOver = {};
        DialogsTest::TearDown();
    }

    GameHandOver handOver;
};

TEST_F(FirstStartTest, ThePrivacyPopupComesAtEachStartUntilItWasClosed) {
    EXPECT_EQ(currentPopup(), "IntroPrivacyPopup");
    stepSeconds(1);
    shot("first_start");
    EXPECT_FALSE(player.reach("Window/Close")) << "Nothing can be touched while the game loads.";

    // Restarted without closing the popup, which must therefore come again. Only after the close
    // below does a start go by without it.
    restart();
    finishLoading();
    tap("Window/Close");
    awaitPopup("none");
    EXPECT_FALSE(exists("IntroPrivacyPopup"));

    restart();
    EXPECT_EQ(currentPopup(), "none");
    EXPECT_FALSE(exists("IntroPrivacyPopup"));
}

TEST_F(FirstStartTest, ItsButtonLeadsToThePolicyWhichTheBackKeyCloses) {
    finishLoading();
    tap("ReadPolicy");
    awaitPopup("PrivacyPolicyPage");
    // Going on to the policy counts as having seen the popup, just as closing it does.
    EXPECT_TRUE(IntroPrivacyPopup::wasShown());
    stepSeconds(2);
    shot("policy");

    player.back();
    awaitPopup("none");
    // "Stay" is a button of the exit dialog. One press of the back key closes the page and must
    // not ask about leaving as well.
    EXPECT_FALSE(player.reach("Stay"));
    awaitReach(POLICY);
}

TEST_F(FirstStartTest, TheBackKeyClosesItAsItsCloseButtonWouldAndOnlyThenAsksToLeave) {
    finishLoading();
    player.back();
    awaitPopup("none");
    EXPECT_TRUE(IntroPrivacyPopup::wasShown());
    EXPECT_FALSE(player.reach("Stay"));

    // With no popup left, the same key now brings up the exit dialog.
    player.back();
    player.tap("Stay");
    stepSeconds(0.5f);
    EXPECT_FALSE(player.reach("Stay"));
    EXPECT_EQ(currentPopup(), "none");
}

TEST_F(DialogsTest, AWrongAnswerKeepsTheQuestionAndTheRightOneOpensTheGrownUpsSection) {
    stepSeconds(2);
    shot("main_screen");
    tap(GROWN_UPS);
    awaitGate();
    EXPECT_EQ(eventCount("C_GrownUpsClick"), 1);

    // Kept for two uses: to show that a wrong answer does not change the question, and to type it
    // afterwards. The wrong answer is 11, a prime, which no two factors above 1 can give.
    const std::string answer = rightAnswer();
    type("1");
    EXPECT_EQ(label("KidLock/Panel/AnswerText").text(), "1");
    stepSeconds(0.2f);
    shot("gate");
    type("1");
    EXPECT_EQ(label("KidLock/Panel/AnswerText").text(), "");
    // A sound that plays is an object in the scene, which is how the test can tell that it was
    // started.
    EXPECT_TRUE(exists("Audio_KidLockDenied"));
    EXPECT_EQ(rightAnswer(), answer);
    EXPECT_EQ(eventCount("C_GrownUpsClickKidLockSolved"), 0);

    type(answer);
    EXPECT_FALSE(isGateOpen());
    EXPECT_TRUE(exists("Audio_KidLockAccept"));
    // The click and the solved gate are separate events: the first was counted at the tap, this
    // one only after the right answer.
    EXPECT_EQ(eventCount("C_GrownUpsClickKidLockSolved"), 1);
    stepSeconds(3);
    shot("grown_ups");
    EXPECT_FALSE(canTouch(GROWN_UPS));

    for (const char* button : {"WebSiteUrlButton", "Facebook", "Instagram"}) {
        player.tap(button);
    }
    EXPECT_THAT(opened, ElementsAre("https://example.org/WebsiteLink", "https://example.org/FacebookLink",
                                    "https://example.org/InstagramLink"));

    player.tap("GrownUpsPanel/Back");
    EXPECT_TRUE(stepUntil([] { return !GrownUps::Instance()->dialogEnabled().value(); }));
    awaitReach(GROWN_UPS);
}

// A page whose address the build has none of has no button in the grown-ups section, which opened nothing; the others
// stay and open theirs, and a button comes back once its address is given.
TEST_F(DialogsTest, TheGrownUpsSectionShowsOnlyTheButtonsOfPagesWithAnAddress) {
    settings().set(LinkSettings::WEBSITE, "");
    settings().set(LinkSettings::INSTAGRAM, "");
    openGrownUps();
    EXPECT_FALSE(player.reach("WebSiteUrlButton"));
    EXPECT_FALSE(player.reach("Instagram"));
    player.tap("Facebook");
    EXPECT_THAT(opened, ElementsAre("https://example.org/FacebookLink"));

    player.tap("GrownUpsPanel/Back");
    ASSERT_TRUE(stepUntil([] { return !GrownUps::Instance()->dialogEnabled().value(); }));
    // Changed without a restart, so the section must have taken up the new address by the time it
    // opens again.
    settings().set(LinkSettings::WEBSITE, "https://example.org/home");
    openGrownUps();
    player.tap("WebSiteUrlButton");
    EXPECT_FALSE(player.reach("Instagram"));
    // The list was not emptied between the two visits, so the address from the first still leads
    // it.
    EXPECT_THAT(opened, ElementsAre("https://example.org/FacebookLink", "https://example.org/home"));
}

// Nor is a seal or the banner shown without its address: after the gate they opened nothing. The privacy-policy button,
// which slides in and out with the seal, stays, and so does whichever of the two has its address.
TEST_F(DialogsTest, TheSealsAndTheBannerShowOnlyWithTheirAddress) {
    // Each row names the addresses to leave out and whether the seal and the banner are then
    // expected.
    const struct {
        std::set<std::string> empty;
        bool seal;
        bool banner;
    } cases[] = {{{}, true, true},
                 {{LinkSettings::PRIVACY_SEAL}, false, true},
                 {{LinkSettings::MORE_APPS}, true, false},
                 {{LinkSettings::PRIVACY_SEAL, LinkSettings::MORE_APPS}, false, false}};
    for (const auto& [empty, seal, banner] : cases) {
        SCOPED_TRACE(testing::PrintToString(empty));
        withoutAddress = empty;
        restart();
        awaitReach(POLICY);
        // The policy button is already there. The extra time makes sure that a missing seal or
        // banner is hidden and not merely late.
        stepSeconds(2);
        EXPECT_EQ(canTouch(SEAL), seal);
        EXPECT_EQ(canTouch(BANNER), banner);
        // canTouch would also be false for a seal that is shown but does not take touches. Asking
        // for its place shows that it is gone altogether.
        EXPECT_EQ(player.place(SEAL).isSome(), seal) << "hidden, but still there";
        EXPECT_EQ(player.place(BANNER).isSome(), banner) << "hidden, but still there";

        tap(POLICY);
        awaitPopup("PrivacyPolicyPage");
        // The section about the seal goes with it.
        EXPECT_EQ(player.reach("Unfold").isSome(), seal);
        EXPECT_EQ(player.reach("SectionSeal").isSome(), seal);
        if (seal) {
            tap("SectionSeal");
            solveGate();
            // The fixture's list outlives a restart, so it is emptied here for the next row.
            EXPECT_THAT(std::exchange(opened, {}), ElementsAre("https://example.org/PrivacySealLink"));
        }
    }
}

// The banner's blinking draws on dice of its own, so that whatever the game draws next is the same whether the banner
// is shown or not.
TEST_F(DialogsTest, HidingTheBannerLeavesTheGamesNextDrawAsItWas) {
    // Both starts use the same seed, so the draws can differ only by what was drawn along the way.
    seed = 41;
    std::vector<std::uint64_t> nextDraws;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        withoutAddress = shown ? std::set<std::string>{} : std::set<std::string>{LinkSettings::MORE_APPS};
        restart();
        int blinks = 0;
        bool wasShut = false;
        for (int frame = 0; frame < 20 * engine::Clocks::FRAMES_PER_SECOND; ++frame) {
            step();
            for (const EyesBlinker* blinker : app().scenes().components<EyesBlinker>()) {
                if (blinker->isActiveAndEnabled()) {
                    const bool shut = blinker->sceneObject().find("Eyes/Closed")->isActiveSelf();
                    // Counts the moments of closing, not the frames spent shut: open, shut, shut,
                    // open, shut makes two blinks. All blinkers share wasShut, so the count holds
                    // while one of them is active at a time.
                    blinks += shut && !wasShut ? 1 : 0;
                    wasShut = shut;
                }
            }
        }
        // Without this the comparison at the end could pass for the wrong reason, with a banner
        // that never blinked and so drew nothing.
        EXPECT_EQ(blinks > 0, shown) << blinks << " blinks";
        nextDraws.push_back(rng().bits());
    }
    EXPECT_EQ(nextDraws[0], nextDraws[1]);
}

TEST_F(DialogsTest, EveryWayOutOfTheGateLeavesTheGrownUpsSectionShut) {
    const std::function<void()> waysOut[] = {[this] { player.back(); }, [this] { player.tap("Panel/Back"); },
                                             [this] { player.tap(SCREEN_EDGE); }};
    for (const auto& leave : waysOut) {
        tap(GROWN_UPS);
        awaitGate();
        EXPECT_FALSE(canTouch(GROWN_UPS));
        // Only the first digit is typed, for example the 4 of 42, so that the gate is left with an
        // answer begun.
        type(rightAnswer().substr(0, 1));
        leave();
        EXPECT_FALSE(isGateOpen());
        awaitReach(GROWN_UPS);
        EXPECT_FALSE(GrownUps::Instance()->dialogEnabled().value());
    }
    // Three openings were counted, one for each way out, and none of them as solved.
    EXPECT_EQ(eventCount("C_GrownUpsClick"), 3);
    EXPECT_EQ(eventCount("C_GrownUpsClickKidLockSolved"), 0);

    // What was typed before leaving counts for nothing at the next opening.
    tap(GROWN_UPS);
    awaitGate();
    EXPECT_EQ(label("KidLock/Panel/AnswerText").text(), "");
    type(rightAnswer());
    EXPECT_TRUE(stepUntil([] { return GrownUps::Instance()->dialogEnabled().value(); }));
    EXPECT_EQ(eventCount("C_GrownUpsClickKidLockSolved"), 1);
}

TEST_F(DialogsTest, EveryShippedQuestionHasItsRightAnswer) {
    for (int round = 0; round < 120; ++round) {
        KidLock::Instance()->InitLock();
        // The answer is worked out once, before the first digit goes in, so it belongs to the
        // question just asked. The digits go straight to the lock and no frames are stepped, which
        // keeps 120 rounds short.
        for (const char digit : rightAnswer()) {
            KidLock::Instance()->AddNumber(std::string(1, digit));
        }
        ASSERT_FALSE(isGateOpen()) << label("KidLock/Panel/QuestionText").text();
    }
}

TEST_F(DialogsTest, TheBackKeyOpensAndClosesTheExitDialog) {
    awaitReach(GROWN_UPS);
    const Vector2 docked = player.locate(GROWN_UPS);
    player.back();
    EXPECT_FALSE(canTouch(GROWN_UPS));
    stepSeconds(2);
    shot("exit");
    // Below zero means that the button has slid out past the bottom of the screen.
    EXPECT_LT(player.locate(GROWN_UPS).y, 0);

    player.back();
    EXPECT_FALSE(player.reach("Stay"));
    awaitReach(GROWN_UPS);
    // The button must come back to exactly the place it left, without drifting from one opening to
    // the next.
    EXPECT_EQ(player.locate(GROWN_UPS), docked);

    player.back();
    EXPECT_FALSE(app().isQuitting());
    player.tap("Leave");
    EXPECT_TRUE(app().isQuitting());
}

TEST_F(DialogsTest, TheBackKeyClosesOneDialogAtATime) {
    openGrownUps();
    int denied = 0;
    // Replaces what happens on a refusal by a counter, so that the test can see how often a single
    // press is reported.
    KidLock::Instance()->SetAccessDeniedDelegate([&] { ++denied; });
    KidLock::Instance()->InitLock();
    awaitGate();
    // Asking again must not leave a second handler.
    KidLock::Instance()->InitLock();

    player.back();
    stepSeconds(3);
    EXPECT_EQ(denied, 1);
    EXPECT_FALSE(isGateOpen()) << "The slide that was cut short must not finish.";
    // The press was used up by the gate: the section under it is still open and its button still
    // away.
    EXPECT_TRUE(GrownUps::Instance()->dialogEnabled().value());
    EXPECT_LT(player.locate(GROWN_UPS).y, 0);

    player.back();
    awaitReach(GROWN_UPS);
    EXPECT_TRUE(stepUntil([] { return !GrownUps::Instance()->dialogEnabled().value(); }));
    // Third press: the gate took the first and the section the second, so this one reaches the
    // exit dialog.
    player.back();
    EXPECT_TRUE(player.reach("Stay"));
}

TEST_F(DialogsTest, NoLinkOpensWithoutItsGate) {
    // Runs one request through the gate in every way. It is given up three times, then a gate that
    // nobody asked a link of is solved, which must open nothing, and at last the request is made
    // again and solved, which must open exactly its address.
    const auto check = [this](const std::function<void()>& ask, const std::string& address) {
        SCOPED_TRACE(address);
        const std::function<void()> waysOut[] = {[this] { player.back(); }, [this] { player.tap("Panel/Back"); },
                                                 [this] { player.tap(SCREEN_EDGE); }};
        for (const auto& leave : waysOut) {
            ask();
            awaitGate();
            leave();
            EXPECT_FALSE(isGateOpen());
        }
        // Nor is a request that was given up served by a later one.
        KidLock::Instance()->InitLock();
        solveGate();
        EXPECT_THAT(opened, IsEmpty());

        ask();
        solveGate();
        EXPECT_THAT(std::exchange(opened, {}), ElementsAre(address));
    };

    check([this] { tap(SEAL); }, "https://example.org/PrivacySealLink");
    check([this] { tap(BANNER); }, "https://example.org/MoreAppsBannerLink");
    // No label leads out of the game either, whatever address a designer gives its link.
    SceneObject& page = test::makeObject(
        R"({"UiRect": {"size": [400, 100]}, "Label": "<link=\"https://example.org/help\">Help for grown-ups</link>",
            "RichTextOpenWebLinks": "."})",
        {.parent = &Services::Instance()->guiParent()->sceneObject()});
    page.setSiblingIndex(0);
    const Label& label = page.requireComponent<Label>();
    check([&] { tapLink(label, "https://example.org/help"); }, "https://example.org/help");
    // The label belongs to this page, so it must not be used from here on.
    page.destroyNow();
    // The check asks four times, three times given up and once solved. The gate solved in between
    // without a request counts for neither event.
    EXPECT_EQ(eventCount("MA_Promo_Click"), 4);
    EXPECT_EQ(eventCount("MA_Promo_ClickKidLockSolved"), 1);

    unfoldSealText();
    shot("policy_unfolded");
    check([this] { tap("SectionSeal"); }, "https://example.org/PrivacySealLink");
    check([this] { tapLink("contact_privacy"); }, "mailto:help@example.org");
    check([this] { tapLink("contact_support"); }, "mailto:help@example.org");
    // The gate came and went over the page many times, and the page is still the current popup.
    EXPECT_EQ(currentPopup(), "PrivacyPolicyPage");
}

TEST_F(DialogsTest, AnEmptyAddressOrAnUnknownLinkOpensNothing) {
    // Nor is a link without its address shown, which would look like a link and open nothing. The page reads the
    // address as it opens.
    settings().set(LinkSettings::SUPPORT_MAIL, "");
    unfoldSealText();
    const Label& text = app().scenes().findObject("SealText")->requireComponent<Label>();
    EXPECT_EQ(text.text(), "The seal is our own promise, not a certificate.");
    EXPECT_THAT(parseRichText(text.text(), text.style()).links, IsEmpty());
    EXPECT_THAT(log.lines(LogT::Warning), IsEmpty());
    player.tap("Window/Close");
    awaitPopup("none");
    settings().set(LinkSettings::SUPPORT_MAIL, "help@example.org");
    unfoldSealText();
    tapLink("contact_support");
    solveGate();
    EXPECT_THAT(std::exchange(opened, {}), ElementsAre("mailto:help@example.org"));

    app()
        .scenes()
        .findObject("SealText")
        ->requireComponent<Label>()
        .setText(R"(<link="other">Elsewhere</link><br>b<br>c)");
    step();
    tapLink("other");
    // An id that is not known is reported once in the log and does not even bring up the gate.
    EXPECT_EQ(log.take("Website was not found for linkId \"other\". Need to add this link to LinksLibrary."), 1);
    EXPECT_FALSE(isGateOpen());
    EXPECT_THAT(opened, IsEmpty());
}

TEST_F(DialogsTest, TheSectionsTextLeavesOutOnlyTheLinksThatLeadNowhere) {
    settings().set(LinkSettings::SUPPORT_MAIL, "");
    // A link that leads nowhere goes together with one line break: the one before it, as in the
    // first and third rows, or the one after it if the link comes first, as in the second. The id
    // may stand with or without quotes. In the last row the link is never closed, and the text
    // stays as it is.
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {R"(A<br><link="contact_privacy"><u>B</u></link><br><link="contact_support">C</link>)", "A"},
        {R"(<link="contact_privacy">B</link><br>A)", "A"},
        {R"(A<br><link=contact_support>C</link> and <link="tovo_website">W</link>)",
         R"(A and <link="tovo_website">W</link>)"},
        {R"(<b>A</b><br><link="contact_support">C)", R"(<b>A</b><br><link="contact_support">C)"},
    };
    for (const auto& [text, kept] : cases) {
        EXPECT_EQ(PrivoSectionText::WithoutLinksLeadingNowhere(text), kept) << text;
    }
    settings().set(LinkSettings::SUPPORT_MAIL, "help@example.org");
    // The addresses are looked up at each call, so the same text now comes back whole.
    EXPECT_EQ(PrivoSectionText::WithoutLinksLeadingNowhere(cases[0].text), cases[0].text);
}

TEST_F(DialogsTest, ThePolicyPageTellsConfirmingFromLeaving) {
    std::string outcomes;
    for (const char* button : {"Done", "Window/Close"}) {
        // The controller is a temporary that is gone at the end of this statement, while the page
        // stays open. The two callbacks must still work later, when a button is tapped.
        PrivacyPolicyController(KidLock::Instance())
            .showPrivacyPolicy([&] { outcomes += "completed "; }, [&] { outcomes += "skipped"; });
        awaitPopup("PrivacyPolicyPage");
        player.tap(button);
        awaitPopup("none");
    }
    // The joined text shows both which callback each button ran and that neither button ran both.
    EXPECT_EQ(outcomes, "completed skipped");
}

TEST_F(DialogsTest, AChangeOfLanguageRewritesOpenDialogsAndIsNotKept) {
    const std::string title = "GrownUps/GrownUpsPanel/Title";
    screen().setSize({960, 720});
    openGrownUps();
    EXPECT_EQ(label(title).text(), "For grown-ups");
    // Arabic falls back to the English text. It stands between two translated languages, so the
    // fallback must replace the Lithuanian text and Russian must replace the fallback.
    for (const auto& [language, text] : {std::pair(Language::French, "Pour les adultes"),
                                         {Language::Lithuanian, "Suaugusiesiems"},
                                         {Language::Arabic, "For grown-ups"},
                                         {Language::Russian, "Для взрослых"}}) {
        LanguageManager::Instance()->ChangeLanguage(language, true);
        // No frame is stepped in between: the open dialog has its new text as soon as the language
        // changes.
        EXPECT_EQ(label(title).text(), text);
    }
    shot("grown_ups_russian");
    KidLock::Instance()->InitLock();
    awaitGate();
    EXPECT_EQ(label("KidLock/Panel/Title").text(), "Только для взрослых");
    shot("gate_russian");

    restart();
    // Russian was the last language chosen, yet the new start is in English again.
    EXPECT_EQ(LanguageManager::Instance()->GetLanguage(), Language::English);
}

TEST_F(DialogsTest, ResetIsConfirmedOnlyOnceTheBroomHasSwept) {
    // Opens the popup, taps Reset and returns the result while it is still pending, so that each
    // caller decides what happens during the sweep.
    const auto ask = [this] {
        const Future<bool> result = PopupManager::Instance()->ShowPopupNewSystemInstantiate(
            *TovoResetDialogV2Consts::popupTemplate(), &ClearSavePopup::ToPopup, true);
        stepSeconds(0.5f);
        shot("clear_save");
        player.tap("Reset");
        return result;
    };

    const Future<bool> interrupted = ask();
    player.tap("Window/Close");
    // Long enough for a whole sweep. Had the close not ended it, the result could still turn to
    // true.
    stepSeconds(2);
    EXPECT_EQ(interrupted.value(), Some(false));
    EXPECT_FALSE(exists("ClearSavePopup"));

    const Future<bool> confirmed = ask();
    stepSeconds(1);
    shot("clear_save_swept");
    // The tap alone settles nothing: one second into the sweep the result is still open, and after
    // two it is true.
    EXPECT_FALSE(confirmed.isCompleted());
    stepSeconds(1);
    EXPECT_EQ(confirmed.value(), Some(true));
}

TEST_F(DialogsTest, APopupThatIsStillOpeningIsSetAsideByANoticeAndComesBack) {
    // No frame passes before the first notice, so this popup is caught while opening. In the
    // second round it has come back and is fully open.
    PopupManager::Instance()->ShowPopupNewSystemInstantiate<ClearSavePopup>("ClearSavePopup", &ClearSavePopup::ToPopup,
                                                                            false);
    for (const auto& [type, name] : {std::pair(PopupManager::PopupType::NoInternet, "NoInternet"),
                                     {PopupManager::PopupType::NoAdAvailable, "NoAdAvailable"}}) {
        const Task<> notice = PopupManager::Instance()->ShowPopup(type);
        awaitPopup(name);
        shot(name);
        EXPECT_FALSE(notice.isDone());
        // A tap in the middle of the screen dismisses the notice, and its task is done at once.
        player.tap(Vector2(640, 360));
        EXPECT_TRUE(notice.isDone());
        EXPECT_FALSE(PopupManager::Instance()->background()->sceneObject().isActiveSelf());
        // Nobody asks for the popup again: it returns by itself once the notice is gone.
        awaitPopup("ClearSavePopup");
        EXPECT_TRUE(player.reach("Reset"));
    }
}

TEST_F(DialogsTest, TheBannerShowsItsEleventhVariantAndMovesWhileTimeStandsStill) {
    const auto shown = app().scenes().components<MoreAppsBanner::Banner>();
    awaitReach(BANNER);
    ASSERT_EQ(shown.size(), 1);
    // Sibling indexes count from 0, so 10 is the eleventh.
    EXPECT_EQ(shown[0]->sceneObject().siblingIndex(), 10);

    // At a time scale of 0 whatever follows game time stands still. The star must move all the
    // same, so its motion may not depend on the scaled clock.
    clocks().setTimeScale(0);
    const Transform& star = shown[0]->sceneObject().find("Star")->transform();
    const float before = star.localPosition().y;
    step(20);
    EXPECT_NE(star.localPosition().y, before);
}

} // namespace
} // namespace dv::services
