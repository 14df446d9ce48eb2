/*
 * Spreads one moving time over elements placed at fixed starts. A builder collects the elements
 * and sorts them into a timeline, which passes each move on to the elements it touches, in playing
 * order and translated to their own time, so timelines nest. The last direction is remembered to
 * tell whether an element at the edge of a move is already finished. The reversed view hands
 * mirrored moves to its original.
 */
#include "kit/tweening/tween_timeline.h"

namespace dv::kit {

void ITweenTimeline::update(float deltaTime) {
    if (deltaTime != 0) {
        setTimePassed(timePassed() + deltaTime);
    }
}

void ITweenTimeline::resetAllElementsToStart() {
    // Sweeps the full length whatever the current time is, whereas setTimePassed would do nothing
    // when already at 0.
    setRelativeTimePassed({duration(), 0, false, false, false, true});
}

void ITweenTimeline::resetAllElementsToEnd() {
    setRelativeTimePassed({0, duration(), true, false, false, true});
}

// The duration is read once, so an element must not change its length afterwards. It goes through
// this->element because the parameter has been moved from.
TweenTimeline::Effect::Effect(float startsAt, TweenElementPtr element)
    : startsAt(startsAt),
      element(std::move(element)),
      duration(this->element->duration()),
      endsAt(startsAt + duration) {}

// Subtracting the start from the end may miss the duration by a rounding. That would skip the last callback of a nested
// timeline, or take a circular ease to the root of a negative number.
float TweenTimeline::Effect::relativize(float timePassed) const {
    return timePassed == endsAt ? duration : timePassed - startsAt;
}

float TweenTimeline::Effect::relativizeClamped(float timePassed) const {
    return timePassed >= endsAt ? duration : Clamp(timePassed - startsAt, 0, duration);
}

std::shared_ptr<TweenTimeline> TweenTimeline::empty() {
    return builder().build();
}

std::shared_ptr<TweenTimeline> TweenTimeline::single(TweenElementPtr element, float delay) {
    return builder().insert(delay, std::move(element)).build();
}

TweenTimeline::Builder TweenTimeline::builder() {
    return {};
}

TweenTimeline::Builder TweenTimeline::parallel(const std::vector<TweenElementPtr>& elements) {
    return withGrowingDelay(elements, 0);
}

TweenTimeline::Builder TweenTimeline::sequential(const std::vector<TweenElementPtr>& elements) {
    Builder builder;
    for (const TweenElementPtr& element : elements) {
        // append passes over null elements, while parallel and withGrowingDelay throw for them.
        builder.append(element);
    }
    return builder;
}

TweenTimeline::Builder TweenTimeline::withGrowingDelay(const std::vector<TweenElementPtr>& tweens,
                                                       float delayBetweenEach) {
    Builder builder;
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        // Starts depend on the index and not on durations: with 0.1 the elements start at 0, 0.1,
        // 0.2.
        builder.insert(static_cast<float>(i) * delayBetweenEach, tweens[i]);
    }
    return builder;
}

void TweenTimeline::setTimePassed(float timePassed, bool applyEffectsForRelativeTweens) {
    const float clamped = Clamp(timePassed, 0, _duration);
    if (clamped != _timePassed) {
        setRelativeTimePassed({_timePassed, clamped, clamped >= _timePassed, applyEffectsForRelativeTweens});
    }
}

void TweenTimeline::setRelativeTimePassed(const TimeMove& move) {
    _timePassed = Clamp(move.timePassed, 0, _duration);
    // A move of no length still counts when the direction turns, as callbacks at this very time
    // must then report the other way.
    if (_timePassed == move.previousTimePassed && _lastDirectionWasForwards == move.playingForwards) {
        return;
    }
    for (std::size_t i = 0; i < _effects.size(); ++i) {
        moveEffect(_effects[move.playingForwards ? i : _effects.size() - 1 - i], move);
    }
    // Set last, because moveEffect compares with the direction of the move before.
    _lastDirectionWasForwards = move.playingForwards;
}

