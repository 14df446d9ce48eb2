/*
 * Sorts a consumer's filter into lookup tables by kind of snap type, and tests things against
 * those tables or for being edible. Building and testing are separate so that a caller can keep
 * the tables between questions.
 */
#include "game/consumers/consumer_rules.h"

#include "game/objects/interactable_object.h"
#include "game/poses/food_hooks.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/default_snap_types.h"

namespace dv::game {

HolderTypeTables consumerFilterTables(std::span<const Owned<IHolderSnapType>> filter) {
    HolderTypeTables tables;
    for (const Owned<IHolderSnapType>& type : filter) {
        // An empty slot in the filter is skipped and so admits nothing.
        if (!type) {
            continue;
        }
        if (const auto plain = type.handle().as<DefaultHolderType>()) {
            tables.defaultTypes.set(plain->snapType(), plain);
        } else if (const auto character = type.handle().as<CharacterHolderType>()) {
            tables.characterTypes.set(character->type(), character);
        }
    }
    return tables;
}

bool fitsConsumerFilter(const InteractableObjectBaseInit& init, const HolderTypeTables& filter) {
    // The lookup can come back empty, so it is checked before its tables are read.
    const Handle<ICustomSnapper> snapper = init.GetProperty<ICustomSnapper>();
    return snapper && SnapTypes::TryInteractSnapTypes(filter, snapper->snapTypeTables()).isSome();
}

bool isEdibleFood(const InteractableObjectBaseInit& init) {
    const Handle<IEdible> food = init.GetProperty<IEdible>();
    return food && !food->preventFromEating();
}

} // namespace dv::game
