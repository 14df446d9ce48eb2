/*
 * Builds a playable timeline from authored elements on first request and keeps it until
 * invalidate. Elements that are invalid or would lead back into an unfinished build are left out.
 * The building flag and the list of elements used let nested timelines detect such loops.
 */
#include "kit/tweening/authored/serialized_timeline.h"

#include "core/async/task.h"
#include "core/types/described.h"
#include "engine/scene/scene_object.h"

namespace dv::kit {
namespace {

void logError(std::string_view message, const Component* parent) {
    const std::string name = parent && parent->isAlive() ? parent->sceneObject().name() : "none";
    Log::toConsole(LogT::Error, format("{} Parent={}", message, name), AnyHandle(parent));
}

// True for a live component whose object belongs to no scene. build skips broken elements there
// without logging them.
bool isInTemplate(const Component* component) {
    return component && component->isAlive() && !component->sceneObject().scene();
}

} // namespace

void SerializedTweenTimelineV2::Element::describe(TypeBuilder<Element>& type) {
    type.field("_startsAt", &Element::_startsAt);
    type.field("_timelineChannelIdx", &Element::_timelineChannelIdx);
    type.field("_element", &Element::_element).notNull().shortForm();
}

void SerializedTweenTimelineV2::Element::setEndTime(float endTime) {
    if (_element) {
        // An end at 2.5 with a start at 1 asks for a duration of 1.5. The element may ignore it.
        _element->trySetDuration(endTime - _startsAt);
    }
}

SerializedTweenTimelineV2::Element SerializedTweenTimelineV2::Element::deepClone() const {
    return DeepCopy(*this);
}

void SerializedTweenTimelineV2::describe(TypeBuilder<SerializedTweenTimelineV2>& type) {
    type.field("_elements", &SerializedTweenTimelineV2::_elements);
}

std::shared_ptr<TweenTimeline> SerializedTweenTimelineV2::timeline(const Component* parent) {
    // Reached when building an element asks for this same timeline again. The empty result is not
    // cached, so the outer build still stores its own.
    if (_buildingTimeline) {
        logError("Cyclical timeline building was detected.", parent);
        return TweenTimeline::empty();
    }
    if (!_timeline) {
        _buildingTimeline = true;
        // Clears the flag even if build throws; otherwise later calls would be taken for a cycle.
        const Finally finished([this] { _buildingTimeline = false; });
        _timeline = build(parent);
    }
    return _timeline;
}

std::shared_ptr<TweenTimeline> SerializedTweenTimelineV2::build(const Component* parent) {
    TweenTimeline::Builder builder;
    std::vector<Handle<ISerializedTweenTimelineElementBase>> used;
    for (const Element& entry : _elements) {
        // The cycle check has to come before toTimelineElement, which may build the nested
        // timeline.
        if (entry.isValid() && !entry.element()->closesCycle()) {
            builder.insert(entry.startsAt(), entry.element()->toTimelineElement());
            used.emplace_back(entry.element());
        } else if (!isInTemplate(parent)) {
            logError("Element in animation is invalid. Skipping broken element.", parent);
        }
    }
    _builtFrom = std::move(used);
    return builder.build();
}

// Needed after the element list changes, since timeline() otherwise returns the cached result.
// Holders of the old timeline keep it alive.
void SerializedTweenTimelineV2::invalidate() {
    _timeline = nullptr;
    _builtFrom.clear();
}

// Follows the elements of finished builds as well. If A is rebuilt while B's finished timeline
// contains A, B reports true through its list, and A leaves B out.
bool SerializedTweenTimelineV2::leadsToUnfinishedBuild() const {
    return _buildingTimeline ||
           std::ranges::any_of(_builtFrom, [](const auto& element) { return element && element->closesCycle(); });
}

} // namespace dv::kit
