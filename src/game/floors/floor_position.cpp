/*
 * Reads and prints a variant that holds either a side or a world x, so for a given value exactly
 * one of the two accessors yields something.
 */
#include "game/floors/floor_position.h"

#include "core/types/type_builder.h"

namespace dv::game {

void FloorPosition::describe(TypeBuilder<FloorPosition>& type) {
    type.unionOf(&FloorPosition::_value, {"_side", "_scrollPosition"});
}

Option<FloorSide> FloorPosition::AsSide() const {
    const auto* side = std::get_if<FloorSide>(&_value);
    return side ? Some(*side) : None;
}

Option<float> FloorPosition::AsScrollPosition() const {
    const auto* x = std::get_if<float>(&_value);
    return x ? Some(*x) : None;
}

std::string FloorPosition::ToString() const {
    if (const auto side = AsSide()) {
        return format("FloorPosition(Side, {})", side == FloorSide::Left ? "Left" : "Right");
    }
    // No side means that the variant holds the float, so this dereference finds a value.
    return format("FloorPosition(ScrollPosition, {})", *AsScrollPosition());
}

} // namespace dv::game
