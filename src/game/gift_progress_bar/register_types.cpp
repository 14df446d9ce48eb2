/*
 * Registers the gift bar under the name that scene data refers to.
 */
#include "core/types/type_registry.h"
#include "game/gift_progress_bar/gift_progress_bar.h"

namespace dv::game {

void registerGiftProgressBarTypes(TypeRegistry& types) {
    types.add<ChristmasProgressBar>("ChristmasProgressBar");
}

} // namespace dv::game
