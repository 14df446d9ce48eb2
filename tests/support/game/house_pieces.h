#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dv::test {

/// The templates from which a house floor's rebuild makes its floor areas, floor pictures, separators and darkness:
/// each a plain toy that snaps to the floor as `snapType`, named `floor_area`, `floor_visual`, `separator` and
/// `darkness`. A test adds them under a folder of its own and names them in its floor's fields.
std::vector<std::pair<std::string, std::string>> houseFloorPieceTemplates(std::string_view snapType);

} // namespace dv::test
