#pragma once

#include "engine/loop/application.h"

#include <span>
#include <string>
#include <vector>

namespace dv::engine {

/// The keys that editing a line of text listens to.
enum class EditKey { Backspace, Enter, Copy, Paste };

/// Text typed on a keyboard or on the device's own keyboard, as it is for the whole of the current frame. Nothing is
/// typed unless a text field asks for it, which also brings up the on-screen keyboard of a phone.
class Keyboard {
public:
    explicit Keyboard(Application& application);

    /// What was typed in this frame, in UTF-8.
    const std::string& typedText() const { return _typedText; }
    /// The editing keys that went down in this frame, in order.
    std::span<const EditKey> pressedKeys() const { return _pressedKeys; }

    /// Whether something wants typed text: the window then asks the system for it.
    bool isTextWanted() const { return _textWanted; }
    void setTextWanted(bool wanted) { _textWanted = wanted; }

    // Where the window's events, a playthrough and tests come in. What they report is seen from the next frame on.
    void type(std::string_view text);
    void pressKey(EditKey key);

private:
    void beginFrame();

    std::string _typedText;
    std::vector<EditKey> _pressedKeys;
    std::string _waitingText;
    std::vector<EditKey> _waitingKeys;
    bool _textWanted = false;
    int _frame = 0;
    FrameHook _hook;
};

/// The running application's keyboard.
Keyboard& keyboard();

} // namespace dv::engine
