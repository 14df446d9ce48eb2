#pragma once

namespace dv::engine {
class Renderer;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::kit {

/// The renderer's box in the world, if it is worth framing in a picture: not when it is disabled, an empty mesh,
/// particles, a line or a mere speck.
Option<Bounds> GetBoundsAdvanced(const Renderer& renderer);
/// The box around all that are worth framing.
Option<Bounds> CombinedBounds(std::span<Renderer* const> renderers);

void ChangeAlpha(SpriteRenderer& renderer, float alpha);

} // namespace dv::kit
