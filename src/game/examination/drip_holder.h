#pragma once

#include "core/reactive/tracker.h"
#include "core/values/min_max.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class TextMesh;
}

namespace dv::game {

class DripHolderInit;
class SnapperForwarder;
class SnapperHolderForwarder;
struct LiquidContainerState;

/// The drip stand: while its needle is on somebody, its monitor shows a changing pulse beside a blinking heart, and the
/// bag that hangs on it fills with blood until it is full. It is carried as one; it saves only its place, and the bag
/// keeps its own blood.
class DripHolder final : public InteractableObjectBase {
public:
    using Init = DripHolderInit;

    static void describe(TypeBuilder<DripHolder>& type);

    DripHolder();
    ~DripHolder() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    /// A `Draggable` and an `ObjectGroup`, which answer for the stand.
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    /// One frame of filling: the bag's next state, and whether it changed.
    static std::pair<LiquidContainerState, bool> FillStep(const LiquidContainerState& bag, const Color& blood,
                                                          float fillingRate);

private:
    friend class DripHolderInit;

    std::vector<Owned<ISerializedInteractable>> _properties;
    Handle<SnapperForwarder> _bloodGatheringNeedleSnapper;
    Handle<SnapperHolderForwarder> _bloodBagHolder;
    /// The most of a full bag that fills in a second.
    float _fillingRate = 0.2f;
    Color _bloodColor{1, 0, 0, 1};
    MinMaxInt _minMaxPulseNumber;
    Handle<TextMesh> _pulseText;
    Handle<SceneObject> _heartIcon;
    Handle<SceneObject> _monitor;
};

class DripHolderInit final : public InteractableObjectBaseInit {
public:
    DripHolderInit(DripHolder& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

private:
    void StartPulseUpdate(Option<MinMaxInt> range);

    Handle<DripHolder> _backing;
    DisposableTracker _pulseNumberUpdate;
    std::shared_ptr<bool> _isIconEnabled = std::make_shared<bool>(false);
};

} // namespace dv::game
