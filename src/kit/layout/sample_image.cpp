/*
 * Switches the placeholder's image off as the object wakes.
 */
#include "kit/layout/sample_image.h"

#include "core/types/type_builder.h"
#include "engine/ui/ui_image.h"

namespace dv::kit {

void SampleImage::describe(TypeBuilder<SampleImage>& type) {
    type.base<Component>();
    // While this handle stays empty the rule is unmet, which gives the validator something to
    // report.
    type.field("_dontSetThisForValidatorToFindThis", &SampleImage::_dontSetThisForValidatorToFindThis).notNull();
}

void SampleImage::onWake() {
    sceneObject().ensureComponent<UiImage>().setEnabled(false);
}

} // namespace dv::kit
