#pragma once

#include "game/emotions/interactions_controller.h"

namespace dv::game {

/// Runs an interactions controller for a loose garment. It animates from the start, without waiting for the location.
/// There is no character, and the sounds that its entries choose are not played.
class SpineClothingInit final : public CommonInit {
public:
    SpineClothingInit(SpineCharacterInteractionsController& backing, TovoSpineAnimationInit& animations,
                      const ITracker& tracker, const AnimationNames& playingAnimationNames,
                      Handle<AudioManagerInit> audioManager)
        : CommonInit(backing, animations, tracker, playingAnimationNames, audioManager, true) {}
};

} // namespace dv::game
