#pragma once

#include "core/math/vector.h"

#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

union SDL_Event;

namespace dv::engine {

class GlContext;
class GlDevice;

/// There is no display or no OpenGL ES 3. The message is one sentence, fit to show to the player.
class GraphicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title;
    Vector2Int size{1280, 720};
    bool fullscreen = false;
};

/// What the game is shown on: a window, or in a headless run nothing but a size.
class Screen {
public:
    Screen();
    ~Screen();

    /// In pixels, of which a high-density display has more than the window has points.
    Vector2Int size() const { return _size; }
    int width() const { return _size.x; }
    int height() const { return _size.y; }
    float aspect() const { return static_cast<float>(_size.x) / static_cast<float>(_size.y); }
    /// Resizes the window, or the pictures of a headless run. Throws unless both sides are positive.
    void setSize(Vector2Int size);

    /// Opens a resizable window; from then on every frame is drawn and shown in it. Call it before anything is drawn.
    /// Throws `GraphicsError`.
    void openWindow(const WindowSettings& settings);
    bool hasWindow() const { return _hasWindow; }

    /// Hands over the window's waiting events and takes up its new size. Does nothing without a window.
    void pollEvents(const std::function<void(const SDL_Event&)>& handle);
    /// From a mouse event's position (points from the top left) to screen pixels with y up.
    Vector2 windowToScreen(Vector2 point) const;

    /// The graphics device. A headless run makes an offscreen one at the first call, which may throw `GraphicsError`.
    GlDevice& device();
    bool hasDevice() const { return _device != nullptr; }
    /// In a headless run, starts making the offscreen device on another thread, so that what is done in the meantime
    /// need not wait for the graphics driver to load first; `device` then takes it over, and throws what making it
    /// threw. Does nothing once there is a device, a window or such a start.
    void prepareDevice();

private:
    Vector2Int _size;
    std::shared_ptr<GlDevice> _device;
    /// The offscreen context being made by `prepareDevice`, until `device` takes it.
    std::future<std::unique_ptr<GlContext>> _preparedContext;
    bool _hasWindow = false;
};

/// The running application's screen.
Screen& screen();

} // namespace dv::engine
