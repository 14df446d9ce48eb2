/*
 * Runs a group's entry makers to give a new resolved group with the same pack; a second call runs
 * them all again.
 */
#include "game/room_editor/category_ui_init.h"

namespace dv::game {

std::shared_ptr<const SubCategoryEntriesGroupResolved> SubCategoryEntriesGroup::Resolve() const {
    std::vector<kit::IDynamicLayoutEntry::Ref> built;
    for (const CreateDynamicLayoutEntry& entry : entries) {
        if (auto made = entry()) {
            built.push_back(std::move(*made));
        }
    }
    return std::make_shared<const SubCategoryEntriesGroupResolved>(std::move(built), maybePackData);
}

} // namespace dv::game
