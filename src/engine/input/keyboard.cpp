#include "engine/input/keyboard.h"

namespace dv::engine {

Keyboard::Keyboard(Application& application) : _hook(application.addHook(Phase::Input, [this] { beginFrame(); })) {}

void Keyboard::type(std::string_view text) {
    // Only a text field that listens may see what is typed, as on a phone, where nothing is typed without one.
    if (_textWanted) {
        _waitingText += text;
    }
}

void Keyboard::pressKey(EditKey key) {
    if (_textWanted) {
        _waitingKeys.push_back(key);
    }
}

void Keyboard::beginFrame() {
    // Like the fingers, what was typed during a pause waits for the next counted frame.
    if (std::exchange(_frame, clocks().frame()) == clocks().frame()) {
        return;
    }
    _typedText = std::exchange(_waitingText, {});
    _pressedKeys = std::exchange(_waitingKeys, {});
}

Keyboard& keyboard() {
    return app().local<Keyboard>();
}

} // namespace dv::engine
