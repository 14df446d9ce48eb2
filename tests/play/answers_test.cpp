// Whatever a child can touch answers a bare tap at once, with a sound or a motion of its own.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/touch/interactions_manager.h"
#include "support/game/parts.h"
#include "support/game/play_test.h"

#include <set>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class AnswersTest : public test::PlayTest {
protected:
    using Sounds = std::multiset<std::string>;

    static std::set<const engine::AudioSource*> playing() {
        std::set<const engine::AudioSource*> sources;
        for (const engine::AudioSource* source : app().scenes().components<engine::AudioSource>()) {
            if (source->isPlaying() && source->clip()) {
                sources.insert(source);
            }
        }
        return sources;
    }

    /// The sounds that start within `frames` of the deed, by their clips' addresses, as often as each starts.
    /// `eachFrame` looks at the world after each of those frames.
    Sounds soundsStartedBy(const std::function<void()>& deed, int frames = 40,
                           const std::function<void()>& eachFrame = {}) {
        std::set<const engine::AudioSource*> before = playing();
        Sounds started;
        deed();
        for (int frame = 0; frame < frames; ++frame) {
            step();
            if (eachFrame) {
                eachFrame();
            }
            for (const engine::AudioSource* source : playing()) {
                if (before.insert(source).second) {
                    started.insert(source->clip()->address());
                }
            }
        }
        return started;
    }

    static bool isSounding(std::string_view clipEnd) {
        return std::ranges::any_of(playing(), [clipEnd](const engine::AudioSource* source) {
            return source->clip()->address().ends_with(clipEnd);
        });
    }

    Sounds tapAt(Vector2 world) {
        return soundsStartedBy([&] { player.tap(screen(world)); });
    }

    static std::string list(const Sounds& sounds) {
        std::string text;
        for (const std::string& sound : sounds) {
            text += (text.empty() ? "" : ", ") + sound;
        }
        return text.empty() ? "nothing" : text;
    }

    /// What takes a finger at that point of the world, for the failure's message.
    static std::string takers(Vector2 world) {
        std::string text;
        for (const auto& taker : location().interactionManager()->takenAt(0, screen(world))) {
            text += (text.empty() ? "" : ", ") + (taker ? taker->sceneObject().name() : std::string("?"));
        }
        return text.empty() ? "nothing" : text;
    }
};

// The stick below the gravity chamber clicks under a finger, also in its middle, where a tap does not move the knob.
TEST_F(AnswersTest, TheGravityChambersStickClicksUnderAFinger) {
    showMap();
    visit("WorkshopGroundFloor");
    Init& chamber = thing("GravityChamber");
    lookAt(chamber.position2D().x);
    stepSeconds(1);
    const Vector2 stick = test::worldPointOf(chamber, "Panel/Stick");
    for (const Vector2& off : {Vector2(0), Vector2(0.3f, 0.2f)}) {
        EXPECT_EQ(tapAt(stick + off), Sounds{"sounds/click"}) << off.x;
        stepSeconds(1);
    }
}

// A bare tap on the treadmill's empty belt creaks; the speed button still only clicks.
TEST_F(AnswersTest, TheTreadmillsEmptyBeltCreaks) {
    showMap();
    visit("WorkshopUpstairs");
    Init& treadmill = thing("Treadmill");
    lookAt(treadmill.position2D().x);
    stepSeconds(1);
    for (const Vector2& off : {Vector2(-0.2f, 0.45f), Vector2(-0.5f, 0.7f)}) {
        const Vector2 at = treadmill.position2D() + off;
        EXPECT_EQ(tapAt(at), Sounds{"sounds/creak"}) << off.x << "," << off.y << ": " << takers(at);
        stepSeconds(1);
    }
    EXPECT_EQ(soundsStartedBy([&] { player.tap(screen(test::worldPointOf(treadmill, "SpeedButton"))); }),
              Sounds{"sounds/click"});
}

// The bedroom's table lamp hums while it is lit, as the other lamps do, and falls silent as it is put out.
TEST_F(AnswersTest, TheTableLampHumsWhileItIsLit) {
    showMap();
    visit("HomeFirstFloor");
    Init& lamp = thing("table_lamp");
    lookAt(lamp.position2D().x);
    stepSeconds(1);
    ASSERT_FALSE(isSounding("lamp_hum"));
    EXPECT_TRUE(tapAt(middleOf(lamp)).contains("sounds/switch"));
    stepSeconds(1);
    EXPECT_TRUE(isSounding("lamp_hum"));
    EXPECT_TRUE(tapAt(middleOf(lamp)).contains("sounds/switch"));
    stepSeconds(1);
    EXPECT_FALSE(isSounding("lamp_hum"));
}

// Only a hob's knob lights its ring; a tap on the bare ring rings it, and leaves it unlit.
TEST_F(AnswersTest, ABareHobRingAnswersATapAndOnlyItsKnobLightsIt) {
    showMap();
    visit("HomeGroundFloor");
    Init& hob = thing("RightHob");
    lookAt(hob.position2D().x);
    stepSeconds(1);
    const auto isLit = [&] { return hob.sceneObject().find("Flame")->isActiveSelf(); };
    for (const float y : {0.05f, 0.2f}) {
        const Vector2 at = hob.position2D() + Vector2(0, y);
        EXPECT_EQ(tapAt(at), Sounds{"sounds/clink"}) << y << ": " << takers(at);
        EXPECT_FALSE(isLit()) << y;
        stepSeconds(1);
    }
    EXPECT_EQ(soundsStartedBy([&] { player.tap(screen(test::worldPointOf(hob, "Knob") + Vector2(0, 0.08f))); }),
              Sounds{"sounds/switch"});
    EXPECT_TRUE(isLit());
}

