/*
 * Asks the camera for the world point at half the screen's size and copies it to the object on the
 * chosen axes.
 */
#include "kit/motion/physics_center_rect.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"

namespace dv::kit {

void PhysicsCenterRect::describe(TypeBuilder<PhysicsCenterRect>& type) {
    type.field("m_X", &PhysicsCenterRect::m_X);
    type.field("m_Y", &PhysicsCenterRect::m_Y);
    type.field("m_MinMax", &PhysicsCenterRect::m_MinMax);
    type.field("m_Camera", &PhysicsCenterRect::m_Camera);
}

void PhysicsCenterRect::onAfterUpdate() {
    if (!m_Camera) {
        return;
    }
    const Vector3 center = m_Camera->screenToWorld(Vector2(screen().size()) / 2.f);
    const Vector3 own = transform().position();
    // The limits hold for x alone: with (-2, 2), a centre at x = 5 gives 2. Depth is kept.
    transform().setPosition({m_X ? Clamp(center.x, m_MinMax.x, m_MinMax.y) : own.x, m_Y ? center.y : own.y, own.z});
}

} // namespace dv::kit
