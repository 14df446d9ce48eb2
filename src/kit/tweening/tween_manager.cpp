/*
 * Plays a timeline in either direction, for one or more iterations. A TweenManager is a thin
 * handle on a shared State, so its const methods change what all copies see. Playing sets the
 * direction, rewinds and registers with TweenManagerRunner, which then calls update; advance moves
 * the timeline, reports starts and ends, and loops or stops. Subscribers run in the middle of
 * these steps and may start, stop or drop managers, so the order of the steps matters.
 */
#include "kit/tweening/tween_manager.h"

#include "core/reactive/subject.h"
#include "core/reactive/to_rx_val.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/scene/scene_object.h"
#include "kit/tweening/tween_manager_runner.h"

namespace dv::kit {
namespace {

/// A timeline no longer than this ends after one pass, or a loop over it would spin.
constexpr float SHORTEST_LOOP_SECONDS = 0.001f;

template <class T>
T& ensure(Option<T>& lazy) {
    return lazy ? *lazy : lazy.emplace();
}

std::function<bool()> whileAlive(AnyHandle object, CancellationToken token = {}) {
    return [object, token] { return object && !token.isCancelled(); };
}

} // namespace

// The function sits behind a shared pointer, and equality compares that pointer: copies of a
// lifetime are equal, while two built separately from the same object are not.
TweenManagerLifetime::TweenManagerLifetime(std::function<bool()> keepRunning)
    : _keepRunning(std::make_shared<const std::function<bool()>>(std::move(keepRunning))) {}

TweenManagerLifetime::TweenManagerLifetime(SceneObject& sceneObject)
    : TweenManagerLifetime(whileAlive(AnyHandle(&sceneObject))) {}

TweenManagerLifetime::TweenManagerLifetime(const Component& component)
    : TweenManagerLifetime(component.sceneObject()) {}

TweenManagerLifetime TweenManagerLifetime::unbounded() {
    static const TweenManagerLifetime forEver([] { return true; });
    return forEver;
}

TweenManagerLifetime TweenManagerLifetime::fromSceneObjectAndToken(SceneObject& sceneObject, CancellationToken token) {
    return TweenManagerLifetime(whileAlive(AnyHandle(&sceneObject), std::move(token)));
}

TweenManagerLifetime TweenManagerLifetime::fromComponentAndToken(const Component& component, CancellationToken token) {
    return TweenManagerLifetime(whileAlive(AnyHandle(&component), std::move(token)));
}

void TweenManagerLoop::describe(TypeBuilder<TweenManagerLoop>& type) {
    type.field("_times", &TweenManagerLoop::times);
    type.field("_mode", &TweenManagerLoop::mode);
}

std::string TweenManagerLoop::ToString() const {
    return format("Loop({} x {})", enumName(mode), isForever() ? "forever" : std::to_string(times));
}

struct TweenManager::State final : IDisposable, std::enable_shared_from_this<State> {
    State(std::shared_ptr<ITweenTimeline> timeline, TweenManagerLifetime lifetime, TweenTime time, Loop looping,
          Handle<Component> maybeParentComponent)
        : timeline(std::move(timeline)),
          lifetime(std::move(lifetime)),
          time(time),
          looping(looping),
          maybeParentComponent(maybeParentComponent) {}

    // Cannot go through Dispose, since shared_from_this throws once the last owner is gone.
    ~State() override { endCallbacks(); }

    void Dispose() override {
        const TweenManager manager(shared_from_this());
        manager.stop();
        endCallbacks();
    }

    void endCallbacks() const {
        if (tracker) {
            tracker->Dispose();
        }
    }

    const std::shared_ptr<ITweenTimeline> timeline;
    const TweenManagerLifetime lifetime;
    // Fixed for good, since the runner finds a manager's set by this time; were it to change,
    // remove would look in the wrong set.
    const TweenTime time;
    const Loop looping;
    const Handle<Component> maybeParentComponent;

    float timescale = 1;
    bool forwards = true;
    bool isPlaying = false;
    std::uint32_t currentIteration = 0;
    std::string context;

