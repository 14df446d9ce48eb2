/*
 * Chooses which state of a layer a figure's track is in and puts that state's animations on the
 * mixer. Update walks the entries in order and asks keepsRunning about the current one and
 * isCoolingDown about one that could be entered. When a state is entered, LayerEntry picks one of
 * its alternatives, and PlayQueue lines up the old state's out-animation before the new
 * in-animation and loop. The current state and the cooldowns belong to the figure's runtime, while
 * the previous pick is kept in the shared entry.
 */
#include "game/figures/animation_layer.h"

#include "core/collections/pooled.h"
#include "core/collections/random_choice.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "engine/skeleton/track_mixer.h"
#include "game/figures/figure.h"

namespace dv::game {
namespace {

constexpr float FADE_OUT_SECONDS = 0.2f;

const RigAnimation* resolve(const Option<TovoSpineAnimationName>& name, TovoSpineAnimation& animation) {
    return name ? animation.GetCachedAnimationOrLogOnce(*name) : nullptr;
}

/// The first animation takes the track over, and the others follow it.
class PlayQueue {
public:
    // A new queue is needed for each change of state, since the flag that marks the first
    // animation is not set again.
    PlayQueue(TrackMixer& mixer, int track) : _mixer(mixer), _track(track) {}

    TrackEntry& add(const RigAnimation& animation, bool loop, const TovoSpineAnimationNames& alternative) {
        TrackEntry& entry = *(std::exchange(_isFirst, false) ? _mixer.play(_track, animation, loop)
                                                             : _mixer.queue(_track, animation, loop));
        // Without an override the speed is 1. An out-animation takes its speed from the
        // alternative being left, not from the one being entered.
        entry.timeScale = alternative.speedOverride.GetOrElse(1);
        return entry;
    }

