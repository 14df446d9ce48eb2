#pragma once

#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::game {

class SnapperHolder;
class SnappedList;

/// A machine built around one holder, whose record keeps what that holder holds.
class HolderMachineInit : public InteractableObjectBaseInit {
public:
    virtual SnapperHolder& snapperHolder() const = 0;

    SaveDataPtr CreateSaveData() const override;

protected:
    HolderMachineInit(const Args& args, SaveDataType recordType)
        : InteractableObjectBaseInit(args), _recordType(recordType) {}

private:
    SaveDataType _recordType;
};

} // namespace dv::game
