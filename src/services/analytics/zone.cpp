/*
 * Describes a zone's stored fields, computes its world rectangle and validates its name.
 */
#include "services/analytics/zone.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"

namespace dv::services {

void Zone::describe(TypeBuilder<Zone>& type) {
    type.base<Component>();
    type.field("_size", &Zone::_size);
    type.field("_zoneName", &Zone::_zoneName);
}

// Computed from the transform on each call, so it follows a moving object; _size is used without
// the transform's scale.
Rect Zone::rect() const {
    return Rect::fromCenter(Vector2(transform().position()), _size);
}

ValidationErrors Zone::Validate() const {
    if (_zoneName.empty()) {
        return {{"Zone name is empty", ErrorCategory::Critical_EmptyString}};
    }
    return {};
}

} // namespace dv::services
