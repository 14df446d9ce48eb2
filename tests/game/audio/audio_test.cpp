/*
 * Plays a two-second hum through tracks from the audio managers and checks what arrives at the
 * engine's AudioSource. A test opens a scene with a bare Speaker object, creates a track on its
 * transform, starts it, and steps the game before reading the source. Later cases hold on to a
 * track or its task after the object, the location or the borrowed source is gone.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_source.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_manager_for_ui_only.h"
#include "game/audio/audio_players.h"
#include "services/popups/popup_manager.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class AudioTest : public test::LocationTest {
protected:
    static constexpr float SCREEN = 12.8f;

    void openWithSpeaker() { open(R"({"Speaker": {}})"); }
    SceneObject& speaker() const { return sceneObject("Speaker"); }
    AudioSource& source() const { return speaker().requireComponent<AudioSource>(); }

    /// It lasts two seconds.
    static Handle<AudioContainer> hum() { return assets().load<AudioContainer>("sounds/lift_hum"); }
    AudioTrack create(const AudioContainer& container) const {
        return commonArgs().audioManager().CreateAudio(speaker().transform(), container);
    }

    // Volume and pan follow the position during a step, so the source is read after one. A track
    // must already be playing on the speaker.
    void expectHeard(Vector2 place, float volume, float pan) {
        speaker().transform().setPosition(Vector3(place, 0));
        step();
        EXPECT_NEAR(source().volume(), volume, 0.001f) << place.x << ", " << place.y;
        EXPECT_NEAR(source().pan(), pan, 0.001f) << place.x << ", " << place.y;
    }
};

TEST_F(AudioTest, ASoundIsPannedAndFadedByItsPlaceOnTheScreen) {
    openWithSpeaker();
    create(*hum())->PlayLoop();
    expectHeard({0, 0}, 1, 0);
    // At half a screen from the centre volume is down to 0.8 and pan up to 0.4, so a quarter gives
    // 0.9 and 0.2. Beyond that pan stays put while volume falls to 0 at 0.8 screens; 0.65 is half
    // way, hence 0.4.
    expectHeard({-SCREEN / 4, 0}, 0.9f, -0.2f);
    expectHeard({SCREEN / 2, 0}, 0.8f, 0.4f);
    expectHeard({SCREEN * 0.65f, 0}, 0.4f, 0.4f);
    expectHeard({SCREEN * 0.8f, 0}, 0, 0.4f);
    expectHeard({3, 3.7f}, 0, 0);
    expectHeard({3, -3.7f}, 0, 0);
}

TEST_F(AudioTest, RangeSettingsMoveTheEdges) {
    addFile("ranged.assets.json", R"({
        "far": {"AudioContainer": {"sound": "sounds/lift_hum", "volume": 0.5,
                                   "rangeSettings": {"AudioRangeMultiplier": {"distanceMultiplier": 2}}}},
        "near": {"AudioContainer": {"sound": "sounds/lift_hum", "rangeSettings": {
                     "AudioRangeDistance": {"distanceFromCenter": 2, "overrideFadeOutDistance": 3.2}}}}})");
    openWithSpeaker();
    const AudioTrack far = create(*assets().load<AudioContainer>("ranged/far"));
    far->PlayLoop();
    // The multiplier 2 moves the edge out to a whole screen, so this place is half way to it: 0.9
    // times the container's 0.5 is 0.45.
    expectHeard({SCREEN / 2, 0}, 0.45f, 0.2f);
    far->Dispose();
    step();

    create(*assets().load<AudioContainer>("ranged/near"))->PlayLoop();
    expectHeard({2, 0}, 0.8f, 0.4f);
    expectHeard({-3, 0}, 0.4f, -0.4f);
}

TEST_F(AudioTest, ALoopPlaysOnUnheardUnderAPopupAndResumesWithItsFloor) {
    openWithSpeaker();
    create(*hum())->PlayLoop();
    PopupManager::Instance()->ShowPopup(PopupManager::PopupType::NoInternet).forget();
    step(30);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().volume(), 0);
    PopupManager::Instance()->CloseCurrentPopup();
    step(30);
    expectHeard({0, 0}, 1, 0);

    // No second PlayLoop follows: the loop must start again by itself once the floor is active.
    sceneObject("Lower").setActive(false);
    step(2);
    EXPECT_FALSE(source().isPlaying());
    sceneObject("Lower").setActive(true);
    step();
    EXPECT_TRUE(source().isPlaying());
}

TEST_F(AudioTest, ATrackOutlivesItsObjectAndItsLocation) {
    openWithSpeaker();
    const AudioTrack track = create(*hum());
    const Task<> playing = track->PlayOnce();
    step(5);
    EXPECT_FALSE(playing.isDone());
    speaker().destroy();
    // The task must end although the speaker went before the hum was over, or whoever awaits it
    // would wait forever.
    finish(playing, 3);
    track->PauseAudio();

    close();
    EXPECT_FALSE(AudioManagerInit::initForPlayingFromTweenManager());
    track->PlayLoop();
    finish(track->PlayOnce(), 2);
    EXPECT_EQ(track->Update(), IAudioTrackControl::Result::Destroyed);
}

TEST_F(AudioTest, APeriodicSoundPausesBeforeEachPlayAndEndsWithAnEmptyList) {
    openWithSpeaker();
    auto& behavior = speaker().addComponent<AudioTrackerBehavior>();
    const std::vector sounds{hum()};
    behavior.PlayPeriodically(sounds, commonArgs().audioManager(), {1_s, 1_s}, false);
    // The checks fall at 0.9, 1.2, 3.7 and 4.3 seconds: a pause until 1, the hum until 3, a pause
    // until 4, then the hum again.
    for (const auto& [seconds, isPlaying] : {std::pair(0.9f, false), {0.3f, true}, {2.5f, false}, {0.6f, true}}) {
        stepSeconds(seconds);
        EXPECT_EQ(behavior.isPlaying(), isPlaying) << seconds;
    }
    // The hum begun at 4 seconds would still be sounding, so the empty list has to cut it off as
    // well.
    behavior.PlayPeriodically({}, commonArgs().audioManager(), {1_s, 1_s}, true);
    EXPECT_FALSE(stepUntil([&] { return behavior.isPlaying(); }, 100));
}

TEST_F(AudioTest, AnInterfaceSoundThatHasGivenItsSourceBackLeavesTheNextOneAlone) {
    openWithSpeaker();
    const auto manager = makeOwned<AudioManagerForUiOnly>(speaker(), commonArgs().bundleCache());
    const AudioTrack first = manager->CreateAudio(speaker().transform(), *hum());
    const Task<> playing = first->PlayOnce();
    manager->Untrack(first);

    manager->CreateAudio(speaker().transform(), *hum())->PlayLoop();
    finish(playing, 2);
    // The source now serves the second loop, so a late stop through the first track must not reach
    // it.
    first->StopAudio();
    step(2);
    EXPECT_EQ(speaker().componentsInChildren<AudioSource>().size(), 1U);
    EXPECT_TRUE(source().isPlaying());
}

} // namespace
} // namespace dv::game
