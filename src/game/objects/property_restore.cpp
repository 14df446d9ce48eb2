/*
 * Queues restore steps for a later pass, hands records on to the object's next saves, and words
 * the error for a record whose property is missing.
 */
#include "game/objects/property_restore.h"

#include "engine/scene/scene_object.h"

namespace dv::game {

void PropertyRestore::defer(std::string label, std::function<void()> step, int pass) const {
    const auto retry = [step = std::move(step), pass](int currentPass) {
        // The result tells whether the step has run: with `pass` 2, a call for pass 1 does nothing
        // and returns false, and a call for pass 2 runs it.
        if (currentPass >= pass) {
            step();
        }
        return currentPass >= pass;
    };
    setStateFromSaveResults.Add(retry, std::move(label), Handle(init.sceneObject()));
}

void PropertyRestore::keep(PropertySaveDataPtr record) const {
    // The cast is to a reference, so any other kind of object throws `std::bad_cast`.
    dynamic_cast<CustomInteractableInit&>(init)._foreignStates.push_back(std::move(record));
}

std::string PropertyRestore::propertyNames() const {
    std::string names;
    for (const auto& owned : init.backing().properties()) {
        if (const ISerializedInteractable* property = owned.get()) {
            names += (names.empty() ? "" : ", ") + shortTypeName(typeid(*property));
        }
    }
    return names;
}

void PropertyRestore::logMissing(const std::type_info& type) const {
    Log::Error(format("SaveFile corruption: Could not find property of type dv::game::{}. You probably removed it from "
                      "the object's template and did not update the save file.\n{} \nAvailable properties: {}",
                      shortTypeName(type), init.name(), propertyNames()));
}

} // namespace dv::game
