/*
 * Adds the math board to the type registry by name.
 */
#include "core/types/type_registry.h"
#include "game/math_board/math_board.h"

namespace dv::game {

void registerMathBoardTypes(TypeRegistry& types) {
    types.add<MathBoard>("MathBoard");
}

} // namespace dv::game
