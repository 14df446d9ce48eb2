#pragma once

// Actions that run at moments of a figure's animation: at a named event, or when an animation starts or loops.

#include "core/collections/serializable_dictionary.h"
#include "game/actions/triggered_actions.h"
#include "game/characters/forward.h"
#include "game/figures/conditions.h"

namespace dv::game {

/// Does the figure meet them now?
bool meetsConditions(TovoSpineAnimationInit& figure, const TovoSpineConditions::Conditional& conditional);

/// The records that run for each event, in order.
template <class Record>
using SpineEvents = SerializableDictionary<TovoSpineEventName, std::vector<Owned<Record>>>;

/// A list of actions, and the conditions under which it runs.
class SpineEventDataBase : public Object, public TovoSpineConditions::Conditional {
public:
    static void describe(TypeBuilder<SpineEventDataBase>& type);

    /// Fires each time the animation that is on the track now passes that many seconds, and once a loop if it is
    /// shorter. It looks at each `afterUpdate`, that of the figure's controller. An empty track is logged.
    static Observable<Unit> AnimStartOrLoopObs(const ITracker& tracker, int trackIdx,
                                               const Observable<Unit>& afterUpdate, float delayFromAnimStart,
                                               TovoSpineAnimationInit& animationInit);
    /// `onEvent` gets the name of every event of every track.
    static void SubscribeToTriggerEventsOne(const ITracker& tracker, TovoSpineAnimationInit& animationInit,
                                            std::function<void(const std::string&)> onEvent);
};

/// The same for one kind of list and of target. `Self` is the record's own class.
template <class Actions, class Target, class Self>
class SpineEventDataOf : public SpineEventDataBase {
public:
    /// Starts the actions if the figure meets the conditions and the target still exists. Runs may overlap.
    void RunIfCan(TovoSpineAnimationInit& animationInit, Handle<Target> target, CommonArgs commonArgs);

    // These two hold on to the records weakly.
    static void SubscribeToAnimStartOrLoop(std::span<const Owned<Self>> events, const ITracker& tracker,
                                           Handle<Target> target, int trackIdx, const Observable<Unit>& afterUpdate,
                                           TovoSpineAnimationInit& animationInit, CommonArgs commonArgs);
    static void SubscribeToTriggerEventsMany(const SpineEvents<Self>& events, const ITracker& tracker,
                                             Handle<Target> target, CommonArgs commonArgs,
                                             TovoSpineAnimationInit& animationInit);

protected:
    Actions _actions;

private:
    /// A record of a shared asset serves one location after another.
    Handle<AudioManagerInit> _initializedWith;
};

/// Runs on the character.
class SpineEventData final
    : public SpineEventDataOf<TriggeredActionsWithSpineCharacter, SpineCharacter, SpineEventData> {
public:
    static void describe(TypeBuilder<SpineEventData>& type);
};

/// Runs on another object, such as the one in the character's hand.
class SpineEventForInteractableObjectInitData final
    : public SpineEventDataOf<TriggeredActionsWithInteractableObjectBaseInit, InteractableObjectBaseInit,
                              SpineEventForInteractableObjectInitData> {
public:
    static void describe(TypeBuilder<SpineEventForInteractableObjectInitData>& type);
};

/// A sound that goes on for as long as an animation does.
class PlayLoopingAudioTrackerEntryData {
public:
    enum class Action { PlayLoop = 0, PlayPeriodically = 1 };

    static void describe(TypeBuilder<PlayLoopingAudioTrackerEntryData>& type);

    bool hasPeriod() const { return _action == Action::PlayPeriodically; }

    /// The sound comes from a child of that name, which is made at first need and then kept.
    void Play(Transform& rootTr, const std::string& keyForName, const PostLoadInitCommonArgs& commonArgs) const;
    void Stop(Transform& rootTr, const std::string& keyForName, AudioManagerInit& audioManager) const;

private:
    std::vector<Handle<AudioContainer>> _audioContainers;
    Action _action = Action::PlayLoop;
    DurationRange _period{0.5_s, 1.5_s};
    bool _playBeforeFirstPeriod = true;
};

} // namespace dv::game
