#pragma once

#include "core/collections/serializable_dictionary.h"
#include "game/clickables/clickable_interface.h"
#include "game/holograms/hologram.h"
#include "game/objects/interactable_object.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/forwarding_snapper_holder.h"

namespace dv::game {

class HologramBoardInit;
class HologramType;
class ToggleClickable;

/// A projector with a main switch and several holograms, one of which is current. Only the current one shows, and only
/// while the board is on. A tap on a hologram's switch makes it current and shows it, switching the board on first; a
/// tap on the board's own switch turns the whole board on or off. What is dropped on the board goes into the current
/// hologram, while that is on.
class HologramBoard final : public InteractableObjectBase {
public:
    using Init = HologramBoardInit;

    static void describe(TypeBuilder<HologramBoard>& type);

    HologramBoard();
    ~HologramBoard() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class HologramBoardInit;

    /// By type, in the authored order.
    SerializableDictionary<Handle<HologramType>, Owned<Hologram>> _hologramsDict;
    /// The board's own on and off.
    Owned<ToggleClickable> _toggleClickable;
    /// Whatever else the board does, such as the looks of its states.
    std::vector<Owned<ISerializedInteractable>> _properties;
};

/// Which hologram is current, whether the board is on, and what each hologram holds.
class HologramBoardSaveData final : public ISaveData {
public:
    static constexpr std::string_view ACTIVE_HOLOGRAM = "act";
    static constexpr std::string_view HOLOGRAMS_ARRAY = "arr";
    static constexpr std::string_view LOCATION_KEY = "loc";
    static constexpr std::string_view TOGGLEABLE = "tgl";

    HologramBoardSaveData(std::vector<std::pair<std::string, HologramSaveData>> hologramsData,
                          std::string activeHologram, IObjectLocation objectLocation,
                          PropertySaveDataPtr toggleSaveData)
        : hologramsData(std::move(hologramsData)),
          activeHologram(std::move(activeHologram)),
          objectLocation(std::move(objectLocation)),
          toggleSaveData(std::move(toggleSaveData)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    /// By the name of the hologram's type.
    const std::vector<std::pair<std::string, HologramSaveData>> hologramsData;
    const std::string activeHologram;
    const IObjectLocation objectLocation;
    /// A toggle's record.
    const PropertySaveDataPtr toggleSaveData;

    SaveDataType GetDataType() const override { return SaveDataType::HologramBoard; }
    const IObjectLocation& GetLocation() const override { return objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;
};

class HologramBoardInit final : public InteractableObjectBaseInit, public IClickable, public ForwardingSnapperHolder {
public:
    HologramBoardInit(HologramBoard& backing, const Args& args);
    ~HologramBoardInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const HologramBoardSaveData& saveData, const PostLoadInitCommonArgs& commonArgs,
                          const SaveDataLookup& getSaveData);
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;

    /// Shows that one, and hides the others; none hides them all.
    void ToggleAllHolograms(Handle<HologramInit> enableHolo, bool isImmediate);

    std::size_t hologramCount() const { return _hologramInits.size(); }
    HologramInit& hologram(std::size_t index) const { return *_hologramInits.at(index).second; }
    /// Empty while none is current.
    Handle<HologramInit> currentHologram() const;
    ToggleClickable& toggleClickable() const { return *_backing->_toggleClickable; }
    bool isOn() const;

    /// False keeps every tap off the board and its switches.
    bool canBeClickedSetting = true;

    // A tap on the board's own switch

    bool AreTriggerActionsRunning() const override;
    void SetBlockedState(const std::string& objectId, bool blocked) override;
    const std::set<std::string>& blockers() const override;
    Task<bool> InvokeAction(TriggerActionsParams args, ClickOptions options = {}) override;
    void SetToStateWithoutBeingInitialized(bool, const PostLoadInitCommonArgs&) override {}
    bool allowClickingThroughWhenDragging() const override { return false; }

    // As a holder, the current hologram; before any is current, the first. Only one that is on takes anything.

    InteractableObjectBaseInit& GetInit() const override { return const_cast<HologramBoardInit&>(*this); }
    float SortItself(int recursionDepth, float zSoFar) override;
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;
    void SetInteractionsBlockState(const std::string& objectId, bool blocked, Handle<SnapType> snapType) override;
    void TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem, bool applyRestrictions,
                                           const std::string& blockingTag) override;
    CanSnapSomethingOnItResult CanSnapSomethingOnIt(InteractableObjectBaseInit& snapperObject,
                                                    const IResolvedSnapTypePair& resolvedPair,
                                                    ISizeRestrictionFitsCache& sizeRestrictionFitsCache,
                                                    bool checkRelatives) override;
    void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                           KeepLocal keep = {}) override;
    void ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                        KeepLocal keep = {}) override;
    void UnSnap_FromSnapperOnly(ICustomSnapper& snapper) override;

protected:
    ICustomSnapperHolder& forwardedHolder() const override;

private:
    void onHologramClicked(HologramInit& hologram);
    /// The current hologram, or else the first.
    HologramInit& answering() const;
    /// The one that holds that object, if any.
    Handle<HologramInit> holding(const InteractableObjectBaseInit& object) const;
    Handle<HologramInit> byName(const std::string& name) const;
    static std::string nameOf(const Handle<HologramType>& type);

    Handle<HologramBoard> _backing;
    std::vector<std::pair<Handle<HologramType>, Owned<HologramInit>>> _hologramInits;
    Option<Handle<HologramType>> _currentHologram;
};

} // namespace dv::game
