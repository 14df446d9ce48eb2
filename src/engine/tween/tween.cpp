/*
 * Advances tweens from a frame hook and implements the handles that control them. The service
 * shares each run with the Tween it returns, and its own reference keeps the run going when
 * handles are dropped. Settings and commands pass through `change`, which does nothing once the
 * run has ended. A run leaves the service when it dies, when its scope is abandoned or when a
 * sequence takes it over.
 */
#include "engine/tween/tween.h"

#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/tween/tween_run.h"

namespace dv::engine {
namespace {

/// Moves every playing tween once a frame, oldest first, except those made in a scope that is held.
class TweenService {
public:
    ~TweenService() {
        // The list is emptied first, so nothing that a release sets off can alter the list being
        // walked.
        for (const auto& run : std::exchange(_runs, {})) {
            run->release();
        }
    }

    std::shared_ptr<TweenRun> start(float duration, Easing easing, TweenMotion motion) {
        return _runs.emplace_back(std::make_shared<TweenRun>(duration, std::move(easing), std::move(motion)));
    }

private:
    void update(float seconds) {
        // Tweens made by callbacks wait for the next frame, so a chain of instant ones cannot hang the game.
        for (const auto& run : std::exchange(_runs, {})) {
            // A run that has joined a sequence drops out of the list without a release, since it
            // goes on as a part of that sequence.
            if (run->isPart()) {
                continue;
            }
            if (run->madeIn.isAbandoned()) {
                run->release();
                continue;
            }
            // A paused or held run skips only the advance. It is still alive below, and so stays
            // in the list.
            if (run->isPlaying() && !run->madeIn.isHeld()) {
                run->advance(seconds);
            }
            if (run->isAlive()) {
                _survivors.push_back(run);
            } else {
                run->release();
            }
        }
        // By now `_runs` holds just the tweens made during the loop. Putting the survivors in
        // front keeps the oldest first.
        _runs.insert(_runs.begin(), _survivors.begin(), _survivors.end());
        _survivors.clear();
    }

    std::vector<std::shared_ptr<TweenRun>> _runs;
    // Empty between updates; as a member it keeps its capacity from frame to frame.
    std::vector<std::shared_ptr<TweenRun>> _survivors;
    // Declared last, so that it is destroyed before the lists its callback uses.
    FrameHook _hook = app().addHook(Phase::Animation, [this] { update(clocks().deltaTime()); });
};

Task<> waitFor(Tween tween, CancellationToken token) {
    // Both tests are needed: a killed tween may never be complete, and one that is kept stays
    // alive after completing.
    while (tween.isAlive() && !tween.isComplete()) {
        co_await nextPhase(Phase::Animation, token);
    }
}

} // namespace

Tween tweenMotion(TweenMotion motion, float duration) {
    return Tween(app().local<TweenService>().start(duration, EaseKind::OutQuad, std::move(motion)));
}

template <class Change>
Tween Tween::change(Change change) const {
    // The run's callbacks may overwrite the very `Tween` that this was called on.
    const Tween self = *this;
    if (self.isAlive()) {
        std::invoke(change, *self._run);
    }
    return self;
}

Tween Tween::ease(Easing easing) const {
    return change([&](TweenRun& run) { run.easing = std::move(easing); });
}

Tween Tween::delay(float seconds) const {
    // Negative delays become 0, and so does NaN, for which the comparison is false.
    return change([&](TweenRun& run) { run.delay = seconds > 0 ? seconds : 0; });
}

Tween Tween::loops(int passes, TweenLoop loop) const {
    return change([&](TweenRun& run) {
        // FOREVER is -1 and has to be tested first, or the lower limit would make it a single
        // pass. A count of 0 also gives one pass.
        run.passes = passes == FOREVER ? FOREVER : std::max(passes, 1);
        run.loop = loop;
    });
}

Tween Tween::linkTo(const Object& object) const {
    return change([&](TweenRun& run) { run.links.emplace_back(&object); });
}

Tween Tween::keepWhenComplete() const {
    return change([](TweenRun& run) { run.keepWhenComplete = true; });
}

Tween Tween::onComplete(std::function<void()> callback) const {
    return change([&](TweenRun& run) { run.onComplete = std::move(callback); });
}

Tween Tween::onRewind(std::function<void()> callback) const {
    return change([&](TweenRun& run) { run.onRewind = std::move(callback); });
}

bool Tween::isAlive() const {
    return _run && _run->isAlive();
}

bool Tween::isPlaying() const {
    return _run && _run->isPlaying();
}

bool Tween::isComplete() const {
    return _run && _run->isComplete();
}

void Tween::pause() const {
    change(&TweenRun::pause);
}

void Tween::play() const {
    // Heading for an end already reached would bring its callback again, so a complete tween is
    // left alone.
    if (!isComplete()) {
        change([](TweenRun& run) { run.play(run.isBackwards()); });
    }
}

void Tween::playForwards() const {
    change([](TweenRun& run) { run.play(false); });
}

void Tween::playBackwards() const {
    change([](TweenRun& run) { run.play(true); });
}

void Tween::rewind() const {
    change(&TweenRun::rewind);
}

void Tween::complete() const {
    change(&TweenRun::complete);
}

void Tween::kill() const {
    change(&TweenRun::kill);
}

Task<> Tween::finished(CancellationToken token) const {
    // The coroutine gets its own copy of the handle, as this one may be a temporary that is gone
    // before the wait ends.
    return waitFor(*this, std::move(token));
}

// A sequence is a run without a motion of its own, starting at zero length. Linear replaces the
// OutQuad that tweenMotion sets.
TweenSequence::TweenSequence() : Tween(tweenMotion({}, 0).ease(EaseKind::Linear)) {}

TweenSequence TweenSequence::append(const Tween& tween) const {
    if (tween.isAlive()) {
        // The flag tells whether the part starts beside the last appended one. If the sequence
        // itself has ended, nothing is added and the tween plays on alone.
        change([&](TweenRun& run) { run.addPart(tween._run, false); });
    }
    return *this;
}

TweenSequence TweenSequence::join(const Tween& tween) const {
    if (tween.isAlive()) {
        change([&](TweenRun& run) { run.addPart(tween._run, true); });
    }
    return *this;
}

} // namespace dv::engine
