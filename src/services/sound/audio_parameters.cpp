/*
 * Builds a parameter's type name by visiting the alternative that the variant holds.
 */
#include "services/sound/audio_parameters.h"

#include "core/text/type_name.h"
#include "core/types/enum_names.h"

namespace dv::services {

std::string GetParameterType(const Audio_Parameter& parameter) {
    const auto nameOf = [](const auto& held) {
        std::string name = shortTypeName(typeid(held));
        // Decided at compile time for each alternative, so those without a `VolumeType` still
        // compile.
        if constexpr (requires { held.VolumeType; }) {
            name += enumName(held.VolumeType);
        }
        return name;
    };
    return std::visit(nameOf, parameter);
}

} // namespace dv::services
