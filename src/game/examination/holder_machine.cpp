/*
 * Builds the save record from the tag given at construction, the location and the holder's own
 * record.
 */
#include "game/examination/holder_machine.h"

#include "game/examination/holder_machine_save_data.h"
#include "game/snapping/snapper_holder.h"

namespace dv::game {

SaveDataPtr HolderMachineInit::CreateSaveData() const {
    return makeShared<HolderMachineSaveData>(_recordType, objectLocation(), snapperHolder().CreateSaveData());
}

} // namespace dv::game
