/*
 * Plays sounds through the mixer and measures the mix itself, by its loudness and pitch, instead
 * of trusting the state that the source reports. The fixture sends the output to a recording and
 * builds a one-second clip whose two halves differ in pitch, so the frequency heard also tells the
 * place in the clip. Time passes in two ways: `step` runs frames, and `record` draws samples from
 * the mixer.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::engine {
namespace {

// The root of the mean square, so the sign of the samples does not matter. The list must not be
// empty, as its size is the divisor.
float loudness(const std::vector<float>& samples) {
    const float energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.f);
    return std::sqrt(energy / static_cast<float>(samples.size()));
}

// Counts the rises through zero, one for each wave, and divides by the duration. A tenth of a
// second at 400 Hz has 40 rises, and one more or less shifts the result by 10 Hz, hence the
// tolerance of 11 in the tests.
float hertz(const std::vector<float>& samples) {
    int rises = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        rises += samples[i - 1] < 0 && samples[i] >= 0;
    }
    return static_cast<float>(rises) * Mixer::Recording::SAMPLE_RATE / static_cast<float>(samples.size());
}

class Audio : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        mixer().setOutput(Mixer::Output::Recording);

        // Half a second at 400 Hz, then half a second at 1000 Hz.
        Waveform tones;
        for (int i = 0; i < tones.sampleRate; ++i) {
            // Both tones complete whole waves in their half second, 200 and 500, so they meet at
            // zero without a jump.
            const double waves = (i < tones.sampleRate / 2 ? 400.0 : 1000.0) * i / tones.sampleRate;
            tones.samples.push_back(static_cast<std::int16_t>(12'000 * std::sin(2 * PI * waves)));
        }
        clip = makeOwned<AudioClip>(std::move(tones));
        source = spawn<AudioSource>();
        source->setClip(clip.get());
    }

    void TearDown() override {
        // The clip is released while the application still stands.
        clip = {};
        AppTest::TearDown();
    }

    /// A tenth of a second of the mix, once the mixer has smoothed over the latest change.
    static Mixer::Recording listen() {
        // This stretch is thrown away. One call thus uses up 0.13 seconds, and the three calls
        // before the next `play` below stay within the 400 Hz half.
        mixer().record(0.03f);
        return mixer().record(0.1f);
    }

    Owned<AudioClip> clip;
    Handle<AudioSource> source;
};

TEST_F(Audio, VolumePanAndPitchAreHeard) {
    source->play();
    const auto centred = listen();
    EXPECT_GT(loudness(centred.left), 0.1f);
    EXPECT_NEAR(loudness(centred.left), loudness(centred.right), 0.001f);
    EXPECT_NEAR(hertz(centred.left), 400, 11);

    source->setVolume(0.5f);
    EXPECT_NEAR(loudness(listen().left), loudness(centred.left) / 2, 0.005f);

    source->setPan(-0.4f);
    const auto leftish = listen();
    EXPECT_GT(loudness(leftish.left), 1.5f * loudness(leftish.right));
    // A partial pan must leave the other side audible.
    EXPECT_LT(loudness(leftish.left), 4 * loudness(leftish.right));

    source->setPan(1);
    source->setPitch(1.5f);
    // Playing again starts from the beginning; otherwise the recording would run into the second
    // tone. 400 Hz at pitch 1.5 is heard as 600.
    source->play();
    const auto right = listen();
    EXPECT_LT(loudness(right.left), 0.05f * loudness(right.right));
    EXPECT_NEAR(hertz(right.right), 600, 11);
}

TEST_F(Audio, PlaysForItsLengthInUnscaledTimeWithoutADevice) {
    mixer().setOutput(Mixer::Output::Silent);
    clocks().setTimeScale(0);
    source->setPitch(2);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // At pitch 2 the clip lasts half a second, or 30 frames of a sixtieth. The two checks lie on
    // either side of that, and a time scale of 0 does not hold the sound up.
    step(29);
    EXPECT_TRUE(source->isPlaying());
    step(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, PausingKeepsThePlace) {
    source->play();
    // 36 frames are 0.6 seconds, just inside the 1000 Hz half. The 120 frames of the pause would
    // outlast the clip if its time went on.
    step(36);
    source->pause();
    step(120);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(loudness(listen().left), 0.001f);
    source->play();
    EXPECT_NEAR(hertz(listen().left), 1000, 11);

    app().setPaused(true);
    step(120);
    EXPECT_LT(loudness(listen().left), 0.001f);
    app().setPaused(false);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(hertz(listen().left), 1000, 11);
}

TEST_F(Audio, ALoopGoesOnUntilItsObjectIsDeactivated) {
    source->setLoop(true);
    source->play();
    step(150);
    // The frames and the recording each last longer than the clip, so both have to pass its end.
    mixer().record(2.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(loudness(listen().left), 0.1f);

    source->sceneObject().setActive(false);
    // Playing on an inactive object has no effect.
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(loudness(listen().left), 0.001f);

    source->setPlayOnEnable(true);
    source->sceneObject().setActive(true);
    // Activation started the clip afresh, hence the first tone.
    EXPECT_NEAR(hertz(listen().left), 400, 11);
    // The source does not own its clip, so it has to stop once the clip is gone.
    clip = {};
    step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(loudness(listen().left), 0.001f);
}

TEST_F(Audio, VoicesOfEndedSoundsAreReused) {
    // At pitch 16 the clip lasts 0.0625 seconds and ends within each recording. If ended sounds
    // kept their voices, some later round would find none and be silent.
    source->setPitch(16);
    for (int i = 0; i < 300; ++i) {
        source->play();
        step(5);
        ASSERT_GT(loudness(mixer().record(0.08f).left), 0.01f) << i;
    }
}

TEST_F(Audio, AnAuthoredSourcePlaysItsRecipe) {
    test::makeObject(R"({"AudioSource": {"clip": "/sounds/lift_ding", "playOnEnable": true}})");
    EXPECT_NEAR(hertz(listen().left), 1319, 11);
}

TEST_F(Audio, TheMusicKeepsItsSamplesOnlyWhilePlayedAndAShortSoundKeepsItsOwn) {
    const Handle<AudioClip> music = assets().load<AudioClip>("sounds/music");
    const Handle<AudioClip> ding = assets().load<AudioClip>("sounds/lift_ding");
    // A copy is needed, because nothing holds the music's waveform beyond this statement.
    const std::vector<std::int16_t> samples = music->waveform()->samples;
    ASSERT_GT(samples.size(), AudioClip::MOST_SAMPLES_KEPT);
    ASSERT_LE(ding->waveform()->samples.size(), AudioClip::MOST_SAMPLES_KEPT);
    EXPECT_FLOAT_EQ(music->length(), static_cast<float>(samples.size()) / 44'100);
    // A weak pointer watches the samples without keeping them alive.
    std::weak_ptr<const Waveform> heard = music->waveform();
    EXPECT_TRUE(heard.expired()) << "Nothing plays the music.";
    const std::weak_ptr<const Waveform> kept = ding->waveform();
    EXPECT_FALSE(kept.expired());

    source->setClip(music);
    source->play();
    EXPECT_GT(loudness(listen().left), 0.01f);
    heard = music->waveform();
    EXPECT_FALSE(heard.expired()) << "The voice holds the samples that it plays.";
    // While a voice holds the samples, asking for them gives the same waveform and not a second
    // one.
    EXPECT_EQ(heard.lock(), music->waveform());
    source->stop();
    EXPECT_TRUE(heard.expired());
    EXPECT_EQ(music->waveform()->samples, samples) << "Read again, they are the same.";
    source->play();
    EXPECT_GT(loudness(listen().left), 0.01f);
}

TEST_F(Audio, EverySoundOfTheContentIsAudibleSoftAndFreeOfClicks) {
    const auto clips = assets().loadAll<AudioClip>("");
    ASSERT_FALSE(clips.empty());
    // The search passes the game's own assets, whose types the engine alone does not know.
    log.take("unknown type");
    for (const auto& each : clips) {
        const std::shared_ptr<const Waveform> waveform = each->waveform();
        const std::vector<std::int16_t>& samples = waveform->samples;
        // The negation is done in `int`, so even the lowest 16-bit sample, -32768, does not
        // overflow.
        const int peak = std::max<int>(std::ranges::max(samples), -std::ranges::min(samples));
        EXPECT_GT(peak, 500) << each->address();
        EXPECT_LT(peak, 16'500) << each->address();
        // A jump between the last and the first sample would click when the sound loops. With a
        // peak of 5000, they must differ by less than 500.
        EXPECT_LT(std::abs(samples.front() - samples.back()), peak / 10) << each->address();
    }
}

} // namespace
} // namespace dv::engine
