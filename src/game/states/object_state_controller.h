#pragma once

#include "game/dragging/drag_traits.h"
#include "game/objects/property.h"
#include "game/objects/references.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/initial_look.h"
#include "game/states/object_state.h"

namespace dv::game {

class Conditions;

/// What the rest of the game asks of an object that has states.
class IObjectStateController : public IHasDefaultRotation {
public:
    /// A dragged object that is among `itemsToCheckForHover` starts or stops overlapping this one.
    virtual void OnHover(const IObjectLocation& draggedObject) = 0;
    virtual void OnUnHover(const IObjectLocation& draggedObject) = 0;
    /// Empty before the post-load step.
    virtual const std::set<InteractableObjectHolderRef>& itemsToCheckForHover() const = 0;
    virtual bool HasSortingDataChanger() const = 0;
    /// Makes the states that rotate use these settings. An empty handle ends that.
    virtual void OverrideRotationIfPresent(Handle<ObjectRotationSettings> settings) = 0;
};

/// What each state had to save, by its index.
class ObjectStateControllerSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view STATES = "s";

    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    std::map<int, Json> states;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::ObjectStateController; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// Gives an object its states (docs/authoring/states.md). From the post-load step on, any change of anything that a
/// requirement has read makes every state choose and apply its settings again, in order and inside that change.
///
/// An object of a class of its own holds one as an `Owned` field, and passes on `initializeFor`, `SetStateFromSave`,
/// `PostLoadInit` and `CreateSaveData`. Requirements then look for their properties in that object.
class ObjectStateController final : public ISerializedInteractable, public IObjectStateController, public IInitialLook {
public:
    using SaveData = ObjectStateControllerSaveData;

    static void describe(TypeBuilder<ObjectStateController>& type);

    ObjectStateController() = default;
    explicit ObjectStateController(std::vector<Owned<IObjectState>> states) : _states(std::move(states)) {}

    /// Kept until the post-load step, which applies it on top of the first evaluation.
    void SetStateFromSave(const SaveData& saveData) { _maybeSaveData = saveData.states; }
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;

    void OnHover(const IObjectLocation& draggedObject) override;
    void OnUnHover(const IObjectLocation& draggedObject) override;
    const std::set<InteractableObjectHolderRef>& itemsToCheckForHover() const override;
    bool HasDefaultRotation() const override;
    bool SetsRotationOf(const Transform& transform) const override;
    bool HasSortingDataChanger() const override { return sortingDataChanger() != nullptr; }
    void OverrideRotationIfPresent(Handle<ObjectRotationSettings> settings) override;
    Option<SortingData> GetCustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                        const InteractableObjectBaseInit* snapperHolder) const override;

    /// For a copy that is only looked at. `args` may be empty.
    void SetDefaultStateWithoutBeingInitialized(CommonArgs args, Transform& transform);
    InitialLookStep initialLookStep() const override { return InitialLookStep::ObjectState; }
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void buildConditions(const PostLoadInitCommonArgs& commonArgs);
    StateContext context() const;
    void reevaluate();
    void letFingersReach(Transform& ui) const;
    IObjectState* sortingDataChanger() const;
    bool canHover(std::string_view verb, std::string_view caller) const;

    std::vector<Owned<IObjectState>> _states;

    CommonArgs _commonArgs;
    std::shared_ptr<Conditions> _conditions;
    RxVal<bool> _rotationEnabledRx;
    Handle<ObjectRotationSettings> _rotationOverride;
    std::map<int, Json> _maybeSaveData;
};

} // namespace dv::game
