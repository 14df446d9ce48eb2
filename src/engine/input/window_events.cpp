/*
 * Translates SDL events into calls on the input, the keyboard and the application. A hook in the
 * input phase first brings the gyroscope and text input in line with what the game wants, then
 * polls the window and hands each event to handle. The mouse and the touch screen share the same
 * finger ids, so _mouseDown and _fingers record who holds which. Losing focus or pausing clears
 * those records together with the input's own fingers.
 */
#include "engine/input/window_events.h"

#include "engine/input/keyboard.h"
#include "engine/render/screen.h"

#include <SDL.h>

namespace dv::engine {

namespace {

constexpr int MOUSE_FINGER = 0;

Option<EditKey> editKeyOf(const SDL_Keysym& key) {
    // Without Ctrl or the GUI key, C and V are ordinary letters, which arrive as text input
    // instead.
    const bool command = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key.sym) {
    case SDLK_BACKSPACE:
        return EditKey::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return EditKey::Enter;
    case SDLK_c:
        return command ? Some(EditKey::Copy) : None;
    case SDLK_v:
        return command ? Some(EditKey::Paste) : None;
    default:
        return None;
    }
}

} // namespace

WindowEvents::WindowEvents() {
    // SDL can imitate touches from the mouse and mouse events from touches. With both off, one
    // press is not reported twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A child does not click once to choose the window and again to play.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Desktop systems start with typing on; it waits for a text field, as the keyboard of a phone does.
    SDL_StopTextInput();
    _hook = app().addHook(Phase::Input, [this] {
        followGyroscope();
        followTextInput();
        screen().pollEvents([this](const SDL_Event& event) { handle(event); });
    });
    // Its hook runs after this one, so that what is typed is seen in the frame it arrives in.
    keyboard();
}

WindowEvents::~WindowEvents() {
    if (_sensorsStarted) {
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
}

void WindowEvents::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        handleMouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        handleFinger(event);
        break;
    case SDL_KEYDOWN:
        // A held back key counts once, while repeats of an editing key pass on below, so holding
        // Backspace keeps deleting.
        if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            input().pressBack();
        } else if (const Option<EditKey> key = editKeyOf(event.key.keysym)) {
            keyboard().pressKey(*key);
        }
        break;
    case SDL_TEXTINPUT:
        keyboard().type(event.text.text);
        break;
    case SDL_SENSORUPDATE:
        input().gyroscope().report({event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]});
        break;
    case SDL_WINDOWEVENT:
        handleWindow(event);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        break;
    case SDL_APP_TERMINATING:
    case SDL_QUIT:
        app().quit();
        break;
    default:
        break;
    }
}

void WindowEvents::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (_mouseDown) {
            input().move(MOUSE_FINGER, screen().windowToScreen({event.motion.x, event.motion.y}));
        }
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    const Vector2 position = screen().windowToScreen({event.button.x, event.button.y});
    // A touch may already hold this id. The mouse press is then dropped and _mouseDown stays
    // false, so letting go of the button does not lift that touch.
    if (event.type == SDL_MOUSEBUTTONDOWN && !input().isPressed(MOUSE_FINGER)) {
        _mouseDown = true;
        input().press(MOUSE_FINGER, position);
    } else if (event.type == SDL_MOUSEBUTTONUP && std::exchange(_mouseDown, false)) {
        // The button may come up somewhere no motion event reported, so the finger is brought
        // there before it lifts.
        input().move(MOUSE_FINGER, position);
        input().release(MOUSE_FINGER);
    }
}

void WindowEvents::handleFinger(const SDL_Event& event) {
    const Option<SystemFinger> name = SystemFinger(event.tfinger.touchId, event.tfinger.fingerId);
    // SDL gives touch positions as shares of the window with y down. On a screen 800 pixels high,
    // y = 0.25 becomes 0.75 * 800 = 600 from the bottom.
    const Vector2 position = Vector2(event.tfinger.x, 1 - event.tfinger.y) * Vector2(screen().size());
    // A second down event for a finger already in the table is not new, and is treated as a move.
    const bool isNew = event.type == SDL_FINGERDOWN && std::ranges::find(_fingers, name) == _fingers.end();

    // A new finger takes the lowest free id; an eleventh finds none and is never heard of.
    for (int finger = 0; finger < MAX_FINGERS; ++finger) {
        // Asks the input rather than _fingers, because the mouse can hold an id that has no entry
        // in the table.
        if (isNew && !input().isPressed(finger)) {
            _fingers[finger] = name;
            input().press(finger, position);
            return;
        }
        if (_fingers[finger] == name) {
            input().move(finger, position);
            if (event.type == SDL_FINGERUP) {
                input().release(finger);
                // Freed so that the id can be taken by another finger; the input queues the new
                // press behind the end of the old touch.
                _fingers[finger] = None;
            }
            return;
        }
    }
}

void WindowEvents::handleWindow(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        app().setFocused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        cancelFingers();
        app().setFocused(false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        setPaused(true);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        setPaused(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        app().quit();
        break;
    default:
        break;
    }
}

void WindowEvents::setPaused(bool paused) {
    if (paused) {
        // The release may never be reported while the game is away. The cancellation waits in the
        // queues and is seen once frames are counted again.
        cancelFingers();
    }
    app().setPaused(paused);
}

void WindowEvents::cancelFingers() {
    // A finger still on the glass is forgotten: its later motion and release match no entry, and
    // it counts again only after a new press.
    _fingers.fill(None);
    _mouseDown = false;
    input().cancelAll();
}

void WindowEvents::followGyroscope() {
    // The sensor costs battery, so it is not started before something asks for it.
    if (_sensorsStarted || !input().gyroscope().isEnabled()) {
        return;
    }
    // Set before the attempt, so a device without a usable gyroscope is asked once and not every
    // frame.
    _sensorsStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        return;
    }
    for (int index = 0; index < SDL_NumSensors(); ++index) {
        // The first gyroscope that opens is enough; its readings arrive as sensor events.
        if (SDL_SensorGetDeviceType(index) == SDL_SENSOR_GYRO && SDL_SensorOpen(index)) {
            return;
        }
    }
}

void WindowEvents::followTextInput() {
    const bool wanted = keyboard().isTextWanted();
    // SDL is told only when the wish changes, not every frame.
    if (wanted != _textInputStarted) {
        _textInputStarted = wanted;
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

} // namespace dv::engine
