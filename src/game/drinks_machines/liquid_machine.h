#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/actions/triggered_actions.h"
#include "game/audio/audio_track.h"
#include "game/liquids/liquid_state.h"
#include "game/objects/interactable_object_base.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::game {

class ClickablePartDoor;
class ClickablePartDoorInit;
class ClickablePartInit;
class FloatersInLiquidType;
class FoodSettings;
class ILiquidContainer;
class LiquidMachineInit;
class LiquidType;
class SnapperHolder;
class SnappedList;

/// A drinks machine. A cup put into it is filled with a drink, or with something that floats in drinks: at once by a
/// machine of one drink, or when one of its buttons is pressed. It can put a fresh cup in whenever it is empty.
class LiquidMachine final : public InteractableObjectBase {
public:
    using Init = LiquidMachineInit;

    /// The one drink of a machine without buttons.
    struct DrinkColorData {
        static void describe(TypeBuilder<DrinkColorData>& type);
        Handle<LiquidType> color;
    };

    /// A button for a drink, and what it runs around its own pours.
    struct ClickableDrinkColorData {
        static void describe(TypeBuilder<ClickableDrinkColorData>& type);
        Handle<ClickablePartDoor> button;
        DrinkColorData data;
        TriggeredActionsWithTarget startPourActions;
        TriggeredActionsWithTarget stopPourActions;
    };

    struct ClickableDrinkColorDatas {
        static void describe(TypeBuilder<ClickableDrinkColorDatas>& type);
        std::vector<ClickableDrinkColorData> datas;
    };

    /// A button for a kind of floaters.
    struct ClickableFloaterData {
        static void describe(TypeBuilder<ClickableFloaterData>& type);
        Handle<ClickablePartDoor> button;
        TriggeredActionsWithTarget startPourActions;
        TriggeredActionsWithTarget stopPourActions;
    };

    struct FloatersData {
        static void describe(TypeBuilder<FloatersData>& type);
        SerializableDictionary<Handle<FloatersInLiquidType>, ClickableFloaterData> datas;
    };

    using Drinks = Either<ClickableDrinkColorDatas, DrinkColorData>;

    static void describe(TypeBuilder<LiquidMachine>& type);

    LiquidMachine();
    ~LiquidMachine() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return {&_snapperHolder, 1}; }

    /// Fill fractions a second: its own speed, or else the food settings' usual one.
    float GetLiquidPourSpeedPerSecond(const FoodSettings& foodSettings) const;

private:
    friend class LiquidMachineInit;

    /// Without it the machine takes no notice of what is put in.
    Handle<TriggerForwarder> _triggerForwarder;
    /// A `SnapperHolder`, which takes the cup.
    Owned<ISerializedInteractable> _snapperHolder;
    Handle<AudioContainer> _pourAudio;
    TriggeredActionsWithTarget _startPourActions;
    TriggeredActionsWithTarget _stopPourActions;
    /// Its seconds are read as fill fractions a second.
    Option<Duration> _liquidPourSpeedPerSecondOverride;
    Duration _delayBeforePour;
    Option<InteractableObjectHolderBundleAssetRef> _autoSpawnContainer;
    Option<FloatersData> _floaters;
    Drinks _drinks = Drinks::Left({});
    /// The shortest time that a pour lasts from its first drop.
    Option<Duration> _minPourDuration;
};

class LiquidMachineInit final : public InteractableObjectBaseInit {
public:
    /// A drink or a kind of floaters, the pressed button, and that button's own actions.
    struct PourRequest {
        Either<Handle<LiquidType>, Handle<FloatersInLiquidType>> liquidOrFloater;
        Handle<ClickablePartDoorInit> clickable;
        Handle<LiquidMachine> actionsOwner;
        TriggeredActionsWithTarget* startActions = nullptr;
        TriggeredActionsWithTarget* stopActions = nullptr;
    };

    static constexpr auto DRAG_BLOCK_KEY = "Liquid machine";
    static constexpr auto POUR_BLOCK_KEY = "pour";
    static constexpr int MAX_POUR_STEPS = 5000;

    LiquidMachineInit(LiquidMachine& backing, const Args& args);
    ~LiquidMachineInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;

    LiquidMachine& backing() const { return *_backing; }
    SnapperHolder& snapperHolder() const;
    /// The container that is being filled; empty while none is. It may have been destroyed meanwhile.
    Handle<InteractableObjectBaseInit> inUse() const { return _inUseRx.value(); }
    /// From the start of a pour until its buttons are free again, even if its container has gone meanwhile.
    bool isPouring() const { return !_inUseRx.value().isEmpty(); }
    /// Liquid buttons first, then floater buttons.
    std::span<const Owned<ClickablePartDoorInit>> clickableParts() const { return _clickableParts; }

private:
    void buildButton(ClickablePartDoor& button, Either<Handle<LiquidType>, Handle<FloatersInLiquidType>> kind,
                     TriggeredActionsWithTarget& startActions, TriggeredActionsWithTarget& stopActions);
    void onSnapped(const SnappedList& list, const ITracker& tracker);
    void TryStartPour(Handle<InteractableObjectBaseInit> container, const PourRequest& request);
    Task<> Pour(Handle<InteractableObjectBaseInit> container, PourRequest request, LiquidContainerState source,
                float maxTransferSpeed, bool allowFillingSameLiquidAgain);
    void TrySpawningNewContainer();
    AudioTrack& pourAudio();

    Handle<LiquidMachine> _backing;
    CommonArgs _commonArgs;
    Option<AudioTrack> _pourAudioTrack;
    std::vector<Owned<ClickablePartDoorInit>> _clickableParts;
    RxRef<Handle<InteractableObjectBaseInit>> _inUseRx;
    Subject2<PourRequest> _pourButtonClick;
};

/// What is in the machine's holder, written beside its location.
class LiquidMachineSaveData final : public ISaveData {
public:
    static constexpr std::string_view OBJECT_LOCATION = "loc";

    LiquidMachineSaveData(SnapperHolderSaveData holderData, IObjectLocation location)
        : holderData(std::move(holderData)), _objectLocation(std::move(location)) {}
    /// A record without "snp" holds nothing.
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const SnapperHolderSaveData holderData;

    SaveDataType GetDataType() const override { return SaveDataType::LiquidMachine; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
};

} // namespace dv::game
