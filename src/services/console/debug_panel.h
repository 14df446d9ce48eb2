#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/tracker.h"
#include "engine/scene/component.h"

namespace dv::engine {
class Label;
}

namespace dv::services {

/// The console's screens: a list of actions and switches by category, and the keypad that guards it.
class DebugPanel final : public Component {
public:
    struct Entry {
        std::string title;
        std::string category;
        std::function<void()> press;
        /// Only a switch has this.
        std::function<bool()> isOn = nullptr;
    };

    static void describe(TypeBuilder<DebugPanel>& type);

    void add(Entry entry);

    RxVal<bool> isVisible() const { return _isVisible; }
    void Show();
    void Hide();

    /// `onEntered` hears whether the PIN was right, once it has all its digits or the keypad is cancelled.
    void showKeypad(std::string requiredPin, std::string message, std::function<void(bool)> onEntered);
    void closeKeypad();

private:
    void onExpire() override { _rowsTracker.Dispose(); }
    void buildRows();
    SceneObject& addRow(const SceneObject& original, const std::string& text);
    void Type(int digit);
    void finishEntry(bool isCorrect);

    Handle<SceneObject> _options;
    Handle<SceneObject> _list;
    Handle<SceneObject> _headingTemplate;
    Handle<SceneObject> _buttonTemplate;
    Handle<SceneObject> _switchTemplate;
    Handle<SceneObject> _keypad;
    Handle<Label> _keypadMessage;
    Handle<Label> _keypadDigits;

    std::vector<Entry> _entries;
    DisposableTracker _rowsTracker;
    RxRef<bool> _isVisible;
    std::string _requiredPin;
    std::string _typed;
    std::function<void(bool)> _onEntered;
};

} // namespace dv::services
