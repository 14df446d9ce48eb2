#pragma once

#include "core/values/option.h"
#include "engine/render/screen.h"

struct SDL_Window;

namespace dv::engine {

/// A window and the OpenGL ES 3 context that draws in it. Without settings the window is an unseen one that needs no
/// display.
class GlContext {
public:
    /// Throws `GraphicsError`.
    explicit GlContext(const Option<WindowSettings>& settings);
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

    Vector2Int sizeInPixels() const;
    Vector2Int sizeInPoints() const;
    void resize(Vector2Int pixels);
    void present();

    /// The context is current on one thread at a time, and is made current on the thread that makes it. That thread
    /// lets go of it here, and then another takes it over with `makeCurrent`. Throws `GraphicsError`.
    void letGo();
    void makeCurrent();

private:
    void open(const Option<WindowSettings>& settings);
    void close();

    bool _hasVideo = false;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

} // namespace dv::engine
