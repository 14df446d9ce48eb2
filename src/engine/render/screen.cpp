/*
 * Holds the size of the game's picture and the graphics device behind it, made either by
 * `openWindow` or by the first call of `device`. Once there is a device `openWindow` throws, so a
 * window has to come first. `prepareDevice` only makes a context on a worker thread; `device`
 * waits for it and builds on it.
 */
#include "engine/render/screen.h"

#include "engine/loop/application.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_system.h"

#include <SDL.h>

namespace dv::engine {

Screen::Screen() {
    setSize(app().options().screenSize);
}

Screen::~Screen() = default;

void Screen::setSize(Vector2Int size) {
    if (size.x <= 0 || size.y <= 0) {
        throw std::invalid_argument("The screen needs a positive width and height.");
    }
    _size = size;
    if (_hasWindow) {
        _device->context().resize(size);
    }
}

// Dropping a prepared context waits for its worker to finish, as a future from `std::async` does.
void Screen::openWindow(const WindowSettings& settings) {
    if (_device) {
        throw std::logic_error("The window must be opened once, before anything is drawn.");
    }
    // An offscreen context made ahead is of no use to a window.
    _preparedContext = {};
    _device = std::make_shared<GlDevice>(settings);
    _hasWindow = true;
    _size = _device->context().sizeInPixels();
    // Frames are shown from now on, even before there is a camera.
    renderSystem();
}

void Screen::pollEvents(const std::function<void(const SDL_Event&)>& handle) {
    if (!_hasWindow) {
        return;
    }
    SDL_PumpEvents();
    _size = _device->context().sizeInPixels();
    for (SDL_Event event; SDL_PollEvent(&event);) {
        handle(event);
    }
}

Vector2 Screen::windowToScreen(Vector2 point) const {
    const Vector2 pixels(_size);
    const Vector2 scaled = _hasWindow ? point * pixels / Vector2(_device->context().sizeInPoints()) : point;
    // In a window 600 points and 1200 pixels high, y = 100 scales to 200 and becomes 1200 - 200 =
    // 1000.
    return {scaled.x, pixels.y - scaled.y};
}

GlDevice& Screen::device() {
    if (!_device && _preparedContext.valid()) {
        // A failure is thrown once; the next call tries again here.
        std::unique_ptr<GlContext> context = _preparedContext.get();
        context->makeCurrent();
        _device = std::make_shared<GlDevice>(std::move(context), false);
    }
    if (!_device) {
        _device = std::make_shared<GlDevice>(None);
    }
    return *_device;
}

void Screen::prepareDevice() {
    if (_device || _hasWindow || _preparedContext.valid()) {
        return;
    }
    _preparedContext = std::async(std::launch::async, [] {
        auto context = std::make_unique<GlContext>(None);
        // An OpenGL context can be current on only one thread at a time, so the worker releases it
        // for `device`.
        context->letGo();
        return context;
    });
}

Screen& screen() {
    return app().local<Screen>();
}

} // namespace dv::engine
