#pragma once

#include "game/objects/custom_interactable.h"

namespace dv::game {

/// What a property's record is restored with. It lasts for the call: a deferred step copies what it needs.
///
/// A record does not say which property wrote it. The n-th record of a kind goes to the object's n-th property of that
/// kind, and any surplus to the first.
class PropertyRestore : public RestoreArgs {
public:
    PropertyRestore(const RestoreArgs& args, const CustomInteractableSaveData& saveData, std::size_t ordinal)
        : RestoreArgs(args), saveData(saveData), _ordinal(ordinal) {}

    /// The record of the whole object.
    const CustomInteractableSaveData& saveData;

    /// The property that the record is for; empty when the object no longer has one. The record is then passed over
    /// without a word: kinds such as toggles, washables, burnables, clothing, printed photos, music and displayed
    /// numbers look their property up this way.
    template <class T>
    Handle<T> GetProperty() const {
        if (_ordinal > 0) {
            if (const auto all = init.HasProperties<T>(); _ordinal < all.size()) {
                return all[_ordinal];
            }
        }
        return init.GetProperty<T>();
    }

    /// The same, but a missing property is logged as a damaged save, with the properties that the object has instead.
    template <class T>
    Handle<T> GetPropertyOrLog() const {
        const Handle<T> property = GetProperty<T>();
        if (!property) {
            logMissing(typeid(T));
        }
        return property;
    }

    /// Runs `step` in that pass after every object of the group has been restored.
    void defer(std::string label, std::function<void()> step, int pass = 1) const;
    /// Puts the record into the object's next saves as it stands.
    void keep(PropertySaveDataPtr record) const;

    /// The classes of the object's properties, for messages.
    std::string propertyNames() const;

private:
    void logMissing(const std::type_info& type) const;

    std::size_t _ordinal;
};

} // namespace dv::game
