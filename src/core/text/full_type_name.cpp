/*
 * Demangles a type's name and puts dots for "::", keeping the raw name if demangling fails.
 */
#include "core/text/full_type_name.h"

#include "core/text/strings.h"

#include <cxxabi.h>

namespace dv {

std::string fullTypeName(const std::type_info& type) {
    // The demangled buffer comes from malloc, so it is released with free.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return MkStr(Split(name ? name.get() : type.name(), "::"), ".");
}

} // namespace dv
