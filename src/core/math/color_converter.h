/*
 * Packs colours into 32 bits and unpacks them; float colours go through `Color32` first, which
 * clamps and rounds them.
 */
#pragma once

#include "core/math/color.h"

#include <cstdint>

/// Colours packed as 0xAARRGGBB.
namespace dv::ColorConverter {

constexpr std::uint32_t Convert(Color32 color) {
    return std::uint32_t{color.a} << 24 | color.r << 16 | color.g << 8 | color.b;
}

inline std::uint32_t Convert(const Color& color) {
    return Convert(Color32::from(color));
}

constexpr Color Convert(std::uint32_t packed) {
    // `fromHex` masks off the alpha bits above red.
    return Color::fromHex(packed, (packed >> 24) / 255.f);
}

} // namespace dv::ColorConverter
