/*
 * Moves a playhead over a delay and then over the passes, and turns its place into an eased value
 * that a step writes or that sets the playheads of nested runs. The clock enters through
 * `advance`, which chooses between `rewind`, `complete` and `seek`. The first two also write
 * through `seek`, the one place where a motion is begun. A rewind or completion asked for during a
 * write waits until that write has returned.
 */
#include "engine/tween/tween_run.h"

namespace dv::engine {
namespace {

/// Takes a copy, because a callback may replace itself.
void callBack(std::function<void()> callback) {
    try {
        if (callback) {
            callback();
        }
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

} // namespace

TweenRun::TweenRun(float duration, Easing easing, TweenMotion motion)
    : easing(std::move(easing)), _duration(duration > 0 ? duration : 0), _motion(std::move(motion)) {}

bool TweenRun::isAlive() const {
    return !_isKilled && std::ranges::all_of(links, [](const AnyHandle& link) { return bool(link); });
}

float TweenRun::length() const {
    if (passes == Tween::FOREVER) {
        return std::numeric_limits<float>::infinity();
    }
    return delay + _duration * static_cast<float>(passes);
}

// With a delay of 1 and a duration of 2, time 3.5 is 1.25 passes: a restarting loop gives 0.25,
// while one that turns is on its way back and gives 0.75.
float TweenRun::progress() const {
    const bool turns = loop == TweenLoop::BackAndForth;
    // At the exact end the fraction would be 0, as if another pass had begun, so the number of
    // passes decides: two there and back end at 0, three at 1.
    if (_isComplete) {
        return turns && passes % 2 == 0 ? 0 : 1;
    }
    if (_duration == 0 || _time <= delay) {
        return 0;
    }
    float pass = 0;
    const float fraction = std::modf((_time - delay) / _duration, &pass);
    return turns && std::fmod(pass, 2.f) == 1 ? 1 - fraction : fraction;
}

// Parts of 2, 3 and 1 seconds, the second joining the first, start at 0, 0 and 3 and make a
// sequence of 4.
void TweenRun::addPart(std::shared_ptr<TweenRun> part, bool joinsLast) {
    if (part.get() == this || part->_isPart || part->passes == Tween::FOREVER) {
        throw std::invalid_argument("TweenSequence: a tween must come to an end, and can be in one sequence only.");
    }
    if (!joinsLast) {
        _lastPartStart = _duration;
    }
    _duration = std::max(_duration, _lastPartStart + part->length());
    part->_isPart = true;
    _parts.push_back({std::move(part), _lastPartStart});
}

void TweenRun::advance(float seconds) {
    const float time = _time + (_isBackwards ? -seconds : seconds);
    if (_isBackwards && time <= delay) {
        rewind();
    } else if (time >= length() && !_isBackwards) {
        complete();
    } else if (seconds > 0) {
        seek(time);
    }
}

void TweenRun::play(bool backwards) {
    if (!isAlive()) {
        return;
    }
    _isBackwards = backwards;
    _isPaused = false;
    _isComplete = false;
}

void TweenRun::rewind() {
    if (!isAlive()) {
        return;
    }
    if (_isWriting) {
        _afterWriting = &TweenRun::rewind;
        return;
    }
    // Must be read before the flags are cleared. A run that already rests at its start is rewound
    // without a callback.
    const bool arrives = _time > 0 || _isComplete || (_isBackwards && !_isPaused);
    _isPaused = true;
    _isBackwards = false;
    _isComplete = false;
    if (_hasBegun) {
        seek(0);
    }
    _time = 0;
    if (arrives && isAlive()) {
        callBack(onRewind);
    }
}

void TweenRun::complete() {
    if (!isAlive() || _isComplete || passes == Tween::FOREVER) {
        return;
    }
    if (_isWriting) {
        _afterWriting = &TweenRun::complete;
        return;
    }
    _isPaused = true;
    // Set before the seek, because `progress` reads it to give the end value.
    _isComplete = true;
    seek(length());
    // The setter may have killed, replayed or rewound the run, and then it has not completed after
    // all.
    if (!isAlive() || !_isComplete) {
        return;
    }
    // A part stays alive so that its sequence can run back over it.
    _isKilled = !keepWhenComplete && !_isPart;
    callBack(onComplete);
}

void TweenRun::kill() {
    _isKilled = true;
    for (const Part& part : _parts) {
        part.run->kill();
    }
}

void TweenRun::release() {
    _isKilled = true;
    for (const Part& part : std::exchange(_parts, {})) {
        part.run->release();
    }
    _motion = nullptr;
    _step = nullptr;
    onComplete = nullptr;
    onRewind = nullptr;
}

void TweenRun::seek(float time) {
    _time = time;
    if (time < delay && !_hasBegun) {
        return;
    }
    _isWriting = true;
    try {
        if (!std::exchange(_hasBegun, true) && _motion) {
            _step = _motion();
        }
        const float eased = easing(progress());
        if (_step) {
            _step(eased);
        } else {
            // A sequence without length would complete its parts at time 0 even when rewound. Time
            // -1 lies before them all and takes them back instead.
            showParts(_duration == 0 && !_isComplete ? -1 : eased * _duration);
        }
    } catch (...) {
        kill();
        Log::Exception(std::current_exception());
    }
    _isWriting = false;
    if (const auto request = std::exchange(_afterWriting, nullptr)) {
        (this->*request)();
    }
}

void TweenRun::showParts(float time) {
    // Parts that write the same value must do so in the order in which the playhead passes them.
    std::vector<Part> parts = _parts;
    // Going back, later parts are undone first, so that the earliest one has the last word on a
    // shared value.
    if (time < std::exchange(_partsTime, time)) {
        std::ranges::reverse(parts);
    }
    for (const auto& [run, start] : parts) {
        if (time >= start + run->length()) {
            run->complete();
        } else if (run->isAlive()) {
            run->seekAsPart(time - start);
        }
    }
}

// A part that the playhead has not reached is left alone, or it would read its start value too
// early. One that has moved is put back to 0; `wasComplete` catches parts without length, whose
// time is 0 even at their end.
void TweenRun::seekAsPart(float time) {
    const bool wasComplete = std::exchange(_isComplete, false);
    if (time >= 0 || _time > 0 || wasComplete) {
        seek(std::max(time, 0.f));
    }
}

} // namespace dv::engine
