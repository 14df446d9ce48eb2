/*
 * Turns presses and drags along a track into a value, and shows that value by moving the anchors
 * of a handle and a fill. A finger's place becomes a fraction of the track, then a value fitted to
 * the range. Every change of the value passes through setValueSilently(), which fits it and
 * redraws; setValue() adds the notice to subscribers.
 */
#include "engine/ui/slider.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void Slider::describe(TypeBuilder<Slider>& type) {
    type.base<Control>();
    type.field("track", &Slider::_track);
    type.field("handle", &Slider::_handle);
    type.field("fill", &Slider::_fill);
    type.field("direction", &Slider::_direction);
    type.field("minValue", &Slider::_minValue);
    type.field("maxValue", &Slider::_maxValue);
    type.field("wholeNumbers", &Slider::_wholeNumbers);
    // The setter fits the value and moves the handle, which a bare write to the field would not.
    type.field("value", &Slider::_value).setter(&Slider::setValueSilently);
}

float Slider::fitted(float value) const {
    // NaN would pass through the clamp, so a value that is not finite leaves the old one standing.
    if (!std::isfinite(value)) {
        return _value;
    }
    // The ends may be given in either order, but std::clamp needs the lower one first.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    const float inside = std::clamp(value, low, high);
    return _wholeNumbers ? std::round(inside) : inside;
}

void Slider::setValue(float value) {
    const float before = _value;
    setValueSilently(value);
    // Compared after fitting, so pushing further at an end tells nobody.
    if (_value != before) {
        _changed.Push(_value);
    }
}

void Slider::setValueSilently(float value) {
    _value = fitted(value);
    showValue();
}

float Slider::normalizedValue() const {
    // Also right for a falling range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return _maxValue == _minValue ? 0 : (_value - _minValue) / (_maxValue - _minValue);
}

void Slider::setNormalizedValue(float fraction) {
    setValue(_minValue + (_maxValue - _minValue) * std::clamp(fraction, 0.f, 1.f));
}

void Slider::setRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    setValueSilently(_value);
}

void Slider::setWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    setValueSilently(_value);
}

Axis Slider::axis() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? AXIS_X : AXIS_Y;
}

bool Slider::reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

void Slider::showValue() {
    // Measured from the left or the bottom. At 0.25 from right to left, the handle stands at 0.75
    // and the fill covers 0.75..1.
    const float along = reversed() ? 1 - normalizedValue() : normalizedValue();
    if (_handle) {
        Anchors anchors = _handle->anchors();
        anchors.min[axis()] = along;
        anchors.max[axis()] = along;
        _handle->setAnchors(anchors);
        Vector2 position = _handle->anchoredPosition();
        // With no offset along the track, the handle sits right on its anchor; its offset across
        // the track is kept.
        position[axis()] = 0;
        _handle->setAnchoredPosition(position);
    }
    if (_fill) {
        Anchors anchors = _fill->anchors();
        anchors.min[axis()] = reversed() ? along : 0;
        anchors.max[axis()] = reversed() ? 1 : along;
        _fill->setAnchors(anchors);
    }
}

void Slider::followFinger(const PointerEvent& event) {
    if (!isInteractable()) {
        return;
    }
    const UiRect& track = _track ? *_track : uiRect();
    const Option<Vector2> point = track.screenToLocal(event.position, event.camera.get());
    const Rect area = track.rect();
    const float length = axis() == AXIS_X ? area.width : area.height;
    if (!point || length <= 0) {
        return;
    }
    const float start = axis() == AXIS_X ? area.x : area.y;
    // The rectangle need not start at 0: on a track of -50..50, the point 25 gives 75 / 100. A
    // finger beyond an end is limited in setNormalizedValue().
    const float fraction = ((*point)[axis()] - start) / length;
    setNormalizedValue(reversed() ? 1 - fraction : fraction);
}

void Slider::onPointerDown(const PointerEvent& event) {
    Control::onPointerDown(event);
    followFinger(event);
}

void Slider::onDrag(const PointerEvent& event) {
    followFinger(event);
}

void Slider::onEnable() {
    Control::onEnable();
    showValue();
}

} // namespace dv::engine
