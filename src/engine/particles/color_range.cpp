#include "engine/particles/color_range.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"

namespace dv::engine {

void ColorRange::describe(TypeBuilder<ColorRange>& type) {
    type.field("mode", &ColorRange::mode);
    type.field("color", &ColorRange::color).shortForm();
    type.field("minColor", &ColorRange::minColor);
    type.field("gradient", &ColorRange::gradient);
    type.field("minGradient", &ColorRange::minGradient);
}

ColorRange ColorRange::of(Gradient gradient) {
    return {.mode = Mode::Gradient, .gradient = std::move(gradient)};
}

ColorRange ColorRange::between(Color min, Color max) {
    return {.mode = Mode::TwoColors, .color = max, .minColor = min};
}

ColorRange ColorRange::between(Gradient min, Gradient max) {
    return {.mode = Mode::TwoGradients, .gradient = std::move(max), .minGradient = std::move(min)};
}

Color ColorRange::pick(float time, float chance) const {
    switch (mode) {
    case Mode::Color:
        return color;
    case Mode::Gradient:
        return gradient.evaluate(time);
    case Mode::TwoColors:
        return Lerp(minColor, color, chance);
    case Mode::TwoGradients:
        return Lerp(minGradient.evaluate(time), gradient.evaluate(time), chance);
    case Mode::RandomColor:
        return gradient.evaluate(chance);
    }
    throw UnmatchedCase(mode);
}

} // namespace dv::engine
