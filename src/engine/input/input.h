#pragma once

#include "core/math/vector.h"
#include "core/values/option.h"
#include "engine/loop/application.h"

#include <array>
#include <deque>
#include <span>
#include <vector>

namespace dv::engine {

inline constexpr int MAX_FINGERS = 10;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger in one frame.
struct Touch {
    /// From 0 to 9. It stays the same from `Began` to `Ended` or `Canceled`.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Screen pixels, y up.
    Vector2 position;
    /// The movement since the previous frame.
    Vector2 delta;

    bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

/// How fast the device is being turned.
class Gyroscope {
public:
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

    /// Radians per second about x, y and z; zero while it is off, and where there is none.
    Vector3 rotationRate() const { return _enabled ? _rate : Vector3(0); }
    /// For the sensor, or a test in its place.
    void report(Vector3 rate) { _rate = rate; }

private:
    Vector3 _rate;
    bool _enabled = false;
};

/// The fingers and the back key, as they are for the whole of the current frame. The mouse is finger 0.
///
/// A finger has one phase a frame and skips none: a tap that is shorter than a frame begins in one frame and ends in
/// the next, and a finger is seen at its last position before it is seen to lift.
class Input {
public:
    explicit Input(Application& application);

    /// Every finger that is down or was lifted in this frame, in the order they came down.
    std::span<const Touch> touches() const { return _touches; }

    /// For code that follows only one finger: where the oldest one is, or where the last one was lifted.
    Vector2 pointerPosition() const { return _pointerPosition; }
    /// Whether any finger is down.
    bool isPointerHeld() const;

    /// Whether the back key (Escape on a keyboard) went down in this frame.
    bool wasBackPressed() const { return _backPressed; }

    Gyroscope& gyroscope() { return _gyroscope; }

    // Where the window's events, a playthrough and tests come in. What they report is seen from the next frame on.
    // A finger outside 0 to 9 throws; moving or lifting one that is not down, or pressing one that is, does nothing.
    void press(int finger, Vector2 position);
    void move(int finger, Vector2 position);
    void release(int finger);
    /// The system took the fingers away, as when the game goes to the background.
    void cancelAll();
    void pressBack() { ++_waitingBackPresses; }
    /// Whether the finger has been pressed and not yet released, whatever the frame has seen of it.
    bool isPressed(int finger) const;

private:
    struct Change {
        TouchPhase phase;
        Vector2 position;
    };
    struct Finger {
        std::deque<Change> waiting;
        /// The last reported position while it is down.
        Option<Vector2> position;
    };

    void lift(int finger, TouchPhase phase);
    void beginFrame();
    /// Moves the finger's oldest waiting change into the touch.
    void advance(Touch& touch);

    std::array<Finger, MAX_FINGERS> _fingers;
    std::vector<Touch> _touches;
    /// Those that the frame has not seen come down yet, oldest first.
    std::vector<int> _arriving;
    Vector2 _pointerPosition;
    int _waitingBackPresses = 0;
    bool _backPressed = false;
    Gyroscope _gyroscope;
    int _frame = 0;
    FrameHook _hook;
};

/// The running application's input.
Input& input();

} // namespace dv::engine
