#pragma once

#include <cstdint>
#include <string>

namespace dv {

/// Red, green, blue and alpha from 0 to 1, not premultiplied. It starts as transparent black; `{r, g, b}` is opaque.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

    /// From 0xRRGGBB.
    static constexpr Color fromHex(std::uint32_t rgb, float alpha = 1) {
        return {(rgb >> 16 & 0xff) / 255.f, (rgb >> 8 & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
    }

    static constexpr Color white() { return {1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0}; }
    static constexpr Color clear() { return {}; }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    std::string ToString() const;

    bool operator==(const Color&) const = default;
    constexpr Color operator+(const Color& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr Color operator-(const Color& c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    constexpr Color operator*(const Color& c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    constexpr Color operator/(float f) const { return {r / f, g / f, b / f, a / f}; }
};

/// A colour as it is stored in a texture or a vertex.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    /// Clamps, and rounds halves to even.
    static Color32 from(const Color& color);
    constexpr Color toColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    std::string ToString() const;

    bool operator==(const Color32&) const = default;
};

inline constexpr Color32 OPAQUE_WHITE{255, 255, 255, 255};

} // namespace dv
