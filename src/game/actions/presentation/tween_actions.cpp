/*
 * Drives authored tweens and waits for them. Three actions work on a `FlowTweenManagerV2`: they
 * play it, give it a command or set its time, and an immediate run of the first two jumps to an
 * end state where the command has one. The last works on a `TweenPlayer`, whose completion
 * callbacks it takes over on each run. The waits also poll the tween, so they end when it stops
 * without reaching its end or when the run is cancelled.
 */
#include "core/values/unmatched_case.h"
#include "engine/tween/tween_player.h"
#include "game/actions/action_kinds.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace {

// The lambda copies the handle and the token, since the task outlives this call and the caller's
// run. The handle is tested first because the tween may be destroyed during the wait, which then
// ends.
Task<> whilePlaying(Handle<FlowTweenManagerV2> tween, const CancellationToken& token) {
    return waitWhile([=] { return tween && tween->manager().isPlaying() && !token.isCancelled(); });
}

/// Plays an authored tween from one end to the other. Cancelling stops it where it is.
class TriggeredTweenManagerV2 final : public TriggeredAction {
public:
    static void describe(TypeBuilder<TriggeredTweenManagerV2>& type) {
        type.base<TriggeredAction>();
        type.field("_tweenManager", &TriggeredTweenManagerV2::_tweenManager).notNull();
        type.field("_forwards", &TriggeredTweenManagerV2::_forwards);
    }

    AnyHandle ObjectForLogging() const override { return _tweenManager; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.isImmediate) {
            return Animate(run.token);
        }
        // Leaves the tween in the state that playing would have reached: its end if forwards, its
        // start if not.
        const TweenManager manager = _tweenManager->manager();
        _forwards ? manager.stopAndResetToEnd() : manager.stopAndResetToStart();
        return {};
    }

    // The token is taken by value because the coroutine still needs it after the caller has
    // returned.
    Task<> Animate(CancellationToken token) {
        const TweenManager manager = _tweenManager->manager().play(_forwards);
        // Stopping in the very call that cancels leaves alone whatever the canceller plays on this tween next.
        const CancellationRegistration stop = token.onCancel([manager] { manager.stop(); });
        // `stop` has to stay in scope during this wait. The wait watches the same token, so a
        // cancelled run ends as well.
        co_await whilePlaying(_tweenManager, token);
    }

    Handle<FlowTweenManagerV2> _tweenManager;
    bool _forwards = true;
};

/// Gives an authored tween any of its commands. Cancelling ends only the wait.
class RunTweenManagerV2Action final : public TriggeredAction {
public:
    using Action = FlowTweenManagerV2::Action;

    static void describe(TypeBuilder<RunTweenManagerV2Action>& type) {
        type.base<TriggeredAction>();
        type.field("_tweenManager", &RunTweenManagerV2Action::_tweenManager).notNull();
        type.field("_action", &RunTweenManagerV2Action::_action);
    }

    AnyHandle ObjectForLogging() const override { return _tweenManager; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // An object that is in no scene gets the edit mode form of the command, even in an
        // immediate run, and nothing is waited for.
        if (!_tweenManager->sceneObject().scene()) {
            _tweenManager->RunEditMode(_action);
        } else if (run.isImmediate) {
            runAtOnce(_tweenManager->manager());
        } else {
            // A command that leaves the tween at rest, such as a stop, gives the wait below
            // nothing to wait for.
            _tweenManager->Run(_action);
            return whilePlaying(_tweenManager, run.token);
        }
        return {};
    }

    // Carries out a command without waiting. Commands that only set a state map straight to a stop
    // or a reset, and those that play go on to `skipPlaying`.
    void runAtOnce(const TweenManager& manager) const {
        switch (_action) {
        case Action::NotUsed:
            return;
        case Action::Stop:
            manager.stop();
            return;
        case Action::Rewind:
        case Action::RewindWithEffectsForRelative:
        case Action::ApplyZeroState:
        case Action::StopAndRewind:
        case Action::StopAndResetToStart:
            manager.stopAndResetToStart();
            return;
        case Action::ApplyMaxDurationState:
        case Action::StopAndResetToEnd:
            manager.stopAndResetToEnd();
            return;
        // Only the commands that play get here.
        default:
            // What loops for ever has no end to jump to, and so it plays.
            return _tweenManager->looping().isForever() ? _tweenManager->Run(_action) : skipPlaying(manager);
        }
    }

    void skipPlaying(const TweenManager& manager) const {
        // Moves the tween to its end (1) or its start (0) and then stops it there. The resuming
        // and reversing commands use it, while the plain play commands reset the tween instead.
        const auto stopAt = [&](bool atEnd) {
            manager.timeline()->setTimePassedPercentage(atEnd ? 1 : 0);
            manager.stop();
        };
        switch (_action) {
        case Action::PlayForwards:
            manager.stopAndResetToEnd();
            return;
        case Action::PlayBackwards:
            manager.stopAndResetToStart();
            return;
        case Action::ResumeForwards:
            return stopAt(true);
        case Action::ResumeBackwards:
            return stopAt(false);
        case Action::Resume:
            // Resuming keeps the present direction, so a tween that was going forwards lands on 1.
            return stopAt(manager.forwards());
        case Action::Reverse:
            // Reversing turns it round, so the same tween lands on 0. The direction is read before
            // `stopAt` changes anything.
            return stopAt(!manager.forwards());
        case Action::ResetToStartAndPlayForwards:
            manager.stop().timeline()->resetAllElementsToStart();
            manager.play();
            return;
        default:
            // `runAtOnce` deals with the other known commands itself, so only a value that neither
            // switch names gets here.
            throw UnmatchedCase(_action);
        }
    }

