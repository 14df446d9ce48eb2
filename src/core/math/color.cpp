/*
 * Formats colours as text and converts float channels to bytes.
 */
#include "core/math/color.h"

namespace dv {

std::string Color::ToString() const {
    return format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a);
}

Color32 Color32::from(const Color& color) {
    // Clamping comes before the cast, so 1.5 gives 255 and does not wrap.
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(RoundToInt(Clamp01(channel) * 255)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

std::string Color32::ToString() const {
    return format("RGBA({}, {}, {}, {})", r, g, b, a);
}

} // namespace dv
