#pragma once

#include "engine/ui/ui_rect.h"

namespace dv::engine {

class Graphic;

/// A graphic under a point of the screen.
struct UiHit {
    Handle<Graphic> graphic;
    /// The camera through which it was hit; empty on an overlay.
    Handle<Camera> camera;
};

/// Makes a canvas touchable. It answers for the graphics on its object and below, as far as the next ray caster.
class RayCaster final : public Component {
public:
    static void describe(TypeBuilder<RayCaster>& type);

    /// Its graphics under the point, the foremost first. None while it or its canvas is disabled.
    std::vector<UiHit> cast(Vector2 screenPoint) const;
    /// What every enabled ray caster finds under the point, the foremost first.
    static std::vector<UiHit> castAll(Vector2 screenPoint);
};

} // namespace dv::engine
