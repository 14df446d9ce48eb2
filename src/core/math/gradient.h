#pragma once

#include "core/math/color.h"

#include <vector>

namespace dv {

/// A colour that changes over 0..1. Hue and opacity have keys of their own; a
/// default one is opaque white.
class Gradient {
public:
    /// The colour's own alpha is not used.
    struct ColorKey {
        Color color;
        float time = 0;
        bool operator==(const ColorKey&) const = default;
    };

    struct AlphaKey {
        float alpha = 1;
        float time = 0;
        bool operator==(const AlphaKey&) const = default;
    };

    Gradient() = default;
    /// The keys may come in any order.
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    /// Evenly spaced colours, each with its alpha.
    static Gradient through(const std::vector<Color>& colors);

    /// Blends between the keys and holds the end keys outside them.
    Color evaluate(float time) const;

    /// In order of time.
    const std::vector<ColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<AlphaKey>& alphaKeys() const { return _alphaKeys; }

    bool operator==(const Gradient&) const = default;

private:
    std::vector<ColorKey> _colorKeys;
    std::vector<AlphaKey> _alphaKeys;
};

} // namespace dv