// Take a callback at 1. Moving from 0 to 1 fires it, and going on to 2 skips it, as from equals
// its end and the direction is the same. Coming back from 2 to 1 fires it backwards; turning there
// towards 1.5 fires it forwards, through the move of no length below.
void TweenTimeline::moveEffect(const Effect& effect, const TimeMove& move) const {
    const bool forwards = move.playingForwards;
    const float from = move.previousTimePassed;
    const float to = move.timePassed;
    if (effect.startsAt > (forwards ? to : from) || effect.endsAt < (forwards ? from : to)) {
        return;
    }

    TimeMove local = move;
    local.exitTween = forwards ? effect.endsAt < to : effect.startsAt > to;
    if (from == (forwards ? effect.endsAt : effect.startsAt)) {
        // The move before has finished this element, unless the time turns round here.
        if (_lastDirectionWasForwards == forwards) {
            return;
        }
        local.previousTimePassed = local.timePassed = forwards ? effect.duration : 0;
    } else {
        local.previousTimePassed = effect.relativize(from);
        local.timePassed = effect.relativizeClamped(to);
    }
    effect.element->setRelativeTimePassed(local);
}

// Leaves _timePassed and the direction untouched. Elements go in order of their start, so where
// two overlap on one value the later one wins; callbacks have no state and are skipped.
void TweenTimeline::applyStateAt(float time) {
    for (const Effect& effect : _effects) {
        IApplyStateAt* applier = effect.element->asApplyStateAt();
        if (applier && IsBetween(time, effect.startsAt, effect.endsAt)) {
            applier->applyStateAt(effect.relativizeClamped(time));
        }
    }
}

TweenTimelineBuilder& TweenTimelineBuilder::insert(float at, TweenElementPtr element) {
    insert2(at, std::move(element));
    return *this;
}

TweenTimelineBuilder& TweenTimelineBuilder::insert(float at, TweenCallback::Action callback) {
    return insert(at, TweenCallback::a(std::move(callback)));
}

TweenTimelineBuilder& TweenTimelineBuilder::append(TweenElementPtr element) {
    return element ? insert(_totalDuration, std::move(element)) : *this;
}

TweenTimelineBuilder& TweenTimelineBuilder::append(TweenCallback::Action callback) {
    return insert(_totalDuration, std::move(callback));
}

TweenTimelineBuilder& TweenTimelineBuilder::appendDelay(float delaySeconds) {
    _totalDuration += delaySeconds;
    return *this;
}

float TweenTimelineBuilder::insert2(float at, TweenElementPtr element) {
    if (!element) {
        throw std::invalid_argument("Can't insert a null element into a timeline.");
    }
    const float endsAt = _effects.emplace_back(at, std::move(element)).endsAt;
    // The length never shrinks: with 3 seconds so far, an element from 1 to 2 leaves it at 3.
    _totalDuration = std::max(_totalDuration, endsAt);
    return endsAt;
}

std::shared_ptr<TweenTimeline> TweenTimelineBuilder::build() const {
    std::vector<TweenTimeline::Effect> effects = _effects;
    // Stable, so elements with the same start run forwards in the order they were inserted.
    // Sorting a copy leaves the builder free to go on, but the elements themselves are shared.
    std::ranges::stable_sort(effects, {}, &TweenTimeline::Effect::startsAt);
    return std::shared_ptr<TweenTimeline>(new TweenTimeline(_totalDuration, std::move(effects)));
}

void TweenTimelineReversed::setTimePassed(float timePassed, bool applyEffectsForRelativeTweens) {
    _original->setTimePassed(mirror(timePassed), applyEffectsForRelativeTweens);
}

void TweenTimelineReversed::setRelativeTimePassed(const TimeMove& move) {
    TimeMove mirrored = move;
    mirrored.previousTimePassed = mirror(move.previousTimePassed);
    mirrored.timePassed = mirror(move.timePassed);
    // The mirrored times run the other way, so the flag has to turn with them.
    mirrored.playingForwards = !move.playingForwards;
    _original->setRelativeTimePassed(mirrored);
}

std::shared_ptr<ITweenTimeline> reversed(std::shared_ptr<ITweenTimeline> timeline) {
    // Reversing twice gives back the original itself, not a view of a view.
    if (const auto* view = dynamic_cast<const TweenTimelineReversed*>(timeline.get())) {
        return view->original();
    }
    return std::make_shared<TweenTimelineReversed>(std::move(timeline));
}

} // namespace dv::kit
