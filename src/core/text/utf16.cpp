/*
 * Converts between UTF-8 and UTF-16 one code point at a time, going through char32_t in both
 * directions. Broken input never stops a conversion: the decoding step yields U+FFFD and continues
 * with what is left.
 */
#include "core/text/utf16.h"

#include <bit>

namespace dv {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
/// The least character that needs 1, 2 and 3 continuation bytes.
constexpr char32_t LEAST_WITH_TAIL[] = {0, 0x80, 0x800, 0x10000};

bool isSurrogate(char32_t character) {
    return character >= 0xD800 && character < 0xE000;
}

char32_t takeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) {
        return lead;
    }
    // The leading one bits count the bytes of the sequence: 0xE2 has three, so two follow. A stray
    // continuation byte gives 0 here and is refused.
    const int tail = std::countl_one(lead) - 1;
    if (tail < 1 || tail > 3) {
        return REPLACEMENT;
    }

    char32_t character = lead & (0x3F >> tail);
    for (int i = 0; i < tail; ++i) {
        // The offending byte stays in the text and is decoded next, so E2 41 becomes U+FFFD and
        // "A".
        if (text.empty() || (text.front() & 0xC0) != 0x80) {
            return REPLACEMENT;
        }
        character = character << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    const bool valid = character >= LEAST_WITH_TAIL[tail] && character <= 0x10FFFF && !isSurrogate(character);
    return valid ? character : REPLACEMENT;
}

void appendCharacter(std::string& text, char32_t character) {
    int tail = 3;
    while (character < LEAST_WITH_TAIL[tail]) {
        --tail;
    }
    // The cast below keeps the low byte: with a tail of 2 the mark is 0xE0, and U+20AC becomes E2
    // 82 AC.
    const int lengthMark = tail == 0 ? 0 : 0xFF80 >> tail;
    text += static_cast<char>(lengthMark | character >> (6 * tail));
    while (tail-- > 0) {
        text += static_cast<char>(0x80 | (character >> (6 * tail) & 0x3F));
    }
}

} // namespace

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    while (!text.empty()) {
        const char32_t character = takeCharacter(text);
        if (character < 0x10000) {
            units += static_cast<char16_t>(character);
        } else {
            units += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
            // The low ten bits need no subtraction, as 0x10000 has none of them set: U+1F600
            // becomes D83D DE00.
            units += static_cast<char16_t>(0xDC00 + (character & 0x3FF));
        }
    }
    return units;
}

std::string ToUtf8(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        const bool paired = (character & 0xFC00) == 0xD800 && i + 1 < units.size() && (units[i + 1] & 0xFC00) == 0xDC00;
        if (paired) {
            character = 0x10000 + ((character & 0x3FF) << 10) + (units[++i] & 0x3FF);
        }
        appendCharacter(text, isSurrogate(character) ? REPLACEMENT : character);
    }
    return text;
}

} // namespace dv
