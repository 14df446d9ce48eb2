#pragma once

// What the icons ask of the menu's state. Only an expanded menu acts, on the character of that very state; a hidden or
// collapsed one does nothing and selects nothing.

#include "game/emotions_menu/menu_state.h"

namespace dv::game {

/// Only while `source` is still in one of the character's hands; so also `SetHandEmotionToNone`.
void SelectHandHeldEmotion(const EmotionsMenuState& state, ITovoSpineCharacterHandHeldEmotion& emotion,
                           const PostLoadInitCommonArgs& commonArgs, IHandHeld& source,
                           const Handle<CharacterSnapType>& handHeldSnapType);
void SelectBodyEmotionRegular(const EmotionsMenuState& state, ITovoSpineCharacterNonHandsEmotionMain& emotion);
/// Only while the character still sits in `seat`, the seat whose emotions the icon showed.
void SelectBodyEmotionSnapper(const EmotionsMenuState& state, ITovoSpineCharacterNonHandsEmotionSnapper& emotion,
                              const NonHandsState::SnapperSet& set, const SnapperDataResolved& seat);
/// Only while the character stands on a surface that offers `set`.
void SelectBodyEmotionSurface(const EmotionsMenuState& state, ITovoSpineCharacterNonHandsEmotionSurface& emotion,
                              const NonHandsState::SurfaceSet& set);

void SetHandEmotionToNone(const EmotionsMenuState& state, IHandHeld& item,
                          const Handle<CharacterSnapType>& handHeldSnapType);
void SetNonHandRegularEmotionToNone(const EmotionsMenuState& state);
void SetNonHandSnapperEmotionToNone(const EmotionsMenuState& state, const SnapperDataResolved& snapperData);
void SetNonHandSurfaceEmotionToNone(const EmotionsMenuState& state);

/// Whether the emotion plays now in the state's selected category; it follows the character.
RxVal<bool> IsEmotionSelected(const EmotionsMenuState& state, const Handle<ITovoSpineCharacterEmotion>& emotion);

} // namespace dv::game
