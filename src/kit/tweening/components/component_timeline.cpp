/*
 * Builds a playable timeline from a list of element components and keeps it until it is
 * invalidated. Building walks the list in authored order, places each element relative to the one
 * before, and inserts its live tweeners or callbacks at that time. A `TimelineReference` leads
 * building and invalidation on into another timeline, which is why both guard against loops.
 * Invalidation only travels down: a timeline that refers to this one keeps what it has built until
 * it is invalidated itself.
 */
#include "kit/tweening/components/component_timeline.h"

#include "core/async/task.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"

namespace dv::kit {

void SerializedTweenTimeline::Element::describe(TypeBuilder<Element>& type) {
    type.field("_title", &Element::_title);
    type.field("_at", &Element::_at);
    type.field("_timeOffset", &Element::_timeOffset);
    type.field("_element", &Element::_element).notNull().shortForm();
}

// After an element that starts at 1 and lasts 0.5, an offset of 0.2 gives 1.7, 1.2 or 0.2 in the
// order of the cases. A negative offset makes elements overlap.
float SerializedTweenTimeline::Element::at(float lastElementTime, float lastElementDuration) const {
    switch (_at) {
    case At::AfterLastElement:
        return lastElementTime + lastElementDuration + _timeOffset;
    case At::WithLastElement:
        return lastElementTime + _timeOffset;
    case At::SpecificTime:
        return _timeOffset;
    }
    throw UnmatchedCase(_at);
}

void SerializedTweenTimeline::Element::invalidate() const {
    if (_element) {
        _element->invalidate();
    }
}

std::string SerializedTweenTimeline::Element::ToString() const {
    std::string time = enumName(_at);
    if (_at == At::SpecificTime) {
        time = format("@ {}s", _timeOffset);
    } else if (_timeOffset != 0) {
        // The sign is printed separately, hence the absolute value: -0.5 reads "- 0.5s".
        time += format(" {} {}s", _timeOffset > 0 ? '+' : '-', std::abs(_timeOffset));
    }
    return format("{}{}: {}", _title.empty() ? "" : _title + " | ", time, _element ? _element->ToString() : "null");
}

void SerializedTweenTimeline::describe(TypeBuilder<SerializedTweenTimeline>& type) {
    type.field("_elements", &SerializedTweenTimeline::_elements);
}

std::shared_ptr<TweenTimeline> SerializedTweenTimeline::timeline() {
    if (_timeline) {
        return _timeline;
    }
    if (std::exchange(_isBusy, true)) {
        throw std::runtime_error("Cyclical timeline building was detected.");
    }
    // Created after the check, so a nested call that throws leaves the flag to the outer build. It
    // also clears the flag when an element throws, so that building can be tried again.
    const Finally done([this] { _isBusy = false; });

    TweenTimeline::Builder builder;
    float lastTime = 0;
    float lastDuration = 0;
    for (const Element& entry : _elements) {
        lastTime = entry.at(lastTime, lastDuration);
        for (TweenElementPtr& element : entry.element()->elements()) {
            builder.insert(lastTime, std::move(element));
        }
        // "Last" means last in the list, not last to end. If A lasts 2 from time 0 and B starts
        // with it and lasts 0.5, an element after B starts at 0.5.
        lastDuration = entry.element()->duration();
    }
    return _timeline = builder.build();
}

void SerializedTweenTimeline::invalidate() {
    if (std::exchange(_isBusy, true)) {
        // Coming back here through a loop just ends the walk, as this timeline is already being
        // cleared.
        return;
    }
    const Finally done([this] { _isBusy = false; });
    _timeline = nullptr;
    std::ranges::for_each(_elements, &Element::invalidate);
}

void FlowTweenTimeline::describe(TypeBuilder<FlowTweenTimeline>& type) {
    type.base<Component>();
    type.field("_timeline", &FlowTweenTimeline::_timeline);
}

void TimelineReference::describe(TypeBuilder<TimelineReference>& type) {
    type.base<Component>();
    type.field("_timeline", &TimelineReference::_timeline).notNull();
}

void TimelineReference::invalidate() {
    if (_timeline) {
        _timeline->invalidate();
    }
}

bool SerializedTweenCallback::shouldInvoke(InvokeOn on, TweenCallback::Event event) {
    switch (on) {
    case InvokeOn::Both:
        return true;
    case InvokeOn::Forward:
        return event.playingForwards;
    case InvokeOn::Backward:
        return !event.playingForwards;
    }
    throw std::invalid_argument(format("Unknown value for InvokeOn: {}", static_cast<int>(on)));
}

void Callback_EngineEvent::describe(TypeBuilder<Callback_EngineEvent>& type) {
    type.base<Component>();
    type.field("_invokeOn", &Callback_EngineEvent::_invokeOn);
    type.field("_onEvent", &Callback_EngineEvent::_onEvent).shortForm();
}

std::string Callback_EngineEvent::ToString() const {
    return format("Event on {}", enumName(_invokeOn));
}

std::shared_ptr<TweenCallback> Callback_EngineEvent::createCallback() {
    // The timeline may outlive this component, so the callback holds a handle and checks it.
    // `_invokeOn` is read at each call, so changing it needs no rebuild.
    return TweenCallback::a([self = Handle(this)](TweenCallback::Event event) {
        if (self && shouldInvoke(self->_invokeOn, event)) {
            self->_onEvent.invoke();
        }
    });
}

} // namespace dv::kit
