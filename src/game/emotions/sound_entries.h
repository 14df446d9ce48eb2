/*
 * Declares the two entries that give a character sound, one with a fixed list and one that asks
 * the character's voice for a kind of utterance. The entries hold only settings: playback state
 * lives in the AudioTrackerBehavior passed to Start, and the same tracker should be passed to End.
 */
#pragma once

#include "game/emotions/entry.h"

namespace dv::game {

class AudioTrackerBehavior;
class IAudioManager;

/// Makes one of its sounds the character's.
class PlaySoundEntry final : public IEntrySideEffect {
public:
    static void describe(TypeBuilder<PlaySoundEntry>& type);

    // Plays nothing; it only names this entry as the evaluation's choice of audio.
    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    void Start(AudioTrackerBehavior& audioTracker, float audioPitchMultiplier, IAudioManager& audioManager,
               bool isImmediate) const;
    void End(AudioTrackerBehavior& audioTracker, IAudioManager& audioManager) const;

    std::string labelText() const override { return ToString(); }
    std::string innerLabelText() const override;
    std::string ToString() const;

private:
    std::vector<Handle<AudioContainer>> _containers;
    // Handed to the tracker with the one sound that was picked, so a loop repeats that sound and
    // makes no new pick.
    bool _loop = false;
};

/// Makes the character say something of one kind, in its own voice.
class PlayVoiceEntry final : public IEntrySideEffect {
public:
    static void describe(TypeBuilder<PlayVoiceEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    /// Silent without a voice.
    void Start(AudioTrackerBehavior& audioTracker, float audioPitchMultiplier, IAudioManager& audioManager,
               bool isImmediate, const Handle<SpineCharacterVoicesAsset>& voiceOpt) const;
    void End(AudioTrackerBehavior& audioTracker, IAudioManager& audioManager) const;

    SpineCharacterVoicesAsset::SoundType type() const { return _type; }
    std::string labelText() const override { return ToString(); }
    std::string innerLabelText() const override;
    std::string ToString() const;

private:
    // Starts as 0, which is no SoundType enumerator, as those begin at 1.
    SpineCharacterVoicesAsset::SoundType _type{};
    bool _loop = false;
};

/// Plays one of the sounds, if there is any.
void playRandomSound(std::span<const Handle<AudioContainer>> sounds, AudioTrackerBehavior& audioTracker,
                     IAudioManager& audioManager, bool loop, float audioPitchMultiplier);

} // namespace dv::game
