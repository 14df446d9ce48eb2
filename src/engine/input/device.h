#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace dv::engine {

/// What the game asks of the device it runs on. Until `useSystem` is called it speaks English and opens nothing, so a
/// headless run is the same on every machine.
class Device {
public:
    /// Shows an address to the player, and tells whether it could.
    using LinkOpener = std::function<bool(const std::string& address)>;

    /// Takes the language from the operating system, and opens links with its browser, mail program or store.
    void useSystem();

    /// A lower-case ISO 639 code without a region: "en", "pt", "ru".
    const std::string& language() const { return _language; }
    void setLanguage(std::string code) { _language = std::move(code); }

    /// Opens a web, mail or store address; no shell is involved. Anything else, such as a file, is refused. A refusal
    /// or failure is logged as a warning and gives false.
    bool openLink(const std::string& address);
    void setLinkOpener(LinkOpener opener) { _linkOpener = std::move(opener); }

private:
    std::string _language = "en";
    LinkOpener _linkOpener;
};

/// The running application's device.
Device& device();

/// The folder that the running program lies in. Throws when the system cannot tell.
std::filesystem::path programFolder();
/// Where the system wants this user's saves of the named program. It is made if need be; throws when it cannot be.
std::filesystem::path standardDataFolder(const std::string& programName);

} // namespace dv::engine