    void addEmpty(float mixDuration) {
        std::exchange(_isFirst, false) ? _mixer.playEmpty(_track, mixDuration) : _mixer.queueEmpty(_track, mixDuration);
    }

private:
    TrackMixer& _mixer;
    int _track;
    bool _isFirst = true;
};

} // namespace

void TovoSpineAnimationNames::describe(TypeBuilder<TovoSpineAnimationNames>& type) {
    using Self = TovoSpineAnimationNames;
    type.base<Conditional>();
    type.field("_animationIn", &Self::animationInName);
    type.field("_exitStateWhenInAnimationEnds", &Self::exitStateWhenInAnimationEnds);
    type.field("_holdInAnimationForExtraTime", &Self::holdInAnimationForExtraTime);
    type.field("_animationLoop", &Self::animationLoopName);
    type.field("_limitLoopAnimationTime", &Self::limitLoopAnimationTime);
    type.field("_animationOut", &Self::animationOutName);
    type.field("_speedOverride", &Self::speedOverride);
    type.field("_weightToRoll", &Self::weightToRoll);
}

const RigAnimation* TovoSpineAnimationNames::AnimationIn(TovoSpineAnimation& animation) const {
    return resolve(animationInName, animation);
}

const RigAnimation* TovoSpineAnimationNames::AnimationLoop(TovoSpineAnimation& animation) const {
    return resolve(animationLoopName, animation);
}

const RigAnimation* TovoSpineAnimationNames::AnimationOut(TovoSpineAnimation& animation) const {
    return resolve(animationOutName, animation);
}

std::string TovoSpineAnimationNames::ToString() const {
    const auto part = [](std::string_view role, const Option<TovoSpineAnimationName>& name) {
        return name ? format("{} `{}` ", role, name->name()) : "";
    };
    return part("IN", animationInName) + part(" LOOP", animationLoopName) + part(" OUT", animationOutName) +
           conditionsLabel();
}

void LayerEntry::describe(TypeBuilder<LayerEntry>& type) {
    type.base<Conditional>();
    type.field("_name", &LayerEntry::name);
    type.field("_trigger", &LayerEntry::trigger);
    type.field("_exitStateIfConditionsNotMet", &LayerEntry::exitStateIfConditionsNotMet);
    type.field("_trackChooseMode", &LayerEntry::trackChooseMode);
    type.field("_transitionToThisInstantly", &LayerEntry::transitionToThisInstantly);
    type.field("_preventFromEnteringStateAgain", &LayerEntry::preventFromEnteringStateAgain);
    type.field("_tracksToPlay", &LayerEntry::tracksToPlay);
}

const TovoSpineAnimationNames* LayerEntry::Get(int idx) const {
    return idx >= 0 && idx < std::ssize(tracksToPlay) ? &tracksToPlay[idx] : nullptr;
}

const TovoSpineAnimationNames* LayerEntry::RandomTrack(const TovoSpineConditions::Data& data,
                                                       int nonNegativeSeed) const {
    Pooled<std::vector<const TovoSpineAnimationNames*>> available;
    for (const TovoSpineAnimationNames& alternative : tracksToPlay) {
        if (alternative.conditionsAreMet(data, false)) {
            available->push_back(&alternative);
        }
    }
    if (available->empty()) {
        return nullptr;
    }
    // Roll returns a place in the filtered list, so it must be looked up there and not in
    // `tracksToPlay`.
    maybePreviousAnim = Roll(*available, nonNegativeSeed);
    return available->at(*maybePreviousAnim);
}

// The list must not be empty, as the seed is divided by its size; RandomTrack returns before that
// can happen.
int LayerEntry::Roll(std::span<const TovoSpineAnimationNames* const> available, int nonNegativeSeed) const {
    const int count = static_cast<int>(available.size());
    const auto byWeight = [&] { return RandomWeightedIndex(available, &TovoSpineAnimationNames::weightToRoll); };
    // With three available, a last pick of 1 gives 2, and 2 wraps to 0. The list may have shrunk
    // since then: a last pick of 2 among two gives 3, which is out of range, so it also starts
    // again at 0.
    const Option<int> next = maybePreviousAnim.Map([&](int last) { return last + 1 < count ? last + 1 : 0; });
    switch (trackChooseMode) {
    case TrackChooseMode::CompletelyRandom:
        return byWeight();
    case TrackChooseMode::RandomSeedBasedSingle:
        // Seed 7 with three available gives 1, but with two available it also gives 1 and with
        // four it gives 3, so the pick holds only while the number of available alternatives does.
        return nonNegativeSeed % count;
    case TrackChooseMode::Sequential:
        // The weights are rolled only if there is no previous pick.
        return next.GetOrInvoke(byWeight);
    case TrackChooseMode::SequentialSeedBased:
        return next.GetOrElse(nonNegativeSeed % count);
    }
    throw UnmatchedCase(trackChooseMode);
}

std::string LayerEntry::ToString() const {
    const std::string onTrigger =
        trigger ? format("trigger `{}` {}", trigger->name(), hasConditions() ? " and " : "") : "";
    return format("`{}`  {}{}{}", name, onTrigger, exitStateIfConditionsNotMet ? "" : " [STAYS]", conditionsLabel());
}

void TovoSpineAnimationLayer::describe(TypeBuilder<TovoSpineAnimationLayer>& type) {
    type.field("_mixBlend", &TovoSpineAnimationLayer::_mixBlend);
    type.field("_disable", &TovoSpineAnimationLayer::_disable);
    type.field("_entries", &TovoSpineAnimationLayer::_entries).shortForm();
}

void TovoSpineAnimationLayerInit::Update(const Tick& tick) {
    // Both are written again in each update, so a change of `alpha` or of the layer's blend
    // reaches an animation that is already playing.
    if (const TrackEntryRef playing = tick.mixer.current(_track)) {
        playing->alpha = alpha;
        playing->blend = _backing->mixBlend();
    }
    const std::span<const LayerEntry> entries = _backing->entries();
    for (int index = 0; index < std::ssize(entries); ++index) {
        const LayerEntry& entry = entries[index];
        const bool passes =
            (!entry.trigger || tick.triggers.contains(*entry.trigger)) && entry.conditionsAreMet(tick.data, false);
        // The running state is tested at its own place in the walk. If entry 2 runs, entries 0 and
        // 1 may take over first, while entry 3 gets its turn only once entry 2 may not go on. A
        // running entry that fails this test falls through and may be entered afresh below.
        if (_maybeCurrentState && _maybeCurrentState->entry == index && keepsRunning(tick, entry, passes)) {
            // The cooldown runs from the last update in which the state still ran, also one that no longer passes:
            // a state entered on a trigger passes only in the update that entered it, and would otherwise never cool
            // down, so that a second wave could follow the first at once.
            if (const Option<MinMaxFloat>& cooldown = entry.preventFromEnteringStateAgain) {
                // Each update draws a new length and overwrites the old end. At time 10 a draw of
                // 3 blocks the entry until 13, and the last draw before the state ends is the one
                // that counts.
                _preventFromEnteringStateAgain[index] = clocks().now(Clock::Game) + cooldown->Random();
            }
            return;
        }
        if (passes && !isCoolingDown(index)) {
            enter(tick, index);
            return;
        }
    }
}

// An entry that passes stays if it need not exit or if its chosen alternative still holds. One
// that fails without having a trigger stays only if it need not exit. For one with a trigger, the
// usual case after the first update, the flag is set aside: its conditions and those of the
// alternative must both hold. In each case the track must still be running too.
bool TovoSpineAnimationLayerInit::keepsRunning(const Tick& tick, const LayerEntry& entry, bool passes) const {
    const auto alternativeHolds = [&] {
        const TovoSpineAnimationNames* chosen = _maybeCurrentState->chosen;
        return !chosen || chosen->conditionsAreMet(tick.data, false);
    };
    bool mayStay = !entry.exitStateIfConditionsNotMet;
    if (passes) {
        mayStay = mayStay || alternativeHolds();
    } else if (entry.trigger) {
        mayStay = entry.conditionsAreMet(tick.data, false) && alternativeHolds();
    }
    return mayStay && isTrackStillRunning(tick.mixer);
}

bool TovoSpineAnimationLayerInit::isTrackStillRunning(const TrackMixer& mixer) const {
    if (!mixer.hasTrack(_track)) {
        return false;
    }
    const TovoSpineAnimationNames* chosen = _maybeCurrentState->chosen;
    const TrackEntry* playing = mixer.tracks()[_track].get();
    // An empty slot is expected only for a state that had no alternative to play; such a state
    // goes on.
    if (!playing) {
        if (chosen) {
            Log::Error("Layer track was expected, but it was null.");
        }
        return !chosen;
    }
    // A queued successor counts as running, so a state is not dropped while the out-animation of
    // the one before it still plays ahead of its own.
    if (playing->next() || playing->loops() || playing->animationTime() <= playing->animationEnd) {
        return true;
    }
    // Past its end, an animation keeps the state only if it is the in-animation and the
    // alternative says to hold it. The names are compared because the track could instead be at
    // the end of something else, such as the previous state's out-animation.
    return chosen && !chosen->exitStateWhenInAnimationEnds && chosen->animationInName &&
           chosen->animationInName->name() == playing->animation().name;
}

// An expired entry is erased on the way, which is why this is not const. With an end of 13 the
// entry is blocked at 12.9 and free at 13.
bool TovoSpineAnimationLayerInit::isCoolingDown(int entry) {
    const auto until = _preventFromEnteringStateAgain.find(entry);
    if (until == _preventFromEnteringStateAgain.end()) {
        return false;
    }
    if (until->second > clocks().now(Clock::Game)) {
        return true;
    }
    _preventFromEnteringStateAgain.erase(until);
    return false;
}

void TovoSpineAnimationLayerInit::enter(const Tick& tick, int index) {
    const LayerEntry& entry = _backing->entries()[index];
    const TovoSpineAnimationNames* chosen = entry.RandomTrack(tick.data, tick.nonNegativeSeed);
    PlayQueue queue(tick.mixer, _track);

    // Read before `_maybeCurrentState` is overwritten at the end, as the out-animation belongs to
    // the old state.
    const TovoSpineAnimationNames* leaving = _maybeCurrentState ? _maybeCurrentState->chosen : nullptr;
    if (leaving && !tick.isImmediate && !entry.transitionToThisInstantly) {
        if (const RigAnimation* out = leaving->AnimationOut(tick.animation)) {
            queue.add(*out, false, *leaving);
        }
    }

    if (chosen) {
        const RigAnimation* loop = chosen->AnimationLoop(tick.animation);
        // An immediate update skips the in-animation only when there is a loop to go to; without
        // one it is still played, so that the track shows the new state.
        if (const RigAnimation* in = chosen->AnimationIn(tick.animation); in && !(loop && tick.isImmediate)) {
            // The extra time moves the end that isTrackStillRunning compares with: an end of 2
            // seconds and an extra 0.5 give 2.5.
            queue.add(*in, false, *chosen).animationEnd += chosen->holdInAnimationForExtraTime;
        }
        if (loop) {
            // The limit can only shorten the loop: for one of 3 seconds, a limit of 2 ends each
            // round at 2, while a limit of 5 leaves it at 3.
            queue.add(*loop, true, *chosen).animationEnd =
                std::min(loop->duration, chosen->limitLoopAnimationTime.GetOrElse(loop->duration));
        }
    } else {
        queue.addEmpty(tick.isImmediate ? 0 : FADE_OUT_SECONDS);
    }
    // `chosen` points into the asset's own list, so that list must not be rebuilt while a figure
    // is in this state.
    _maybeCurrentState = State{index, chosen};
}

Option<std::string> TovoSpineAnimationLayerInit::SingleTrackInfo(const TrackMixer& mixer) const {
    const TrackEntryRef playing = mixer.current(_track);
    return playing && !playing->animation().isEmpty() ? Some(playing->animation().name) : None;
}

std::string TovoSpineAnimationLayerInit::ToString() const {
    return format("{} ({} entries)", _backing->name(), _backing->entries().size());
}

} // namespace dv::game
