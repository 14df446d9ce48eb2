#pragma once

#include "core/async/cancellation.h"
#include "core/async/task.h"
#include "engine/tween/easing.h"

#include <functional>
#include <memory>

namespace dv::engine {

class TweenRun;

enum class TweenLoop {
    Restart,
    /// Every second pass runs back to the start.
    BackAndForth,
};

/// Controls one motion over game time. The functions of tweens.h make one, already playing:
///
///     _move = tweenPosition(transform(), target, 0.3f).ease(EaseKind::OutBack).onComplete([self] { self->land(); });
///
/// It first moves, and only then reads its start value, after the next update of the components. It ends when it is
/// complete or killed, when the object it is linked to dies, or when its setter throws, which is logged.
///
/// Copies control the same motion, and dropping them does not stop it. Every call is safe on a tween that has ended,
/// on a default one, and from inside the tween's own setter and callbacks.
class Tween {
public:
    static constexpr int FOREVER = -1;

    Tween() = default;
    explicit Tween(std::shared_ptr<TweenRun> run) : _run(std::move(run)) {}

    /// The default is `OutQuad`, and `Linear` for a sequence.
    Tween ease(Easing easing) const;
    Tween delay(float seconds) const;
    /// How many passes it makes in all, or `FOREVER`.
    Tween loops(int passes, TweenLoop loop = TweenLoop::Restart) const;
    /// Kills the tween when that object dies. A tween may be linked to several.
    Tween linkTo(const Object& object) const;
    /// Keeps it alive after completing, so that it can be rewound or played backwards.
    Tween keepWhenComplete() const;
    /// Each replaces the earlier callback; an empty function clears it.
    Tween onComplete(std::function<void()> callback) const;
    Tween onRewind(std::function<void()> callback) const;

    bool isAlive() const;
    bool isPlaying() const;
    /// Whether it stands at its end, alive or not.
    bool isComplete() const;

    void pause() const;
    /// Goes on in the direction it had, unless it is complete.
    void play() const;
    /// The callback of the end it is heading for comes even when it is there already.
    void playForwards() const;
    void playBackwards() const;
    /// Jumps to the start and pauses.
    void rewind() const;
    /// Jumps to the end and calls back. A tween that loops forever has no end, and goes on.
    void complete() const;
    /// Stops it where it is, for good and without a callback.
    void kill() const;

    /// Finishes when the tween is complete or has ended. Cancelling ends the wait, not the tween.
    Task<> finished(CancellationToken token = {}) const;

private:
    friend class TweenSequence;

    template <class Change>
    Tween change(Change change) const;

    std::shared_ptr<TweenRun> _run;
};

/// Plays tweens one after another or side by side, as one tween. Each reads its start value when its turn comes.
/// Add them in the frame in which they and the sequence were made, each with its settings complete.
class TweenSequence : public Tween {
public:
    TweenSequence();

    /// Starts when everything before it has ended.
    TweenSequence append(const Tween& tween) const;
    /// Starts together with the tween that was appended last.
    TweenSequence join(const Tween& tween) const;
};

} // namespace dv::engine
