#pragma once

#include <string>
#include <typeinfo>

namespace dv {

/// A type's name with its namespaces, joined by dots: "dv.game.Swing". It is stable enough for a stored key.
std::string fullTypeName(const std::type_info& type);

} // namespace dv
