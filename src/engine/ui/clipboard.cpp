/*
 * The text goes to and comes from a string held by the object or, once the system's clipboard is
 * chosen, the desktop through SDL.
 */
#include "engine/ui/clipboard.h"

#include "engine/loop/application.h"

#include <SDL.h>

namespace dv::engine {

std::string Clipboard::text() const {
    if (!_system) {
        return _text;
    }
    // SDL allocates the returned text, so the owner gives it back with SDL_free.
    const std::unique_ptr<char, decltype(&SDL_free)> owner(SDL_GetClipboardText(), SDL_free);
    return owner ? std::string(owner.get()) : std::string();
}

void Clipboard::setText(const std::string& text) {
    if (!_system) {
        _text = text;
    } else if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(format("Clipboard: the text could not be copied ({}).", SDL_GetError()));
    }
}

Clipboard& clipboard() {
    return app().local<Clipboard>();
}

} // namespace dv::engine
