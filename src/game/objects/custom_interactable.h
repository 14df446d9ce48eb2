#pragma once

#include "game/objects/interactable_object.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

class CustomInteractableInit;
class CustomInteractableSaveData;

/// An object that is nothing but an ordered list of properties, as most objects are.
class CustomInteractable final : public InteractableObjectBase {
public:
    using Init = CustomInteractableInit;
    using SaveData = CustomInteractableSaveData;

    static void describe(TypeBuilder<CustomInteractable>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    std::string ToString() const { return "CustomInteractable(" + debugName() + ")"; }

private:
    std::vector<Owned<ISerializedInteractable>> _properties;
};

/// The record of a custom object: its place, and under "prs" the records of those properties that have any.
class CustomInteractableSaveData final : public ISaveData {
public:
    /// Made with the record, in the same blocks when a save makes it.
    using PropertyStates = std::vector<PropertySaveDataPtr, ScopeAllocator<PropertySaveDataPtr>>;

    CustomInteractableSaveData(BaseSaveData baseSaveData, PropertyStates propertyStates);
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const PropertyStates propertyStates;

    SaveDataType GetDataType() const override { return SaveDataType::Custom; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return baseSaveData.position; }
    void restore(const RestoreArgs& args) const override;
    ValidationErrors ValidateSaveFile(const std::string& context) const override;
    std::vector<ICustomValidationObjectProvider::Entry> GiveObjectsToValidateForSaveFile() const override;
    std::string ToString() const override;
};

/// Hands each step of an object's life to its properties, in their authored order.
class CustomInteractableInit final : public InteractableObjectBaseInit, public IUpdatable, public IFixedUpdatable {
public:
    CustomInteractableInit(CustomInteractable& backing, const Args& args);

    std::span<const Owned<ISerializedInteractable>> properties() const { return backing().properties(); }

    /// A record that fails is logged, and the others are still restored.
    void SetStateFromSave(const CustomInteractableSaveData& saveData, const RestoreArgs& args);
    /// A property that fails is logged, and ends this object's post-load with its exception.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    IUpdatable* HasUpdate() override;
    IFixedUpdatable* HasFixedUpdate() override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    SortingData CustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                             const InteractableObjectBaseInit* snapperHolder) const override;
    std::string ToString() const override;

private:
    friend class PropertyRestore;

    void Update() override;
    void FixedUpdate() override;

    std::string _debugName;
    std::vector<Handle<IUpdatable>> _updatableProperties;
    std::vector<Handle<IFixedUpdatable>> _fixedUpdatableProperties;
    /// Records of kinds that this build has no property for. They go back into the next save.
    std::vector<PropertySaveDataPtr> _foreignStates;
    /// An object is given its depth only when its floor is shown. For as long as it is where loading left it, the
    /// recorded depth goes back into the save, so that the same world gives the same file.
    Option<float> _recordedDepth;
    Vector3 _positionAfterLoading;
    /// Bit `i` is set when property `i` is of a kind that never makes a record, which a save passes over.
    std::uint64_t _propertiesWithoutRecords = 0;
};

} // namespace dv::game
