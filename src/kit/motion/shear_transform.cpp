/*
 * Each frame, squashes and turns its own object, and turns the child the other way inside it.
 */
#include "kit/motion/shear_transform.h"

#include "core/types/type_builder.h"
#include "kit/transforms/placement.h"

namespace dv::kit {

void ShearTransform::describe(TypeBuilder<ShearTransform>& type) {
    type.field("isometricAngle", &ShearTransform::isometricAngle);
    type.field("rotationAngle", &ShearTransform::rotationAngle);
    type.field("rotationAngle2", &ShearTransform::rotationAngle2);
    type.field("childTransform", &ShearTransform::childTransform);
}

void ShearTransform::onStart() {
    if (!childTransform) {
        childTransform = transform().child(0);
    }
}

void ShearTransform::onUpdate() {
    // At 30 degrees the height shrinks to about 0.87; at 0 it stays whole.
    transform().setLocalScale({1, std::cos(isometricAngle * DEGREES_TO_RADIANS), 1});
    SetLocalEulerAnglesZ(transform(), rotationAngle + rotationAngle2);
    if (childTransform) {
        // Leaves out `rotationAngle2`, which therefore turns the finished shape as a whole.
        SetLocalEulerAnglesZ(*childTransform, -rotationAngle);
    }
}

} // namespace dv::kit
