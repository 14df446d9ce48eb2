#pragma once

#include "core/math/gradient.h"
#include "core/types/type_fwd.h"

namespace dv::engine {

/// How the colour of a new particle is chosen.
struct ColorRange {
    enum class Mode {
        /// `color`.
        Color,
        /// `gradient`, at the share of the system's duration that has passed.
        Gradient,
        /// A random blend of `minColor` and `color`.
        TwoColors,
        /// A random blend of `minGradient` and `gradient`, both at the share of the duration that has passed.
        TwoGradients,
        /// A random place of `gradient`.
        RandomColor,
    };

    Mode mode = Mode::Color;
    /// The only colour, or the upper of two.
    Color color = Color::white();
    Color minColor = Color::white();
    /// The only gradient, or the upper of two.
    Gradient gradient;
    Gradient minGradient;

    static void describe(TypeBuilder<ColorRange>& type);

    static ColorRange of(Color color) { return {.color = color}; }
    static ColorRange of(Gradient gradient);
    static ColorRange between(Color min, Color max);
    static ColorRange between(Gradient min, Gradient max);

    /// Both arguments run from 0 to 1.
    Color pick(float time, float chance) const;

    bool operator==(const ColorRange&) const = default;
};

} // namespace dv::engine
