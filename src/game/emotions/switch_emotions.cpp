/*
 * Compares the emotions that switch between holding a thing and sitting on it. Each is equal to
 * another of its own class when the emotion it stands for is the same, and sets compare by their
 * emotions.
 */
#include "game/emotions/switch_emotions.h"

namespace dv::game {

bool SwitchFromHandHeldToSnapperEmotion::Equals(const ITovoSpineCharacterEmotion& other) const {
    const auto* same = dynamic_cast<const SwitchFromHandHeldToSnapperEmotion*>(&other);
    return same && SameEmotion(snapperEmotion, same->snapperEmotion);
}

const std::string& SwitchFromHandHeldToSnapperEmotionSet::name() const {
    // Static because name() returns a reference, which would dangle if it referred to a local
    // string.
    static const std::string NAME = "SwitchFromHandHeldToSnapperEmotionSet";
    return NAME;
}

bool SwitchFromHandHeldToSnapperEmotionSet::Equals(const ITovoSpineCharacterEmotionSet& other) const {
    const auto* same = dynamic_cast<const SwitchFromHandHeldToSnapperEmotionSet*>(&other);
    return same && hasSameEmotionsAs(*same);
}

bool TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld::Equals(const ITovoSpineCharacterEmotion& other) const {
    const auto* same = dynamic_cast<const TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld*>(&other);
    // The held object and its snap type are left out of the comparison.
    return same && SameEmotion(handHeldEmotion, same->handHeldEmotion);
}

} // namespace dv::game
