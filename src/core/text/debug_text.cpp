/*
 * Formats vectors and colours for reading by eye, with fixed decimals or with rich text tags.
 */
#include "core/text/debug_text.h"

#include "core/text/to_string.h"

namespace dv {
namespace {

// Compares the formatted texts position by position, so a difference too small for six decimals is
// not marked. From 1.25 to 1.35, only the 3 of "1.350000" is tagged.
std::string markChanges(float before, float after) {
    const std::string old = dv::format("{:.6f}", before);
    const std::string now = dv::format("{:.6f}", after);
    std::string text;
    for (std::size_t i = 0; i < std::min(old.size(), now.size()); ++i) {
        text += old[i] == now[i] ? std::string(1, now[i]) : dv::format("<color=red>{}</color>", now[i]);
    }
    return text;
}

} // namespace

std::string ToStringPrecise(Vector2 v) {
    return dv::format("({:.6f}, {:.6f})", v.x, v.y);
}

std::string ToStringPrecise(Vector3 v) {
    return dv::format("({:.6f}, {:.6f}, {:.6f})", v.x, v.y, v.z);
}

std::string ToStringCompared(Vector3 v, Vector3 other) {
    return dv::format("({}) => ({}, {}, {})", ToStringPrecise(v), markChanges(v.x, other.x), markChanges(v.y, other.y),
                      markChanges(v.z, other.z));
}

std::string ToStringWithHtmlTagsColoring(const Color& color) {
    const Color32 bytes = Color32::from(color);
    // Each channel takes two hexadecimal digits, in the order red, green, blue, alpha.
    return dv::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", bytes.r, bytes.g, bytes.b, bytes.a, color);
}

} // namespace dv
