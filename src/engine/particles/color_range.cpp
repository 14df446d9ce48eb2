/*
 * Chooses particle colours by mode, and teaches the type system to ignore the fields that a mode
 * leaves unused. The factories fill just the fields of their mode. Copies are rebuilt through
 * those factories and comparisons list differences mode by mode, so a new mode needs a case in
 * `partsOf`, `changesOf` and `pick` alike.
 */
#include "engine/particles/color_range.h"

#include "core/types/enum_names.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"

namespace dv::engine {

namespace {

// Compares the squared distance over all four channels, so colours less than 0.00001 apart count
// as equal. A gap of 0.001 in one channel gives 0.000001, which is above the limit and counts as a
// change.
bool isSameColor(const Color& a, const Color& b) {
    const auto gap = [](float x, float y) { return (x - y) * (x - y); };
    return gap(a.r, b.r) + gap(a.g, b.g) + gap(a.b, b.b) + gap(a.a, b.a) < 1e-10f;
}

std::string textOf(const Gradient& gradient) {
    return valueTypeOf<Gradient>().text(&gradient);
}

/// The parts that its mode uses, and no others.
ColorRange partsOf(const ColorRange& range) {
    switch (range.mode) {
    case ColorRange::Mode::Color:
        return ColorRange::of(range.color);
    case ColorRange::Mode::Gradient:
        return ColorRange::of(range.gradient);
    case ColorRange::Mode::TwoColors:
        return ColorRange::between(range.minColor, range.color);
    case ColorRange::Mode::TwoGradients:
        return ColorRange::between(range.minGradient, range.gradient);
    case ColorRange::Mode::RandomColor:
        // Spelled out because `of(Gradient)` would set the mode to `Gradient`.
        return {.mode = ColorRange::Mode::RandomColor, .gradient = range.gradient};
    }
    // Reached only if `mode` holds a value outside the enumeration.
    throw UnmatchedCase(range.mode);
}

/// What the mode uses, as "part: before -> after".
std::vector<std::string> changesOf(const ColorRange& range, const ColorRange& other) {
    // Ranges of different modes use different fields, so the mode is the one change reported and
    // the values are not compared.
    if (range.mode != other.mode) {
        return {format("mode: {} -> {}", enumName(range.mode), enumName(other.mode))};
    }
    std::vector<std::string> lines;
    const auto color = [&](std::string_view name, const Color& a, const Color& b) {
        if (!isSameColor(a, b)) {
            lines.push_back(format("{}: {} -> {}", name, a, b));
        }
    };
    const auto gradient = [&](std::string_view name, const Gradient& a, const Gradient& b) {
        // Gradients are compared with their own operator, without the tolerance that colours get
        // here.
        if (a != b) {
            lines.push_back(format("{}: {} -> {}", name, textOf(a), textOf(b)));
        }
    };
    switch (range.mode) {
    case ColorRange::Mode::Color:
        color("color", range.color, other.color);
        return lines;
    case ColorRange::Mode::Gradient:
    case ColorRange::Mode::RandomColor:
        gradient("gradient", range.gradient, other.gradient);
        return lines;
    case ColorRange::Mode::TwoColors:
        // The reported names differ from the fields: `colorMin` is `minColor`, and `colorMax` is
        // `color`.
        color("colorMin", range.minColor, other.minColor);
        color("colorMax", range.color, other.color);
        return lines;
    case ColorRange::Mode::TwoGradients:
        gradient("gradientMin", range.minGradient, other.minGradient);
        gradient("gradientMax", range.gradient, other.gradient);
        return lines;
    }
    throw UnmatchedCase(range.mode);
}

} // namespace

void ColorRange::describe(TypeBuilder<ColorRange>& type) {
    // A copy and a comparison take only what the mode uses. A random colour is a place in the gradient.
    type.field("mode", &ColorRange::mode).notCompared();
    type.field("color", &ColorRange::color).shortForm().notCompared();
    type.field("minColor", &ColorRange::minColor).notCompared();
    type.field("gradient", &ColorRange::gradient).notCompared();
    type.field("minGradient", &ColorRange::minGradient).notCompared();
    // Unused fields fall back to their defaults. A copy of a `Color` range that still carries an
    // old gradient has the default gradient instead.
    type.afterCopy([](ColorRange& copy, const ColorRange& original) { copy = partsOf(original); });
    // This stands in for the field comparisons switched off above. The defaulted `operator==`
    // still compares every field, so two ranges without reported changes can be unequal there.
    type.compareAlso(changesOf);
}

ColorRange ColorRange::of(Gradient gradient) {
    return {.mode = Mode::Gradient, .gradient = std::move(gradient)};
}

ColorRange ColorRange::between(Color min, Color max) {
    // The upper end goes into `color`, the field that a single colour uses too, so code that reads
    // `color` must look at the mode first.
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
        // Both gradients are read at the same time and then blended by one chance, so the result
        // lies between their colours of that moment.
        return Lerp(minGradient.evaluate(time), gradient.evaluate(time), chance);
    case Mode::RandomColor:
        // `time` plays no part here: the chance itself is the place in the gradient.
        return gradient.evaluate(chance);
    }
    throw UnmatchedCase(mode);
}

} // namespace dv::engine
