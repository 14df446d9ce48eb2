#pragma once

#include "core/reactive/subject.h"
#include "engine/skeleton/track_entry.h"

#include <span>

namespace dv::engine {

class Rig;
class Skeleton;

/// A skeleton's animation state: numbered tracks that each play one entry, with more queued behind it. The pose is the
/// setup pose with each track laid over it in turn, so nothing is left behind by an animation that has ended.
///
///     mixer.play(0, wave, false)->animationEnd += 0.5f;   // hold the last pose
///     mixer.queue(0, idle, true);
class TrackMixer {
public:
    explicit TrackMixer(const Rig& rig);

    /// The current entry of each track that exists; null for one without.
    std::span<const TrackEntryRef> tracks() const { return _tracks; }
    bool hasTrack(int track) const { return track >= 0 && std::cmp_less(track, _tracks.size()); }
    /// Null for a track that is missing or has no entry.
    TrackEntryRef current(int track) const { return hasTrack(track) ? _tracks[track] : nullptr; }

    /// Takes over the track at once and drops its queue. The old entry fades out over the rig's mix duration.
    TrackEntryRef play(int track, const RigAnimation& animation, bool loop);
    /// Fades the track out, to what lies beneath it.
    TrackEntryRef playEmpty(int track, float mixDuration);
    /// Shows the track's entry at full strength at once, without what it was fading in from.
    void settle(int track);

    /// Takes over when the track's last entry reaches its end, or with a positive delay that long after its start.
    /// On a track without an entry it is current at once.
    TrackEntryRef queue(int track, const RigAnimation& animation, bool loop, float delay = 0);
    TrackEntryRef queueEmpty(int track, float mixDuration, float delay = 0);

    /// Moves the tracks on, and notes the events that they pass.
    void advance(float seconds);
    /// Poses the skeleton's bones and slots. It may be repeated.
    void apply(Skeleton& skeleton);

    /// The names of the events of all tracks. Subscribers may do anything, to the tracks and to the figure.
    const Observable<std::string>& events() const { return _events; }
    /// Raises the events that were noted since the last call.
    void raiseEvents();

private:
    TrackEntryRef& trackAt(int track);
    static void takeOver(TrackEntryRef& current, TrackEntryRef entry);
    TrackEntryRef append(int track, TrackEntryRef entry, float delay);
    void advanceTrack(TrackEntryRef& current, float seconds);
    static void advanceFades(TrackEntry& entry, float seconds);
    void poseBones(const TrackEntry& entry, std::vector<BonePose>& bones) const;

    Handle<const Rig> _rig;
    std::vector<TrackEntryRef> _tracks;
    std::vector<const RigAnimation::Event*> _noted;
    Subject2<std::string> _events;
};

} // namespace dv::engine
