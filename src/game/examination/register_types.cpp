#include "core/types/type_registry.h"
#include "game/examination/holder_machine_save_data.h"
#include "game/examination/scales.h"

namespace dv::game {

void registerExaminationTypes(TypeRegistry& types) {
    types.add<Scales>("Scales");
    types.add<WeighingScale>("WeighingScale");
    SaveDataConverter::add(SaveDataType::Scale,
                           [](const Json& obj) { return HolderMachineSaveData::Read(SaveDataType::Scale, obj); });
    SaveDataConverter::add(SaveDataType::TestingMachine, [](const Json& obj) {
        return HolderMachineSaveData::Read(SaveDataType::TestingMachine, obj);
    });
}

} // namespace dv::game
