#pragma once

#include "game/figures/skin_operation.h"

namespace dv::game {

/// Gives the character that wears the skin another footprint, as a tall hat needs. Nothing puts the old one back.
class ChangeSortingDataSize final : public ConditionalSkinOperation {
public:
    static void describe(TypeBuilder<ChangeSortingDataSize>& type);

    std::string labelText() const override { return "Change Sorting Data Size " + conditionsLabel(); }

private:
    void apply(SkinArgs& args, const SkinDebugPath& debugId) const override;

    Option<float> _setX;
    Option<float> _setY;
};

} // namespace dv::game
