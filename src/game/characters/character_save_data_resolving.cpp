/*
 * Fits a saved record to a given character. Each helper walks what the character offers, takes the
 * saved value where one matches, fills gaps with a default or a random draw, and reports saved
 * entries that nothing claimed. Resolve gathers their results into one record and adds the
 * disease, body parts, emotions and baby. A baby's record goes through the same Resolve against
 * its template's character, so the work recurses. The character itself is only read, and because
 * of the random draws two calls on one record can give different results.
 */
#include "core/collections/random_choice.h"
#include "core/text/strings.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/clothing/palette_choices.h"
#include "game/figures/figure_runtime.h"
#include "game/health/diseases.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

namespace {

using Cases = std::vector<Handle<TovoSpineEnumCaseAsset>>;

// For messages only: the entries a=x and b=y come out as "a->x, b->y".
template <class V>
std::string pairsText(const OrderedMap<std::string, V>& saved) {
    return MkStr(ToVector(saved, [](const auto& pair) { return pair.first + "->" + ToString(pair.second); }), ", ");
}

// The prefix goes before each name: cases A and B with the prefix "T->" give "T->A, T->B".
std::string namesText(const Cases& cases, const std::string& prefix = "") {
    return MkStr(ToVector(cases, [&](const auto& value) { return prefix + value->name(); }), ", ");
}

PaletteChoices resolveSharedPalettes(const TextMap& saved, const SpineCharacter& character,
                                     const CharacterResolveArgs& args) {
    // Saved choices come first, whether or not a default skin needs them. A palette that is gone
    // is logged as a critical bad reference, while an index that is gone counts as a repair.
    PaletteChoices choices = args.resolvePalettes(
        saved,
        [&](const std::string& palette) {
            args.logError(format("Shared palette `{}` not found in build!", palette),
                          ErrorCategory::Critical_BadReferenceById);
        },
        [&](const std::string& palette, const std::string& id) {
            args.repaired(format("Shared palette `{}` index `{}` not found! Setting random.", palette, id));
        });
    Palettes needed;
    for (const auto& skin : character.characterAnimation().skinsToApplyByDefault()) {
        skin->GetSharedColorPalettes_CanHaveDuplicates(needed, args.templatesCache);
    }
    for (const auto& palette : needed) {
        // The list of needed palettes can hold duplicates. This test keeps a saved choice from
        // being overwritten, and also means a palette listed twice is drawn once, since the first
        // pass has set it.
        if (!choices.contains(palette)) {
            choices.set(palette, palette->randomEntryOrDefaultIdx());
        }
    }
    return choices;
}

auto resolveEnums(const TextMap& saved, const SpineCharacter& character, const CharacterResolveArgs& args) {
    decltype(CharacterVariables::enums) enums;
    // Starts as everything saved and loses each entry whose type is recognised; what remains after
    // the loop is reported.
    TextMap unknown = saved;
    for (const auto& [type, listed] : character.customizableEnums()) {
        const auto* declared = character.characterAnimation().enumVariables().find(type);
        // An enum that the figure does not declare is skipped before its entry is erased from the
        // unknown ones, so a saved value for it is reported below as not found. With
        // limitToDefaults the character's own list of cases is used instead, and a missing
        // declaration does not matter.
        if (!declared && !args.limitToDefaults) {
            continue;
        }
        const Cases& cases = args.limitToDefaults ? listed.cases : declared->cases;
        unknown.erase(type->address());

        const std::string* savedCase = saved.find(type->address());
        // Three outcomes follow. With cases A and B, a saved A is kept; a saved C is reported and
        // replaced by A or B; with nothing saved, a case is drawn only if addCustomizableEnums is
        // set, and otherwise the enum stays out of the result.
        auto value = FirstOpt(cases, [&](const auto& each) { return savedCase && each->address() == *savedCase; });
        if (!value && savedCase) {
            args.repaired(format("Enum value `{}` not found in `{}` enum, assigning random. Available: [{}]",
                                 *savedCase, type->address(), namesText(cases)));
            value = RandomItemSafe(cases);
        } else if (!value && args.addCustomizableEnums) {
            value = RandomItemSafe(cases);
            if (args.logErrorIfValueWereNotSet) {
                const std::string chosen = value ? type->name() + "->" + (*value)->name() : "none";
                args.repaired(format("Enum value `{}` not found, assigning random: {} Saved=[{}]. Possible=[{}]",
                                     type->name(), chosen, pairsText(saved), namesText(cases, type->name() + "->")));
            }
        }
        // The random pick can come back empty, so the enum is then left unset.
        if (value) {
            enums.set(type, *value);
        }
    }
    for (const auto& [address, value] : unknown) {
        args.repaired(format("Enum `{}` not found, skipping.", address));
    }
    return enums;
}

auto resolveBools(const OrderedMap<std::string, bool>& saved, const SpineCharacter& character,
                  const CharacterResolveArgs& args) {
    decltype(CharacterVariables::bools) bools;
    auto unknown = saved;
    for (const auto& [variable, defaultState] : character.customizableBools()) {
        const bool* savedValue = saved.find(variable.asset->address());
        // The default state is drawn only when nothing was saved, so a saved false is kept and not
        // mistaken for a missing value.
        const bool value = savedValue ? *savedValue : SpineCharacter::draw(defaultState);
        // A missing variable whose default is False is filled in without a message, even when
        // messages for unset values are on.
        if (!savedValue && args.logErrorIfValueWereNotSet && defaultState != SpineCharacter::BoolDefaultState::False) {
            args.repaired(format("Bool `{}` not found, assigning `{}`. Saved=[{}].", variable.asset->name(),
                                 ToString(value), pairsText(saved)));
        }
        bools.set(variable.asset, value);
        unknown.erase(variable.asset->address());
    }
    for (const auto& [address, value] : unknown) {
        args.repaired(format("Bool `{}` not found, skipping.", address));
    }
    return bools;
}

auto resolveFloats(const OrderedMap<std::string, float>& saved, const SpineCharacter& character,
                   const CharacterResolveArgs& args) {
    decltype(CharacterVariables::floats) floats;
    auto unknown = saved;
    for (const TovoSpineFloat& variable : character.customizableFloats()) {
        // Erased before the lookup, so the variable counts as known on both paths, including the
        // early continue.
        unknown.erase(variable.name());
        if (const float* value = saved.find(variable.name())) {
            floats.set(variable, *value);
            continue;
        }
        const FloatEffects* declared = character.characterAnimation().floatVariables().find(variable);
        // Without a saved value the figure's declared default is used, and a random fraction only
        // when the figure declares none.
        floats.set(variable, declared ? declared->defaultValue : rng().fraction());
        if (args.logErrorIfValueWereNotSet) {
            args.repaired(format("Float `{}` not found, assigning {}. Saved=[{}].", variable.name(),
                                 declared ? "`" + ToString(declared->defaultValue) + "`" : "random", pairsText(saved)));
        }
    }
    for (const auto& [name, value] : unknown) {
        args.repaired(format("Float `{}` not found, skipping.", name));
    }
    return floats;
}

Baby resolveBaby(const BabySaveData& baby, const CharacterResolveArgs& args) {
    const SpineCharacterAddressableRef reference(baby.babyTemplate);
    // Asked first without the cache's own message, so that a template that is gone is told of once, below.
    const bool exists = static_cast<bool>(args.bundlesCache.Load<InteractableObjectHolder>(reference.address(), false));
    const auto loaded = exists ? reference.LoadCustomInteractableTemplate(args.bundlesCache) : None;
    if (!loaded) {
        // The null result leaves the character with no baby; the rest of its record is still
        // resolved.
        Log::Error("Baby template `" + baby.babyTemplate + "` not found!");
        return nullptr;
    }
    SpawnableInstanceId instanceId = baby.instanceId;
    // An id of nothing but spaces counts as unset too. The new id goes into the resolved record
    // only; the saved one is not changed.
    if (Trim(instanceId.v).empty()) {
        Log::Error("Baby instance id not set, setting one. Please override default save.");
        instanceId = SpawnableInstanceId::Generate();
    }
    // The same args are passed down, so the caller's flags and message callbacks hold for the baby
    // as well. Its saveData must not be null here; readBaby sets one even when the record has
    // none.
    return std::make_shared<BabySaveDataResolved>(instanceId, reference, baby.saveData->Resolve(*loaded->first, args));
}

} // namespace

