#include "engine/render/gl/gl_context.h"

#include <SDL.h>

#if __has_feature(address_sanitizer)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace dv::engine {
namespace {

[[noreturn]] void fail(std::string_view problem) {
    throw GraphicsError(fmt::format("{} ({}).", problem, SDL_GetError()));
}

/// Where there is no display the library falls back on drivers that show nothing, unless it is told which to use.
bool fellBackToUnseenDriver() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy" || driver == "evdev") && !SDL_getenv("SDL_VIDEODRIVER");
}

/// The graphics driver is unloaded with the last context, and the leak checker would then report all that the driver's
/// own globals pointed to. Keeping it loaded hides no leak of ours.
void keepDriverLoaded() {
#if __has_feature(address_sanitizer)
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* names) {
            static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
            return 0;
        },
        &libraries);
    for (const std::string& library : libraries) {
        dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

} // namespace

GlContext::GlContext(const Option<WindowSettings>& settings) {
    try {
        open(settings);
    } catch (...) {
        close();
        throw;
    }
}

GlContext::~GlContext() {
    close();
}

void GlContext::open(const Option<WindowSettings>& settings) {
#if __has_feature(address_sanitizer)
    // The desktop's libraries never free what they allocate when they start.
    const __lsan::ScopedDisabler notOurLeaks;
#endif
    if (!settings) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Nobody would read the quit event that the library turns an interrupt into.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
#ifdef __LINUX__
    // Wayland cannot work without this folder, and would print a complaint of its own before ours.
    if (settings && !SDL_getenv("XDG_RUNTIME_DIR")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
    }
#endif
    _hasVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!_hasVideo) {
        fail("There is no display to open a window on");
    }
    if (settings && fellBackToUnseenDriver()) {
        throw GraphicsError("There is no display to open a window on.");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    WindowSettings window = settings.GetOrElse({.size = {16, 16}});
    Uint32 flags = SDL_WINDOW_OPENGL | (settings ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
    if (window.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // A full screen is asked of the window manager, and where there is none the window would keep the size it
        // was made with while the game drew for the whole screen, of which it then showed only a corner. Made as
        // large as the screen, it fills it either way.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            window.size = {desktop.w, desktop.h};
        }
    }
    _window = SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window.size.x,
                               window.size.y, flags);
    _context = _window ? SDL_GL_CreateContext(_window) : nullptr;
    if (!_context) {
        fail("OpenGL ES 3 is not available");
    }
    if (settings) {
        SDL_GL_SetSwapInterval(1);
    }
}

void GlContext::close() {
    keepDriverLoaded();
    if (_context) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    if (_hasVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

Vector2Int GlContext::sizeInPixels() const {
    Vector2Int size;
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return glm::max(size, 1);
}

Vector2Int GlContext::sizeInPoints() const {
    Vector2Int size;
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return glm::max(size, 1);
}

void GlContext::resize(Vector2Int pixels) {
    const Vector2Int points = pixels * sizeInPoints() / sizeInPixels();
    SDL_SetWindowSize(_window, points.x, points.y);
}

void GlContext::present() {
    SDL_GL_SwapWindow(_window);
}

void GlContext::letGo() {
    if (SDL_GL_MakeCurrent(_window, nullptr) != 0) {
        fail("The graphics device cannot be handed to another thread");
    }
}

void GlContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(_window, _context) != 0) {
        fail("The graphics device cannot be taken over");
    }
}

} // namespace dv::engine
