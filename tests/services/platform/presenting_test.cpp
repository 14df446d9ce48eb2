/*
 * Checks the sounds, the splash screen, app states, bundle loading and address hashes. Most tests
 * run on started services and advance time by stepping, because fades, delays and clean-up
 * progress with the frames. Failures are checked along with successes: unknown sounds finish, bad
 * addresses give an empty result or throw, and an unreadable content folder still completes the
 * bundle cache's future.
 */
#include "core/types/field_reader.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "services/app_states/state_manager.h"
#include "services/bundles/bundle_cache.h"
#include "services/bundles/game_scene_settings.h"
#include "services/screens/splash_screen.h"
#include "services/sound/audio_controller.h"
#include "services/sound/audio_player.h"
#include "services/sound/sound_manager.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

using namespace dv::test;

// Starts the services and creates a "Speaker" object whose transform carries the sounds. A playing
// sound appears as a child of it.
class SoundTest : public ServicesTest {
protected:
    void onStarted() override {
        startServices();
        speaker = SceneObject::create("Speaker");
    }

    std::shared_ptr<AudioElement> play(const std::string& name, const std::vector<Audio_Parameter>& parameters = {}) {
        return SoundManager::Instance()->CreateAudioElement(name, speaker->transform(), parameters);
    }
    // Reads the first child, so it needs exactly the sound under test below the speaker and a step
    // after `play`.
    float volume() const { return speaker->child(0).requireComponent<AudioSource>().volume(); }

    Handle<SceneObject> speaker;
};

TEST_F(SoundTest, ASoundStartsAtFullVolumeAndRemovesItself) {
    for (const std::string name : {"KidLockAccept", "KidLockDenied", "ButtonClick"}) {
        const auto sound = play(name);
        step();
        EXPECT_TRUE(speaker->find("Audio_" + name)->requireComponent<AudioSource>().isPlaying());
        EXPECT_EQ(volume(), 1);
        // The element reports its end first, and its object is removed by the step after that.
        EXPECT_TRUE(stepUntil([&] { return sound->IsFinished(); }));
        step();
        EXPECT_TRUE(speaker->children().empty());
    }
    // An unknown name still yields an element, not null, and it is finished after one step.
    const auto unknown = play("Nothing");
    step();
    EXPECT_TRUE(unknown->IsFinished());
}

TEST_F(SoundTest, ALoopFadesInPausesAndFadesOut) {
    const auto sound = play("KidLockAccept", {Audio_Loop{}, Audio_Volume{0.5f}});
    stepSeconds(0.15f);
    // The fade lasts about 0.3 s and scales with the requested volume: half of it, 0.15 s, gives
    // 0.5 / 2 = 0.25.
    EXPECT_NEAR(volume(), 0.25f, 0.04f);
    stepSeconds(0.2f);
    EXPECT_EQ(volume(), 0.5f);
    // A pause fades to silence but does not finish the sound, which is why it can be resumed.
    sound->Pause(true);
    stepSeconds(0.4f);
    EXPECT_EQ(volume(), 0);
    sound->Pause(false);
    // Lets the resumed sound fade back in completely, so that the fade after `Stop` starts at 0.5
    // and passes 0.25 halfway.
    stepSeconds(0.4f);

    sound->Stop();
    stepSeconds(0.15f);
    EXPECT_NEAR(volume(), 0.25f, 0.04f);
    stepSeconds(0.2f);
    EXPECT_TRUE(sound->IsFinished());
}

TEST_F(SoundTest, AnElementOutlivesItsController) {
    const auto delayed = play("KidLockAccept", {Audio_Delay{5}});
    step();
    // Stopped during its delay of 5 s, the sound has nothing to fade out and is finished at once.
    delayed->Stop();
    EXPECT_TRUE(delayed->IsFinished());

    const auto orphan = play("KidLockAccept", {Audio_Loop{}});
    step();
    // Takes the sound's object away while the test still holds the element. The element must then
    // count as finished and put up with further calls.
    speaker->destroyNow();
    EXPECT_TRUE(orphan->IsFinished());
    orphan->SetParameter(Audio_Pitch{2});
    orphan->Pause(true);
    orphan->Stop();
    EXPECT_FALSE(orphan->PrecacheController());
}

