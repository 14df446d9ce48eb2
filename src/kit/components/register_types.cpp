/*
 * Ties five component classes to the text names that the type registry knows them by. The strings
 * stand apart from the identifiers, so renaming a class leaves its entry's name unchanged.
 */
#include "core/types/type_registry.h"
#include "kit/components/application_forwarders.h"
#include "kit/components/authoring_marks.h"

namespace dv::kit {

void registerComponentTypes(TypeRegistry& types) {
    types.add<ApplicationFocusForwarder>("ApplicationFocusForwarder");
    types.add<ApplicationPauseForwarder>("ApplicationPauseForwarder");
    types.add<ApplicationQuitForwarder>("ApplicationQuitForwarder");
    types.add<CommentComponent>("CommentComponent");
    types.add<SpriteRendererSortingHelper>("SpriteRendererSortingHelper");
}

} // namespace dv::kit