    Handle<FlowTweenManagerV2> _tweenManager;
    Action _action = Action::PlayForwards;
};

class SetTweenManagerV2NormalizedTime final : public TriggeredAction {
public:
    static void describe(TypeBuilder<SetTweenManagerV2NormalizedTime>& type) {
        type.base<TriggeredAction>();
        type.field("_tweenManager", &SetTweenManagerV2NormalizedTime::_tweenManager).notNull();
        type.field("_percentage", &SetTweenManagerV2NormalizedTime::_percentage);
    }

    AnyHandle ObjectForLogging() const override { return _tweenManager; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // The value is a fraction, not a number out of a hundred: 0 is the start, 0.5 halfway and
        // 1 the end. The action itself neither starts nor stops the tween.
        _tweenManager->timeline()->setTimePassedPercentage(_percentage);
        return {};
    }

    Handle<FlowTweenManagerV2> _tweenManager;
    float _percentage = 0;
};

/// Plays a `TweenPlayer`, also in an immediate run.
class TriggeredTweenComponent final : public TriggeredAction {
public:
    enum class TweenType { Simple = 1, SimpleWithDelay = 2, PingPong = 3, PlayBackward = 4 };

    static void describe(TypeBuilder<TriggeredTweenComponent>& type) {
        type.base<TriggeredAction>();
        type.field("type", &TriggeredTweenComponent::_type);
        type.field("tweenAnimation", &TriggeredTweenComponent::_tweenAnimation).notNull();
        type.field("forwardDelay", &TriggeredTweenComponent::_forwardDelay);
        type.field("backwardDelay", &TriggeredTweenComponent::_backwardDelay);
    }

    AnyHandle ObjectForLogging() const override { return _tweenAnimation; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // Dropping the callbacks also drops the signal of an earlier run, so that run's wait ends
        // now, even if this one still has a delay ahead.
        _tweenAnimation->tween().onComplete({}).onRewind({});
        // `PingPong` follows the stored direction, `PlayBackward` goes backwards and the rest go
        // forwards. It is fixed before the delay, so a change to `_isForward` in the meantime does
        // not affect this run.
        const bool forwards = _type == TweenType::PingPong ? _isForward : _type != TweenType::PlayBackward;
        if (_type == TweenType::SimpleWithDelay || _type == TweenType::PingPong) {
            co_await delay(forwards ? _forwardDelay : _backwardDelay, run.token);
            // The player may have been destroyed during the delay.
            if (!_tweenAnimation) {
                co_return;
            }
        }
        if (_type == TweenType::Simple || _type == TweenType::SimpleWithDelay) {
            // These two types start from the beginning each time, while the others go on from
            // where the tween is. The callbacks were cleared above, so this rewind reports to
            // nobody.
            _tweenAnimation->rewind();
        } else if (_type == TweenType::PingPong) {
            // Turned before playing, not after, so a run that interrupts this one already goes the
            // other way.
            _isForward = !forwards;
        } else if (_type != TweenType::PlayBackward) {
            co_return;
        }
        co_await playToEnd(_tweenAnimation->tween(), forwards, run.token);
    }

    /// The callback alone owns the signal, so the wait can tell when another run has taken the tween over.
    static Task<> playToEnd(const Tween& tween, bool forwards, const CancellationToken& token) {
        const auto signal = std::make_shared<TaskSource<>>();
        const auto arrive = [signal] { signal->complete(); };
        if (forwards) {
            // Going forwards ends in completion and going backwards ends in a rewind, so the
            // arrival is tied to one and the other callback is cleared.
            tween.onRewind({}).onComplete(arrive).playForwards();
        } else {
            tween.onComplete({}).onRewind(arrive).playBackwards();
        }
        // Holds the signal weakly, since a shared pointer here would keep it alive and `expired()`
        // could never be true. The tween and token are copied because the task outlives the
        // references passed in.
        const auto isOver = [tween, token, owned = std::weak_ptr(signal)] {
            return owned.expired() || !tween.isPlaying() || token.isCancelled();
        };
        // The first of the two to finish ends the run. A cancelled run only stops waiting; the
        // tween plays on.
        return whenAny({signal->task(), waitUntil(isOver)});
    }

    TweenType _type = TweenType::Simple;
    Handle<TweenPlayer> _tweenAnimation;
    float _forwardDelay = 0;
    float _backwardDelay = 0;
    // The direction of the next `PingPong` run. It is not an authored field: the first run goes
    // forwards, and each run that gets past its delay turns it.
    bool _isForward = true;
};

} // namespace

void registerTweenActions(TypeRegistry& types) {
    addActions<TriggeredTweenManagerV2, RunTweenManagerV2Action, SetTweenManagerV2NormalizedTime,
               TriggeredTweenComponent>(types);
}

} // namespace dv::game
