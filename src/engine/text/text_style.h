#pragma once

#include "core/math/color.h"
#include "core/types/type_fwd.h"
#include "core/values/option.h"

namespace dv::engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

/// How a text is set. Sizes are in the units of the box it is set in.
struct TextStyle {
    static void describe(TypeBuilder<TextStyle>& type);

    /// The height of the font's em square.
    float size = 32;
    /// When set, the text shrinks as far as this size to fit its box.
    Option<float> minSize;
    Color color{0.29f, 0.208f, 0.282f, 1};
    bool bold = false;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    /// Whether lines break at the box's width: between words, or inside a word that is too long by itself.
    bool wrap = true;
    /// A factor on the distance between lines.
    float lineSpacing = 1;
    /// Whether tags are obeyed; see rich_text.h.
    bool richText = true;

    bool operator==(const TextStyle&) const = default;
};

} // namespace dv::engine
