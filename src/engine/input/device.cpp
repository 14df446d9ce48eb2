/*
 * Supplies the language, opens links and finds the program's folders, using SDL for what the
 * system knows. Device starts with fixed defaults, and useSystem replaces the language and the
 * opener. openLink checks an address before any opener sees it, including one set by
 * setLinkOpener.
 */
#include "engine/input/device.h"

#include "engine/loop/application.h"

#include <SDL.h>

#include <filesystem>

namespace dv::engine {

namespace {

constexpr std::array LINK_PREFIXES{"https://", "http://", "mailto:", "market://"};

std::string lowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isLink(const std::string& address) {
    const std::string lowered = lowerCase(address);
    return std::ranges::any_of(LINK_PREFIXES, [&](const char* prefix) { return lowered.starts_with(prefix); }) &&
           std::ranges::none_of(address, [](unsigned char c) { return std::iscntrl(c) != 0; });
}

std::filesystem::path takePath(char* text, std::string_view what) {
    // SDL allocates the text, so it goes back through SDL_free, after the return value has been
    // built from it.
    const std::unique_ptr<char, decltype(&SDL_free)> owner(text, SDL_free);
    if (!text) {
        throw std::runtime_error(format("{} cannot be reached ({}).", what, SDL_GetError()));
    }
    return text;
}

} // namespace

void Device::useSystem() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The "C" and "POSIX" locales name no language.
        const std::string code = lowerCase(locales->language ? locales->language : "");
        // Any other length keeps the language set before.
        if (code.size() == 2 || code.size() == 3) {
            _language = code;
        }
        SDL_free(locales);
    }
    _linkOpener = [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; };
}

bool Device::openLink(const std::string& address) {
    if (!isLink(address)) {
        Log::Warning(format("Device: `{}` is not a web, mail or store address.", address));
        return false;
    }
    // An empty std::function throws when called, so it is tested first.
    if (!_linkOpener || !_linkOpener(address)) {
        Log::Warning(format("Device: `{}` could not be opened.", address));
        return false;
    }
    return true;
}

Device& device() {
    return app().local<Device>();
}

std::filesystem::path programFolder() {
    return takePath(SDL_GetBasePath(), "The program's own folder");
}

std::filesystem::path standardDataFolder(const std::string& programName) {
    return takePath(SDL_GetPrefPath("", programName.c_str()), "The folder for saved games");
}

} // namespace dv::engine
