#pragma once

#include "engine/assets/method_call.h"
#include "engine/scene/component.h"
#include "kit/tweening/tween_timeline.h"

// Timelines whose elements are components, each placed after or with the one before. Code plays them with `managed`.
// For most animations `FlowTweenManagerV2` is the simpler choice.

namespace dv::kit {

class SerializedTweenTimelineElement : public Component {
public:
    virtual float duration() = 0;
    /// They all start together.
    virtual std::vector<TweenElementPtr> elements() = 0;
    /// Drops what it has derived from its fields.
    virtual void invalidate() = 0;
    virtual std::string ToString() const { return debugName(); }
};

class SerializedTweenTimeline {
public:
    class Element {
    public:
        enum class At : std::uint8_t { AfterLastElement, WithLastElement, SpecificTime };

        static void describe(TypeBuilder<Element>& type);

        const Handle<SerializedTweenTimelineElement>& element() const { return _element; }
        /// When it starts, given the element before it.
        float at(float lastElementTime, float lastElementDuration) const;
        std::string timeOffsetDescription() const { return _at == At::SpecificTime ? "Time" : "Time Offset"; }
        void invalidate() const;
        std::string ToString() const;

    private:
        std::string _title;
        At _at = At::AfterLastElement;
        float _timeOffset = 0;
        Handle<SerializedTweenTimelineElement> _element;
    };

    static void describe(TypeBuilder<SerializedTweenTimeline>& type);

    const std::vector<Element>& elements() const { return _elements; }
    /// Built on first use. Throws if an element is missing, or if the timeline contains itself.
    std::shared_ptr<TweenTimeline> timeline();
    /// Reaches the elements too.
    void invalidate();

private:
    std::vector<Element> _elements;

    std::shared_ptr<TweenTimeline> _timeline;
    /// It is being built or invalidated, so a reference that leads back here must stop.
    bool _isBusy = false;
};

class FlowTweenTimeline final : public Component {
public:
    static void describe(TypeBuilder<FlowTweenTimeline>& type);

    SerializedTweenTimeline& timeline() { return _timeline; }
    void invalidate() { _timeline.invalidate(); }

private:
    SerializedTweenTimeline _timeline;
};

/// Another timeline as one element.
class TimelineReference final : public SerializedTweenTimelineElement {
public:
    static void describe(TypeBuilder<TimelineReference>& type);

    const Handle<FlowTweenTimeline>& timeline() const { return _timeline; }

    float duration() override { return _timeline->timeline().timeline()->duration(); }
    std::vector<TweenElementPtr> elements() override { return {_timeline->timeline().timeline()}; }
    void invalidate() override;

private:
    Handle<FlowTweenTimeline> _timeline;
};

/// An element of no length. A kind supplies `createCallback`.
class SerializedTweenCallback : public SerializedTweenTimelineElement {
public:
    /// Numbered differently from `CallbackBase::InvokeOn`.
    enum class InvokeOn : std::uint8_t { Both, Forward, Backward };

    static bool shouldInvoke(InvokeOn on, TweenCallback::Event event);

    /// The same one until `invalidate`.
    std::shared_ptr<TweenCallback> callback() { return _callback ? _callback : _callback = createCallback(); }

    float duration() final { return 0; }
    std::vector<TweenElementPtr> elements() final { return {callback()}; }
    void invalidate() final { _callback = nullptr; }

private:
    virtual std::shared_ptr<TweenCallback> createCallback() = 0;

    std::shared_ptr<TweenCallback> _callback;
};

/// Calls authored methods, as a button does.
class Callback_EngineEvent final : public SerializedTweenCallback {
public:
    static void describe(TypeBuilder<Callback_EngineEvent>& type);

    std::string ToString() const override;

private:
    std::shared_ptr<TweenCallback> createCallback() override;

    InvokeOn _invokeOn = InvokeOn::Both;
    MethodCalls _onEvent;
};

} // namespace dv::kit