// The switch by the kitchen's door shuts the open fridge, cupboard and oven one after another, each with its own
// sound: all three once shut in one frame, and their three sounds were one clap.
TEST_F(AnswersTest, TheKitchensSwitchShutsItsDoorsOneAfterAnother) {
    showMap();
    visit("HomeGroundFloor");
    play("pan FridgeDoor \n tap FridgeDoor \n tap CupboardDoors \n pan OvenDoor \n tap OvenDoor \n wait 30 \n "
         "pan MasterSwitch \n wait 30");
    std::set<const engine::AudioSource*> before = playing();
    std::vector<int> shut;
    player.tap("MasterSwitch");
    for (int frame = 0; frame < 90; ++frame) {
        step();
        for (const engine::AudioSource* source : playing()) {
            if (before.insert(source).second && source->clip()->address() == "sounds/door_close") {
                shut.push_back(frame);
            }
        }
    }
    ASSERT_EQ(shut.size(), 3u);
    EXPECT_GE(shut[1] - shut[0], 6);
    EXPECT_GE(shut[2] - shut[1], 6);
}

// Where neither the washing machine's door nor what is in its drum takes the finger, as at the open porthole and
// beside the door, the machine knocks; the door alone opens and shuts it, and a finger that slides from its front
// pans the view, as it did.
TEST_F(AnswersTest, TheWashingMachineKnocksAtItsOpenPortholeAndBesideItsDoor) {
    showMap();
    visit("HomeFirstFloor");
    Init& washer = thing("WashingMachine");
    lookAt(washer.position2D().x);
    stepSeconds(1);
    const Vector2 door = test::worldPointOf(washer, "Machine/Door");
    const auto isOpen = [&] { return washer.sceneObject().find("Machine/Door/Open")->isActiveSelf(); };
    EXPECT_EQ(tapAt(door + Vector2(-0.5f, -0.35f)), Sounds{"sounds/knock"}) << "beside the shut door";
    stepSeconds(1);
    EXPECT_EQ(tapAt(door), Sounds{"sounds/door_open"});
    ASSERT_TRUE(isOpen());
    stepSeconds(1);
    for (const Vector2& off : {Vector2(0), Vector2(0.25f, -0.25f)}) {
        EXPECT_EQ(tapAt(door + off), Sounds{"sounds/knock"}) << "in the open porthole " << off.x;
        EXPECT_TRUE(isOpen());
        stepSeconds(1);
    }
    EXPECT_EQ(tapAt(door + Vector2(-0.48f, 0)), Sounds{"sounds/door_close"});
    EXPECT_FALSE(isOpen());
    stepSeconds(1);
    // A finger that slides from its front still pans the view.
    const float before = cameraX();
    const Vector2 from = screen(door + Vector2(-0.5f, -0.35f));
    player.down(0, from);
    step(10);
    for (int move = 1; move <= 20; ++move) {
        player.move(0, from + Vector2(12.f * static_cast<float>(move), 0));
        step();
    }
    player.up(0);
    stepSeconds(1);
    EXPECT_LT(cameraX(), before - 1);
}

// The café's till beeps and jumps at a tap on its empty scanner, as at one on its keys.
TEST_F(AnswersTest, TheTillsEmptyScannerBeeps) {
    showMap();
    visit("ClinicGroundFloor");
    Init& till = thing("Till");
    lookAt(till.position2D().x);
    stepSeconds(1);
    const engine::Transform& picture = till.sceneObject().find("Picture")->transform();
    const Vector2 scanner = test::worldPointOf(till, "Scanner") + Vector2(0, 0.3f);
    for (int round = 0; round < 2; ++round) {
        float largest = 1;
        const Sounds sounds = soundsStartedBy([&] { player.tap(screen(scanner)); }, 40,
                                              [&] { largest = std::max(largest, picture.localScale().x); });
        EXPECT_EQ(sounds, Sounds{"cafe/beep"}) << round;
        EXPECT_GT(largest, 1.01f) << round;
        stepSeconds(1);
    }
}

// Upstairs in the workshop, the choosing machine and the DNA editor knock at a tap on their cases, away from their
// buttons, as the machines downstairs do; their buttons still click, and the editor's flower is still its own.
TEST_F(AnswersTest, TheWorkshopsMachinesUpstairsKnockOnTheirCases) {
    showMap();
    visit("WorkshopUpstairs");
    struct Case {
        const char* machine;
        std::vector<Vector2> where; // from the machine's foot, away from its buttons
    };
    for (const Case& each : {Case{"ChoosingMachine", {{-0.5f, 0.3f}, {0.5f, 1.8f}}},
                             Case{"DnaEditor", {{0.5f, 0.12f}, {-0.9f, 0.3f}, {0.86f, 1.6f}}}}) {
        Init& machine = thing(each.machine);
        lookAt(machine.position2D().x);
        stepSeconds(1);
        for (const Vector2& off : each.where) {
            const Vector2 at = machine.position2D() + off;
            EXPECT_EQ(tapAt(at), Sounds{"sounds/knock"}) << each.machine << " " << off.x << "," << off.y;
            stepSeconds(1);
        }
    }
    Init& chooser = thing("ChoosingMachine");
    lookAt(chooser.position2D().x);
    stepSeconds(1);
    EXPECT_EQ(tapAt(test::worldPointOf(chooser, "Next")), Sounds{"sounds/click"});
}

} // namespace
} // namespace dv::game
