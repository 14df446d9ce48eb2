#pragma once

#include "core/values/min_max.h"
#include "engine/tween/tween.h"
#include "game/examination/holder_machine.h"
#include "game/touch/interaction_partners.h"

namespace dv::engine {
class TextMesh;
}

namespace dv::game {

class ScalesInit;
class WeighingScaleInit;

/// Weighs what lies in its holder: the pan sinks and the display counts to the new total.
class Scales final : public InteractableObjectBase {
public:
    using Init = ScalesInit;

    static void describe(TypeBuilder<Scales>& type);

    Scales();
    ~Scales() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return {&_snapperHolder, 1}; }

private:
    friend class ScalesInit;

    /// A `SnapperHolder`.
    Owned<ISerializedInteractable> _snapperHolder;
    Handle<TextMesh> _textMesh;
    Handle<Transform> _movablePart;
    /// The pan's local y with nothing on it, and at the full weight.
    MinMaxFloat _localMoveRange{0, -1};
    float _weightForMaxMove = 50;
    /// In seconds, for a change of the full weight; no change takes less than half a second.
    float _scalesApplyingWeightDuration = 2;
};

class ScalesInit final : public HolderMachineInit {
public:
    ScalesInit(Scales& backing, const Args& args);
    ~ScalesInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SnapperHolder& snapperHolder() const override;

    /// What the display shows now.
    float currentWeight() const { return _currentWeight; }

    /// The integer that the display shows for a weight: a half goes to the even one.
    static std::string DisplayedWeight(float weight);

private:
    void weigh(const SnappedList& snapped);

    Handle<Scales> _scales;
    Tween _scalesMoveTween;
    float _currentWeight = 0;
};

/// A place to drop weighable things on. It keeps nothing of what is dropped.
class WeighingScale final : public InteractableObjectBase {
public:
    using Init = WeighingScaleInit;

    static void describe(TypeBuilder<WeighingScale>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
};

class WeighingScaleInit final : public InteractableObjectBaseInit, public IWeighingScale {
public:
    WeighingScaleInit(WeighingScale& backing, const Args& args);

    SaveDataPtr CreateSaveData() const override;
    void AddWeight(IWeighable& weighable) override {}
};

} // namespace dv::game
