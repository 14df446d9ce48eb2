#pragma once

#include "kit/tweening/timeline_element.h"

namespace dv::kit {

/// An authored tweener or callback. It is the live element too, so a change of its fields shows the next time that its
/// timeline reaches it.
class ISerializedTweenTimelineElementBase : public Object, public TweenTimelineElement {
public:
    /// Itself, for a timeline, which keeps its memory from then on.
    virtual TweenElementPtr toTimelineElement();
    /// An element that is not valid is left out of its timeline.
    virtual bool isValid() const = 0;
    /// Whether it would make the timeline that is being built play itself.
    virtual bool closesCycle() const { return false; }

    // For tools that show or edit a timeline.
    virtual Handle<Object> getTarget() const = 0;
    virtual void trySetDuration(float /*duration*/) {}
    virtual Color editorColor() const { return Color::white(); }
};

} // namespace dv::kit
