/*
 * Takes a character's live state into a record and puts a record back onto a character, with
 * pregnancy and birth built on the same two directions. Saving reads the figure, body parts,
 * emotions, disease and baby. Restoring sets the general state first, then emotions, then body
 * parts, and ends by dropping colour choices that nothing uses any more. A birth spawns the baby's
 * template and restores the carried record onto it, and only then ends the pregnancy.
 */
#include "core/collections/sequences.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/figures/figure_runtime.h"
#include "game/health/diseases.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/object_queries.h"
#include "game/sorting/sorting_manager.h"

namespace dv::game {

PropertySaveDataPtr SpineCharacter::CreateSaveData() const {
    return CreateSaveData2(true, true).ToSaveData();
}

// The flags leave out parts of the state: without saveSnapperHolders the body parts are told to
// omit their holders, and without saveDiseases the disease stays empty in the record.
CharacterSaveDataResolved SpineCharacter::CreateSaveData2(bool saveSnapperHolders, bool saveDiseases) const {
    TovoSpineAnimationInit& figure = animationInit();
    CharacterSaveDataResolved record;
    record.sharedPalettes = figure.activeSharedColorPalettes();
    // Each map is given its room at once rather than as it grows, since every save does this for every character.
    record.enums.reserve(_customizableEnums.size());
    record.bodyParts.reserve(_bodyParts.size());
    record.bools.reserve(_customizableBools.size());
    record.floats.reserve(_customizableFloats.size());
    for (const auto& value : figure.getEnums()) {
        // The figure can have enum values that are not customizable for this character; those are
        // not recorded.
        if (_customizableEnums.contains(value->enumType())) {
            record.enums.set(value->enumType(), value);
        }
    }
    for (const auto& bodyPart : _bodyParts) {
        record.bodyParts.set(bodyPart->saveTag(), BodyPartSaveDataResolved::of(*bodyPart, saveSnapperHolders));
    }
    if (emotions() && _hasEmotions) {
        record.maybeEmotions = emotions()->CreateSaveData();
    }
    for (const TovoSpineBoolSerialized& variable : _customizableBools.keys()) {
        record.bools.set(variable.asset, GetBool(variable));
    }
    for (const TovoSpineFloat& variable : _customizableFloats) {
        const float value = figure.GetFloat(variable).value();
        // Here -1 marks a float that was never set. It is logged, and the value is still recorded
        // so that the variable keeps its entry.
        if (value == -1) {
            Log::Error(format("Float {} was not initialized!", variable));
        }
        record.floats.set(variable, value);
    }
    if (saveDiseases) {
        record.maybeDisease = currentDisease();
    }
    record.maybeBaby = _pregnancyBabyData;
    return record;
}

// Null when the character has no diseases controller.
Handle<DiseaseData> SpineCharacter::currentDisease() const {
    return _diseasesControllerInit ? _diseasesControllerInit->currentDiseaseData().value() : nullptr;
}

void SpineCharacter::SetStateFromSave(const CharacterSaveDataResolved& saveData,
                                      const CharacterRestoreOptions& options) {
    // SetState takes a full set of values, so whatever the options exclude is passed back as it is
    // now: the current disease for an appearance-only restore, and the current baby when
    // setPregnancy is off.
    SetState(saveData, options.applyJustAppearanceProperties ? currentDisease() : saveData.maybeDisease,
             options.setPregnancy ? saveData.maybeBaby : _pregnancyBabyData, options.addCustomizableEnums);

    if (emotions() && saveData.maybeEmotions) {
        // Emotions can refer to other objects, which need the resolver from the gameplay args.
        // Without those args only the voice is restored.
        if (const SaveDataArgsForGameplay* gameplay = options.gameplayArgs) {
            emotions()->SetStateFromSave(*saveData.maybeEmotions, *gameplay->commonArgs.resolver,
                                         gameplay->setStateFromSaveResults);
        } else {
            emotions()->SetStateFromSaveVoiceAsset(*saveData.maybeEmotions);
        }
    }

    ITemplatesCache& templatesCache = animationInit().templatesCache();
    for (const auto& bodyPart : _bodyParts) {
        if (const BodyPartSaveDataResolved* record = saveData.bodyParts.find(bodyPart->saveTag())) {
            record->applyTo(*bodyPart, options.gameplayArgs);
        } else {
            // A part the record does not mention gets a random default rather than keeping what it
            // had.
            bodyPart->SetRandomDefault(templatesCache);
        }
    }
    // Must come last: it judges by the skins and clothing that the body parts have now, and run
    // earlier it would judge by the old ones.
    CleanUpNotUsedSharedPalettes(templatesCache);
}

void SpineCharacter::CleanUpNotUsedSharedPalettes(ITemplatesCache& templatesCache) {
    Palettes used;
    for (const auto& skin : _characterAnimation->skinsToApplyByDefault()) {
        skin->GetSharedColorPalettes_CanHaveDuplicates(used, templatesCache);
    }
    // Those can do without a choice of their own.
    std::erase_if(used, [](const auto& palette) { return palette->fallbackPalette().isSome(); });

    // Collected after the erase above, so a palette with a fallback is still kept when a body
    // part's skin or clothing uses it. If only a default skin uses it, its choice is removed.
    for (const auto& bodyPart : _bodyParts) {
        if (const auto skin = bodyPart->skin().value()) {
            skin->GetSharedColorPalettes_CanHaveDuplicates(used, templatesCache);
        }
        if (const auto worn = bodyPart->clothing() ? bodyPart->clothing()->equippedClothing() : None) {
            worn->clothingAsset->AllSharedPalettes_canHaveDuplicates(used, templatesCache);
        }
    }
    // Loops over a separate set of choices, because RemoveSharedColorPalette changes the figure's
    // active ones during the loop.
    for (const auto& [palette, index] : PaletteChoices(animationInit().activeSharedColorPalettes())) {
        if (!Contains(used, palette)) {
            animationInit().RemoveSharedColorPalette(palette);
        }
    }
}

Option<std::string> SpineCharacter::kindToWaitFor() const {
    return emotions() ? Some(std::string("character")) : None;
}

void SpineCharacter::SetPregnancyData(Baby value) {
    _pregnancyBabyData = std::move(value);
    const bool isPregnant = _pregnancyBabyData != nullptr;
    // The figure's variable is touched only when it really changes, so replacing one baby with
    // another does not mark the skins dirty. The data above is replaced in any case, even for a
    // character without this variable.
    if (_canGetPregnant && GetBool(_canGetPregnant->boolVariable) != isPregnant) {
        SetBool(_canGetPregnant->boolVariable, isPregnant);
        skinsAreDirty = true;
    }
}

// Returns an empty handle when there is no baby or the spawn fails. In the second case the
// pregnancy stays, since it is cleared only after the newborn has its state.
Handle<SpineCharacter> SpineCharacter::GiveBirth(Vector3 worldPositionTarget,
                                                 const PostLoadInitCommonArgs& commonArgs) {
    const Baby baby = _pregnancyBabyData;
    if (!baby) {
        Log::Error(format("Trying to take birth from `{}`, but it's not pregnant!", debugName()));
        return {};
    }
    // Uses the instance id stored with the baby, so the newborn appears under the id that its
    // record already carried.
    const SpawnableObjectId id(baby->babyTemplate.address(), baby->instanceId);
    const Handle<SpineCharacter> born =
        baby->babyTemplate.Spawn(worldPositionTarget, commonArgs, SpawnableLocation(id));
    if (!born) {
        Log::Error(format("Failed to spawn baby from `{}` at `{}`!", debugName(), worldPositionTarget));
        return {};
    }
    // The lookup finds nothing for any id, so restoring the newborn gets no other object's record
    // through it.
    const SaveDataLookup noRecords = [](const IObjectId&) { return nullptr; };
    SetStateFromSaveResult ignored;
    const SaveDataArgsForGameplay gameplayArgs{{born->init(), commonArgs, noRecords, ignored}};
    born->SetStateFromSave(baby->saveData, {.gameplayArgs = &gameplayArgs});
    SetPregnancyData(nullptr);
    // A newborn that nothing takes lands where it would land if it were let go there, not in the air.
    if (!IsSnappedToSomething(born->init())) {
        SortingManager::NoteFloorLeft(born->init(), init());
        born->init().TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
    }
    return born;
}

} // namespace dv::game
