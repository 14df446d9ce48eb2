/*
 * Exposes the note's text to the type system as the field `_comment`.
 */
#include "kit/components/authoring_marks.h"

#include "core/types/type_builder.h"

namespace dv::kit {

void CommentComponent::describe(TypeBuilder<CommentComponent>& type) {
    type.field("_comment", &CommentComponent::_comment);
}

} // namespace dv::kit
