/*
 * Turns reports that come at any time into a state that holds still for a whole frame. press, move
 * and lift append to a queue for each finger, and beginFrame takes at most one change from each
 * queue. A finger's reported position runs ahead of what the touches show until its queue is
 * empty.
 */
#include "engine/input/input.h"

namespace dv::engine {

Input::Input(Application& application) : _hook(application.addHook(Phase::Input, [this] { beginFrame(); })) {}

bool Input::isPointerHeld() const {
    return std::ranges::any_of(_touches, &Touch::isDown);
}

bool Input::isPressed(int finger) const {
    return _fingers.at(finger).position.isSome();
}

void Input::press(int finger, Vector2 position) {
    if (isPressed(finger)) {
        return;
    }
    _fingers[finger].position = position;
    _fingers[finger].waiting.push_back({TouchPhase::Began, position});
    _arriving.push_back(finger);
}

void Input::move(int finger, Vector2 position) {
    if (!isPressed(finger) || *_fingers[finger].position == position) {
        return;
    }
    _fingers[finger].position = position;
    auto& waiting = _fingers[finger].waiting;
    // Moves in a row merge into the newest, so a fast mouse cannot make the queue lag. Began is
    // never replaced, so a touch starts where it was pressed.
    if (!waiting.empty() && waiting.back().phase == TouchPhase::Moved) {
        waiting.pop_back();
    }
    waiting.push_back({TouchPhase::Moved, position});
}

void Input::release(int finger) {
    lift(finger, TouchPhase::Ended);
}

void Input::cancelAll() {
    for (int finger = 0; finger < MAX_FINGERS; ++finger) {
        lift(finger, TouchPhase::Canceled);
    }
}

void Input::lift(int finger, TouchPhase phase) {
    if (isPressed(finger)) {
        // Clearing the position here makes a second lift do nothing.
        _fingers[finger].waiting.push_back({phase, *std::exchange(_fingers[finger].position, None)});
    }
}

void Input::beginFrame() {
    // The frames of a paused game are not counted, and nobody would see what they took from the queues.
    if (std::exchange(_frame, clocks().frame()) == clocks().frame()) {
        return;
    }

    _backPressed = _waitingBackPresses > 0;
    // One press is used up a frame, so two quick ones are seen in two frames.
    _waitingBackPresses -= _backPressed ? 1 : 0;

    // Lifted touches were shown for one frame and go now, before arrivals are matched. Press,
    // release, press within one frame therefore shows Began, Ended, then Began again.
    std::erase_if(_touches, [](const Touch& touch) { return !touch.isDown(); });
    for (const int finger : std::exchange(_arriving, {})) {
        // A finger that is pressed again before its last touch has been seen to end waits for its turn.
        if (std::ranges::find(_touches, finger, &Touch::fingerId) != _touches.end()) {
            _arriving.push_back(finger);
        } else {
            // Starting at the queued position makes the first delta zero.
            _touches.push_back({.fingerId = finger, .position = _fingers[finger].waiting.front().position});
        }
    }
    for (Touch& touch : _touches) {
        advance(touch);
    }
    if (!_touches.empty()) {
        _pointerPosition = _touches.front().position;
    }
}

void Input::advance(Touch& touch) {
    auto& waiting = _fingers[touch.fingerId].waiting;
    const Change change = waiting.empty() ? Change{TouchPhase::Stationary, touch.position} : waiting.front();
    if (!waiting.empty()) {
        waiting.pop_front();
    }
    touch.phase = change.phase;
    touch.delta = change.position - touch.position;
    touch.position = change.position;
}

Input& input() {
    return app().local<Input>();
}

} // namespace dv::engine
