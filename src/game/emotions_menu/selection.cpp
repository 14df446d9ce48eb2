#include "game/emotions_menu/selection.h"

#include "game/characters/character.h"
#include "game/emotions_menu/categories.h"
#include "game/poses/character_runtime.h"

namespace dv::game {
namespace {

/// The emotions runtime of an expanded state's character; null otherwise, or when it is gone.
SpineCharacterInit* controllerOf(const EmotionsMenuState& state) {
    if (state.kind != EmotionsMenuState::Kind::Expanded || !state.character) {
        return nullptr;
    }
    return state.character->emotionsInit().value().get();
}

/// The icon's runtime while the thing is still in one of its character's hands. A finger may take it from her while the
/// icon's picture flies: what the icon offered is for a thing in her hand, and asked of one in a finger it would pull
/// the thing back into her hand, or stop what it no longer does.
SpineCharacterInit* holderOf(const EmotionsMenuState& state, const IHandHeld& item) {
    auto* controller = controllerOf(state);
    return controller && controller->handsState().placeOf(item) ? controller : nullptr;
}

} // namespace

void SelectHandHeldEmotion(const EmotionsMenuState& state, ITovoSpineCharacterHandHeldEmotion& emotion,
                           const PostLoadInitCommonArgs& commonArgs, IHandHeld& source,
                           const Handle<CharacterSnapType>& handHeldSnapType) {
    if (auto* controller = holderOf(state, source)) {
        controller->SetHandEmotion(source, emotion, handHeldSnapType, commonArgs);
    }
}

void SelectBodyEmotionRegular(const EmotionsMenuState& state, ITovoSpineCharacterNonHandsEmotionMain& emotion) {
    auto* controller = controllerOf(state);
    // The seat may have changed while the icon's picture flew (one tap sent the character to sleep, the next chose a
    // feeling): what it no longer offers is not started, as its icon would be gone by now.
    if (!controller ||
        !EmotionsCategoryMainEmotions::Allows(emotion, controller->handsState(), controller->nonHandsState())) {
        return;
    }
    // Two quick taps on one icon send two pictures, and the second cuts the first short, which starts the feeling at
    // once: when the second lands, the character already shows what the child asked for.
    const NonHandsState body = controller->nonHandsState();
    if (!body.maybeSnapperData() && body.nullableMainEmotion() == &emotion) {
        return;
    }
    controller->SetMainEmotion(emotion, false);
}

void SelectBodyEmotionSnapper(const EmotionsMenuState& state, ITovoSpineCharacterNonHandsEmotionSnapper& emotion,
                              const NonHandsState::SnapperSet& set, const SnapperDataResolved& seat) {
    auto* controller = controllerOf(state);
    if (!controller) {
        return;
    }
    // A finger may have taken the character out of the seat, or into another, while the icon's picture flew: what a
    // seat offers is for that seat alone, and asked of her elsewhere it would make her hands and her feeling give way
    // before it was refused, or seat her in one holder with the emotions of another.
    const Option<SnapperDataResolved> now = controller->nonHandsState().maybeSnapperData();
    if (now && now->snapperData.snappedTo == seat.snapperData.snappedTo) {
        controller->SetSnapperEmotion(emotion, set);
    }
}

void SelectBodyEmotionSurface(const EmotionsMenuState& state, ITovoSpineCharacterNonHandsEmotionSurface& emotion,
                              const NonHandsState::SurfaceSet& set) {
    auto* controller = controllerOf(state);
    // Likewise she may have been lifted off the surface meanwhile: only a surface that offers the emotion takes it.
    if (controller && set && controller->nonHandsState().nullableSurfaceEmotionSet() == set) {
        controller->SetSurfaceEmotion(emotion, set);
    }
}

void SetHandEmotionToNone(const EmotionsMenuState& state, IHandHeld& item,
                          const Handle<CharacterSnapType>& handHeldSnapType) {
    if (auto* controller = holderOf(state, item)) {
        controller->ClearHandEmotion(item, handHeldSnapType);
    }
}

void SetNonHandRegularEmotionToNone(const EmotionsMenuState& state) {
    if (auto* controller = controllerOf(state)) {
        controller->ClearNonHandMainEmotion();
    }
}

void SetNonHandSnapperEmotionToNone(const EmotionsMenuState& state, const SnapperDataResolved& snapperData) {
    if (auto* controller = controllerOf(state)) {
        controller->ClearSnapperEmotion(snapperData);
    }
}

void SetNonHandSurfaceEmotionToNone(const EmotionsMenuState& state) {
    if (auto* controller = controllerOf(state)) {
        controller->ClearCharacterSurfaceEmotion();
    }
}

RxVal<bool> IsEmotionSelected(const EmotionsMenuState& state, const Handle<ITovoSpineCharacterEmotion>& emotion) {
    auto* controller = controllerOf(state);
    const EmotionsCategory* category = state.selectedCategory.get();
    if (!controller || !category || !emotion) {
        return RxValStatic(false);
    }
    if (const auto* held = dynamic_cast<const EmotionsCategoryHandheld*>(category)) {
        if (!emotion.as<TovoSpineCharacterHandHeldEmotionRegularBase>()) {
            return RxValStatic(false);
        }
        return controller->handsStateRx().Map([item = held->item, emotion](const HandsState& hs) {
            return (item == hs.left && SameEmotion(emotion, hs.leftEmotion)) ||
                   (item == hs.right && SameEmotion(emotion, hs.rightEmotion)) ||
                   (item == hs.both && SameEmotion(emotion, hs.bothHandsEmotion));
        });
    }
    const auto followBody = [&](auto playing) {
        return controller->nonHandsStateRx().Map(
            [emotion, playing](const NonHandsState& nhs) { return SameEmotion(playing(nhs), emotion); });
    };
    if (dynamic_cast<const EmotionsCategoryMainEmotions*>(category)) {
        return followBody([](const NonHandsState& nhs) {
            return Handle<const ITovoSpineCharacterEmotion>(nhs.nullableMainEmotion());
        });
    }
    if (dynamic_cast<const EmotionsCategorySnapper*>(category)) {
        return followBody([](const NonHandsState& nhs) {
            return Handle<const ITovoSpineCharacterEmotion>(nhs.nullableSnapperEmotion());
        });
    }
    if (dynamic_cast<const EmotionsCategorySurface*>(category)) {
        return followBody([](const NonHandsState& nhs) {
            return Handle<const ITovoSpineCharacterEmotion>(nhs.nullableSurfaceEmotion());
        });
    }
    return RxValStatic(false);
}

} // namespace dv::game
