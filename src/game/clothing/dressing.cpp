/*
 * Finds out whether a loose garment can go on a character, and if so puts it on and uses up the
 * item. A dragged garment comes in through ResolveClothingInteractions and a held one through
 * GetEquipActionForClothingItemFromHandHeldItem. Both look for a Fitting among the character's
 * clothed body parts, a map from slot group to a ClothingSupport and its BodyPart, and wrap it in
 * an action that runs later. That action picks one of the Equip functions by the kind of garment.
 * They change what the ClothingSupports wear, let displaced garments fall from the character's
 * position, and destroy the item last, because its asset and palettes are read until then.
 */
#include "game/clothing/dressing.h"

#include "core/collections/sequences.h"
#include "core/values/unmatched_case.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_support.h"
#include "game/objects/init_parameters.h"
#include "game/poses/hand_support.h"
#include "game/saving/spawning.h"

namespace dv::game {
namespace {

using Group = Handle<TovoSpineAnimationSkinPartsGroup>;
using Combo = ClothingLibrarySpineComboAsset;
using MultiSlot = ClothingLibrarySpineMultiSlotAsset;
using Single = ClothingLibrarySingleSpineAsset;
using BodyPartTest = std::function<bool(BodyPart&)>;

/// Where a garment can go.
struct Fitting {
    /// Empty for a combo, which goes on several.
    Handle<ClothingSupport> support;
    // Index of the chosen skin among a multi-slot garment's assets. It stays 0 for a single-slot
    // garment, and nothing reads it for a combo.
    int assetIndex = 0;
};

// The sorting position converts to the falling form of the arguments, not to the one for a garment
// under a finger.
CreateClothingItemPositionArgs fallPointOf(const SpineCharacter& character) {
    return character.init().sortingPosition();
}

/// Empty when the character has no such slot.
Handle<ClothingSupport> supportOn(const SpineCharacter& character, const Group& group) {
    const auto* entry = character.clothedBodyParts().find(group);
    return entry ? entry->first : nullptr;
}

// The order of the tests matters: accepts receives a dereferenced body part, so it runs only once
// the slot is known to exist and not to be blocked.
bool isOpenSlot(const SpineCharacter& character, const Group& group, const BodyPartTest& accepts) {
    const auto* entry = character.clothedBodyParts().find(group);
    return entry && !entry->second->interactionsBlocked() && accepts(*entry->second);
}

Option<Fitting> fit(const SpineCharacter& character, const Single& garment, const BodyPartTest& accepts) {
    const Group group = garment.asset()->group();
    return isOpenSlot(character, group, accepts) ? Some(Fitting{supportOn(character, group)}) : None;
}

// One open slot is enough for the whole combo, as its pieces are shared out slot by slot when it
// goes on. The Fitting is therefore blank, and only a None result means that the combo does not
// fit.
Option<Fitting> fit(const SpineCharacter& character, const Combo& garment, const BodyPartTest& accepts) {
    const auto isOpen = [&](const auto& skin) { return isOpenSlot(character, skin->group(), accepts); };
    return std::ranges::any_of(garment.skinsInItemForm(), isOpen) ? Some(Fitting{}) : None;
}

// Tries the skins in asset order and takes the first that fits, so a lower index wins when several
// slots would do. It does not use isOpenSlot, because here a blocked body part may still be
// dressed.
Option<Fitting> fit(const SpineCharacter& character, MultiSlot& garment, const BodyPartTest& accepts) {
    for (int index = 0; index < std::ssize(garment.assets()); ++index) {
        const auto* entry = character.clothedBodyParts().find(garment.GetSkinAsset(index)->group());
        // A slot without equip data is passed over, and the test must come before the lookup of
        // the specific actions, which goes through that data.
        if (!entry || !entry->first->equipData() || !accepts(*entry->second)) {
            continue;
        }
        const auto specific = entry->first->equipData()->actionsOnEquippingSpecificItem(garment);
        if (!entry->second->interactionsBlocked() || (specific && specific->bypassInteractionsBlock)) {
            return Fitting{entry->first, index};
        }
    }
    return None;
}

// Reached when a garment is none of the three known kinds. The fallback name keeps the message
// readable when there is no asset.
[[noreturn]] void throwUnknownKind(const SpineCharacterClothingItem& item) {
    throw UnmatchedCase(assetNameOr(item.skinAsset(), "null"));
}

Option<Fitting> fitDragged(const SpineCharacter& character, const SpineCharacterClothingItem& item,
                           const BodyParts& touchedParts, const Handle<TriggerForwarder>& touchedForwarder) {
    if (const auto multiSlot = item.skinAsset().as<MultiSlot>()) {
        // The touched parts form the outer loop, so their order decides before the order of the
        // skins. If parts B and A are touched in that order and skins 0 and 1 belong to A and B, B
        // is tried first and the result is index 1.
        for (const Handle<BodyPart>& touched : touchedParts) {
            if (const auto fitting = fit(character, *multiSlot, [&](BodyPart& part) { return touched == &part; })) {
                return fitting;
            }
        }
        return None;
    }
    if (const auto combo = item.skinAsset().as<Combo>()) {
        return fit(character, *combo, [&](BodyPart& part) { return Contains(touchedParts, Handle(part)); });
    }
    if (const auto single = item.skinAsset().as<Single>()) {
        // A single-slot garment is matched by the trigger forwarder that was touched, not by the
        // list of touched parts.
        return fit(character, *single, [&](BodyPart& part) { return part.triggerForwarder() == touchedForwarder; });
    }
    throwUnknownKind(item);
}

Option<Fitting> fitHeld(const SpineCharacter& character, const SpineCharacterClothingItem& item,
                        HoldingHandTypeSpine_2 hand) {
    const auto any = [](BodyPart&) { return true; };
    if (const auto multiSlot = item.skinAsset().as<MultiSlot>()) {
        // A glove goes on the hand that holds it, if it can.
        const auto onThatHand = fit(character, *multiSlot, [&](BodyPart& part) {
            // The slot's body part need not be the one that has the hand: it is enough that some
            // part with the same trigger forwarder has a hand of the wanted type.
            return std::ranges::any_of(character.bodyParts(), [&](const Owned<BodyPart>& other) {
                return other->triggerForwarder() == part.triggerForwarder() && other->handHeld() &&
                       other->handHeld()->type() == hand;
            });
        });
        // When the holding hand has no suitable slot, for example because it is blocked, the
        // garment may go on any other slot that fits.
        return onThatHand ? onThatHand : fit(character, *multiSlot, any);
    }
    if (const auto combo = item.skinAsset().as<Combo>()) {
        return fit(character, *combo, any);
    }
    if (const auto single = item.skinAsset().as<Single>()) {
        return fit(character, *single, any);
    }
    throwUnknownKind(item);
}

/// It may be called much later, and does nothing once either of the two is gone.
std::function<void()> equipAction(Handle<SpineCharacter> character, Handle<SpineCharacterClothingItem> item,
                                  Fitting fitting) {
    // Captures copies of the handles and the fitting, since the locals of the caller are gone by
    // the time this runs. Whether the character and the item still exist is therefore tested at
    // the call.
    return [=] {
        if (!character || character->init().wasDestroyed() || !item || item->GetInit().wasDestroyed()) {
            return;
        }
        const PostLoadInitCommonArgs& commonArgs = *character->commonArgs();
        // A combo must be told apart first, as its fitting has no support to dereference. The last
        // branch can take the garment for a single-slot one because the search for a fitting has
        // already thrown for unknown kinds.
        if (item->skinAsset().as<Combo>()) {
            EquipComboClothingItem(*character, *item, commonArgs);
        } else if (item->skinAsset().as<MultiSlot>()) {
            EquipMultiSlotClothingItem(*character, *fitting.support, fitting.assetIndex, *item, commonArgs);
        } else {
            EquipSingleSlotClothingItem(*character, *fitting.support, *item, commonArgs);
        }
    };
}

/// Among what is worn on those slots, each complete set comes off as one item.
void dropWholeSets(const SpineCharacter& character, std::span<const Combo::Piece> slots,
                   const PostLoadInitCommonArgs& commonArgs, const CreateClothingItemPositionArgs& fallsFrom) {
    // What is worn of one combo: the pieces to compare with the full set, the supports to undress
    // if it is complete, and the colours gathered from all of them.
    struct WornOfSet {
        std::vector<Combo::Piece> pieces;
        std::vector<Handle<ClothingSupport>> supports;
        PaletteChoices palettes;
    };
    // Keyed by combo, because the slots may hold pieces of different sets. Everything is gathered
    // before anything is taken off, as completeness can only be judged once all the slots have
    // been seen.
    OrderedMap<Handle<Combo>, WornOfSet> sets;
    for (const Combo::Piece& slot : slots) {
        const auto support = supportOn(character, slot.group);
        const Option<EquipState> state = support ? support->equippedClothing() : None;
        const auto garment = state ? state->clothingAsset.as<MultiSlot>() : nullptr;
        if (garment && garment->comboAsset()) {
            WornOfSet& worn = sets[garment->comboAsset()];
            worn.pieces.push_back({garment, state->group(), state->equippedSkinAssetIdx});
            worn.supports.push_back(support);
            for (const auto& [palette, index] : state->thisSlotColorPalettes) {
                worn.palettes.set(palette, index);
            }
        }
    }
    for (const auto& [combo, worn] : sets) {
        // For a set of two pieces, with both worn, the two supports are emptied and one combo item
        // falls. With only one worn the test fails and that piece stays on, left for the caller to
        // deal with.
        if (std::ranges::all_of(combo->oneOfTheSkinsAssets(),
                                [&](const Combo::Piece& piece) { return Contains(worn.pieces, piece); })) {
            for (const auto& support : worn.supports) {
                // None keeps the support from making a loose garment of its own. Otherwise the
                // pieces would fall as well as the combo item created below.
                support->RemoveClothing(commonArgs, None);
            }
            ClothingSupport::CreateClothingItem(commonArgs, fallsFrom, EquipState{combo, worn.palettes});
        }
    }
}

} // namespace

// Answers None unless the dragged object is a garment, is offered by the right trigger and fits a
// touched body part. Nothing is changed here: the garment goes on only when onRelease runs.
Option<ResolvedInteractions> SpineCharacter::ResolveClothingInteractions(const Trigger& trigger,
                                                                         const InteractionQuery& query) {
    const auto item = query.mainObject().GetProperty<SpineCharacterClothingItem>();
    if (!item) {
        return None;
    }
    const Handle<TriggerForwarder>& specific = item->specificEquipClothingTriggerForwarder();
    // An item that names a specific forwarder can be put on through that one alone. Without one,
    // the role test below is the only condition on the trigger.
    if (specific && specific != query.triggerEvaluation.mainObject.forwarder) {
        return None;
    }
    // As with things offered to a hand, the trash-can box at the garment's foot offers it to nobody: a hand or body
    // part that moves as it reaches would leave that small box and end the offer while the garment is still there.
    if (!query.triggerEvaluation.mainObject.hasRole(TriggerForwarderType::Clothing)) {
        return None;
    }
    const auto fitting =
        fitDragged(*this, *item, trigger.maybeBodyParts, query.triggerEvaluation.secondaryObject.forwarder);
    if (!fitting) {
        return None;
    }
    // The slot is settled now and kept until release. The release counts as handled even if the
    // action finds the character or the item gone and does nothing.
    return ResolvedInteractions{.type = InteractionType::AddClothing,
                                .onRelease = [equip = equipAction(this, item, *fitting)] {
                                    equip();
                                    return OnReleaseResult::Handled;
                                }};
}

// Gives an empty function when nothing fits, so the caller has to test the result before calling
// it.
std::function<void()>
SpineCharacter::GetEquipActionForClothingItemFromHandHeldItem(SpineCharacterClothingItem& clothingItem,
                                                              HoldingHandTypeSpine_2 hand) {
    const auto fitting = fitHeld(*this, clothingItem, hand);
    return fitting ? equipAction(this, clothingItem, *fitting) : nullptr;
}

// Works in two modes. With an item to replace with, each slot of the combination gets its piece in
// that item's colours, and what was worn there falls. Without one, those slots are only undressed.
void SpineCharacter::RemoveClothingByCombiningThemIntoASingleAsset(
    ClothingLibrarySpineComboAsset& combinationOfAssets, const PostLoadInitCommonArgs& commonArgs,
    Handle<SpineCharacterClothingItem> clothingItemToReplaceWith, Option<SortingPosition> fallsFrom) {
    const CreateClothingItemPositionArgs fallPoint =
        fallsFrom ? CreateClothingItemPositionArgs(*fallsFrom) : fallPointOf(*this);
    const Option<PaletteChoices> newColors =
        clothingItemToReplaceWith ? Some(clothingItemToReplaceWith->palettes()) : None;
    std::vector<EquipState> withoutSlot;
    // Handles one slot. If the character has it, the slot is dressed or undressed depending on
    // newColors. If not, the piece is put aside in colour mode and ignored otherwise.
    const auto change = [&](const Group& group, Handle<ClothingLibraryAssetSpineBase> garment, int index) {
        const auto support = supportOn(*this, group);
        if (support && newColors) {
            support->AddClothingByRemovingPrevious({garment, *newColors, index}, commonArgs, fallPoint);
        } else if (support) {
            support->RemoveClothing(commonArgs, fallPoint);
        } else if (newColors) {
            withoutSlot.push_back({garment, *newColors, index});
        }
    };

    for (const Handle<Single>& single : combinationOfAssets.singularAssets()) {
        change(single->asset()->group(), single, 0);
    }
    const std::vector<Combo::Piece> pieces = combinationOfAssets.oneOfTheSkinsAssets();
    // Has to come before the loop below, which would take a complete set apart and drop it piece
    // by piece. Afterwards those slots are empty, and only garments from incomplete sets or of
    // other kinds still fall one by one.
    dropWholeSets(*this, pieces, commonArgs, fallPoint);
    for (const Combo::Piece& piece : pieces) {
        change(piece.group, piece.asset, piece.index);
    }
    // Pieces the character cannot wear become loose items, so that none is lost when the combo
    // item is destroyed. If one of three pieces has no slot, two are worn and one falls.
    for (const EquipState& piece : withoutSlot) {
        ClothingSupport::CreateClothingItem(commonArgs, fallPoint, piece);
    }
}

// Covering works in both directions. If slot A lists B among its overrides, a garment for A takes
// off what is on B in the first loop, and a garment for B takes off what is on A in the second.
void EquipSingleSlotClothingItem(SpineCharacter& character, ClothingSupport& clothingSupport,
                                 SpineCharacterClothingItem& clothingItem, const PostLoadInitCommonArgs& commonArgs) {
    for (const Group& covered : clothingSupport.overridesSlots()) {
        if (const auto support = supportOn(character, covered)) {
            support->RemoveClothing(commonArgs, fallPointOf(character));
        }
    }
    const Group group = clothingItem.skinAsset()->GetSkinAsset(0)->group();
    for (const auto& [slot, entry] : character.clothedBodyParts()) {
        // The groups are compared through ByAssetName, not by their handles.
        if (std::ranges::any_of(entry.first->overridesSlots(),
                                [&](const Group& covered) { return ByAssetName()(covered, group); })) {
            entry.first->RemoveClothing(commonArgs, fallPointOf(character));
        }
    }
    // A single-slot garment has its skin at index 0, so from here on it is handled like a
    // multi-slot one.
    EquipMultiSlotClothingItem(character, clothingSupport, 0, clothingItem, commonArgs);
}

// Leaves the slots that cover each other alone, which only the single-slot path clears. The index
// must belong to a skin for the slot of this support, as the search for a fitting ensures.
void EquipMultiSlotClothingItem(SpineCharacter& character, ClothingSupport& clothingSupport, int assetIndex,
                                SpineCharacterClothingItem& clothingItem, const PostLoadInitCommonArgs& commonArgs) {
    clothingSupport.AddClothingByRemovingPrevious({clothingItem.skinAsset(), clothingItem.palettes(), assetIndex},
                                                  commonArgs, fallPointOf(character));
    CommonDestroyClothingItemMethod(clothingItem, commonArgs);
}

void EquipComboClothingItem(SpineCharacter& character, SpineCharacterClothingItem& clothingItem,
                            const PostLoadInitCommonArgs& commonArgs) {
    // The item is passed along for its palettes, which turns on the dressing mode, and must
    // therefore still exist during this call.
    character.RemoveClothingByCombiningThemIntoASingleAsset(*clothingItem.skinAsset().as<Combo>(), commonArgs,
                                                            clothingItem);
    CommonDestroyClothingItemMethod(clothingItem, commonArgs);
}

void CommonDestroyClothingItemMethod(SpineCharacterClothingItem& clothingItem,
                                     const PostLoadInitCommonArgs& commonArgs) {
    // What is stacked on the garment has to be let go while the item still exists, so that it is
    // not tied to something being destroyed. Callers do this as their last step and must not use
    // the item afterwards.
    clothingItem.dropWhatIsStacked();
    Spawning::UnsnapEverythingAndDestroy(clothingItem.GetInit(), commonArgs, Spawning::DeletePurpose::ForceDestroy);
}

} // namespace dv::game
