#pragma once

#include "core/collections/serializable_dictionary.h"
#include "game/actions/triggered_actions.h"
#include "game/clickables/clickable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::game {

class ObjectStateController;
class PackingMachineInit;
class SnapperHolder;

/// A tap on it brings out a box as wide as the widest thing in its holder. What becomes of the things and of the box
/// is up to its two lists of actions and its states.
class PackingMachine final : public InteractableObjectBase {
public:
    using Init = PackingMachineInit;

    static void describe(TypeBuilder<PackingMachine>& type);

    PackingMachine();
    ~PackingMachine() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    /// Only the holder: the states follow what it holds.
    std::span<const Owned<ISerializedInteractable>> properties() const override { return {&_customSnapperHolder, 1}; }

private:
    friend class PackingMachineInit;

    /// By the width of the things that each box is meant for.
    SerializableDictionary<float, std::vector<InteractableObjectHolderBundleAssetRef>> _boxTemplatesByWidth;
    Handle<Transform> _spawnTransform;
    TriggeredActions _triggeredActionsBeforeSpawning;
    /// Aimed at the new box.
    TriggeredActionsWithTarget _triggeredActionsAfterSpawning;
    /// A `SnapperHolder`.
    Owned<ISerializedInteractable> _customSnapperHolder;
    /// An `ObjectStateController`.
    Owned<ISerializedInteractable> _objectStateController;
};

class PackingMachineInit final : public InteractableObjectBaseInit, public IClickable {
public:
    PackingMachineInit(PackingMachine& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    Option<TouchResult> GetTouchResult(const TouchQuery& touch, bool isSpecific, bool shouldBlockClickable) override;

    SnapperHolder& snapperHolder() const;
    ObjectStateController& stateController() const;

    /// The next box's place in the list of its width; one count serves every width.
    std::uint32_t boxIndex = 0;

    /// The key of the box for things of that width: the first that is as wide, else the widest. None without keys.
    static Option<float> ChooseWidth(std::vector<float> keys, float itemWidth);

    // IClickable
    bool AreTriggerActionsRunning() const override;
    void SetBlockedState(const std::string& objectId, bool blocked) override;
    const std::set<std::string>& blockers() const override { return _noBlockers; }
    /// The packing: false when it is busy, has nothing to measure, or brings out no box.
    Task<bool> InvokeAction(TriggerActionsParams args, ClickOptions options = {}) override;
    void SetToStateWithoutBeingInitialized(bool, const PostLoadInitCommonArgs&) override {}
    bool allowClickingThroughWhenDragging() const override { return false; }

private:
    /// The widest of what the holder holds by a snap type of things, not of characters.
    Option<float> itemWidth() const;

    Handle<PackingMachine> _machine;
    std::set<std::string> _noBlockers;
};

class PackingMachineSaveData final : public ISaveData {
public:
    PackingMachineSaveData(IObjectLocation location, SnapperHolderSaveData holderData)
        : holderData(std::move(holderData)), _objectLocation(std::move(location)) {}
    /// Throws when "loc" or "snp" is missing.
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const SnapperHolderSaveData holderData;

    SaveDataType GetDataType() const override { return SaveDataType::PackingMachine; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
};

} // namespace dv::game
