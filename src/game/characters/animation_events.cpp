/*
 * Connects a figure's animation to lists of actions and to looping sounds. The two subscribe
 * functions turn a track's start or wrap, or a named skeleton event, into a run over the matching
 * records, and RunIfCan then decides for each record whether its actions start. Records, figure
 * and target are held through handles and tested again at the moment of the event, since a
 * subscription may outlast them. The sound part keeps its player as a named child of the given
 * root, so Play and Stop must be called with the same root and key.
 */
#include "game/characters/animation_events.h"

#include "core/collections/random_choice.h"
#include "core/types/type_builder.h"
#include "engine/skeleton/track_mixer.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"
#include "game/characters/character.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_presence.h"
#include "game/figures/skin_templates.h"
#include "game/objects/init_parameters.h"

namespace dv::game {

namespace {

// Copies the list as it is at the time of the call, so a subscription built on it does not see
// records that are added afterwards.
template <class Record>
std::vector<Handle<Record>> handlesOf(std::span<const Owned<Record>> records) {
    return ToVector(records, &Owned<Record>::handle);
}

/// Any of them may destroy the figure, or the records that follow it.
template <class Record, class Target>
void runAll(const std::vector<Handle<Record>>& records, const Handle<TovoSpineAnimationInit>& figure,
            const Handle<Target>& target, const CommonArgs& commonArgs) {
    for (const auto& record : records) {
        // Tested anew before each record, because the one before may have removed either. The
        // target is left to RunIfCan, which tests it itself.
        if (record && figure) {
            record->RunIfCan(*figure, target, commonArgs);
        }
    }
}

// Looks at direct children only. A child that has the name but no audio component is passed over
// and the search goes on.
AudioTrackerBehavior* findPlayer(Transform& root, const std::string& name) {
    for (SceneObject* child : root.sceneObject().children()) {
        if (auto* player = child->name() == name ? child->component<AudioTrackerBehavior>() : nullptr) {
            return player;
        }
    }
    return nullptr;
}

} // namespace

// Reads the figure's variables, skins and animations afresh on each call. Actions started by one
// record can therefore change the answer for the next record in the same run.
bool meetsConditions(TovoSpineAnimationInit& figure, const TovoSpineConditions::Conditional& conditional) {
    const TovoSpineConditions::SampleFromDictionary skins(figure.activeSkins());
    return conditional.conditionsAreMet(
        {figure.variables(), skins, figure.animationNames(), &figure.animationsController(), figure.templatesCache()},
        false);
}

void SpineEventDataBase::describe(TypeBuilder<SpineEventDataBase>& type) {
    type.base<Conditional>();
}

Observable<Unit> SpineEventDataBase::AnimStartOrLoopObs(const ITracker& tracker, int trackIdx,
                                                        const Observable<Unit>& afterUpdate, float delayFromAnimStart,
                                                        TovoSpineAnimationInit& animationInit) {
    // The entry is captured, not the track number, so the subscription keeps timing this animation
    // even if another one takes over the track.
    const TrackEntryRef entry = animationInit.skeletonAnimationState().current(trackIdx);
    if (!entry) {
        Log::Error(format("Track `{}` not found in the animation state for character !", trackIdx));
        return {};
    }
    const Subject2<Unit> passed;
    // With a delay of 0.5 in a loop of 1 second, updates at 0.4, 0.6 and 0.1 fire once, at 0.6.
    // With a delay of 2 in the same loop, going from 0.9 to 0.1 fires at the wrap, as the moment
    // itself is never reached.
    afterUpdate.Subscribe(tracker, [passed, entry, delay = delayFromAnimStart, previous = Option<float>()]() mutable {
        const float now = entry->animationTime();
        const Option<float> before = std::exchange(previous, now);
        const bool startsOver = !before || now < *before;
        // A pass that ended right on the moment has told it already, as it reached it: only one that ended short of it
        // tells it at the wrap, so that it is told once a loop.
        if (before && startsOver && *before < delay) {
            passed.Push({});
        }
        // Cannot fire in the same update as the push above: that one needs now < before < delay,
        // and this one needs now to have reached the delay. On the first update there is no
        // earlier time, so a start already past the delay counts at once.
        if (now >= delay && (startsOver || *before < delay)) {
            passed.Push({});
        }
    });
    return passed;
}

void SpineEventDataBase::SubscribeToTriggerEventsOne(const ITracker& tracker, TovoSpineAnimationInit& animationInit,
                                                     std::function<void(const std::string&)> onEvent) {
    animationInit.skeletonAnimationState().events().Subscribe(tracker, std::move(onEvent));
}

template <class Actions, class Target, class Self>
void SpineEventDataOf<Actions, Target, Self>::RunIfCan(TovoSpineAnimationInit& animationInit, Handle<Target> target,
                                                       CommonArgs commonArgs) {
    if (!target || !meetsConditions(animationInit, *this)) {
        return;
    }
    // The actions are set up for audio again only when the manager differs from the last one used.
    // This has to come before InvokeAction. Without commonArgs the setup is skipped, but the
    // actions still run.
    if (commonArgs && _initializedWith != commonArgs->initParameters->audio) {
        _initializedWith = commonArgs->initParameters->audio;
        _actions.InitializeWithAudio(*_initializedWith);
    }
    _actions.InvokeAction(target, commonArgs, {.needToWaitForPreviousRunToRunAgain = false}).forget();
}

template <class Actions, class Target, class Self>
void SpineEventDataOf<Actions, Target, Self>::SubscribeToAnimStartOrLoop(
    std::span<const Owned<Self>> events, const ITracker& tracker, Handle<Target> target, int trackIdx,
    const Observable<Unit>& afterUpdate, TovoSpineAnimationInit& animationInit, CommonArgs commonArgs) {
    // Leaving early also avoids the track lookup, which would log an error for an empty track
    // although there is nothing to run.
    if (events.empty()) {
        return;
    }
    // A delay of 0 fires on the first update after subscribing and then at each wrap.
    AnimStartOrLoopObs(tracker, trackIdx, afterUpdate, 0, animationInit)
        .Subscribe(tracker, [records = handlesOf(events), figure = Handle(animationInit), target, commonArgs] {
            runAll(records, figure, target, commonArgs);
        });
}

template <class Actions, class Target, class Self>
void SpineEventDataOf<Actions, Target, Self>::SubscribeToTriggerEventsMany(const SpineEvents<Self>& events,
                                                                           const ITracker& tracker,
                                                                           Handle<Target> target, CommonArgs commonArgs,
                                                                           TovoSpineAnimationInit& animationInit) {
    if (events.empty()) {
        return;
    }
    std::map<std::string, std::vector<Handle<Self>>> byName;
    for (const auto& [event, records] : events) {
        byName[event.name()] = handlesOf<Self>(records);
    }
    // One subscription serves all the names: each event costs a single map lookup, and an event
    // without records is ignored.
    SubscribeToTriggerEventsOne(
        tracker, animationInit,
        [byName = std::move(byName), figure = Handle(animationInit), target, commonArgs](const std::string& name) {
            if (const auto found = byName.find(name); found != byName.end()) {
                runAll(found->second, figure, target, commonArgs);
            }
        });
}

// The member templates are defined in this source file, so each pair of actions and target needs
// its instantiation here. A new record class without one would fail to link.
template class SpineEventDataOf<TriggeredActionsWithSpineCharacter, SpineCharacter, SpineEventData>;
template class SpineEventDataOf<TriggeredActionsWithInteractableObjectBaseInit, InteractableObjectBaseInit,
                                SpineEventForInteractableObjectInitData>;

void SpineEventData::describe(TypeBuilder<SpineEventData>& type) {
    type.base<SpineEventDataBase>();
    // Registered by the concrete class, since the type of _actions differs for each and the common
    // base has no such member.
    type.field("_actions", &SpineEventData::_actions);
}

void SpineEventForInteractableObjectInitData::describe(TypeBuilder<SpineEventForInteractableObjectInitData>& type) {
    type.base<SpineEventDataBase>();
    type.field("_actions", &SpineEventForInteractableObjectInitData::_actions);
}

void PlayLoopingAudioTrackerEntryData::describe(TypeBuilder<PlayLoopingAudioTrackerEntryData>& type) {
    using Data = PlayLoopingAudioTrackerEntryData;
    type.field("_audioContainers", &Data::_audioContainers).nonEmpty();
    type.field("_action", &Data::_action);
    type.field("_period", &Data::_period);
    type.field("_playBeforeFirstPeriod", &Data::_playBeforeFirstPeriod);
}

void PlayLoopingAudioTrackerEntryData::Play(Transform& rootTr, const std::string& keyForName,
                                            const PostLoadInitCommonArgs& commonArgs) const {
    AudioTrackerBehavior* player = findPlayer(rootTr, keyForName);
    if (!player) {
        player = &rootTr.sceneObject().createChild(keyForName).addComponent<AudioTrackerBehavior>();
    }
    // Comes after the child is made, so an empty list still leaves a player behind but starts
    // nothing on it. The random pick below needs at least one item.
    if (_audioContainers.empty()) {
        return;
    }
    // Periodic play hands over the whole list along with the period. Looping play picks one
    // container at random per call, so calling Play again may change the sound.
    if (hasPeriod()) {
        player->PlayPeriodically(_audioContainers, commonArgs.audioManager(), _period, _playBeforeFirstPeriod);
    } else {
        player->Play(*RandomItem(_audioContainers), commonArgs.audioManager(), true);
    }
}

void PlayLoopingAudioTrackerEntryData::Stop(Transform& rootTr, const std::string& keyForName,
                                            AudioManagerInit& audioManager) const {
    // Creates nothing: if Play was never called with this key, there is nothing to stop.
    if (AudioTrackerBehavior* player = findPlayer(rootTr, keyForName)) {
        player->Stop(audioManager);
    }
}

} // namespace dv::game
