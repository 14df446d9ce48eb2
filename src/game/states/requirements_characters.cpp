/*
 * Tests what is true of a spine character: its emotions, skins, disease, variables, zones and what
 * is snapped to its body parts. Each test gets one record from the conditions through
 * `check.read`, which takes in the record's apply type before the test looks at the contents, so a
 * test that fails can still make the change more immediate. An object without that record fails
 * the test, whichever way its fields are set. The classes can be reached from outside only through
 * the registration at the end.
 */
#include "core/collections/sequences.h"
#include "core/types/type_registry.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/emotions/emotion.h"
#include "game/figures/figure_runtime.h"
#include "game/health/diseases.h"
#include "game/states/conditions.h"

namespace dv::game {
namespace {

// Null entries are passed over before SameEmotion is asked, and a state with no entries shows
// nothing.
bool shows(const SpineCharacterEmotionCondition& record, const Handle<TovoSpineCharacterEmotion>& emotion) {
    return std::ranges::any_of(*record.state, [&](const auto& shown) { return shown && SameEmotion(shown, emotion); });
}

struct HasObjectsInZoneSpineCharacterRequirement final : IRequirement {
    static void describe(TypeBuilder<HasObjectsInZoneSpineCharacterRequirement>& type) {
        type.field("_bodyPartTag", &HasObjectsInZoneSpineCharacterRequirement::bodyPartTag);
        type.field("_assetGuidForValidation", &HasObjectsInZoneSpineCharacterRequirement::assetGuidForValidation);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.objectsInZoneCharacter());
        // The tag is checked with `contains` first, so a body part that the record does not list
        // makes this false and `at` is not reached.
        return record && record->bodyParts->contains(bodyPartTag) &&
               record->bodyParts->at(bodyPartTag).hasObjectsInZoneCondition();
    }

    std::string bodyPartTag;
    std::string assetGuidForValidation;
};

/// Without a disease, the character is well.
struct SpineCharacterDiseaseRequirement final : IRequirement {
    static void describe(TypeBuilder<SpineCharacterDiseaseRequirement>& type) {
        type.field("_maybeDiseaseRequiredToBePresent",
                   &SpineCharacterDiseaseRequirement::maybeDiseaseRequiredToBePresent);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.spineCharacterDisease());
        // A missing record is not the same as a well character: without one this is false even
        // when no disease is asked for.
        return record && DiseaseData::same(record->disease, maybeDiseaseRequiredToBePresent);
    }

    Handle<DiseaseData> maybeDiseaseRequiredToBePresent;
};

// Holds while the variable's asset is among those in the record's state. There is no field for
// asking that it be absent.
struct SpineCharacterBoolVariableRequirement final : IRequirement {
    static void describe(TypeBuilder<SpineCharacterBoolVariableRequirement>& type) {
        type.field("_variable", &SpineCharacterBoolVariableRequirement::variable);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.spineCharacterBoolVariable());
        return record && record->state->contains(variable.asset);
    }

    TovoSpineBoolSerialized variable;
};

struct SpineCharacterEnumVariableRequirement final : IRequirement {
    static void describe(TypeBuilder<SpineCharacterEnumVariableRequirement>& type) {
        type.field("_variable", &SpineCharacterEnumVariableRequirement::variable);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.spineCharacterEnumVariable());
        // The state is searched for the enum case, so another case of the same enum does not
        // count.
        return record && record->state->contains(variable.enumCase());
    }

    TovoSpineEnumCase variable;
};

struct SpineCharacterEmotionRequirement final : IRequirement {
    static void describe(TypeBuilder<SpineCharacterEmotionRequirement>& type) {
        type.field("_emotion", &SpineCharacterEmotionRequirement::emotion).notNull();
        type.field("_invert", &SpineCharacterEmotionRequirement::invert);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.spineCharacterEmotion());
        // With `invert` set, a shown emotion gives true != true, which fails, and one that is not
        // shown gives false != true, which holds. Without a record both settings fail, so `invert`
        // does not mean "has no emotions".
        return record && shows(*record, emotion) != invert;
    }

    Handle<TovoSpineCharacterEmotion> emotion;
    bool invert = false;
};

