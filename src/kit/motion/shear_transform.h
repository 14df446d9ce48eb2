#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"

namespace dv::kit {

/// Gives its child an isometric look: turned, squashed and turned back, a square becomes a rhombus.
class ShearTransform : public Component {
public:
    static void describe(TypeBuilder<ShearTransform>& type);

    // In degrees.
    float isometricAngle = 30;
    float rotationAngle = 45;
    /// A further turn of the result.
    float rotationAngle2 = 0;
    /// The first child, unless another is given.
    Handle<Transform> childTransform;

private:
    void onStart() override;
    void onUpdate() override;
};

} // namespace dv::kit
