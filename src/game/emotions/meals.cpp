#include "game/emotions/meals.h"

#include "game/emotions/hand_emotions.h"

namespace dv::game {

// TODO(food): all of this file needs food, bags and liquid containers. "emotions" writes it once their headers exist.

bool TovoSpineCharacterHandHeldEmotionDrink::canPlayWith(const InteractableObjectBaseInit&) const {
    return false;
}

bool TovoSpineCharacterHandHeldEmotionFood::canPlayWith(const InteractableObjectBaseInit&) const {
    return false;
}

bool TovoSpineCharacterHandHeldEmotionFoodBag::canPlayWith(const InteractableObjectBaseInit&) const {
    return false;
}

void startMeal(const TovoSpineCharacterHandHeldEmotionRegularBase&, IHandHeld&, const EntryStart&) {}

Option<Color> colorOfContents(const InteractableObjectBaseInit&) {
    return None;
}

} // namespace dv::game