// Holds if at least one emotion of the set is shown, so an empty set never holds. The set is
// dereferenced without a check of its own, which is why the field has to be non-null.
struct SpineCharacterAnyEmotionFromSetRequirement final : IRequirement {
    static void describe(TypeBuilder<SpineCharacterAnyEmotionFromSetRequirement>& type) {
        type.field("_emotionSet", &SpineCharacterAnyEmotionFromSetRequirement::emotionSet).notNull();
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.spineCharacterEmotion());
        return record && std::ranges::any_of(emotionSet->allEmotions(),
                                             [&](const auto& emotion) { return shows(*record, emotion); });
    }

    Handle<TovoSpineCharacterEmotionSet> emotionSet;
};

struct SpineCharacterSkinPresentRequirement final : IRequirement {
    static void describe(TypeBuilder<SpineCharacterSkinPresentRequirement>& type) {
        type.field("_asset", &SpineCharacterSkinPresentRequirement::asset).notNull();
        type.field("_shouldExist", &SpineCharacterSkinPresentRequirement::shouldExist);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.spineCharacterSkinPresent());
        return record && record->skinsPresent->ContainsSkinAsset(asset) == shouldExist;
    }

    Handle<TovoSpineAnimationSkinAssetBase> asset;
    // Left at its default, the requirement asks that the skin be absent.
    bool shouldExist = false;
};

// Goes from the character to the tagged body part, then to that part's snapper, and looks there
// for a live object snapped as one of the listed types. A break anywhere on that path means that
// nothing is snapped.
struct SpineCharacterHasSomethingSnappedRequirement final : IRequirement {
    static void describe(TypeBuilder<SpineCharacterHasSomethingSnappedRequirement>& type) {
        type.field("_snapTypes", &SpineCharacterHasSomethingSnappedRequirement::snapTypes).notNull();
        type.field("_bodyPartTag", &SpineCharacterHasSomethingSnappedRequirement::bodyPartTag);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.spineCharacterHasSomethingSnapped());
        // A record may come without a character, and then there is no part to look up. Both cases
        // end in the null check below.
        const Handle<BodyPart> part = record && record->sc ? bodyPartTag.GetBodyPart(*record->sc) : nullptr;
        if (!part || !part->snapperHolder()) {
            return false;
        }
        const SnappedList snapped = part->snapperHolder()->snapperHolder().currentlySnapped().value();
        return std::ranges::any_of(snapped, [this](const SnappedState& state) {
            // Whether the entry is alive is asked before its holder data is used, so an entry that
            // is no longer alive does not count. The type compared is the default snap type of the
            // resolved pair, and an empty `snapTypes` matches nothing.
            return state.isAlive() && Contains(snapTypes, state.holderData.resolvedPair.maybeDefaultSnapType());
        });
    }

    std::vector<Handle<SnapType>> snapTypes;
    TovoSpineBodyPartTag bodyPartTag;
};

} // namespace

// A new kind in this source needs its line here as well, since its class is in an unnamed
// namespace and cannot be named from elsewhere.
void registerCharacterRequirements(TypeRegistry& types) {
    types.addKind<IRequirement, HasObjectsInZoneSpineCharacterRequirement>("HasObjectsInZoneSpineCharacterRequirement");
    types.addKind<IRequirement, SpineCharacterDiseaseRequirement>("SpineCharacterDiseaseRequirement");
    types.addKind<IRequirement, SpineCharacterBoolVariableRequirement>("SpineCharacterBoolVariableRequirement");
    types.addKind<IRequirement, SpineCharacterEnumVariableRequirement>("SpineCharacterEnumVariableRequirement");
    types.addKind<IRequirement, SpineCharacterEmotionRequirement>("SpineCharacterEmotionRequirement");
    types.addKind<IRequirement, SpineCharacterAnyEmotionFromSetRequirement>(
        "SpineCharacterAnyEmotionFromSetRequirement");
    types.addKind<IRequirement, SpineCharacterSkinPresentRequirement>("SpineCharacterSkinPresentRequirement");
    types.addKind<IRequirement, SpineCharacterHasSomethingSnappedRequirement>(
        "SpineCharacterHasSomethingSnappedRequirement");
}

} // namespace dv::game
