#pragma once

#include "core/reactive/subject.h"
#include "core/reactive/tracker.h"
#include "engine/ui/control.h"

namespace dv::engine {

class Label;
class Toggle;

/// A button that shows the chosen one of a list of texts; a click opens the list below it, and choosing a row closes
/// it again, as does a press anywhere else.
///
/// Its rows are copies of an authored row, an inactive child of the list that holds a `Toggle` and a `Label`. The
/// copies go below one another, a row's height apart, and the list's content grows to hold them.
class Dropdown : public Control {
public:
    static void describe(TypeBuilder<Dropdown>& type);

    const std::vector<std::string>& options() const { return _options; }
    /// Keeps the chosen position where it still exists, and else takes the last. It tells nobody.
    void setOptions(std::vector<std::string> options);
    /// The chosen position; 0 while there are no options.
    int value() const { return _value; }
    /// Taken into the range of the options; tells the subscribers if that is a change.
    void setValue(int value);
    void setValueSilently(int value);
    /// After each change of the value, by the player or by `setValue`.
    const Observable<int>& onValueChanged() const { return _changed; }

    bool isOpen() const { return !_rows.empty(); }
    /// Does nothing without options, or when it cannot be touched.
    void open();
    void close();

    void onPointerClick(const PointerEvent& event) override;

protected:
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override { _rowsTracker.Dispose(); }

private:
    int clamped(int value) const;
    void showValue();
    /// Whether a finger came down in this frame outside both it and its list.
    bool pressedElsewhere() const;

    /// Shows the chosen text.
    Handle<Label> _caption;
    /// Shown while it is open.
    Handle<UiRect> _list;
    /// Where the rows go, and what grows with them; by default the list.
    Handle<UiRect> _content;
    Handle<Toggle> _row;
    std::vector<std::string> _options;
    int _value = 0;

    std::vector<Handle<SceneObject>> _rows;
    DisposableTracker _rowsTracker;
    Subject2<int> _changed;
};

} // namespace dv::engine
