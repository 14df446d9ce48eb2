#pragma once

#include "engine/skeleton/rig_animation.h"

#include <memory>

namespace dv::engine {

class TrackEntry;

/// Entries are never reused: whoever keeps one can go on reading it after its track has moved on.
using TrackEntryRef = std::shared_ptr<TrackEntry>;

/// One playing of an animation on a track. It stays there, holding its last pose, until another takes over.
class TrackEntry {
public:
    TrackEntry(const RigAnimation& animation, bool loops)
        : animationEnd(animation.duration), _animation(&animation), _loops(loops) {}

    /// How strongly it poses the bones, 0 to 1. An entry starts with the alpha and blend of the one before it.
    float alpha = 1;
    TrackBlend blend = TrackBlend::Replace;
    float timeScale = 1;
    /// At first the animation's duration. Beyond that the last pose is held; less cuts a loop short.
    float animationEnd;

    const RigAnimation& animation() const { return *_animation; }
    bool loops() const { return _loops; }
    /// What is queued behind it, or null.
    const TrackEntryRef& next() const { return _next; }

    /// The scaled seconds for which it has played. It never wraps.
    float trackTime() const { return static_cast<float>(_trackTime); }
    /// The same, but a loop starts over at `animationEnd`. Without a loop it runs on past the end.
    float animationTime() const;
    /// Whether it has reached its end, for a loop at least once.
    bool isComplete() const { return _trackTime >= animationEnd; }
    /// Whether the entry before it is still fading out.
    bool isMixing() const { return _fadingOut != nullptr; }

private:
    friend class TrackMixer;

    /// The track time at which `_next` takes over.
    double handOverTime() const;
    /// Appends the events that playing on from `from` to the present track time has passed.
    void collectEvents(double from, std::vector<const RigAnimation::Event*>& events) const;

    const RigAnimation* _animation;
    bool _loops;
    /// A double, because an idle loop plays for hours.
    double _trackTime = 0;
    bool _hasStarted = false;

    TrackEntryRef _next;
    float _nextDelay = 0;
    double _nextQueuedAt = 0;

    TrackEntryRef _fadingOut;
    float _mixDuration = 0;
    float _mixTime = 0;
};

} // namespace dv::engine
