#pragma once

#include "game/emotions/emotion_effects.h"

namespace dv::game {

/// Makes the character eat or drink what it holds at the events of the entry's animation, if the emotion is of such a
/// kind, the item suits it and the character has a mouth for it. The location has loaded.
void startMeal(const TovoSpineCharacterHandHeldEmotionRegularBase& emotion, IHandHeld& item, const EntryStart& start);

/// That of its drink, or else of its food.
Option<Color> colorOfContents(const InteractableObjectBaseInit& item);

} // namespace dv::game
