/*
 * Edits one line of UTF-8 text at its end. One field at a time holds the focus, kept in a record
 * that all fields of the app share, and only that one reads the keyboard in onUpdate(). Typed,
 * pasted and assigned text all pass through accepted(), which filters it by character, and show()
 * then brings the label, placeholder and caret up to date. Leaving the focus, for whatever reason,
 * goes through unfocus(), which reports the final text.
 */
#include "engine/ui/text_field.h"

#include "core/types/type_builder.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/label.h"

namespace dv::engine {

namespace {

/// The caret is on for as long as it is off.
constexpr float CARET_BLINK_SECONDS = 0.5f;

/// The field that the keyboard types into.
struct FocusedTextField {
    Handle<TextField> field;
};

bool isContinuationByte(char byte) {
    // In UTF-8, each byte of a character after the first has the form 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

int characterCount(std::string_view text) {
    // Counts the bytes that start a character: "né" has three bytes but two characters.
    return static_cast<int>(std::ranges::count_if(text, [](char byte) { return !isContinuationByte(byte); }));
}

} // namespace

void TextField::describe(TypeBuilder<TextField>& type) {
    type.base<Control>();
    type.field("textLabel", &TextField::_textLabel).notNull();
    type.field("placeholder", &TextField::_placeholder);
    type.field("caret", &TextField::_caret);
    // The setters of the limit and the type filter the present text again, so it keeps to the new
    // rule at once.
    type.field("characterLimit", &TextField::_characterLimit).setter(&TextField::setCharacterLimit);
    type.field("contentType", &TextField::_contentType).setter(&TextField::setContentType);
    type.field("text", &TextField::_text).setter(&TextField::setTextSilently);
}

std::string TextField::accepted(std::string_view before, std::string_view text) const {
    std::string result;
    // What stands before uses up room: a limit of 5 after 3 characters leaves 2. With no room
    // left, nothing is taken.
    int room = _characterLimit > 0 ? _characterLimit - characterCount(before) : std::numeric_limits<int>::max();
    bool hasPoint = before.find('.') != std::string_view::npos;
    std::size_t index = 0;
    while (index < text.size() && room > 0) {
        // One character: a lead byte and the continuation bytes after it.
        std::size_t end = index + 1;
        while (end < text.size() && isContinuationByte(text[end])) {
            ++end;
        }
        const std::string_view character = text.substr(index, end - index);
        index = end;
        const unsigned char first = static_cast<unsigned char>(character.front());
        const bool atStart = before.empty() && result.empty();
        // Refuses control characters, line breaks among them, and continuation bytes without a
        // lead byte.
        bool takes = first >= 0x20 && first != 0x7f && !isContinuationByte(character.front());
        if (_contentType != ContentType::Standard && takes) {
            const bool digit = first >= '0' && first <= '9';
            // Refused characters do not end the start: as a decimal, "a-1.2.3" becomes "-1.23".
            const bool sign = atStart && (first == '-' || first == '+');
            const bool point = _contentType == ContentType::DecimalNumber && first == '.' && !hasPoint;
            takes = digit || sign || point;
            hasPoint = hasPoint || point;
        }
        if (takes) {
            result += character;
            // Only characters that are taken use up room.
            --room;
        }
    }
    return result;
}

void TextField::setText(const std::string& text) {
    const std::string before = _text;
    setTextSilently(text);
    if (_text != before) {
        _changed.Push(_text);
    }
}

void TextField::setTextSilently(const std::string& text) {
    // The result is a new string, so passing the field's own text is fine.
    _text = accepted({}, text);
    show();
}

void TextField::setCharacterLimit(int limit) {
    // A negative limit counts as none.
    _characterLimit = std::max(limit, 0);
    setTextSilently(_text);
}

void TextField::setContentType(ContentType type) {
    _contentType = type;
    setTextSilently(_text);
}

void TextField::focus() {
    if (_focused || !isInteractable() || !isActiveAndEnabled()) {
        return;
    }
    FocusedTextField& focused = app().local<FocusedTextField>();
    if (focused.field) {
        // The other field must let go first, because its unfocus() clears the record and sends the
        // keyboard away, which would undo the lines below.
        focused.field->unfocus();
    }
    focused.field = Handle<TextField>(*this);
    _focused = true;
    // The blinking counts from here, so the caret is visible at once.
    _focusedAt = clocks().unscaledTime();
    keyboard().setTextWanted(true);
    show();
}

void TextField::unfocus() {
    if (!_focused) {
        return;
    }
    // Cleared before anything else, so that a second call on the way returns at once.
    _focused = false;
    FocusedTextField& focused = app().local<FocusedTextField>();
    if (focused.field == Handle<TextField>(*this)) {
        focused.field = {};
        keyboard().setTextWanted(false);
    }
    show();
    // Comes last, so that subscribers find the field already out of focus.
    _endEdit.Push(_text);
}

void TextField::insert(std::string_view typed) {
    const std::string added = accepted(_text, typed);
    if (!added.empty()) {
        setText(_text + added);
    }
}

void TextField::removeLastCharacter() {
    std::string shorter = _text;
    // Drops the continuation bytes, then the lead byte below: "né" loses two bytes and becomes
    // "n".
    while (!shorter.empty() && isContinuationByte(shorter.back())) {
        shorter.pop_back();
    }
    if (!shorter.empty()) {
        shorter.pop_back();
    }
    setText(shorter);
}

void TextField::onPointerClick(const PointerEvent&) {
    focus();
}

void TextField::onEnable() {
    Control::onEnable();
    show();
}

void TextField::onUpdate() {
    if (!_focused) {
        return;
    }
    const Canvas* canvas = sceneObject().componentInParents<Canvas>();
    const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    const bool pressedElsewhere = std::ranges::any_of(input().touches(), [&](const Touch& touch) {
        return touch.phase == TouchPhase::Began && !uiRect().containsScreenPoint(touch.position, camera);
    });
    // Comes before the typing is read, so text from this same frame is not added.
    if (pressedElsewhere || !isInteractable()) {
        unfocus();
        return;
    }
    // Typed text goes in before the edit keys, so a Backspace in the same frame removes the newest
    // character.
    insert(keyboard().typedText());
    for (const EditKey key : keyboard().pressedKeys()) {
        switch (key) {
        case EditKey::Backspace:
            removeLastCharacter();
            break;
        case EditKey::Enter:
            unfocus();
            // Keys after Enter in the same frame are dropped, since the editing is over.
            return;
        case EditKey::Copy:
            clipboard().setText(_text);
            break;
        case EditKey::Paste:
            insert(clipboard().text());
            break;
        }
    }
    // Needed even without input, because the caret blinks with time.
    show();
}

void TextField::onDisable() {
    unfocus();
    Control::onDisable();
}

void TextField::show() {
    if (_textLabel) {
        _textLabel->setText(_text);
    }
    if (_placeholder) {
        _placeholder->setActive(_text.empty() && !_focused);
    }
    if (!_caret) {
        return;
    }
    // One round lasts a second: 1.2 seconds after the focus, the remainder is 0.2, so the caret is
    // on.
    const bool blinkOn = std::fmod(clocks().unscaledTime() - _focusedAt, 2 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
    _caret->sceneObject().setActive(_focused && blinkOn);
    if (_textLabel && _caret->parentRect()) {
        const Rect area = _textLabel->uiRect().rect();
        // The caret stops at the label's right edge when the text is wider. The text is taken to
        // begin at the left edge.
        const float textWidth = _text.empty() ? 0 : std::min(_textLabel->preferredWidth(), area.width);
        // Goes through world space, because the caret may have another parent than the label.
        const Vector3 end = _textLabel->transform().transformPoint(Vector3(area.x + textWidth, 0, 0));
        const Vector3 local = _caret->parentRect()->transform().inverseTransformPoint(end);
        // Shifts by the difference instead of setting a place, which works wherever the caret's
        // anchors are.
        _caret->setAnchoredPosition(_caret->anchoredPosition() +
                                    Vector2(local.x - _caret->transform().localPosition().x, 0));
    }
}

} // namespace dv::engine
