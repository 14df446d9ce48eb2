/*
 * Describes the fields of a text style by name to the type system. A new field joins the
 * comparison by itself, but has to be listed here too.
 */
#include "engine/text/text_style.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void TextStyle::describe(TypeBuilder<TextStyle>& type) {
    type.field("size", &TextStyle::size);
    type.field("minSize", &TextStyle::minSize);
    type.field("color", &TextStyle::color);
    type.field("bold", &TextStyle::bold);
    type.field("horizontal", &TextStyle::horizontal);
    type.field("vertical", &TextStyle::vertical);
    type.field("wrap", &TextStyle::wrap);
    type.field("lineSpacing", &TextStyle::lineSpacing);
    type.field("richText", &TextStyle::richText);
}

} // namespace dv::engine
