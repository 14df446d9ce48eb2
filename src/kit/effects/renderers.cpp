/*
 * Measures renderers for framing and changes a sprite's alpha. `CombinedBounds` merges whatever
 * `GetBoundsAdvanced` lets through, and gives `None` if nothing passes.
 */
#include "kit/effects/renderers.h"

#include "engine/particles/particle_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace dv::kit {

Option<Bounds> GetBoundsAdvanced(const Renderer& renderer) {
    // Compares exact types, so a class derived from either of these would not be caught here.
    if (!renderer.isEnabled() || typeid(renderer) == typeid(ParticleRenderer) ||
        typeid(renderer) == typeid(LineRenderer)) {
        return None;
    }
    const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(&renderer);
    if (meshRenderer && (!meshRenderer->mesh() || meshRenderer->mesh()->vertexCount() == 0)) {
        return None;
    }
    const Bounds bounds = renderer.bounds();
    // The limit is on the squared diagonal, so it stands for a length of 0.01. A flat box of 1 by
    // 0 passes.
    return SqrMagnitude(bounds.size()) < 1e-4f ? None : Some(bounds);
}

Option<Bounds> CombinedBounds(std::span<Renderer* const> renderers) {
    Option<Bounds> combined;
    for (const Renderer* renderer : renderers) {
        const Option<Bounds> bounds = GetBoundsAdvanced(*renderer);
        // The first box is taken whole; enclosing from a default box could add space that no
        // renderer fills.
        if (bounds && combined) {
            combined->enclose(*bounds);
        } else if (bounds) {
            combined = bounds;
        }
    }
    return combined;
}

void ChangeAlpha(SpriteRenderer& renderer, float alpha) {
    renderer.setColor(renderer.color().withAlpha(alpha));
}

} // namespace dv::kit
