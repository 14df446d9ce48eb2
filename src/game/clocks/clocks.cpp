/*
 * Shows the device's local time on clocks with hands and clocks with digits. Starting a component
 * launches coroutines that nobody awaits; a time loop reads the time, writes it out and waits, for
 * as long as its component lives. The digits go through a text field object, so that loop knows
 * nothing of the text meshes. Blinking runs in a loop of its own with a shorter period.
 */
#include "game/clocks/clocks.h"

#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"

#include <chrono>

namespace dv::game {
namespace {

/// Both clocks look again after this much game time.
constexpr float UPDATE_PERIOD_SECONDS = 60;
constexpr float BLINK_PERIOD_SECONDS = 1;

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

TimeOfDay localTimeOfDay() {
    const LocalTime now = clocks().localNow();
    // Flooring to days rounds towards the past, so what is left is the time since midnight and
    // never negative. At 15:30:20 it gives hour 15 and minute 30.
    const std::chrono::hh_mm_ss time(now - std::chrono::floor<std::chrono::days>(now));
    return {static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count())};
}

Quaternion turnAboutZ(float degrees) {
    return fromEuler({0, 0, degrees});
}

} // namespace

ClockHandAngles ClockHandAnglesAt(int hour, int minute) {
    // The minutes carry the hour hand on between two numbers: 15:30 gives 0.5 + 3 = 3.5, times -30
    // is -105 degrees, while the minute hand stands at -180. Hour 12 counts as 0.
    return {.hour = (static_cast<float>(minute) / 60.f + static_cast<float>(hour % 12)) * -30.f,
            .minute = static_cast<float>(minute) * -6.f};
}

void Clock::describe(TypeBuilder<Clock>& type) {
    type.base<Component>();
    type.field("_minuteHand", &Clock::_minuteHand).notNull();
    type.field("_hourHand", &Clock::_hourHand).notNull();
}

void Clock::onStart() {
    UpdateClockHands().forget();
}

Task<> Clock::UpdateClockHands() {
    const CancellationToken token = lifetime();
    while (isAlive()) {
        const TimeOfDay now = localTimeOfDay();
        const ClockHandAngles angles = ClockHandAnglesAt(now.hour, now.minute);
        if (_hourHand) {
            _hourHand->setLocalRotation(turnAboutZ(angles.hour));
        }
        if (_minuteHand) {
            _minuteHand->setLocalRotation(turnAboutZ(angles.minute));
        }
        // The wait is not aligned to the full minute: if game time keeps pace with real time, a
        // clock started at 10:00:50 shows 10:00 until 10:01:50.
        co_await delay(UPDATE_PERIOD_SECONDS, engine::Clock::Game, token);
    }
}

void TextMeshField::describe(TypeBuilder<TextMeshField>& type) {
    type.field("_hours", &TextMeshField::_hours).notNull();
    type.field("_minutes", &TextMeshField::_minutes).notNull();
}

void TextMeshField::SetHours(int value) {
    if (_hours) {
        _hours->setText(format("{:02}", value));
    }
}

void TextMeshField::SetMinutes(int value) {
    if (_minutes) {
        _minutes->setText(format("{:02}", value));
    }
}

void DigitalClock::describe(TypeBuilder<DigitalClock>& type) {
    type.base<Component>();
    type.field("_textField", &DigitalClock::_textField).notNull();
    type.field("_maybeBlinkingObject", &DigitalClock::_maybeBlinkingObject);
}

void DigitalClock::onStart() {
    UpdateClockDigits().forget();
    if (_maybeBlinkingObject) {
        UpdateBlinkingObject(_maybeBlinkingObject).forget();
    }
}

Task<> DigitalClock::UpdateClockDigits() {
    const CancellationToken token = lifetime();
    while (isAlive()) {
        const TimeOfDay now = localTimeOfDay();
        if (_textField) {
            _textField->SetHours(now.hour);
            _textField->SetMinutes(now.minute);
        }
        co_await delay(UPDATE_PERIOD_SECONDS, engine::Clock::Game, token);
    }
}

// The handle is taken by value, so the coroutine keeps its own copy across the waits. Each pass
// flips the present state, whatever it was at the start.
Task<> DigitalClock::UpdateBlinkingObject(Handle<SceneObject> blinking) {
    const CancellationToken token = lifetime();
    while (isAlive() && blinking) {
        blinking->setActive(!blinking->isActiveSelf());
        co_await delay(BLINK_PERIOD_SECONDS, engine::Clock::Game, token);
    }
}

} // namespace dv::game
