#pragma once

#include "game/objects/property.h"

#include <type_traits>
#include <typeinfo>

namespace dv::game {

/// The kinds of property that never make a record. A save asks every property of every object of the location for its
/// record on the main thread, and most objects have one or two of these kinds, which only answer that they have none:
/// reaching each of them in memory cost the save more than the records of the others. An object passes them over.
namespace PropertiesWithoutRecords {

void addType(const std::type_info& type);

/// For a kind that does not make a record of its own, nor inherits a way to make one; a kind derived from it is not
/// passed over unless it is added too.
template <class T>
void add() {
    static_assert(std::is_same_v<decltype(&T::CreateSaveData), decltype(&ISerializedInteractable::CreateSaveData)>,
                  "This kind of property makes records.");
    addType(typeid(T));
}

/// Whether the property is of exactly one of the kinds added.
bool contains(const ISerializedInteractable& property);

} // namespace PropertiesWithoutRecords
} // namespace dv::game
