#include "game/objects/properties_without_records.h"

#include <algorithm>
#include <vector>

namespace dv::game::PropertiesWithoutRecords {
namespace {

/// Known by the address of their descriptions, since every object looks up the kinds of its properties as it is made,
/// and hashing their names cost a load time for each. A description of the same kind at another address only leaves
/// its properties asked for their records.
std::vector<const std::type_info*>& kinds() {
    static std::vector<const std::type_info*> added;
    return added;
}

} // namespace

void addType(const std::type_info& type) {
    if (std::ranges::find(kinds(), &type) == kinds().end()) {
        kinds().push_back(&type);
    }
}

bool contains(const ISerializedInteractable& property) {
    return std::ranges::find(kinds(), &typeid(property)) != kinds().end();
}

} // namespace dv::game::PropertiesWithoutRecords
