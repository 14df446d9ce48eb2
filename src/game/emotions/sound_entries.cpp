/*
 * Lets an emotion entry choose a character's sound, from its own list or from the character's
 * voice. Evaluating an entry only records it in the evaluation's audio state; Start and End,
 * called separately, do the playing and stopping through the tracker they are given. Both kinds of
 * entry share playRandomSound and differ in where the list comes from.
 */
#include "game/emotions/sound_entries.h"

#include "core/collections/random_choice.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_players.h"
#include "game/figures/asset_identity.h"

namespace dv::game {
namespace {

std::string namesOf(std::span<const Handle<AudioContainer>> sounds, std::string_view separator) {
    return MkStr(ToVector(sounds, [](const AnyHandle& sound) { return assetNameOr(sound, "???"); }), separator);
}

} // namespace

void playRandomSound(std::span<const Handle<AudioContainer>> sounds, AudioTrackerBehavior& audioTracker,
                     IAudioManager& audioManager, bool loop, float audioPitchMultiplier) {
    // An empty list gives an empty handle, and so does picking an empty element; in both cases
    // nothing is played and the tracker is left as it was.
    if (const Handle<AudioContainer> sound = RandomItemSafe(sounds).GetOrElse({})) {
        audioTracker.Play(*sound, audioManager, loop, {}, audioPitchMultiplier);
    }
}

void PlaySoundEntry::describe(TypeBuilder<PlaySoundEntry>& type) {
    type.field("_containers", &PlaySoundEntry::_containers).notNull();
    type.field("_loop", &PlaySoundEntry::_loop);
}

void PlaySoundEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    // There is one audio slot, with side B for sounds and side A for voices, so an entry evaluated
    // later replaces an earlier one of either kind.
    evaluation.audioState = AudioState::value_type::FromB(this);
}

void PlaySoundEntry::Start(AudioTrackerBehavior& audioTracker, float audioPitchMultiplier, IAudioManager& audioManager,
                           bool isImmediate) const {
    // An immediate start stays silent, yet End still stops the tracker whether or not Start played
    // anything.
    if (!isImmediate) {
        playRandomSound(_containers, audioTracker, audioManager, _loop, audioPitchMultiplier);
    }
}

void PlaySoundEntry::End(AudioTrackerBehavior& audioTracker, IAudioManager& audioManager) const {
    audioTracker.Stop(audioManager);
}

std::string PlaySoundEntry::innerLabelText() const {
    return namesOf(_containers, ", ");
}

std::string PlaySoundEntry::ToString() const {
    return "PlaySoundEntry(" + namesOf(_containers, "/") + ")";
}

void PlayVoiceEntry::describe(TypeBuilder<PlayVoiceEntry>& type) {
    type.field("_type", &PlayVoiceEntry::_type);
    type.field("_loop", &PlayVoiceEntry::_loop);
}

void PlayVoiceEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    evaluation.audioState = AudioState::value_type::FromA(this);
}

void PlayVoiceEntry::Start(AudioTrackerBehavior& audioTracker, float audioPitchMultiplier, IAudioManager& audioManager,
                           bool isImmediate, const Handle<SpineCharacterVoicesAsset>& voiceOpt) const {
    if (!isImmediate && voiceOpt) {
        playRandomSound(voiceOpt->GetSound(_type), audioTracker, audioManager, _loop, audioPitchMultiplier);
    }
}

void PlayVoiceEntry::End(AudioTrackerBehavior& audioTracker, IAudioManager& audioManager) const {
    audioTracker.Stop(audioManager);
}

std::string PlayVoiceEntry::innerLabelText() const {
    return enumName(_type);
}

std::string PlayVoiceEntry::ToString() const {
    return "PlayVoiceEntry(" + enumName(_type) + ")";
}

} // namespace dv::game
