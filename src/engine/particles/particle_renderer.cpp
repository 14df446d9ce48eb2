/*
 * Turns each particle of the neighbouring `ParticleSystem` into a textured, tinted quad.
 * `forEachQuad` does the geometry for both `bounds` and `draw`, so the box encloses the same
 * corners that are drawn. Nothing is cached: each call walks the particles again.
 */
#include "engine/particles/particle_renderer.h"

#include "core/types/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace dv::engine {
namespace {

using Corners = std::array<Vector3, 4>;

} // namespace

void ParticleRenderer::describe(TypeBuilder<ParticleRenderer>& type) {
    type.base<Renderer>();
    type.field("_sprite", &ParticleRenderer::_sprite);
}

template <class Visit>
void ParticleRenderer::forEachQuad(Visit visit) const {
    const auto* system = sceneObject().component<ParticleSystem>();
    if (!system || system->particles().empty()) {
        return;
    }
    const Matrix4 toWorld = system->particlesToWorld();
    // Height over width, or 1 when there is no sprite or its width is zero, which avoids dividing
    // by zero.
    const float aspect = _sprite && _sprite->size().x > 0 ? _sprite->size().y / _sprite->size().x : 1;
    for (const Particle& particle : system->particles()) {
        const float lived = InverseLerp(0, particle.lifetime, particle.age);
        const float radians = particle.degrees * DEGREES_TO_RADIANS;
        const float halfWidth = particle.startSize * system->overLife().size.evaluate(lived) / 2;
        const Vector2 right = Vector2(std::cos(radians), std::sin(radians)) * halfWidth;
        // A quarter turn counter-clockwise from `right`, scaled by the aspect. For a size of 0.2,
        // a sprite twice as wide as high and no rotation, `right` is (0.1, 0) and `up` is (0,
        // 0.05).
        const Vector2 up = Vector2(-right.y, right.x) * aspect;
        const auto corner = [&](Vector2 offset) {
            return Vector3(toWorld * Vector4(particle.position + offset, 0, 1));
        };
        // The order of the corners is relied on by `draw`, which pairs them with texture
        // coordinates by index.
        visit(Corners{corner(-right - up), corner(right - up), corner(right + up), corner(up - right)},
              particle.startColor * system->overLife().color.evaluate(lived));
    }
}

Bounds ParticleRenderer::localBounds() const {
    // Derived from the world box, since the corners come out of `forEachQuad` in world space.
    return transformBounds(transform().worldToLocal(), bounds());
}

Bounds ParticleRenderer::bounds() const {
    // Starts as a point at the transform, so the box is valid without particles and otherwise
    // takes in that point too.
    Bounds bounds{transform().position(), {}};
    forEachQuad([&](const Corners& corners, Color) {
        for (const Vector3& corner : corners) {
            bounds.enclose(corner);
        }
    });
    return bounds;
}

void ParticleRenderer::draw(DrawList& list) {
    // A copy, so the sprite's texture and rectangle are set for this drawing only.
    Paint fill = paint();
    const Rect uv = _sprite ? _sprite->uvRect() : Rect{0, 0, 1, 1};
    fill.texture = _sprite ? _sprite->texture().get() : nullptr;
    fill.spriteRect = {uv.x, uv.y, uv.width, uv.height};
    forEachQuad([&](const Corners& corners, Color color) {
        const auto tint = Color32::from(color);
        list.addQuad(fill, {Vertex{corners[0], uv.min(), tint}, Vertex{corners[1], {uv.xMax(), uv.y}, tint},
                            Vertex{corners[2], uv.max(), tint}, Vertex{corners[3], {uv.x, uv.yMax()}, tint}});
    });
}

} // namespace dv::engine
