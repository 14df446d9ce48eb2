/*
 * Describes the reference fields of two components that bundle a button with its label and, in the
 * derived one, its picture.
 */
#include "kit/buttons/button_with_text.h"

#include "core/types/type_builder.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "kit/buttons/ui_button.h"

namespace dv::kit {

void UIButtonWithText::describe(TypeBuilder<UIButtonWithText>& type) {
    type.base<Component>();
    type.field("_button", &UIButtonWithText::_button).notNull();
    type.field("_text", &UIButtonWithText::_text).notNull();
}

void UIButtonWithTextAndImage::describe(TypeBuilder<UIButtonWithTextAndImage>& type) {
    // The base brings in `_button` and `_text`, so only the image is added here.
    type.base<UIButtonWithText>();
    type.field("_image", &UIButtonWithTextAndImage::_image).notNull();
}

} // namespace dv::kit
