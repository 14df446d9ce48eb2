/*
 * Adds the two link components to the type registry under their class names.
 */
#include "core/types/type_registry.h"
#include "kit/links/rich_text_links.h"

namespace dv::kit {

void registerLinkTypes(TypeRegistry& types) {
    types.add<RichTextLinkHandler>("RichTextLinkHandler");
    types.add<RichTextOpenWebLinks>("RichTextOpenWebLinks");
}

} // namespace dv::kit
