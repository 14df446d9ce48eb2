#include "game/objects/properties_without_records.h"

#include <typeindex>
#include <unordered_set>

namespace dv::game::PropertiesWithoutRecords {
namespace {

std::unordered_set<std::type_index>& kinds() {
    static std::unordered_set<std::type_index> added;
    return added;
}

} // namespace

void addType(const std::type_info& type) {
    kinds().insert(type);
}

bool contains(const ISerializedInteractable& property) {
    return kinds().contains(typeid(property));
}

} // namespace dv::game::PropertiesWithoutRecords
