#pragma once

#include "game/saving/property_save_data.h"

namespace dv::game {

/// What a holder holds. The records of other kinds that have a holder write it into their own object.
class SnapperHolderSaveData final : public ISerializedInteractableSaveData {
public:
    SnapperHolderSaveData() = default;
    explicit SnapperHolderSaveData(std::vector<IObjectId> ids) : snapperSnappers(std::move(ids)) {}
    /// Never throws: a missing list holds nothing, and one that cannot be read, or an id in it, is lost alone after a
    /// warning.
    static SnapperHolderSaveData ReadFromJObject(const Json& obj);

    /// Oldest first.
    std::vector<IObjectId> snapperSnappers;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::SnapperHolder; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override { return snapperSnappers; }
    PropertySaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    SnapperHolderSaveData MapReferencedObjectIdsTyped(const ObjectIdMapper& mapper) const;
    void restore(const PropertyRestore& restore) const override;

    /// Snaps the objects back onto that holder, without sound or motion. One that no longer exists is skipped, and one
    /// that cannot snap yet is tried again in each pass.
    void SetStateFromSave(ICustomSnapperHolder& snapperHolder, const std::string& snapperHolderIdForDebug,
                          const RestoreArgs& args, bool keepLocalScale = false) const;
};

} // namespace dv::game
