#pragma once

// How a sprite-rig character is cured of a broken limb: by holding or wearing the right thing.

#include "core/reactive/rx_ref.h"
#include "game/dragging/hand_held_interface.h"
#include "game/snapping/snap_types.h"

namespace dv::game {

class ZoneEntering;

struct DiseaseSymptoms {
    /// Flags. Even `None` has a bit of its own.
    enum class DiseaseType {
        None = 1,
        Flu = 2,
        BrokenLeftArm = 4,
        BrokenRightArm = 8,
        BrokenLeftLeg = 16,
        BrokenRightLeg = 32,
        Dizziness = 64,
        Teeth = 128,
    };

    static void describe(TypeBuilder<DiseaseSymptoms>& type);

    std::string animation;
    DiseaseType limbDiseaseIndicator = DiseaseType::None;
};

/// What a cure may watch of its patient.
struct DiseaseCharacterParamsHospital {
    /// By whether it is the left hand, and by the kind of item. An empty handle for a free place.
    using HandheldData = std::map<std::pair<bool, HandHeldType>, Handle<IHandHeld>>;

    RxVal<std::vector<Handle<ZoneEntering>>> objectsInHeadZone;
    RxVal<HandheldData> handheldData;
    /// For each piece that it wears, the diseases which that heals.
    RxVal<std::vector<DiseaseSymptoms::DiseaseType>> appliedClothing;
    RxVal<Option<IResolvedSnapTypePair>> currentCharacterSnappedPair;
};

class IDiseaseCureSettings : public Object {
public:
    /// Whether the patient has had this cure. A kind that machines give never says so by itself.
    virtual RxVal<bool> isGiven(const DiseaseCharacterParamsHospital& patient) const { return {}; }
};

/// A cure that takes a while in certain zones.
class DiseaseCureInZone : public IDiseaseCureSettings {
public:
    static void describe(TypeBuilder<DiseaseCureInZone>& type);

    float duration() const { return _cureDuration; }
    std::span<const Handle<ZoneTypeObject>> zones() const { return _zoneType; }

private:
    float _cureDuration = 0;
    std::vector<Handle<ZoneTypeObject>> _zoneType;
};

class DiseaseCureNasalSpray final : public DiseaseCureInZone {};
class DiseaseCureTeeth final : public DiseaseCureInZone {};

class DiseaseCureLaser final : public DiseaseCureInZone {
public:
    static void describe(TypeBuilder<DiseaseCureLaser>& type);

    const Handle<CharacterSnapType>& snapperType() const { return _snapType; }

private:
    Handle<CharacterSnapType> _snapType;
};

/// A curing glove on that hand, or clothing that heals that arm.
class DiseaseCureCastArm final : public IDiseaseCureSettings {
public:
    static void describe(TypeBuilder<DiseaseCureCastArm>& type);
    explicit DiseaseCureCastArm(bool isLeftHand = false) : _isLeftHand(isLeftHand) {}

    RxVal<bool> isGiven(const DiseaseCharacterParamsHospital& patient) const override;

private:
    bool _isLeftHand;
};

/// A crutch in the hand of that side, or clothing that heals that leg.
class DiseaseCureCastLeg final : public IDiseaseCureSettings {
public:
    static void describe(TypeBuilder<DiseaseCureCastLeg>& type);
    explicit DiseaseCureCastLeg(bool isLeftLeg = false) : _isLeftLeg(isLeftLeg) {}

    RxVal<bool> isGiven(const DiseaseCharacterParamsHospital& patient) const override;

private:
    bool _isLeftLeg;
};

class IDisease {
public:
    virtual ~IDisease() = default;

    /// Once true, it stays so.
    virtual RxVal<bool> isCured() const = 0;
    virtual void ForceCure() = 0;
};

/// Watches a patient for its cure until the tracker ends.
class DiseaseHospital final : public IDisease {
public:
    /// Without settings, only `ForceCure` cures.
    DiseaseHospital(const DiseaseCharacterParamsHospital& diseaseParams, const IDiseaseCureSettings* cureSettings,
                    const ITracker& tracker);

    RxVal<bool> isCured() const override { return _isCured; }
    void ForceCure() override { _isCured.setValue(true); }

private:
    RxRef<bool> _isCured;
};

} // namespace dv::game