    // Made on first use, since most tweens need none of them.
    Option<DisposableTracker> tracker;
    Option<Subject2<Event>> onStart;
    Option<Subject2<Event>> onEnd;
    Option<RxRef<bool>> isPlayingRx;
};

TweenManager::TweenManager(std::shared_ptr<ITweenTimeline> timeline, TweenManagerLifetime lifetime, TweenTime time,
                           Loop looping, Handle<Component> maybeParentComponent)
    : _state(std::make_shared<State>(std::move(timeline), std::move(lifetime), time, looping, maybeParentComponent)) {}

const std::shared_ptr<ITweenTimeline>& TweenManager::timeline() const {
    return _state->timeline;
}

TweenTime TweenManager::time() const {
    return _state->time;
}

TweenManager::Loop TweenManager::looping() const {
    return _state->looping;
}

bool TweenManager::forwards() const {
    return _state->forwards;
}

std::uint32_t TweenManager::currentIteration() const {
    return _state->currentIteration;
}

float TweenManager::timescale() const {
    return _state->timescale;
}

const TweenManager& TweenManager::setTimescale(float timescale) const {
    _state->timescale = timescale;
    return *this;
}

const std::string& TweenManager::context() const {
    return _state->context;
}

const TweenManager& TweenManager::setContext(std::string context) const {
    _state->context = std::move(context);
    return *this;
}

// Whatever moves the timeline or tells subscribers works on a copy: they may drop the one that was called.

const TweenManager& TweenManager::play(bool forwards) const {
    // Set first, because the rewind picks its end by the direction.
    _state->forwards = forwards;
    TweenManager(*this).rewind().resume();
    return *this;
}

const TweenManager& TweenManager::play(float startTime) const {
    TweenManager(*this).play(true).timeline()->setTimePassed(startTime);
    return *this;
}

const TweenManager& TweenManager::resume() const {
    const TweenManager self = *this;
    // Fetched before the flag is set: without an application this throws, and the manager does not
    // end up marked as playing with no runner.
    TweenManagerRunner& runner = TweenManagerRunner::instance();
    self.setIsPlaying(true);
    // A subscriber of isPlayingRx may have stopped it again in the line above.
    if (self.isPlaying()) {
        runner.add(self);
    }
    return *this;
}

const TweenManager& TweenManager::resume(bool forwards) const {
    _state->forwards = forwards;
    return resume();
}

const TweenManager& TweenManager::stop() const {
    const TweenManager self = *this;
    self.setIsPlaying(false);
    // A subscriber may have resumed it meanwhile, and then it must stay registered. Asking for an
    // active instance first keeps a mere stop from creating a runner, or from throwing without an
    // application.
    if (!self.isPlaying() && TweenManagerRunner::hasActiveInstance()) {
        TweenManagerRunner::instance().remove(self);
    }
    return *this;
}

const TweenManager& TweenManager::stopAndResetToStart() const {
    TweenManager(*this).stop().timeline()->resetAllElementsToStart();
    return *this;
}

const TweenManager& TweenManager::stopAndResetToEnd() const {
    TweenManager(*this).stop().timeline()->resetAllElementsToEnd();
    return *this;
}

const TweenManager& TweenManager::reverse() const {
    _state->forwards = !_state->forwards;
    return *this;
}

const TweenManager& TweenManager::rewind(bool applyEffectsForRelativeTweens) const {
    _state->currentIteration = 0;
    TweenManager(*this).rewindTime(applyEffectsForRelativeTweens);
    return *this;
}

void TweenManager::rewindTime(bool applyEffectsForRelativeTweens) const {
    timeline()->setTimePassed(forwards() ? 0 : timeline()->duration(), applyEffectsForRelativeTweens);
}

// Hands a failure back instead of throwing it. The manager is not stopped here; the runner drops
// it when it sees the failure.
Option<std::exception_ptr> TweenManager::update(float deltaTime, bool doLog) const {
    const TweenManager self = *this;
    try {
        self.advance(self.timescale() * deltaTime);
        return None;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (doLog) {
            Log::toConsole(LogT::Error, format("{}, context={}", messageOf(failure), self.context()));
        }
        return Some(failure);
    }
}

// Spends the given seconds, crossing as many iterations as they cover. With a duration of 1, a
// time of 0.9 and 0.3 seconds to go forwards, the timeline stops at 1 and 0.2 is left; a Normal
// loop rewinds to 0 and ends at 0.2, a YoYo loop turns round and ends at 0.8.
void TweenManager::advance(float seconds) const {
    State& state = *_state;
    ITweenTimeline& timeline = *state.timeline;
    const auto isAtEdge = [&](bool end) { return end ? timeline.isAtDuration() : timeline.isAtZero(); };

    while (seconds != 0) {
        const float step = state.forwards ? seconds : -seconds;
        // Only in the first iteration and only from the starting end, so resuming midway reports
        // no start.
        if (state.onStart && state.currentIteration == 0 && isAtEdge(!state.forwards)) {
            state.onStart->Push({state.forwards});
        }
        // Kept because the timeline clamps its time at the edge, and the overshoot could not be
        // worked out afterwards.
        const float before = timeline.timePassed();
        timeline.update(step);
        if (!isAtEdge(state.forwards)) {
            return;
        }

        // With times = 3, iterations 0 and 1 loop and 2 ends, which makes three passes.
        if (!state.looping.shouldLoop(state.currentIteration) || timeline.duration() <= SHORTEST_LOOP_SECONDS) {
            if (state.onEnd) {
                state.onEnd->Push({state.forwards});
            }
            stop();
            return;
        }
        ++state.currentIteration;
        // Going backwards the edge is 0: from 0.1 with a step of -0.3 this leaves 0.2. Landing
        // exactly on the edge leaves 0, and the loop ends with the next iteration prepared.
        seconds = std::abs(before + step - (state.forwards ? timeline.duration() : 0));
        if (state.looping.mode == Loop::Mode::Normal) {
            // Not rewind, which would also set the count back to 0 and so never reach the last
            // iteration. Passing false keeps relative tweens from taking back what the finished
            // iteration added.
            rewindTime(false);
        } else if (state.looping.mode == Loop::Mode::YoYo) {
            // The timeline already stands at the end where the new direction starts, so no time
            // needs to move.
            reverse();
        } else {
            throw UnmatchedCase(state.looping.mode);
        }
    }
}

bool TweenManager::isPlaying() const {
    return _state->isPlaying;
}

void TweenManager::setIsPlaying(bool isPlaying) const {
    // The plain flag comes first, so subscribers who ask isPlaying see the new value.
    _state->isPlaying = isPlaying;
    if (_state->isPlayingRx) {
        _state->isPlayingRx->setValue(isPlaying);
    }
}

RxVal<bool> TweenManager::isPlayingRx() const {
    return _state->isPlayingRx ? *_state->isPlayingRx : _state->isPlayingRx.emplace(isPlaying());
}

RxVal<bool> TweenManager::isNotZeroStateRx() const {
    // Joins backward ends, which give false, with forward starts, which give true. Forward ends
    // and backward starts are filtered out, since both happen at the far end.
    const Observable<Event> returned = onEnd().Filter([](Event event) { return !event.playingForwards; });
    const Observable<Event> left = onStart().Filter(&Event::playingForwards);
    return ToRxVal(returned.Join(left), {}, false, [](Event event) { return event.playingForwards; });
}

Observable<TweenManager::Event> TweenManager::onStart() const {
    return ensure(_state->onStart);
}

Observable<TweenManager::Event> TweenManager::onEnd() const {
    return ensure(_state->onEnd);
}

ITracker TweenManager::ownTracker() const {
    return ensure(_state->tracker);
}

bool TweenManager::mayKeepRunning() const {
    const Handle<Component>& parent = _state->maybeParentComponent;
    // An empty handle means that no parent was given and sets no limit; one that was set but has
    // lost its component ends the manager.
    return _state->lifetime.keepRunning() && (parent.isEmpty() || parent);
}

void TweenManager::Dispose() const {
    _state->Dispose();
}

TweenManager::operator Disposable() const {
    return Disposable(_state);
}

TweenManager managed(TweenElementPtr element, TweenManagerLifetime lifetime, TweenTime time, float delay) {
    return managed(std::move(element), std::move(lifetime), TweenManagerLoop::single(), time, delay);
}

TweenManager managed(TweenElementPtr element, TweenManagerLifetime lifetime, TweenManagerLoop looping, TweenTime time,
                     float delay) {
    // A timeline without delay is played itself, so its time is shared with whoever else holds it.
    // Otherwise the delay becomes part of a wrapper: 2 seconds with a delay of 0.5 last 2.5, and a
    // Normal loop waits again in each iteration. A null element throws in the builder.
    std::shared_ptr<ITweenTimeline> timeline = std::dynamic_pointer_cast<ITweenTimeline>(element);
    if (!timeline || delay != 0) {
        timeline = TweenTimeline::single(std::move(element), delay);
    }
    return {std::move(timeline), std::move(lifetime), time, looping};
}

TweenManager managed(TweenElementPtr element, const ITracker& lifetimeTracker, TweenManagerLoop looping, TweenTime time,
                     float delay) {
    const TweenManager manager = managed(std::move(element), TweenManagerLifetime::unbounded(), looping, time, delay);
    lifetimeTracker.Track(manager);
    return manager;
}

} // namespace dv::kit