TEST_F(SoundTest, APlayerTakesItsSoundsInTurnAndCutsTheOneBefore) {
    auto player = fromJson<AudioPlayer>(Json::parse(R"({"m_Order": "Sequential", "m_CutPrevAudio": true,
        "m_Audios": [{"m_SoundEnum": "KidLockAccept"}, {"m_SoundEnum": "ButtonClick"}]})"));
    // Started through the manager and not by the player, yet the player's first sound must cut it
    // as well.
    std::shared_ptr<AudioElement> before = play("KidLockDenied");
    // The third play returns to index 0, since a sequential order wraps after its last sound.
    for (const int index : {0, 1, 0}) {
        const auto sound = player.Play(speaker->transform());
        EXPECT_EQ(player.GetIndex(), index);
        // Stores the new sound and checks the one before it, without a step in between, so the cut
        // has to take effect within `Play`.
        EXPECT_TRUE(std::exchange(before, sound)->IsFinished());
    }
}

using ScreensTest = ServicesTest;

TEST_F(ScreensTest, TheSplashHoldsThenFadesAndItsActionMayStartAnotherFade) {
    SplashScreen& splash = *SplashScreen::Instance();
    splash.sceneObject().setActive(true);
    splash.StartSplash();
    const CanvasGroup& picture = *splash.sceneObject().componentInChildren<CanvasGroup>();
    bool isBack = false;
    // The action begins a fade-in from within the end of the fade-out. `isBack` becomes true only
    // if finishing the first fade does not wipe out the second.
    splash.FadeOutSplash([&] { splash.FadeInSplash([&] { isBack = true; }); });
    // The picture is still opaque after 2 steps, at one half after 20 more and gone after another
    // 21, so the fade itself takes about 40 steps.
    step(2);
    EXPECT_EQ(picture.alpha(), 1);
    step(20);
    EXPECT_NEAR(picture.alpha(), 0.5f, 0.001f);
    step(21);
    EXPECT_FALSE(splash.IsOn());
    EXPECT_TRUE(stepUntil([&] { return isBack; }, 50));
    EXPECT_TRUE(splash.IsOn());
}

TEST_F(ScreensTest, AStateEndsBeforeTheNextStartsAndSavesOnlyOnLeaving) {
    // Both states write into the same string, so the order of calls across them can be read from
    // it.
    struct State final : GameStateBase {
        explicit State(std::string& story) : story(story) {}
        void Start() override { story += "start "; }
        void Destroy() override { story += "destroy "; }
        void AutoSave() override { story += "save "; }
        std::string& story;
    };
    std::string story;
    StateManager::Instance()->SetState(makeOwned<State>(story), "first");
    StateManager::Instance()->SetState(makeOwned<State>(story), "second");
    // Losing focus, pausing and stopping each add one "save". Regaining focus and resuming add
    // none, which gives three in all.
    app().setFocused(false);
    app().setFocused(true);
    app().setPaused(true);
    app().setPaused(false);
    stop();
    EXPECT_EQ(story, "start destroy start save save save ");
}

using BundlesTest = ServicesTest;

TEST_F(BundlesTest, AFailedLoadGivesNothingAndLogsOnlyWhenAskedTo) {
    const IBundleCache& cache = **BundleCache::bundleCacheFtr().value();
    EXPECT_TRUE(cache.Load<AudioSource>({"boot/audio_resource"}));
    // The address exists here, but its template has no `SoundManager`. That is logged with a
    // different message from an address that cannot be loaded.
    EXPECT_FALSE(cache.Load<SoundManager>({"boot/audio_resource"}));
    EXPECT_EQ(log.take("from address: `TemplateAddress(boot/audio_resource)` of type `SoundManager`. Maybe"), 1);

    // The last argument turns logging off. The same load without it logs the exception.
    EXPECT_FALSE(cache.Load<AudioSource>({"nothing"}, false));
    EXPECT_FALSE(cache.LoadDataAsset<GameSceneSettings>({"nothing"}, true, false));
    EXPECT_TRUE(log.takeErrors().empty());
    EXPECT_FALSE(cache.Load<AudioSource>({"nothing"}));
    EXPECT_EQ(log.take("Exception when loading asset: `TemplateAddress(nothing)` of type `AudioSource`."), 1);
    EXPECT_FALSE(finish(cache.LoadDataAssetAsync<GameSceneSettings>({"nothing"})));
    EXPECT_EQ(log.take("Failed loading asset `GameSceneSettings` from address: `TemplateAddress(nothing)`."), 1);

    // Loading a template or a scene asynchronously reports a bad address by throwing, whereas the
    // data asset above gives an empty result and a log line.
    EXPECT_THROW(finish(cache.LoadAsync<AudioSource>({"nothing"})), std::runtime_error);
    EXPECT_THROW(cache.LoadSceneAsync("nothing").forget(), std::runtime_error);
}

