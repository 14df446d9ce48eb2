#pragma once

// The classes that a character is made of. Start reading at character.h.

#include "game/figures/forward.h"

namespace dv::game {

// characters/
class CharacterTrigger;
class EyesSupport;
class InteractionZoneSupport;
class SnapperHolderSupport;
class SpineCharacterSettings;
class SpineEventData;
class SpineEventForInteractableObjectInitData;
class ZoneEnteringSupport;
struct BabySaveDataResolved;
struct BodyPartSaveDataResolved;
struct CharacterSaveDataResolved;
struct SaveDataArgsForGameplay;

// clothing/
class BodyPart;
class ClothingLibraryAssetSpineBase;
class ClothingLibrarySingleSpineAsset;
class ClothingLibrarySpineComboAsset;
class ClothingLibrarySpineMultiSlotAsset;
class ClothingSupport;
class SpineCharacterClothingItem;

// emotions/
class CommonInit;
class SpineCharacterEmotionsSettings;
class SpineCharacterInteractionsController;
class TovoSpineCharacterHandHeldEmotionRegularBase;

// poses/
class DrinkingSupport;
class EatingSupport;
class HandHeldSupport;
class SpineCharacterInit;

// health/
class DiseaseData;
class DiseasesController;
class IDiseasesController;

/// One of a character's two hands.
enum class HoldingHandTypeSpine_2 { CloserHand_Right = 0, FartherHand_Left = 1 };

/// The way a character looks.
enum class Facing { Left = 0, Right = 1 };

} // namespace dv::game
