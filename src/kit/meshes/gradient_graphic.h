#pragma once

#include "engine/ui/graphic.h"

namespace dv::kit {

/// Fills its rectangle with a blend from `bottomColor` up to the graphic's own colour.
class UIGradientGraphic final : public MeshGraphic {
public:
    static void describe(TypeBuilder<UIGradientGraphic>& type);

    void buildMesh(GraphicMesh& mesh) const override;

    Color bottomColor = Color::black();
    /// The number of bands.
    int steps = 10;
    /// 0.5 blends evenly; above that, the top colour reaches further down.
    float topWeight = 0.5f;

private:
    float weight(float height) const;
};

} // namespace dv::kit
