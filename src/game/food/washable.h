#pragma once

#include "game/actions/triggered_actions.h"
#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/initial_look.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

class InteractionZone;
class InteractionZoneForwarder;
class ISnapperHolderForwarder;
class LiquidContainerForwarder;
class WashableSaveData;

/// Something that is either clean or has a stain of some colour.
class IWashable {
public:
    virtual ~IWashable() = default;

    virtual bool IsClean() const = 0;
    /// `emptyLiquidContainers`: its own, and those of everything on it.
    virtual void MakeClean(bool emptyLiquidContainers) = 0;
    virtual void MakeDirty(const Color& stainColor) = 0;
};

/// A dish. It may be left dirty by the last food or drink that leaves it, and is cleaned by a tool that stays in one of
/// its zones for a while.
class Washable final : public ISerializedInteractable, public IWashable, public IInitialLook, public ICustomValidation {
public:
    using SaveData = WashableSaveData;

    static void describe(TypeBuilder<Washable>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const WashableSaveData& saveData);
    ValidationErrors Validate() const override;

    /// None while it is clean.
    RxVal<Option<Color>> dirtyColor() const { return _dirtyColor; }
    bool IsClean() const override { return !_dirtyColor.value(); }
    void MakeClean(bool emptyLiquidContainers) override;
    void MakeDirty(const Color& stainColor) override { _dirtyColor.setValue(stainColor); }

    StateToggleBool& dirtyStateToggle() { return _dirtyStateToggle; }
    InitialLookStep initialLookStep() const override { return InitialLookStep::Clean; }
    void showInitialLook(Transform&, const InitialLookArgs&) override { _dirtyStateToggle.SetInstant(false); }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void watchCleaningZones();
    void toolMoved(Handle<InteractionZone> zone, const Handle<InteractableObjectBaseInit>& tool);
    void finishCleaning(Handle<InteractionZone> zone);
    void show(const Option<Color>& dirt);
    void watchDirtSources();

    StateToggleBool _dirtyStateToggle;
    TriggeredActionsWithTarget _setDirtyActions;
    TriggeredActionsWithTarget _setCleanActions;
    std::vector<Handle<InteractionZoneForwarder>> _cleaningInteractionZones;
    std::vector<Handle<ISnapperHolderForwarder>> _snapperHoldersToCheckForDirtItems;
    std::vector<Handle<SurfaceForwarder>> _surfacesToCheckForDirtItems;
    std::vector<Handle<LiquidContainerForwarder>> _liquidsToCheckForDirtLiquids;

    RxRef<Option<Color>> _dirtyColor;
    CommonArgs _commonArgs;
    /// Cancels the cleaning that is under way.
    Option<Disposable> _cleanTimer;
};

class WashableForwarder final : public CustomInteractableObjectForwarder<Washable> {};

class WashableSaveData final : public ISerializedInteractableSaveData {
public:
    explicit WashableSaveData(Option<Color> dirtyColor) : dirtyColor(dirtyColor) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const Option<Color> dirtyColor;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::Washable; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
