/*
 * Switches a snail's running animation and looping sound on and off together, and describes the
 * fields that set up its race.
 */
#include "game/props/snail.h"

#include "core/types/type_builder.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/objects/interactable_object.h"
#include "game/props/animator_effects.h"

namespace dv::game {

void Snail::describe(TypeBuilder<Snail>& type) {
    type.field("_raceDuration", &Snail::_raceDuration).nonZero();
    type.field("_raceEase", &Snail::_raceEase);
    type.field("_moveRoot", &Snail::_moveRoot).notNull();
    type.field("_animator", &Snail::_animator).notNull();
    type.field("_runningSound", &Snail::_runningSound).notNull();
}

void Snail::setRacing(bool isRacing) {
    InteractWithEnabledAnimator(*_animator, [=](Animator& animator) { animator.setBool("Play", isRacing); });
    if (!_track) {
        // Created once, by whichever of start or stop comes first. A missing clip is stored as a
        // null track inside the option, so later calls neither try again nor play anything.
        _track = Some(owner().audio().CreateAudio(*_moveRoot, *_runningSound));
    }
    if (const AudioTrack& track = *_track) {
        isRacing ? track->PlayLoop() : track->StopAudio();
    }
}

} // namespace dv::game
