#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"

namespace dv::engine {
class Camera;
}

namespace dv::kit {

/// Keeps its object at the point of the world that is shown in the middle of the screen.
class PhysicsCenterRect : public Component {
public:
    static void describe(TypeBuilder<PhysicsCenterRect>& type);

    /// Until it has a camera, it stays where it is.
    void SetMainCamera(Handle<Camera> camera) { m_Camera = camera; }

    /// The axes to follow on.
    bool m_X = false;
    bool m_Y = false;
    /// The least and the greatest x.
    Vector2 m_MinMax;

private:
    void onAfterUpdate() override;

    Handle<Camera> m_Camera;
};

} // namespace dv::kit