TEST(AddressesTest, AnEmptyAddressHashesToTheConstantAndATypedReferenceApartFromAnUntypedOne) {
    constexpr std::int32_t EMPTY = 6749;
    EXPECT_EQ(TemplateAddress().GetHashCode(), EMPTY);
    EXPECT_EQ(SceneAddress().GetHashCode(), EMPTY);
    EXPECT_EQ(BundleAssetRef<GameSceneSettings>().GetHashCode(), EMPTY);
    EXPECT_EQ(AssetGuid<GameSceneSettings>().GetHashCode(), EMPTY);
    EXPECT_EQ(BundleAssetRef<GameSceneSettings>().ToString(), "BundleAssetRef(_address: )");
    EXPECT_EQ(AssetGuid<GameSceneSettings>().ToString(), "AssetGuid(guid: )");

    const std::string address = "locations/home";
    const std::int32_t text = HashOf(address);
    // A typed address mixes the constant into the hash of its text by XOR, while
    // `AnyBundleAssetRef` returns the text's hash alone. The same address therefore hashes
    // differently in the two forms.
    EXPECT_EQ(TemplateAddress{address}.GetHashCode(), text ^ EMPTY);
    EXPECT_EQ(SceneAddress{address}.GetHashCode(), text ^ EMPTY);
    EXPECT_EQ(AnyBundleAssetRef(address).GetHashCode(), text);
    EXPECT_EQ(BundleAssetRef<GameSceneSettings>(address).GetHashCode(), text ^ EMPTY);
    EXPECT_EQ(AssetGuid<GameSceneSettings>(address).GetHashCode(), text ^ EMPTY);
    // The cast to unsigned matters for negative hashes: a 64-bit `size_t` would otherwise have its
    // upper half filled with the sign.
    EXPECT_EQ(std::hash<BundleAssetRef<GameSceneSettings>>()(BundleAssetRef<GameSceneSettings>(address)),
              static_cast<std::uint32_t>(text ^ EMPTY));
}

// Points the application at a content folder that does not exist, so the bundle cache has nothing
// to read.
class UnreadableContentTest : public AppTest {
protected:
    void configure(ApplicationOptions& options) override { options.contentFolder = scratchFolder() / "missing"; }
};

TEST_F(UnreadableContentTest, ThoseWhoWaitForTheBundleCacheHearThatThereIsNone) {
    // Taken before any initialisation, as an early waiter would do. The same future must be
    // completed later.
    const auto cache = BundleCache::bundleCacheFtr();
    // This type is refused with an exception, and the refusal must leave the future open for a
    // proper start.
    EXPECT_THROW(BundleCache::StartInitialize(BundleCache::InitializationType::ForEditor), std::logic_error);
    EXPECT_FALSE(cache.isCompleted());

    BundleCache::StartInitialize(BundleCache::ShouldUseBundles());
    // A repeated start is accepted and does nothing more, which the single error at the end
    // confirms.
    BundleCache::StartInitialize(BundleCache::ShouldUseBundles());
    ASSERT_TRUE(cache.isCompleted());
    // The future completes with an empty value, so waiters learn that there is no cache instead of
    // waiting for ever.
    EXPECT_FALSE(*cache.value());
    EXPECT_EQ(log.takeErrors().size(), 1U);
}

} // namespace
} // namespace dv::services
