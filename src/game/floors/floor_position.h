#pragma once

#include "core/types/type_fwd.h"

#include <variant>

namespace dv::game {

enum class FloorSide { Left = 0, Right = 1 };

/// Where on a floor the camera looks: at one of its sides, or at a world x.
class FloorPosition {
public:
    static void describe(TypeBuilder<FloorPosition>& type);

    FloorPosition(FloorSide side = FloorSide::Left) : _value(side) {}
    explicit FloorPosition(float scrollPosition) : _value(scrollPosition) {}

    Option<FloorSide> AsSide() const;
    Option<float> AsScrollPosition() const;

    /// "FloorPosition(Side, Left)"
    std::string ToString() const;
    bool operator==(const FloorPosition&) const = default;

private:
    std::variant<FloorSide, float> _value;
};

} // namespace dv::game
