#pragma once

#include "game/saving/property_save_data.h"

namespace dv::game {

/// The record of a machine that is one holder to everything else: where it is ("loc") and what it holds, as the
/// holder's own property record ("prs"). The testing machine and the scales write it under their own tags.
class HolderMachineSaveData final : public ISaveData {
public:
    HolderMachineSaveData(SaveDataType type, IObjectLocation location, PropertySaveDataPtr snapperHolderSave)
        : snapperHolderSave(std::move(snapperHolderSave)), _type(type), _location(std::move(location)) {}
    /// Throws when "loc" or "prs" is missing.
    static SaveDataPtr Read(SaveDataType type, const Json& obj);

    const PropertySaveDataPtr snapperHolderSave;

    SaveDataType GetDataType() const override { return _type; }
    const IObjectLocation& GetLocation() const override { return _location; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override;

private:
    SaveDataType _type;
    IObjectLocation _location;
};

} // namespace dv::game
