/*
 * Works out when a patient's broken limb counts as cured, and names the fields of the symptom and
 * cure types for the type system. For a limb, what the patient holds and what it wears are zipped
 * into one reactive yes or no, which is worked out anew from both. DiseaseHospital subscribes to
 * that answer and keeps the first yes. The arm and leg cures share the test and differ in the kind
 * of item and the limb flag that they ask for.
 */
#include "game/health/limb_cures.h"

#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "game/health/diseases.h"
#include "game/objects/interactable_object.h"
#include "game/zones/zone_type.h"

namespace dv::game {

namespace {

using DiseaseType = DiseaseSymptoms::DiseaseType;

/// By a curing item of that kind on that side, or by clothing that heals the limb.
RxVal<bool> isLimbCured(const DiseaseCharacterParamsHospital& patient, bool isLeft, HandHeldType aid,
                        DiseaseType limb) {
    return Zip(patient.handheldData, patient.appliedClothing,
               [=](const DiseaseCharacterParamsHospital::HandheldData& hands, const std::vector<DiseaseType>& clothes) {
                   // A place in the map can be free, so the handle is tested before the item is
                   // asked for its kind. Side and kind are not enough: the item must also have the
                   // CuringItem property, so an ordinary glove cures nothing.
                   const auto holdsAid = [&](const auto& entry) {
                       const Handle<IHandHeld>& item = entry.second;
                       return entry.first.first == isLeft && item && item->handHeldType() == aid &&
                              item->init().template HasProperty<CuringItem>();
                   };
                   const auto healsLimb = [&](DiseaseType healed) {
                       // One value can carry several flags. Clothing with 12 (4 + 8) heals either
                       // arm, as 12 & 4 is 4, while None, which is 1, gives 1 & 4 = 0.
                       return (static_cast<int>(healed) & static_cast<int>(limb)) != 0;
                   };
                   return std::ranges::any_of(hands, holdsAid) || std::ranges::any_of(clothes, healsLimb);
               });
}

} // namespace

void DiseaseSymptoms::describe(TypeBuilder<DiseaseSymptoms>& type) {
    type.field("_animation", &DiseaseSymptoms::animation);
    type.field("_limbDiseaseIndicator", &DiseaseSymptoms::limbDiseaseIndicator);
}

void DiseaseCureInZone::describe(TypeBuilder<DiseaseCureInZone>& type) {
    type.field("_cureDuration", &DiseaseCureInZone::_cureDuration);
    type.field("_zoneType", &DiseaseCureInZone::_zoneType);
}

void DiseaseCureLaser::describe(TypeBuilder<DiseaseCureLaser>& type) {
    type.base<DiseaseCureInZone>();
    type.field("_snapType", &DiseaseCureLaser::_snapType);
}

void DiseaseCureCastArm::describe(TypeBuilder<DiseaseCureCastArm>& type) {
    type.field("_isLeftHand", &DiseaseCureCastArm::_isLeftHand);
}

RxVal<bool> DiseaseCureCastArm::isGiven(const DiseaseCharacterParamsHospital& patient) const {
    return isLimbCured(patient, _isLeftHand, HandHeldType::Glove,
                       _isLeftHand ? DiseaseType::BrokenLeftArm : DiseaseType::BrokenRightArm);
}

void DiseaseCureCastLeg::describe(TypeBuilder<DiseaseCureCastLeg>& type) {
    type.field("_isLeftLeg", &DiseaseCureCastLeg::_isLeftLeg);
}

RxVal<bool> DiseaseCureCastLeg::isGiven(const DiseaseCharacterParamsHospital& patient) const {
    return isLimbCured(patient, _isLeftLeg, HandHeldType::HandHeld,
                       _isLeftLeg ? DiseaseType::BrokenLeftLeg : DiseaseType::BrokenRightLeg);
}

DiseaseHospital::DiseaseHospital(const DiseaseCharacterParamsHospital& diseaseParams,
                                 const IDiseaseCureSettings* cureSettings, const ITracker& tracker) {
    if (cureSettings) {
        cureSettings->isGiven(diseaseParams).Subscribe(tracker, [isCured = _isCured](bool isGiven) {
            // A no is ignored, so taking the glove or the clothing off again does not undo the
            // cure.
            if (isGiven) {
                isCured.setValue(true);
            }
        });
    }
}

} // namespace dv::game
