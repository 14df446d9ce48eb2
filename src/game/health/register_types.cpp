/*
 * Enters the health types in the registry, each under its own class name; DiseaseCureInZone has no
 * entry here, though the laser cure describes it as its base and two other cures derive from it.
 */
#include "core/types/type_registry.h"
#include "game/health/diseases.h"
#include "game/health/limb_cures.h"

namespace dv::game {

void registerHealthTypes(TypeRegistry& types) {
    types.add<DiseaseData>("DiseaseData");
    types.add<DiseaseDot>("DiseaseDot");
    types.add<DiseasesController>("DiseasesController");
    types.add<CharacterDiseasesCatalog>("CharacterDiseasesCatalog");
    types.add<CuringItem>("CuringItem");

    types.add<DiseaseCureNasalSpray>("DiseaseCureNasalSpray");
    types.add<DiseaseCureTeeth>("DiseaseCureTeeth");
    types.add<DiseaseCureLaser>("DiseaseCureLaser");
    types.add<DiseaseCureCastArm>("DiseaseCureCastArm");
    types.add<DiseaseCureCastLeg>("DiseaseCureCastLeg");
}

} // namespace dv::game
