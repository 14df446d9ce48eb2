// The music box that is carried about, the player that a part switches, and the sound of a place.

#include "core/json/json.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/culling/object_culling_manager.h"
#include "game/music/music_speaker.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

// Adds two templates that the tests place or spawn under their own names. The tests of the carried
// box judge the music twice, by its lights and by its audio sources, so that a state that changes
// one without the other is noticed.
class MusicTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // A player with two states and a button as its clickable part. State 0 plays a hum and
        // toggles nothing. State 1 has no audio, and its toggle switches the child Lit, which
        // starts inactive.
        addTemplate("test/jukebox", R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject":
            {"properties": {"MusicStates": {"clickablePart": "Button", "playerTransform": ".", "states": [
                {"maybeAudioContainer": "sounds/lift_hum"}, {"stateToggle": {"elements": [{"ToggleSceneObject": ["Lit", {"Yes": true, "No": false}]}]}}]}}}},
            "children": {"Button": {"position": [0, 0.5], "BoxCollider": {"size": [0.3, 0.3]}, "TriggerForwarder": {},
                                    "ClickablePart": {}},
                         "Lit": {"active": false}}})");
        // The MusicSpeaker property is given no values here, so this speaker has no states to go
        // through.
        addTemplate("test/silent_speaker", R"({"extends": "test/thing", "InteractableObjectHolder": {
            "addressType": "SpawnableObjectId", "interactableObject": {"properties": {"MusicSpeaker": {}}}}})");
    }
    MusicSpeaker& speaker() const { return property<MusicSpeaker>("speaker"); }
    /// Which tunes of the music box are playing, by the lights that show them.
    std::string lights() const {
        // One digit for each light in the order red, sun, leaf, so "010" means that LightSun alone
        // is on.
        std::string lit;
        for (const char* name : {"LightRed", "LightSun", "LightLeaf"}) {
            lit += sceneObject(name).isActiveSelf() ? "1" : "0";
        }
        return lit;
    }
    /// Each tune plays through a source of its own on the box.
    bool isPlaying() const {
        // A source without a clip gives an empty name, which matches none of the tunes. The check
        // of the name's ending keeps other sounds under the box from counting as music.
        const auto sources = object("speaker").sceneObject().componentsInChildren<engine::AudioSource>();
        return std::ranges::any_of(sources, [](const engine::AudioSource* source) {
            const std::string clip = source->clip() ? source->clip()->name() : "";
            return source->isPlaying() &&
                   (clip.ends_with("dance") || clip.ends_with("lullaby") || clip.ends_with("march"));
        });
    }
};

TEST_F(MusicTest, EachTapOfTheMusicBoxPlaysTheNextTuneAndTheLastGoesBackToQuiet) {
    open();
    spawn("music/speaker", {0, 0});
    EXPECT_EQ(lights(), "000");
    EXPECT_FALSE(isPlaying());
    std::vector<std::string> seen;
    // The box starts quiet at state 0. Three taps go through the three tunes, and the fourth wraps
    // round to state 0, where the lights are off and nothing plays.
    for (int taps = 0; taps < 4; ++taps) {
        tap("speaker");
        step(2);
        seen.push_back(lights() + (isPlaying() ? "+" : "-"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"100+", "010+", "001+", "000-"}));
}

TEST_F(MusicTest, TheTuneIsSavedAndAnIndexBeyondTheLastLeavesAllOffUntilTheNextTap) {
    open();
    spawn("music/speaker", {0, 0});
    // Two taps lead from state 0 to state 2, the second tune, which is what the reopened location
    // has to show.
    tap("speaker");
    tap("speaker");
    step(2);
    reopen();
    EXPECT_EQ(speaker().currentState(), 2);
    EXPECT_EQ(lights(), "010");
    EXPECT_TRUE(isPlaying());

    // The states run from 0 to 3, so 7 is past the end. The number is kept as it was saved, with
    // lights and music off, and the next tap gives 0 rather than 8.
    std::ignore =
        restoreWith("speaker", {std::make_shared<MusicStateSaveData>(SerializedPropertyType::MusicSpeaker, 7)});
    reopen();
    EXPECT_EQ(speaker().currentState(), 7);
    EXPECT_EQ(lights(), "000");
    EXPECT_FALSE(isPlaying());
    tap("speaker");
    step(2);
    EXPECT_EQ(speaker().currentState(), 0);

    const auto read = [](const char* text) {
        return std::static_pointer_cast<const MusicStateSaveData>(
                   SerializedInteractableConverter::ReadJson(Json::parse(text)))
            ->currentState;
    };
    // A record without "s" reads as state 0. Types 26 and 27 are both read into the same kind of
    // record, and the type is written back with the state.
    EXPECT_EQ(read(R"({"t":27})"), 0);
    EXPECT_EQ(read(R"({"t":26,"s":2})"), 2);
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(
                  std::make_shared<MusicStateSaveData>(SerializedPropertyType::MusicStates, 1))
                  .write(),
              R"({"t":27,"s":1})");
}

