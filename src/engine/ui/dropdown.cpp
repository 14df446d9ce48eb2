/*
 * Opening copies the authored row once per option and keeps handles to the copies; whether the
 * dropdown is open is read from that list alone. Each copy's toggle leads back to the dropdown,
 * which closes and then takes the row's position as its value. Closing undoes what opening did:
 * subscriptions, content height, rows and the list's visibility. Values pass through one clamp, so
 * the index stays usable when the options change.
 */
#include "engine/ui/dropdown.h"

#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"

namespace dv::engine {

void Dropdown::describe(TypeBuilder<Dropdown>& type) {
    type.base<Control>();
    type.field("caption", &Dropdown::_caption);
    type.field("list", &Dropdown::_list).notNull();
    type.field("content", &Dropdown::_content);
    type.field("row", &Dropdown::_row).notNull();
    type.field("options", &Dropdown::_options);
    type.field("value", &Dropdown::_value).setter(&Dropdown::setValueSilently);
}

void Dropdown::setOptions(std::vector<std::string> options) {
    const bool wasOpen = isOpen();
    // Open rows show the old texts, so they go before the options are replaced and are made again
    // afterwards.
    close();
    _options = std::move(options);
    _value = clamped(_value);
    showValue();
    if (wasOpen) {
        open();
    }
}

int Dropdown::clamped(int value) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; the inner max keeps it at 0.
    return std::clamp(value, 0, std::max(static_cast<int>(_options.size()) - 1, 0));
}

void Dropdown::setValue(int value) {
    const int before = _value;
    setValueSilently(value);
    // Compared after clamping: with three options and 2 chosen, asking for 9 gives 2 again and
    // tells nobody.
    if (_value != before) {
        _changed.Push(_value);
    }
}

void Dropdown::setValueSilently(int value) {
    _value = clamped(value);
    showValue();
}

void Dropdown::showValue() {
    if (_caption) {
        _caption->setText(_value < static_cast<int>(_options.size()) ? _options[_value] : std::string());
    }
}

void Dropdown::open() {
    if (isOpen() || _options.empty() || !isInteractable() || !_list || !_row) {
        return;
    }
    _list->sceneObject().setActive(true);
    UiRect& content = _content ? *_content : *_list;
    const UiRect& row = _row->uiRect();
    const float rowHeight = row.height();
    const Handle<Dropdown> self(*this);
    for (int index = 0; index < static_cast<int>(_options.size()); ++index) {
        SceneObject& copy = instantiate(_row->sceneObject(), {.parent = &content.sceneObject()});
        copy.setName(format("Row {}", index));
        copy.setActive(true);
        UiRect& rect = UiRect::of(copy);
        // Up is positive, so with rows 40 high the third copy sits 80 below the authored row's
        // position.
        rect.setAnchoredPosition(row.anchoredPosition() - Vector2(0, rowHeight * static_cast<float>(index)));
        if (Label* label = copy.componentInChildren<Label>()) {
            label->setText(_options[index]);
        }
        Toggle& toggle = *copy.component<Toggle>();
        // Set silently and before subscribing, so that marking the chosen row is not taken for a
        // choice.
        toggle.setOnSilently(index == _value);
        toggle.onChanged().Subscribe(_rowsTracker, [self, index] {
            // Closing ends this very subscription, so nothing of the closure is read after it.
            const Handle<Dropdown> dropdown = self;
            const int chosen = index;
            if (dropdown) {
                dropdown->close();
                dropdown->setValue(chosen);
            }
        });
        _rows.emplace_back(copy);
    }
    // The authored content holds one row; it grows by a row for each further one.
    content.setSize(AXIS_Y, content.height() + rowHeight * static_cast<float>(_options.size() - 1));
}

void Dropdown::close() {
    if (!isOpen()) {
        return;
    }
    _rowsTracker.Dispose();
    UiRect& content = _content ? *_content : *_list;
    // Must run while the row list is still full: four rows had added three row heights, and the
    // same three are taken off.
    content.setSize(AXIS_Y, content.height() - _row->uiRect().height() * static_cast<float>(_rows.size() - 1));
    // Emptying the member first makes isOpen false before a row is destroyed.
    for (const Handle<SceneObject>& row : std::exchange(_rows, {})) {
        if (row) {
            row->destroy();
        }
    }
    if (_list) {
        _list->sceneObject().setActive(false);
    }
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (isOpen()) {
        close();
    } else {
        open();
    }
}

void Dropdown::onEnable() {
    Control::onEnable();
    if (_row) {
        _row->sceneObject().setActive(false);
    }
    if (_list && !isOpen()) {
        _list->sceneObject().setActive(false);
    }
    showValue();
}

void Dropdown::onUpdate() {
    if (isOpen() && (pressedElsewhere() || !isInteractable())) {
        close();
    }
}

void Dropdown::onDisable() {
    close();
    Control::onDisable();
}

bool Dropdown::pressedElsewhere() const {
    const Canvas* canvas = sceneObject().componentInParents<Canvas>();
    const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    return std::ranges::any_of(input().touches(), [&](const Touch& touch) {
        // A press on the dropdown itself is left to the click: closing here would make that click
        // open the list again.
        return touch.phase == TouchPhase::Began && !uiRect().containsScreenPoint(touch.position, camera) &&
               !_list->containsScreenPoint(touch.position, camera);
    });
}

} // namespace dv::engine
