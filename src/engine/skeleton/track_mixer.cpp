/*
 * Moves the entries of each track on in time, hands over to queued ones, and blends them over the
 * setup pose. A track's current entry heads two chains: `_next` leads to what is queued,
 * `_fadingOut` back to what it is still replacing. `advance` moves the clocks and collects passed
 * events in `_noted`, which `raiseEvents` later hands out. `apply` reads the clocks without
 * changing them, so it belongs after `advance`.
 */
#include "engine/skeleton/track_mixer.h"

#include "core/collections/pooled.h"
#include "engine/skeleton/skeleton.h"

namespace dv::engine {
namespace {

TrackEntry* lastOf(const TrackEntryRef& current) {
    TrackEntry* last = current.get();
    while (last && last->next()) {
        last = last->next().get();
    }
    return last;
}

TrackEntryRef entryAfter(const TrackEntry* previous, const RigAnimation& animation, bool loop) {
    auto entry = std::make_shared<TrackEntry>(animation, loop);
    if (previous) {
        entry->alpha = previous->alpha;
        entry->blend = previous->blend;
    }
    return entry;
}

// An entry without a loop runs on past its end, so the cap is what holds its last pose: 5 s into
// an end of 2 it is posed at 2.
float poseTimeOf(const TrackEntry& entry) {
    return std::min(entry.animationTime(), entry.animationEnd);
}

} // namespace

TrackMixer::TrackMixer(const Rig& rig) : _rig(rig) {}

// Makes the missing tracks up to this one, with null entries. Growing may move the vector's
// storage, so a reference from an earlier call may not outlast it.
TrackEntryRef& TrackMixer::trackAt(int track) {
    if (track < 0) {
        throw std::out_of_range(format("There is no track {}.", track));
    }
    if (!hasTrack(track)) {
        _tracks.resize(track + 1);
    }
    return _tracks[track];
}

TrackEntryRef TrackMixer::play(int track, const RigAnimation& animation, bool loop) {
    TrackEntryRef& current = trackAt(track);
    const TrackEntryRef entry = entryAfter(current.get(), animation, loop);
    entry->_mixDuration = current ? _rig->mixDuration(current->animation(), animation) : 0;
    takeOver(current, entry);
    return entry;
}

TrackEntryRef TrackMixer::playEmpty(int track, float mixDuration) {
    TrackEntryRef& current = trackAt(track);
    const TrackEntryRef entry = entryAfter(current.get(), RigAnimation::empty(), false);
    entry->_mixDuration = mixDuration;
    // Compares what is left of the fade. At 0.2 of 0.5 s, 0.3 is left: a request for 0.4 carries
    // on with the old fade, one for 0.1 is quicker and starts its own.
    if (current && current->animation().isEmpty() && current->_mixDuration - current->_mixTime <= mixDuration) {
        // Clearing a track again and again must neither prolong nor hurry its fade.
        entry->_fadingOut = std::move(current->_fadingOut);
        entry->_mixDuration = current->_mixDuration;
        entry->_mixTime = current->_mixTime;
        current->_next = nullptr;
        current = entry;
    } else {
        takeOver(current, entry);
    }
    return entry;
}

void TrackMixer::settle(int track) {
    if (const TrackEntryRef& entry = current(track)) {
        entry->_fadingOut = nullptr;
        entry->_mixTime = entry->_mixDuration;
    }
}

// `entry` comes by value because `advanceTrack` passes the old entry's own `_next`, which is
// cleared here before the new one is put in place.
void TrackMixer::takeOver(TrackEntryRef& current, TrackEntryRef entry) {
    if (current) {
        current->_next = nullptr;
        if (entry->_mixDuration > 0) {
            // One that never got to play has shown nothing of its own to fade from.
            entry->_fadingOut = current->_hasStarted || !current->_fadingOut ? current : current->_fadingOut;
        }
    }
    current = std::move(entry);
}

TrackEntryRef TrackMixer::queue(int track, const RigAnimation& animation, bool loop, float delay) {
    const TrackEntry* last = lastOf(trackAt(track));
    const TrackEntryRef entry = entryAfter(last, animation, loop);
    entry->_mixDuration = last ? _rig->mixDuration(last->animation(), animation) : 0;
    return append(track, entry, delay);
}

TrackEntryRef TrackMixer::queueEmpty(int track, float mixDuration, float delay) {
    const TrackEntryRef entry = entryAfter(lastOf(trackAt(track)), RigAnimation::empty(), false);
    entry->_mixDuration = mixDuration;
    return append(track, entry, delay);
}

TrackEntryRef TrackMixer::append(int track, TrackEntryRef entry, float delay) {
    if (TrackEntry* last = lastOf(_tracks[track])) {
        last->_next = entry;
        last->_nextDelay = delay;
        last->_nextQueuedAt = last->_trackTime;
    } else {
        _tracks[track] = entry;
    }
    return entry;
}

void TrackMixer::advance(float seconds) {
    for (TrackEntryRef& current : _tracks) {
        if (current) {
            advanceTrack(current, seconds);
        }
    }
}

// Spends the step along the queue: with 0.3 s left of an entry and a step of 1 s, it gets 0.3 and
// the loop gives the next one 0.7.
void TrackMixer::advanceTrack(TrackEntryRef& current, float seconds) {
    for (;;) {
        TrackEntry& entry = *current;
        const double from = entry._trackTime;
        const double toHandOver = entry._next ? std::max(entry.handOverTime() - from, 0.0) : INFINITY;
        const double wanted = seconds * std::max(entry.timeScale, 0.f);
        const bool handsOver = wanted >= toHandOver;
        // Fades run in unscaled seconds, so the scaled rest is converted back: 0.6 at time scale 2
        // uses 0.3. Reaching a hand-over that lies ahead takes a positive time scale, so this
        // never divides by zero.
        const float used = !handsOver ? seconds : toHandOver > 0 ? static_cast<float>(toHandOver / entry.timeScale) : 0;

        entry._trackTime += std::min(wanted, toHandOver);
        entry.collectEvents(from, _noted);
        entry._hasStarted = true;
        advanceFades(entry, used);
        if (!handsOver) {
            return;
        }
        seconds = std::max(seconds - used, 0.f);
        takeOver(current, entry._next);
    }
}

// Goes down the chain of fades; a finished one drops its older entry. Older entries keep moving,
// but their events are not collected.
void TrackMixer::advanceFades(TrackEntry& entry, float seconds) {
    if (!entry._fadingOut) {
        return;
    }
    entry._mixTime += seconds;
    if (entry._mixTime >= entry._mixDuration) {
        entry._fadingOut = nullptr;
        return;
    }
    entry._fadingOut->_trackTime += seconds * std::max(entry._fadingOut->timeScale, 0.f);
    advanceFades(*entry._fadingOut, seconds);
}

void TrackMixer::apply(Skeleton& skeleton) {
    Pose& pose = skeleton.pose();
    pose = _rig->setupPose();
    for (const TrackEntryRef& entry : _tracks) {
        if (!entry) {
            continue;
        }
        poseBones(*entry, pose.bones);
        // Pictures cannot be blended, so those of an entry that fades out go at once.
        if (entry->alpha > 0) {
            entry->animation().poseSlots(pose, poseTimeOf(*entry));
        }
    }
    skeleton.updateAttachments();
}

void TrackMixer::poseBones(const TrackEntry& entry, std::vector<BonePose>& bones) const {
    const auto poseOwn = [&] {
        entry.animation().poseBones(bones, _rig->setupPose(), poseTimeOf(entry), entry.alpha, entry.blend);
    };
    if (!entry._fadingOut) {
        poseOwn();
        return;
    }
    // Both sides of a fade start from the bones as the lower tracks left them, hence the copy.
    Pooled<std::vector<BonePose>> before;
    *before = bones;
    poseBones(*entry._fadingOut, *before);
    poseOwn();
    // `_fadingOut` is only set with a positive duration and dropped once that is reached, so this
    // stays below 1: 0.1 of 0.4 s gives a quarter of the new pose.
    const float progress = entry._mixTime / entry._mixDuration;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        bones[i] = BonePose::between((*before)[i], bones[i], progress);
    }
}

void TrackMixer::raiseEvents() {
    Pooled<std::vector<const RigAnimation::Event*>> due;
    // Emptied before anyone is told, since a subscriber may advance the mixer; what that notes
    // waits for the next call.
    due->swap(_noted);
    for (const RigAnimation::Event* event : *due) {
        _events.Push(event->name);
    }
}

} // namespace dv::engine
