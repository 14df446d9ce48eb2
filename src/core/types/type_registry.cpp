#include "core/types/type_registry.h"

namespace dv {

void TypeRegistry::add(std::string name, const TypeInfo& type) {
    // Comparing descriptions would not do: the linker takes two classes of one C++ name for the same, and gives them
    // one description.
    if (const auto [entry, isNew] = _types.emplace(std::move(name), &type); !isNew) {
        throw std::logic_error(format("Two types are registered as \"{}\".", entry->first));
    }
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    const auto entry = _types.find(name);
    return entry == _types.end() ? nullptr : entry->second;
}

} // namespace dv
