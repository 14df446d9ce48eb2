/*
 * Keeps one handling object in the running application's local storage, and lends it by reference
 * once it is registered.
 */
#include "game/patients/character_handling.h"

#include "engine/loop/application.h"

namespace dv::game {
namespace {

struct Registered {
    std::shared_ptr<const PatientCharacterHandling> handling;
};

} // namespace

void RegisterPatientCharacterHandling(std::shared_ptr<const PatientCharacterHandling> handling) {
    // A later registration replaces the earlier one; a null one makes PatientCharacters() throw
    // again.
    app().local<Registered>().handling = std::move(handling);
}

const PatientCharacterHandling& PatientCharacters() {
    const auto& handling = app().local<Registered>().handling;
    if (!handling) {
        throw std::logic_error("The patients' characters were used before the character editor registered them.");
    }
    return *handling;
}

} // namespace dv::game
