#include "soak/monkey.h"

#include "drive/game_things.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"

namespace dv::soak {
namespace {

using namespace dv::engine;

constexpr int SECOND = 60;
constexpr std::array FLOOR_BUTTONS{
    "HomeGroundFloor",     "HomeFirstFloor",   "HomeAttic",  "ClinicGroundFloor",   "ClinicWards",
    "NewHouseGroundFloor", "NewHouseUpstairs", "GardenLawn", "WorkshopGroundFloor", "WorkshopUpstairs"};
constexpr auto LEAVE_BUTTON = "BackToMap";
/// The buttons that close the room editor and the character editor, which cover the way back to the map while open.
constexpr std::array EDITOR_CLOSE_BUTTONS{"TopLeft/Exit", "Close"};
constexpr float CLEAR_OF_LEAVING = 90;

/// A place on the screen, and what it was aimed at.
std::string describe(const Vector2& point, const std::string& thing) {
    return format("({:.0f}, {:.0f}){}", point.x, point.y, thing.empty() ? "" : " on " + thing);
}

const game::ObjectResolver& resolver() {
    return *(*(*game::GameControllerInit::initializedFtr().value())->commonArgsFtr().value())->resolver;
}

} // namespace

Monkey::Monkey(std::uint64_t seed, const std::atomic<std::uint64_t>& frame)
    : _frame(frame), _dice(seed), _player(drive::gameThingOf) {}

void Monkey::note(std::string action) {
    _actions.push_back(format("  frame {}: {}\n", _frame.load(), action));
    if (_actions.size() > ACTIONS_KEPT) {
        _actions.pop_front();
    }
    _lastActions = fmt::to_string(fmt::join(_actions, ""));
}

bool Monkey::chance(float probability) {
    return static_cast<float>(between(0, 99'999)) < probability * 100'000;
}

int Monkey::between(int low, int high) {
    return low + static_cast<int>(_dice() % static_cast<std::uint64_t>(high - low + 1));
}

void Monkey::playOneLaunch(const std::function<bool()>& isTimeUp) {
    note("starts the game");
    _player.wait(90);
    _player.dismiss("IntroPrivacyPopup/Window/Close");
    _player.until("Play");
    _player.tap("Play");
    do {
        enterLocation();
        // A look at what the last visit saved is followed by play only half of the time, so that the house changes.
        if (!std::exchange(_saved, None) || chance(0.5f)) {
            romp(between(15, 60) * SECOND);
            _saved = _world;
        }
        leaveLocation();
    } while ((_saved || !isTimeUp()) && !chance(0.25f));
}

void Monkey::enterLocation() {
    if (!_saved) {
        _floorButton = FLOOR_BUTTONS[between(0, FLOOR_BUTTONS.size() - 1)];
    }
    _player.wait(70);
    _player.untilOnMap(_floorButton);
    note("taps " + _floorButton);
    _player.tap(_floorButton);
    _player.until(LEAVE_BUTTON);
    _player.wait(SECOND / 2);
    // Every character of the house is in one place, by the saves and by the location that has just opened.
    const auto characters = requireEveryCharacterOnce();
    note(format("finds {} characters in the saves", characters.size()));
    requireVisitorsOnce(resolver());
    _world = inspect(resolver());
    if (_saved) {
        requireSameWorld(*_saved, _world);
    }
}

void Monkey::romp(int frames) {
    const int fingers = between(1, FINGERS);
    for (int frame = 0; frame < frames; ++frame) {
        if (const int finger = between(0, fingers - 1); !_gestures[finger] && chance(0.15f)) {
            startGesture(finger);
        }
        moveFingers();
        _player.wait(1);
        if (frame % 20 == 0) {
            check();
        }
        if (chance(0.0005f)) {
            interrupt();
        }
    }
    liftFingers();
    // Long enough for a change of floor, and for whatever the last touch set going.
    _player.wait(6 * SECOND);
    check();
}

void Monkey::interrupt() {
    // Going to the background takes every finger away.
    _gestures = {};
    const int frames = between(1, 10);
    note(format("sends the game to the background for {} frames", frames));
    _player.pause();
    _player.wait(frames);
    _player.resume();
}

Monkey::Aim Monkey::aim(Option<std::vector<drive::Touchable>>& touchables) {
    // An open editor hides the way back to the map, and the fingers play in the editor instead.
    const Option<Vector2> leave = _player.place(LEAVE_BUTTON);
    const bool looks = chance(0.8f);
    if (looks && !touchables) {
        touchables.emplace(_player.touchables());
    }
    const std::vector<drive::Touchable> things = looks ? *touchables : std::vector<drive::Touchable>();
    for (;;) {
        Aim aim;
        if (!things.empty() && chance(0.9f)) {
            const drive::Touchable& thing = things[between(0, static_cast<int>(things.size()) - 1)];
            aim = {*thing.point, thing.object ? thing.object->name() : ""};
        } else {
            aim.point = Vector2(between(0, screen().width() - 1), between(0, screen().height() - 1));
        }
        if (!leave || glm::distance(aim.point, *leave) > CLEAR_OF_LEAVING) {
            return aim;
        }
    }
}

void Monkey::startGesture(int finger) {
    Option<std::vector<drive::Touchable>> touchables;
    const Aim from = aim(touchables);
    if (chance(0.3f)) {
        const int length = between(1, 8);
        _gestures[finger] = Gesture{from.point, from.point, length, length, length, from.thing};
        note(format("finger {} taps {} for {} frames", finger, describe(from.point, from.thing), length));
    } else {
        const int movesAt = between(0, 14);
        const int arrivesAt = movesAt + between(2, 50);
        const Aim to = aim(touchables);
        _gestures[finger] =
            Gesture{from.point, to.point, movesAt, arrivesAt, arrivesAt + (chance(0.1f) ? 3 * SECOND : between(0, 20)),
                    from.thing};
        note(format("finger {} presses {} to drag it to {} from frame {} to {}, and lets go {} frames after", finger,
                    describe(from.point, from.thing), describe(to.point, to.thing), movesAt, arrivesAt,
                    _gestures[finger]->liftsAt - arrivesAt));
        ++drags;
    }
    input().press(finger, from.point);
}

void Monkey::moveFingers() {
    for (int finger = 0; finger < FINGERS; ++finger) {
        Option<Gesture>& gesture = _gestures[finger];
        if (!gesture) {
            continue;
        }
        if (++gesture->age > gesture->liftsAt) {
            if (gesture->to != gesture->from) {
                note(format("finger {} lets go at {}, having taken {}", finger, describe(gesture->to, ""),
                            describe(gesture->from, gesture->thing)));
            }
            input().release(finger);
            gesture = None;
        } else if (gesture->age > gesture->movesAt && gesture->age <= gesture->arrivesAt) {
            const float progress = static_cast<float>(gesture->age - gesture->movesAt) /
                                   static_cast<float>(gesture->arrivesAt - gesture->movesAt);
            input().move(finger, glm::mix(gesture->from, gesture->to, progress));
        }
    }
}

void Monkey::liftFingers() {
    if (std::ranges::any_of(_gestures, [](const Option<Gesture>& gesture) { return gesture.isSome(); })) {
        note("lets go with every finger");
    }
    for (int finger = 0; finger < FINGERS; ++finger) {
        input().release(finger);
    }
    _gestures = {};
}

void Monkey::check() {
    const World before = std::exchange(_world, inspect(resolver()));
    requireVisitorsOnce(resolver());
    for (const auto& [id, now] : _world) {
        const auto was = before.find(id);
        snaps += was != before.end() && !now.holder.empty() && now.holder != was->second.holder ? 1 : 0;
    }
}

void Monkey::leaveLocation() {
    if (chance(0.3f)) {
        // The back key asks whether to go, and takes the question away again.
        note("presses back twice");
        _player.back();
        _player.wait(SECOND);
        _player.back();
        _player.wait(SECOND);
    }
    // An editor that a finger opened is closed first, with its own button, as a child would.
    for (int tries = 0; tries < 3 && !_player.reach(LEAVE_BUTTON); ++tries) {
        for (const char* close : EDITOR_CLOSE_BUTTONS) {
            if (_player.reach(close)) {
                note(format("taps {}", close));
                _player.tap(std::string(close));
            }
        }
        _player.wait(2 * SECOND);
    }
    _player.until(LEAVE_BUTTON);
    if (_saved) {
        _saved = inspect(resolver());
    }
    note("taps " + std::string(LEAVE_BUTTON));
    _player.tap(LEAVE_BUTTON);
    _player.until(FLOOR_BUTTONS.front());
}

} // namespace dv::soak
