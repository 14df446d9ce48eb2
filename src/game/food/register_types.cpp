/*
 * Adds the food types to a registry under fixed names, and ties four save tags to the functions
 * that read those records from JSON.
 */
#include "core/types/type_registry.h"
#include "game/food/burnable.h"
#include "game/food/burner_control.h"
#include "game/food/checkout_display.h"
#include "game/food/food_bag.h"
#include "game/food/food_settings.h"
#include "game/food/recipes.h"
#include "game/food/washable.h"

namespace dv::game {

void registerFoodTypes(TypeRegistry& types) {
    // The name is a string apart from the type, so renaming a class in code does not change the
    // name it is registered under.
    types.add<BurnableSettings>("BurnableSettings");
    types.add<FoodSettings>("FoodSettings");
    types.add<RecipesSO>("RecipesSO");

    types.add<Burnable>("Burnable");
    types.add<BurnerControl>("BurnerControl");
    types.add<BurnerControlForwarder>("BurnerControlForwarder");
    types.add<CheckoutMachineDisplay>("CheckoutMachineDisplay");
    types.add<Food>("Food");
    types.add<FoodBag>("FoodBag");
    types.add<Washable>("Washable");
    types.add<WashableForwarder>("WashableForwarder");

    using Tag = SerializedPropertyType;
    using SerializedInteractableConverter::add;
    // The tag has to be the one that the record itself reports: WashableSaveData, for one, returns
    // Tag::Washable from GetDataType.
    add(Tag::Burnable, BurnableSaveData::ReadFromJObject);
    add(Tag::BurnerControl, BurnerControlSaveData::ReadFromJObject);
    add(Tag::Food, FoodSaveData::ReadFromJObject);
    add(Tag::Washable, WashableSaveData::ReadFromJObject);
}

} // namespace dv::game
