#pragma once

#include "core/validation/validation.h"
#include "game/actions/triggered_action.h"
#include "game/audio/audio_players.h"

namespace dv::game {

/// What an audio tracker is to do, as each of its actions and its tween callback have it authored.
class AudioTrackerOrder : public IValidationFieldsBlacklist {
public:
    virtual ~AudioTrackerOrder() = default;

    bool willPlay() const;
    bool hasPeriod() const { return willPlay() && _action == AudioTrackerAction::PlayPeriodically; }
    std::vector<std::string> BlacklistedValidationFields() const override;

protected:
    template <class T>
    static void describeOrder(TypeBuilder<T>& type) {
        type.field("_action", &AudioTrackerOrder::_action);
        type.field("_period", &AudioTrackerOrder::_period);
        type.field("_playBeforeFirstPeriod", &AudioTrackerOrder::_playBeforeFirstPeriod);
        type.field("_audioContainers", &AudioTrackerOrder::_audioContainers).nonEmpty();
    }

    Task<> carryOut(IAudioManager& audioManager, bool isImmediate, AudioTrackerBehavior& tracker,
                    const CancellationToken& token) const;

private:
    AudioTrackerAction _action = AudioTrackerAction::PlayLoop;
    DurationRange _period{0.5_s, 1.5_s};
    bool _playBeforeFirstPeriod = true;
    std::vector<Handle<AudioContainer>> _audioContainers;
};

/// Starts or stops a sound on a tracker, and lasts for as long as that plays: a loop, until something stops it.
class AudioTrackerBehaviorAction final : public TriggeredAction, public AudioTrackerOrder {
public:
    using Action = AudioTrackerAction;

    static void describe(TypeBuilder<AudioTrackerBehaviorAction>& type);

    /// An immediate run leaves out only `PlayOnce`. The task also ends when the tracker is destroyed.
    static Task<> PlayStatic(IAudioManager& audioManager, bool isImmediate, AudioTrackerBehavior& trackerBehavior,
                             std::span<const Handle<AudioContainer>> audioContainers, Action action,
                             Option<DurationRange> period = None, bool playBeforeFirstPeriod = true,
                             const CancellationToken& token = {});
    Task<> PlayAction(IAudioManager& audioManager, bool isImmediate, const CancellationToken& token = {}) const {
        return carryOut(audioManager, isImmediate, *_trackerBehavior, token);
    }

    AnyHandle ObjectForLogging() const override { return _trackerBehavior; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override;

    Handle<AudioTrackerBehavior> _trackerBehavior;
};

} // namespace dv::game
