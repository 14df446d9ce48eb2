#pragma once

#include <string>
#include <typeinfo>

namespace dv {

/// A type's name as written in the source, without its namespaces: "Swing" for `dv::game::Swing`.
std::string shortTypeName(const std::type_info& type);

} // namespace dv
