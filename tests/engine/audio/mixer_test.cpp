#include "engine/audio/mixer.h"

#include "engine/audio/waveform.h"

namespace dv::engine {
namespace {

// In a process of its own, because OpenAL reads the list of drivers only once.
TEST(MixerDeathTest, IsSilentWithoutASoundDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto playWithoutDevice = [] {
        setenv("ALSOFT_DRIVERS", "none", 1);
        Log::setPrintedLevel(LogT::Info);
        Mixer mixer(Mixer::Output::Speakers);
        const auto voice = mixer.start(std::make_shared<Waveform>(), {});
        mixer.adjust(voice, {.volume = 0.5f});
        mixer.stop(voice);
        std::_Exit(0);
    };
    EXPECT_EXIT(playWithoutDevice(), testing::ExitedWithCode(0), "no sound device");
}

} // namespace
} // namespace dv::engine
