#pragma once

#include "core/async/task.h"
#include "engine/scene/component.h"

namespace dv::engine {
class TextMesh;
class Transform;
} // namespace dv::engine

namespace dv::game {

/// The two hands' turns about z for a time of day, in degrees: negative is clockwise, 0 points at twelve.
struct ClockHandAngles {
    float hour = 0;
    float minute = 0;
};
ClockHandAngles ClockHandAnglesAt(int hour, int minute);

/// A wall clock with hands, telling the device's local time. It looks again once a minute of game time, from when it
/// starts.
class Clock final : public Component {
public:
    static void describe(TypeBuilder<Clock>& type);

protected:
    void onStart() override;

private:
    Task<> UpdateClockHands();

    Handle<Transform> _minuteHand;
    Handle<Transform> _hourHand;
};

/// Whatever shows the hours and the minutes of a digital clock.
class ITextField : public Object {
public:
    virtual void SetHours(int value) = 0;
    virtual void SetMinutes(int value) = 0;
};

/// Two texts in the world, each of two digits at least.
class TextMeshField final : public ITextField {
public:
    static void describe(TypeBuilder<TextMeshField>& type);

    void SetHours(int value) override;
    void SetMinutes(int value) override;

private:
    Handle<TextMesh> _hours;
    Handle<TextMesh> _minutes;
};

/// A clock with digits, on the 24-hour clock, and a separator that blinks once a second if it has one.
class DigitalClock final : public Component {
public:
    static void describe(TypeBuilder<DigitalClock>& type);

protected:
    void onStart() override;

private:
    Task<> UpdateClockDigits();
    Task<> UpdateBlinkingObject(Handle<SceneObject> blinking);

    Owned<ITextField> _textField;
    /// Left out, nothing blinks.
    Handle<SceneObject> _maybeBlinkingObject;
};

} // namespace dv::game
