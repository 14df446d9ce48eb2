/*
 * Draws a vertical gradient as a stack of `steps` quads, from `bottomColor` up to the graphic's
 * own colour. Colours are set at the corners only, so more steps follow the curve of `weight` more
 * closely.
 */
#include "kit/meshes/gradient_graphic.h"

#include "core/types/type_builder.h"

namespace dv::kit {

void UIGradientGraphic::describe(TypeBuilder<UIGradientGraphic>& type) {
    type.base<Graphic>();
    type.field("bottomColor", &UIGradientGraphic::bottomColor);
    type.field("steps", &UIGradientGraphic::steps);
    type.field("topWeight", &UIGradientGraphic::topWeight);
}

// A `topWeight` of 0.5 gives power 1, an even blend; 0.25 gives about 1.98, so half height gets
// only 0.25 of the top colour. The 0.01 caps the power at 100.
float UIGradientGraphic::weight(float height) const {
    const auto power = [](float share) { return 1 / (0.01f + 0.99f * Clamp01(2 * share)); };
    return topWeight < 0.5f ? std::pow(height, power(topWeight)) : 1 - std::pow(1 - height, power(1 - topWeight));
}

void UIGradientGraphic::buildMesh(GraphicMesh& mesh) const {
    const Rect area = uiRect().rect();
    const auto addCorner = [&](float x, int level) {
        const float height = static_cast<float>(level) / static_cast<float>(steps);
        mesh.addVertex({x, area.y + area.height * height}, Lerp(bottomColor, color(), weight(height)));
    };
    for (int band = 0; band < steps; ++band) {
        const int first = static_cast<int>(mesh.vertices.size());
        addCorner(area.xMin(), band);
        addCorner(area.xMax(), band);
        addCorner(area.xMax(), band + 1);
        addCorner(area.xMin(), band + 1);
        mesh.addTriangle(first, first + 1, first + 2);
        mesh.addTriangle(first + 2, first + 3, first);
    }
}

} // namespace dv::kit
