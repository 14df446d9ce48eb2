/*
 * Adds the button and the two components that bundle it with its parts to the type registry, under
 * their class names.
 */
#include "core/types/type_registry.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"

namespace dv::kit {

void registerButtonTypes(TypeRegistry& types) {
    types.add<UIButton>("UIButton");
    types.add<UIButtonWithText>("UIButtonWithText");
    types.add<UIButtonWithTextAndImage>("UIButtonWithTextAndImage");
}

} // namespace dv::kit
