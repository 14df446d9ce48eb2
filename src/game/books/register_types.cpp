/*
 * Registers the button scroll and book types under their names, and gives the interactable
 * converter the function that reads a button scroll's saved data.
 */
#include "core/types/type_registry.h"
#include "game/books/button_scroll.h"

namespace dv::game {

void registerBookTypes(TypeRegistry& types) {
    types.add<ButtonScroll>("ButtonScroll");
    types.add<ButtonScrollForwarder>("ButtonScrollForwarder");
    types.add<ButtonScrollPage>("ButtonScrollPage");
    types.add<Book>("Book");
    SerializedInteractableConverter::add(SerializedPropertyType::ButtonScroll, ButtonScrollSaveData::ReadFromJObject);
}

} // namespace dv::game
