/*
 * Demangles a type's name and strips the known scopes wherever they occur, template arguments
 * included. Nested scopes go before "dv::", which would otherwise leave "engine::" behind. If
 * demangling fails, the raw name is used.
 */
#include "core/text/type_name.h"

#include <cxxabi.h>

namespace dv {

std::string shortTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    std::string name = demangled ? demangled.get() : type.name();
    for (const std::string_view scope :
         {"(anonymous namespace)::", "dv::engine::", "dv::kit::", "dv::services::", "dv::game::", "dv::", "std::"}) {
        for (auto at = name.find(scope); at != std::string::npos; at = name.find(scope, at)) {
            name.erase(at, scope.size());
        }
    }
    return name;
}

} // namespace dv
