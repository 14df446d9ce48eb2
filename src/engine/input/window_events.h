#pragma once

#include "engine/input/input.h"

#include <cstdint>

union SDL_Event;

namespace dv::engine {

/// While it exists, takes the window's events at the start of each frame: fingers, the mouse, the back key and the
/// gyroscope go to `Input`; focus, going to the background and closing go to the `Application`.
/// Make it after the window and before anything uses `input()`, so that an event is seen in the frame it arrives in.
class WindowEvents {
public:
    WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;
    ~WindowEvents();

    void handle(const SDL_Event& event);

private:
    /// How the system names a finger: its touch device, and a number that may be anything.
    using SystemFinger = std::pair<std::int64_t, std::int64_t>;

    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    void handleWindow(const SDL_Event& event);
    void setPaused(bool paused);
    void cancelFingers();
    void followGyroscope();
    /// Asks the system for typed text while a text field wants it.
    void followTextInput();

    std::array<Option<SystemFinger>, MAX_FINGERS> _fingers;
    bool _mouseDown = false;
    bool _sensorsStarted = false;
    bool _textInputStarted = false;
    FrameHook _hook;
};

} // namespace dv::engine
