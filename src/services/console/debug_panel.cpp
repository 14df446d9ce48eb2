/*
 * Keeps a list of entries and turns it into rows of headings, buttons and switches, cloned from
 * templates. Apart from that it runs a keypad: showKeypad stores the expected digits and a
 * callback, Type collects digits, and finishEntry hands the verdict to the callback. The keypad
 * stays up until closeKeypad is called, which is left to whoever gave the callback.
 */
#include "services/console/debug_panel.h"

#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"

namespace dv::services {

void DebugPanel::describe(TypeBuilder<DebugPanel>& type) {
    type.base<Component>();
    type.field("_options", &DebugPanel::_options).notNull();
    type.field("_list", &DebugPanel::_list).notNull();
    type.field("_headingTemplate", &DebugPanel::_headingTemplate).notNull();
    type.field("_buttonTemplate", &DebugPanel::_buttonTemplate).notNull();
    type.field("_switchTemplate", &DebugPanel::_switchTemplate).notNull();
    type.field("_keypad", &DebugPanel::_keypad).notNull();
    type.field("_keypadMessage", &DebugPanel::_keypadMessage).notNull();
    type.field("_keypadDigits", &DebugPanel::_keypadDigits).notNull();
    type.method("Hide", &DebugPanel::Hide);
    type.method("Type", &DebugPanel::Type);
    type.method("Cancel", [](DebugPanel& panel) { panel.finishEntry(false); });
}

void DebugPanel::add(Entry entry) {
    _entries.push_back(std::move(entry));
    // A hidden panel can wait, as Show builds the rows from the whole list.
    if (_isVisible.value()) {
        buildRows();
    }
}

void DebugPanel::Show() {
    _options->setActive(true);
    buildRows();
    _isVisible.setValue(true);
}

void DebugPanel::Hide() {
    _options->setActive(false);
    _isVisible.setValue(false);
}

void DebugPanel::buildRows() {
    // The old rows' subscriptions end here, otherwise they would pile up with each rebuild.
    _rowsTracker.Dispose();
    for (SceneObject* row : _list->children()) {
        row->setActive(false);
        row->destroy();
    }
    // The map sorts categories by name, while entries within one keep the order in which they were
    // added. It points into _entries, so nothing may be added while the rows are built.
    std::map<std::string, std::vector<const Entry*>> categories;
    for (const Entry& entry : _entries) {
        categories[entry.category].push_back(&entry);
    }
    for (const auto& [category, entries] : categories) {
        addRow(*_headingTemplate, category);
        for (const Entry* entry : entries) {
            if (entry->isOn) {
                auto& toggle = addRow(*_switchTemplate, entry->title).requireComponent<Toggle>();
                // The state is read once, as the row is built. A change made elsewhere shows after
                // the next rebuild.
                toggle.setOnSilently(entry->isOn());
                toggle.onChanged().Subscribe(_rowsTracker, entry->press);
            } else {
                addRow(*_buttonTemplate, entry->title)
                    .requireComponent<Button>()
                    .onClick()
                    .Subscribe(_rowsTracker, entry->press);
            }
        }
    }
}

SceneObject& DebugPanel::addRow(const SceneObject& original, const std::string& text) {
    SceneObject& row = instantiate(original, {.parent = _list.get()});
    row.setName(text);
    row.setActive(true);
    row.componentInChildren<Label>()->setText(text);
    return row;
}

void DebugPanel::showKeypad(std::string requiredPin, std::string message, std::function<void(bool)> onEntered) {
    _requiredPin = std::move(requiredPin);
    _onEntered = std::move(onEntered);
    _typed.clear();
    _keypadMessage->setText(std::move(message));
    _keypadDigits->setText({});
    _keypad->setActive(true);
}

void DebugPanel::closeKeypad() {
    _keypad->setActive(false);
    _onEntered = nullptr;
}

void DebugPanel::Type(int digit) {
    _typed += std::to_string(digit);
    _keypadDigits->setText(std::string(_typed.size(), '*'));
    // The last digit ends the entry by itself: with a PIN of 4 digits, the fourth press gives the
    // verdict.
    if (_typed.size() >= _requiredPin.size()) {
        finishEntry(_typed == _requiredPin);
    }
}

void DebugPanel::finishEntry(bool isCorrect) {
    // The callback is taken out before it runs, so it hears one verdict per showKeypad. It can
    // also call closeKeypad, which clears the member, without destroying the function that is
    // running.
    if (const auto onEntered = std::exchange(_onEntered, nullptr)) {
        onEntered(isCorrect);
    }
}

} // namespace dv::services
