#pragma once

#include "engine/scene/component.h"

namespace dv::kit {

/// Marks an image as a stand-in for laying out a screen. The game hides it, and the validator points it out.
class SampleImage final : public Component {
public:
    static void describe(TypeBuilder<SampleImage>& type);

private:
    void onWake() override;

    Handle<SampleImage> _dontSetThisForValidatorToFindThis;
};

} // namespace dv::kit