// Out of sight, what stands there is switched off, and a tune with it; a music box or a player plays on.
TEST_F(MusicTest, TheMusicPlaysOnWhileTheViewIsElsewhere) {
    open(R"({"Jukebox": {"extends": "test/jukebox", "position": [10, -2.5]}})");
    spawn("music/speaker", {9, GROUND_Y});
    lookAt(9);
    tap("speaker");
    step(2);
    ASSERT_TRUE(isPlaying());
    const auto* jukebox = sceneObject("Jukebox").component<engine::AudioSource>();
    ASSERT_TRUE(jukebox && jukebox->isPlaying());

    // The view moves 16 units away from the box, and a second passes in which culling could act.
    // Neither object is known to the culling manager, so it does not switch them off.
    lookAt(-7);
    stepSeconds(1);
    EXPECT_TRUE(object("speaker").sceneObject().isActiveSelf());
    EXPECT_TRUE(isPlaying()) << "The music box.";
    EXPECT_TRUE(jukebox->isPlaying()) << "The player that a part switches.";
    EXPECT_FALSE(commonArgs().cullingManager().ContainsObject(object("speaker")));
    EXPECT_FALSE(commonArgs().cullingManager().ContainsObject(object("Jukebox")));
}

TEST_F(MusicTest, ASpeakerWithoutStatesStaysAtTheFirstAndAPartSwitchesAFixedPlayer) {
    open(R"({"Jukebox": {"extends": "test/jukebox", "position": [2, -2.5]}})");
    spawn("test/silent_speaker", {-2, 0});
    // The click is called directly. With no states there is no next index to move to, so the state
    // has to stay 0.
    property<MusicSpeaker>("silent_speaker").OnClickAction();
    EXPECT_EQ(property<MusicSpeaker>("silent_speaker").currentState(), 0);

    MusicStates& jukebox = property<MusicStates>("Jukebox");
    const auto* source = sceneObject("Jukebox").component<engine::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isPlaying());
    // The tap lands on the child Button, not on the player itself, and moves it from state 0 to
    // state 1.
    tap("Button");
    step(2);
    EXPECT_EQ(jukebox.currentState(), 1);
    EXPECT_FALSE(source->isPlaying()) << "A state without music silences the others.";
    EXPECT_TRUE(sceneObject("Lit").isActiveSelf());
    reopen();
    EXPECT_EQ(property<MusicStates>("Jukebox").currentState(), 1);
}

TEST_F(MusicTest, AnAmbientSoundLoopsFromTheStartAndSavesOnlyItsPlace) {
    open(R"({"Birds": {"InteractableObjectHolder": {"interactableObject": {"AmbientSound": {
                "ambientAudio": "sounds/lift_hum", "audioTransform": "."}}}}})");
    // The cast to a reference throws if the object was built as another type, so the test stops
    // here rather than at a later read.
    auto& birds = dynamic_cast<AmbientSoundInit&>(object("Birds"));
    ASSERT_TRUE(birds.track());
    const auto* source = sceneObject("Birds").component<engine::AudioSource>();
    ASSERT_TRUE(source);
    stepSeconds(3);
    EXPECT_TRUE(source->isPlaying()) << "It loops.";
    EXPECT_EQ(SaveDataConverter::WriteJson(*birds.CreateSaveData()).at("t").asInt(), 100);
}

} // namespace
} // namespace dv::game
