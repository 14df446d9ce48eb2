#pragma once

#include "core/reactive/subject.h"
#include "engine/ui/control.h"

namespace dv::engine {

/// A value between two ends, set by pressing or dragging along a track. Its handle stands at the value, and its fill
/// reaches from the start to it.
class Slider : public Control, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void describe(TypeBuilder<Slider>& type);

    float value() const { return _value; }
    /// Taken into the range, and to a whole number if it keeps to them; tells the subscribers if that is a change.
    void setValue(float value);
    void setValueSilently(float value);
    /// From 0 at the start to 1 at the end; 0 when the ends are the same.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    /// Keeps the value inside the new range, without telling anyone.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return _wholeNumbers; }
    void setWholeNumbers(bool wholeNumbers);

    /// After each change of the value, by the player or by `setValue`.
    const Observable<float>& onValueChanged() const { return _changed; }

    void onPointerDown(const PointerEvent& event) override;
    void onDragPossible(const PointerEvent&) override {}
    void onDrag(const PointerEvent& event) override;

protected:
    void onEnable() override;

private:
    float fitted(float value) const;
    /// Moves the handle and the fill to the value.
    void showValue();
    void followFinger(const PointerEvent& event);
    Axis axis() const;
    bool reversed() const;

    /// The part of it along which the handle travels; by default its own rectangle.
    Handle<UiRect> _track;
    Handle<UiRect> _handle;
    Handle<UiRect> _fill;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;

    Subject2<float> _changed;
};

} // namespace dv::engine
