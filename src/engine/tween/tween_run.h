#pragma once

#include "core/async/scope_hold.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

namespace dv::engine {

/// The state behind a `Tween`: a playhead that runs over a delay and then over the passes of a motion or of a sequence.
class TweenRun {
public:
    /// A sequence has no motion of its own.
    TweenRun(float duration, Easing easing, TweenMotion motion);

    Easing easing;
    float delay = 0;
    int passes = 1;
    TweenLoop loop = TweenLoop::Restart;
    bool keepWhenComplete = false;
    std::vector<AnyHandle> links;
    std::function<void()> onComplete;
    std::function<void()> onRewind;
    /// Of the scope that made it: the clock does not move it while that is held.
    ScopeHold madeIn = ScopeHold::current();

    bool isAlive() const;
    bool isComplete() const { return _isComplete; }
    bool isPlaying() const { return !_isPaused && isAlive(); }
    /// A part of a sequence is moved by that sequence, not by the clock.
    bool isPart() const { return _isPart; }
    bool isBackwards() const { return _isBackwards; }

    void addPart(std::shared_ptr<TweenRun> part, bool joinsLast);

    void advance(float seconds);
    void play(bool backwards);
    void pause() { _isPaused = true; }
    void rewind();
    void complete();
    void kill();
    /// Drops the closures of an ended run, which may hold its own `Tween`. Not for use while one of them runs.
    void release();

private:
    struct Part {
        std::shared_ptr<TweenRun> run;
        float start;
    };

    float length() const;
    float progress() const;
    /// Moves the playhead and writes the value.
    void seek(float time);
    void showParts(float time);
    void seekAsPart(float time);

    float _duration;
    TweenMotion _motion;
    /// Made by the motion when the playhead first leaves the delay.
    TweenStep _step;
    std::vector<Part> _parts;
    float _lastPartStart = 0;
    float _partsTime = 0;

    float _time = 0;
    bool _hasBegun = false;
    bool _isPaused = false;
    bool _isBackwards = false;
    bool _isComplete = false;
    bool _isKilled = false;
    bool _isPart = false;
    bool _isWriting = false;
    /// What the setter asked for, to be done once it has returned so that its own write does not come last.
    void (TweenRun::*_afterWriting)() = nullptr;
};

} // namespace dv::engine
