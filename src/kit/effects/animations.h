#pragma once

namespace dv::engine {
class AnimationClip;
class Animator;
class ClipPlayer;
} // namespace dv::engine

namespace dv::kit {

/// Freezes it in the first pose of its current state, until it is enabled again.
void StopAnimator(Animator& animator);
void StartAnimator(Animator& animator);

/// Plays the clip by its name, adding it first if the player has none of that name.
void Play(ClipPlayer& player, AnimationClip& clip);

} // namespace dv::kit
