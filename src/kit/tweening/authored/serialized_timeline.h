#pragma once

#include "core/types/type_fwd.h"
#include "kit/tweening/authored/serialized_element.h"
#include "kit/tweening/tween_timeline.h"

namespace dv::engine {
class Component;
}

namespace dv::kit {

/// Authored tweeners and callbacks with their start times, and the timeline that is built from them on first use.
class SerializedTweenTimelineV2 {
public:
    /// Authored as {"startsAt": 0.2, "LocalScale": ...}.
    class Element {
    public:
        static void describe(TypeBuilder<Element>& type);

        Element() = default;
        Element(float startsAt, int timelineChannelIdx, Owned<ISerializedTweenTimelineElementBase> element)
            : _startsAt(startsAt), _timelineChannelIdx(timelineChannelIdx), _element(std::move(element)) {}

        float startsAt() const { return _startsAt; }
        /// Null if there is none.
        ISerializedTweenTimelineElementBase* element() const { return _element.get(); }
        bool isValid() const { return _element && _element->isValid(); }

        float endTime() const { return _element ? _startsAt + _element->duration() : 0; }
        /// Changes the element's duration, if it has one to change.
        void setEndTime(float endTime);
        Element deepClone() const;

    private:
        float _startsAt = 0;
        /// The row in which a tool shows it.
        int _timelineChannelIdx = 0;
        Owned<ISerializedTweenTimelineElementBase> _element;
    };

    static void describe(TypeBuilder<SerializedTweenTimelineV2>& type);

    /// Elements that are not valid are left out, with an error that names `parent` unless that is part of a template.
    std::shared_ptr<TweenTimeline> timeline(const Component* parent = nullptr);
    /// The next `timeline` is built anew.
    void invalidate();

    const std::vector<Element>& elements() const { return _elements; }
    std::vector<Element>& elements() { return _elements; }

    /// The elements of one kind, in their authored order.
    template <class T>
    std::vector<T*> elementsOfType() const {
        std::vector<T*> found;
        for (const Element& entry : _elements) {
            if (T* match = dynamic_cast<T*>(entry.element())) {
                found.push_back(match);
            }
        }
        return found;
    }

    bool buildingTimeline() const { return _buildingTimeline; }
    /// Whether it is being built, or is built and plays a timeline that is.
    bool leadsToUnfinishedBuild() const;

private:
    std::shared_ptr<TweenTimeline> build(const Component* parent);

    std::vector<Element> _elements;

    std::shared_ptr<TweenTimeline> _timeline;
    std::vector<Handle<ISerializedTweenTimelineElementBase>> _builtFrom;
    bool _buildingTimeline = false;
};

} // namespace dv::kit
