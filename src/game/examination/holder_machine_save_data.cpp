#include "game/examination/holder_machine_save_data.h"

#include "core/json/json.h"
#include "game/examination/holder_machine.h"
#include "game/examination/scales.h"
#include "game/examination/testing_machine.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::game {
namespace {

constexpr std::string_view OBJECT_LOCATION = "loc";
constexpr std::string_view PROPERTY = "prs";

} // namespace

SaveDataPtr HolderMachineSaveData::Read(SaveDataType type, const Json& obj) {
    // Both keys are required: a record without either is not one of ours. What the holder held that cannot be read
    // is lost alone.
    const Json& property = obj.at(PROPERTY);
    IObjectLocation location = IObjectLocation::read(obj.at(OBJECT_LOCATION));
    PropertySaveDataPtr holder = SerializedInteractableConverter::ReadJsonOrLose(property, location);
    return makeShared<HolderMachineSaveData>(type, std::move(location), std::move(holder));
}

void HolderMachineSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = _location.toJson();
    obj[PROPERTY] = SerializedInteractableConverter::WriteJson(snapperHolderSave);
}

std::vector<IObjectId> HolderMachineSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids{_location.GetObjectId()};
    // The scales name only themselves; the testing machine also what its holder holds.
    if (_type == SaveDataType::TestingMachine && snapperHolderSave) {
        for (IObjectId& id : snapperHolderSave->GetReferencedObjectIds()) {
            ids.push_back(std::move(id));
        }
    }
    return ids;
}

SaveDataPtr HolderMachineSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<HolderMachineSaveData>(_type, _location.MapReferencedObjectIds(mapper),
                                             snapperHolderSave ? snapperHolderSave->MapReferencedObjectIds(mapper)
                                                               : nullptr);
}

void HolderMachineSaveData::restore(const RestoreArgs& args) const {
    // Each tag is its own machine's: the two share only the way their records are made.
    HolderMachineInit* const machine =
        _type == SaveDataType::TestingMachine
            ? static_cast<HolderMachineInit*>(expect<TestingMachineInit>(args.init, "TestingMachine"))
            : expect<ScalesInit>(args.init, "Scales");
    if (!machine) {
        return;
    }
    // A holder record of another kind is ignored.
    if (const auto* holder = dynamic_cast<const SnapperHolderSaveData*>(snapperHolderSave.get())) {
        holder->SetStateFromSave(machine->snapperHolder(), machine->objectId().ToString(), args);
    }
}

std::string HolderMachineSaveData::ToString() const {
    return format("[{}=[{}]]", "snapperHolderSave", snapperHolderSave ? snapperHolderSave->ToString() : "");
}

} // namespace dv::game
