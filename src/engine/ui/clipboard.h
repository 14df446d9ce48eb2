#pragma once

#include <string>

namespace dv::engine {

/// The text that the player copied. Until `useSystem` is called it is kept inside the game, so that a headless run is
/// the same on every machine and never touches the desktop's clipboard.
class Clipboard {
public:
    /// From now on it is the system's clipboard.
    void useSystem() { _system = true; }

    /// Empty when there is none, or when the system has something other than text.
    std::string text() const;
    void setText(const std::string& text);

private:
    bool _system = false;
    std::string _text;
};

/// The running application's clipboard.
Clipboard& clipboard();

} // namespace dv::engine
