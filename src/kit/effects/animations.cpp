/*
 * Stops and restarts animators, and plays clips by name.
 */
#include "kit/effects/animations.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"

namespace dv::kit {

void StopAnimator(Animator& animator) {
    animator.sampleAt(0);
    animator.setEnabled(false);
}

void StartAnimator(Animator& animator) {
    animator.setEnabled(true);
}

void Play(ClipPlayer& player, AnimationClip& clip) {
    // Only the name is compared: if the player already holds another clip under it, that one is
    // played.
    if (!player.state(clip.name())) {
        player.addClip(clip);
    }
    player.play(clip.name());
}

} // namespace dv::kit
