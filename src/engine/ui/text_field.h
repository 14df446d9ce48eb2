#pragma once

#include "core/reactive/subject.h"
#include "engine/ui/control.h"

namespace dv::engine {

class Label;

/// One line of text that the player types. A click starts the typing, which asks for the device's keyboard; Enter, a
/// press anywhere else or another field's start ends it. Typing goes at the end, where the caret blinks. While it
/// types, Ctrl+C copies the whole text and Ctrl+V pastes at the end.
class TextField : public Control {
public:
    /// Which characters it takes. Text that is pasted keeps only those; a number field takes one sign at the start,
    /// and a decimal one point.
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    static void describe(TypeBuilder<TextField>& type);

    const std::string& text() const { return _text; }
    /// Cut to what it takes; tells the subscribers if that is a change.
    void setText(const std::string& text);
    void setTextSilently(const std::string& text);
    /// At most this many characters; 0 for any number.
    int characterLimit() const { return _characterLimit; }
    void setCharacterLimit(int limit);
    ContentType contentType() const { return _contentType; }
    void setContentType(ContentType type);

    bool isFocused() const { return _focused; }
    /// Starts the typing, and ends that of any other field. Not while it cannot be touched.
    void focus();
    /// Ends the typing, and tells the subscribers of `onEndEdit`.
    void unfocus();

    /// After each change of the text, by the player or by `setText`.
    const Observable<std::string>& onValueChanged() const { return _changed; }
    /// The text, when the typing ends.
    const Observable<std::string>& onEndEdit() const { return _endEdit; }

    void onPointerClick(const PointerEvent& event) override;

protected:
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

private:
    /// What of `text` it takes after `before`.
    std::string accepted(std::string_view before, std::string_view text) const;
    void insert(std::string_view typed);
    void removeLastCharacter();
    void show();

    Handle<Label> _textLabel;
    /// Shown while the text is empty.
    Handle<SceneObject> _placeholder;
    /// Blinks at the end of the text while it types.
    Handle<UiRect> _caret;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    std::string _text;

    bool _focused = false;
    float _focusedAt = 0;
    Subject2<std::string> _changed;
    Subject2<std::string> _endEdit;
};

} // namespace dv::engine