CharacterSaveDataResolved CharacterSaveData::Resolve(const SpineCharacter& character,
                                                     const CharacterResolveArgs& args) const {
    Resolved resolved;
    resolved.sharedPalettes = resolveSharedPalettes(sharedPalettes, character, args);
    resolved.enums = resolveEnums(enums, character, args);
    resolved.bools = resolveBools(bools, character, args);
    resolved.floats = resolveFloats(floats, character, args);
    if (maybeDisease) {
        resolved.maybeDisease = args.bundlesCache.LoadDataAsset<DiseaseData>({*maybeDisease}, false, false);
        // A disease that cannot be loaded leaves the handle empty, so the character comes back
        // without one.
        if (!resolved.maybeDisease) {
            args.repaired(format("Disease `{}` not found!", *maybeDisease));
        }
    }
    // The character's body parts lead, not the record's. A saved tag that the character lacks is
    // dropped without a message, and a part with no saved entry is resolved from an empty one, so
    // it still gets its place in the result.
    for (const auto& bodyPart : character.bodyParts()) {
        const BodyPartSaveData* saved = bodyParts.find(bodyPart->saveTag());
        resolved.bodyParts.set(bodyPart->saveTag(),
                               saved ? saved->Resolve(*bodyPart, args) : BodyPartSaveData().Resolve(*bodyPart, args));
    }
    if (maybeEmotions) {
        resolved.maybeEmotions = maybeEmotions->Resolve(args.bundlesCache);
    }
    if (maybeBaby) {
        resolved.maybeBaby = resolveBaby(*maybeBaby, args);
    }
    return resolved;
}

} // namespace dv::game
