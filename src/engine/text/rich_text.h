#pragma once

#include "engine/text/text_style.h"

#include <string>
#include <string_view>
#include <vector>

namespace dv::engine {

struct StyledCharacter {
    char32_t code = 0;
    Color color;
    /// A factor on the style's size.
    float scale = 1;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    /// An index into `StyledText::links`, or -1.
    int link = -1;
};

struct StyledText {
    std::vector<StyledCharacter> characters;
    /// The ids of the links, in order.
    std::vector<std::string> links;
};

/// Decodes UTF-8 and, for a rich style, obeys `<b>`, `<i>`, `<u>`, `<color=#rrggbb[aa]>` or `<color=red>`, `<size=40>`
/// or
/// `<size=150%>`, `<link="id">`, their closing forms, and `<br>`. Anything else between angle brackets is plain text.
StyledText parseRichText(std::string_view text, const TextStyle& style);

} // namespace dv::engine
