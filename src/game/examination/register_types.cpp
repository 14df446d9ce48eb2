/*
 * Makes the examination types known to the type registry by name, and gives the save converter a
 * reader for the records of the two holder machines.
 */
#include "core/types/type_registry.h"
#include "game/examination/drip_holder.h"
#include "game/examination/holder_machine_save_data.h"
#include "game/examination/scales.h"
#include "game/examination/testing_machine.h"
#include "game/examination/ultrasound.h"

namespace dv::game {

void registerExaminationTypes(TypeRegistry& types) {
    types.add<Scales>("Scales");
    types.add<WeighingScale>("WeighingScale");
    types.add<TestingMachine>("TestingMachine");
    types.add<TestingProcessVirus>("TestingProcessVirus");
    types.add<TestingProcessVirus::SpriteColorPreset>("SpriteColorPreset");
    types.add<Ultrasound>("Ultrasound");
    types.add<DripHolder>("DripHolder");
    types.add<UltrasoundMonitorImage>("UltrasoundMonitorImage");
    types.add<HandHeldForwarder>("HandHeldForwarder");
    // Both tags share one reader, which takes the tag as an argument and does not look for it in
    // the JSON. Each lambda must therefore pass the tag it is registered under, since restore()
    // picks the machine's class by it.
    SaveDataConverter::add(SaveDataType::Scale,
                           [](const Json& obj) { return HolderMachineSaveData::Read(SaveDataType::Scale, obj); });
    SaveDataConverter::add(SaveDataType::TestingMachine, [](const Json& obj) {
        return HolderMachineSaveData::Read(SaveDataType::TestingMachine, obj);
    });
}

} // namespace dv::game
