#pragma once

#include "core/async/cancellation.h"
#include "core/reactive/rx_val.h"
#include "core/types/type_fwd.h"
#include "kit/tweening/tween_timeline.h"

namespace dv::engine {
class Component;
class SceneObject;
} // namespace dv::engine

namespace dv::kit {

/// When in the frame a manager advances, and by which clock.
enum class TweenTime : std::uint8_t { OnUpdate, OnUpdateUnscaled, OnLateUpdate, OnLateUpdateUnscaled, OnFixedUpdate };

/// Decides, before each advance, whether a manager may go on. A scene object or a component converts to its own.
class TweenManagerLifetime {
public:
    explicit TweenManagerLifetime(std::function<bool()> keepRunning);
    TweenManagerLifetime(SceneObject& sceneObject);
    TweenManagerLifetime(const Component& component);

    static TweenManagerLifetime unbounded();
    static TweenManagerLifetime fromSceneObject(SceneObject& sceneObject) { return sceneObject; }
    static TweenManagerLifetime fromSceneObjectAndToken(SceneObject& sceneObject, CancellationToken token);
    /// As long as the component's scene object, even if the component goes first.
    static TweenManagerLifetime fromComponent(const Component& component) { return component; }
    /// This one also ends with the component itself.
    static TweenManagerLifetime fromComponentAndToken(const Component& component, CancellationToken token);

    bool keepRunning() const { return (*_keepRunning)(); }
    bool operator==(const TweenManagerLifetime&) const = default;

private:
    std::shared_ptr<const std::function<bool()>> _keepRunning;
};

/// How often a timeline is played. An iteration is one pass in one direction. Authored as `3` or `[0, "YoYo"]`.
struct TweenManagerLoop {
    enum class Mode : std::uint8_t {
        /// Every iteration starts from the same end.
        Normal,
        /// Every iteration turns round.
        YoYo,
    };
    static constexpr std::uint32_t TIMES_FOREVER = 0;
    static constexpr std::uint32_t TIMES_SINGLE = 1;

    static void describe(TypeBuilder<TweenManagerLoop>& type);

    static TweenManagerLoop single() { return {}; }
    static TweenManagerLoop singleYoYo() { return {2, Mode::YoYo}; }
    static TweenManagerLoop foreverYoYo() { return forever(Mode::YoYo); }
    static TweenManagerLoop forever(Mode mode = Mode::Normal) { return {TIMES_FOREVER, mode}; }
    static TweenManagerLoop withTimes(std::uint32_t times, Mode mode = Mode::Normal) { return {times, mode}; }

    bool isForever() const { return times == TIMES_FOREVER; }
    bool shouldLoop(std::uint32_t currentIteration) const { return isForever() || times - 1 > currentIteration; }

    std::string ToString() const;
    bool operator==(const TweenManagerLoop&) const = default;

    std::uint32_t times = TIMES_SINGLE;
    Mode mode = Mode::Normal;
};

/// Plays one timeline. Copies are the same manager, and one that is playing goes on when the last copy is dropped.
///
///     managed(Tweener::tweenFloat(0, 1, Eases::quadOut, 0.3f, setHeight), *this)
///         .addOnEndCallback([door] { door->close(); })
///         .play();
///
/// A callback of its own must not hold a copy of it: the two would keep each other for ever.
class TweenManager {
public:
    using Loop = TweenManagerLoop;
    using Event = TweenCallback::Event;

    /// With a `maybeParentComponent`, it is dropped once that is destroyed.
    TweenManager(std::shared_ptr<ITweenTimeline> timeline, TweenManagerLifetime lifetime,
                 TweenTime time = TweenTime::OnUpdate, Loop looping = {}, Handle<Component> maybeParentComponent = {});

    const std::shared_ptr<ITweenTimeline>& timeline() const;
    TweenTime time() const;
    Loop looping() const;
    bool forwards() const;
    /// The iterations completed since `play` or `rewind`.
    std::uint32_t currentIteration() const;
    /// Multiplies the time that passes.
    float timescale() const;
    const TweenManager& setTimescale(float timescale) const;
    /// Names the manager in error messages.
    const std::string& context() const;
    const TweenManager& setContext(std::string context) const;

    /// Starts over from the start, or backwards from the end.
    const TweenManager& play(bool forwards = true) const;
    /// Starts over forwards and moves on to `startTime` at once.
    const TweenManager& play(float startTime) const;
    /// Goes on from where it is.
    const TweenManager& resume() const;
    const TweenManager& resume(bool forwards) const;
    const TweenManager& stop() const;
    const TweenManager& stopAndResetToStart() const;
    const TweenManager& stopAndResetToEnd() const;
    /// Turns round, without starting or stopping.
    const TweenManager& reverse() const;
    /// Goes back to where its direction starts, without starting or stopping.
    const TweenManager& rewind(bool applyEffectsForRelativeTweens = false) const;

    /// Advances by hand. What the timeline throws is caught and returned.
    Option<std::exception_ptr> update(float deltaTime, bool doLog = true) const;

    bool isPlaying() const;
    RxVal<bool> isPlayingRx() const;
    /// Starts false; while subscribed to, a forward start makes it true and a backward end false.
    RxVal<bool> isNotZeroStateRx() const;
    /// At the first advance from the starting end.
    Observable<Event> onStart() const;
    /// After the last iteration. The manager stops right afterwards, so a subscriber cannot play it again.
    Observable<Event> onEnd() const;

    /// `act` takes an `Event` or nothing. Without a tracker it stays until the manager is disposed.
    template <class F>
    const TweenManager& addOnStartCallback(F act, const Option<ITracker>& customTracker = None) const {
        onStart().Subscribe(customTracker ? *customTracker : ownTracker(), std::move(act));
        return *this;
    }

    template <class F>
    const TweenManager& addOnEndCallback(F act, const Option<ITracker>& customTracker = None) const {
        onEnd().Subscribe(customTracker ? *customTracker : ownTracker(), std::move(act));
        return *this;
    }

    /// Stops, and ends the callbacks that have no tracker of their own. It can still be played again.
    void Dispose() const;
    operator Disposable() const;

    bool operator==(const TweenManager&) const = default;

private:
    friend class TweenManagerRunner;
    friend struct std::hash<TweenManager>;
    struct State;

    explicit TweenManager(std::shared_ptr<State> state) : _state(std::move(state)) {}

    ITracker ownTracker() const;
    bool mayKeepRunning() const;
    void setIsPlaying(bool isPlaying) const;
    void rewindTime(bool applyEffectsForRelativeTweens) const;
    void advance(float seconds) const;

    std::shared_ptr<State> _state;
};

// A manager for an element, not yet playing. A timeline is played itself, unless it is to be delayed.

TweenManager managed(TweenElementPtr element, TweenManagerLifetime lifetime, TweenTime time = TweenTime::OnUpdate,
                     float delay = 0);
TweenManager managed(TweenElementPtr element, TweenManagerLifetime lifetime, TweenManagerLoop looping,
                     TweenTime time = TweenTime::OnUpdate, float delay = 0);
/// The tracker disposes it.
TweenManager managed(TweenElementPtr element, const ITracker& lifetimeTracker, TweenManagerLoop looping = {},
                     TweenTime time = TweenTime::OnUpdate, float delay = 0);

} // namespace dv::kit

template <>
struct std::hash<dv::kit::TweenManager> {
    std::size_t operator()(const dv::kit::TweenManager& manager) const {
        return std::hash<const void*>()(manager._state.get());
    }
};
