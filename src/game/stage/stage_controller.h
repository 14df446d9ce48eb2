#pragma once

#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/stage/stage_states.h"

namespace dv::game {

class ClickablePart;
class ClickablePartInit;
class StageControllerInit;
class TriggerForwarder;

/// One switch of a stage, and its decorations in the order in which it cycles through them.
struct StageStateData {
    static void describe(TypeBuilder<StageStateData>& type);

    const Handle<ClickablePart>& Clickable() const { return _clickablePart; }
    std::span<const StateChangerStateArray> States() const { return _states; }

    Handle<ClickablePart> _clickablePart;
    std::vector<StateChangerStateArray> _states;
};

/// A stage with a few switches. Each tap on a switch shows the next of its decorations and hides the one before; the
/// stage remembers what each switch shows.
class StageController final : public InteractableObjectBase {
public:
    using Init = StageControllerInit;
    using Settings = StageSettings;
    using StateData = StageStateData;

    static void describe(TypeBuilder<StageController>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class StageControllerInit;

    StageSettings settings;
    std::vector<StageStateData> _stateData;
    Handle<TriggerForwarder> _triggerForwarder;
};

class StageControllerInit final : public InteractableObjectBaseInit {
public:
    StageControllerInit(StageController& backing, const Args& args);
    ~StageControllerInit() override;

    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// Shows the saved decoration of each switch at once. A number for a switch that the stage lacks is logged and
    /// passed over.
    void SetStateFromSave(std::span<const int> decorationNumbers);

    std::span<const std::unique_ptr<StateChanger>> stateChangers() const { return _stateChangers; }

private:
    Handle<StageController> _backing;
    std::vector<std::unique_ptr<StateChanger>> _stateChangers;
    std::vector<Owned<ClickablePartInit>> _clickable;
};

class StageControllerSaveData final : public ISaveData {
public:
    static constexpr std::string_view DECORATIONS = "dec";
    static constexpr std::string_view LOCATION_KEY = "loc";

    StageControllerSaveData(std::vector<int> decorationNumbers, IObjectLocation objectLocation)
        : decorationNumbers(std::move(decorationNumbers)), objectLocation(std::move(objectLocation)) {}
    /// Throws "saved array is wrong" for a null "dec".
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const std::vector<int> decorationNumbers;
    const IObjectLocation objectLocation;

    SaveDataType GetDataType() const override { return SaveDataType::Stage; }
    const IObjectLocation& GetLocation() const override { return objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override { return {objectLocation.GetObjectId()}; }
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
