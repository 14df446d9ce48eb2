/*
 * Gives callers DV_VERSION, fixed at compile time, as a string.
 */
#include "services/settings/defines.h"

namespace dv::services {

std::string applicationVersion() {
    return DV_VERSION;
}

} // namespace dv::services
