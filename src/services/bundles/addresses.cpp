/*
 * Describes the one text field of each address type and marks it as an address.
 */
#include "services/bundles/addresses.h"

#include "core/types/type_builder.h"

namespace dv::services {

void TemplateAddress::describe(TypeBuilder<TemplateAddress>& type) {
    type.field("v", &TemplateAddress::v).address();
}

void SceneAddress::describe(TypeBuilder<SceneAddress>& type) {
    // The described name is "_value", though the member is value.
    type.field("_value", &SceneAddress::value).address();
}

void AnyBundleAssetRef::describe(TypeBuilder<AnyBundleAssetRef>& type) {
    type.field("_address", &AnyBundleAssetRef::_address).address();
}

} // namespace dv::services
