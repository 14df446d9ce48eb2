#pragma once

#include "engine/scene/component.h"

namespace dv::services {

/// Shows one of two looks of the house map: A when "HouseMapVisuals" says "A", and otherwise B.
class HouseMapVisualsABTest final : public Component {
public:
    static void describe(TypeBuilder<HouseMapVisualsABTest>& type);

private:
    void onWake() override;

    Handle<SceneObject> _visualA;
    Handle<SceneObject> _visualB;
};

} // namespace dv::services
