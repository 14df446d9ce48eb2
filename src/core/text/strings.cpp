/*
 * Trims, splits, converts, parses and hashes text. Most functions turn UTF-8 into UTF-16 units,
 * work on those and convert back, so white space, case and length are judged by unit; Split
 * searches the bytes directly. Number parsing trims first and then must use up the whole text.
 */
#include "core/text/strings.h"

#include "core/math/scalar.h"
#include "core/text/base64.h"
#include "core/text/utf16.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace dv {
namespace {

bool isSpace(char16_t unit) {
    constexpr std::u16string_view SPACES = u" \t\n\v\f\r\x85\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    return SPACES.find(unit) != SPACES.npos || (unit >= 0x2000 && unit <= 0x200A);
}

char16_t lowerCase(char16_t unit) {
    const auto within = [unit](char16_t first, char16_t last) { return unit >= first && unit <= last; };
    // The Latin range is split to leave out the multiplication sign, U+00D7, which lies between
    // the two parts.
    if (within(u'A', u'Z') || within(u'À', u'Ö') || within(u'Ø', u'Þ') || within(u'А', u'Я')) {
        return unit + 32;
    }
    if (within(u'Ѐ', u'Џ')) {
        return unit + 80;
    }
    // These blocks alternate between capital and small letters.
    if (within(u'Ā', u'Į') || within(u'Ĳ', u'Ķ') || within(u'Ŋ', u'Ŷ') || within(u'Ș', u'Ț') || within(u'Ҋ', u'Ҿ')) {
        // Capitals are even here, so setting the lowest bit turns U+0100 into U+0101 and leaves
        // small letters alone.
        return unit | 1;
    }
    if (within(u'Ĺ', u'Ň') || within(u'Ź', u'Ž')) {
        // Here the capitals are odd: U+0139 becomes U+013A, while an even small letter gains 0.
        return unit + (unit & 1);
    }
    return unit == u'Ÿ' ? u'ÿ' : unit;
}

template <class Integer>
Option<Integer> parse(std::string_view text) {
    const std::string trimmed = Trim(text);
    // `from_chars` does not accept a plus sign, so it is skipped. In "+-5" it stays, which makes
    // the parse fail instead of giving -5.
    const char* start = trimmed.data() + (trimmed.starts_with('+') && !trimmed.starts_with("+-"));
    const char* end = trimmed.data() + trimmed.size();
    Integer value = 0;
    const auto [stop, error] = std::from_chars(start, end, value);
    // Requiring the end rejects "12px", where parsing stops after the 2.
    return error == std::errc() && stop == end ? Some(value) : None;
}

// Checks before the cast, which would turn a negative length into a huge one.
std::size_t checkedLength(int maxLength) {
    if (maxLength < 0) {
        throw std::out_of_range(dv::format("maxLength {} < 0", maxLength));
    }
    return static_cast<std::size_t>(maxLength);
}

} // namespace

std::string Trim(std::string_view text) {
    std::u16string units = ToUtf16(text);
    while (!units.empty() && isSpace(units.back())) {
        units.pop_back();
    }
    return ToUtf8({std::ranges::find_if_not(units, isSpace), units.end()});
}

bool IsNullOrWhitespace(std::string_view text) {
    return std::ranges::all_of(ToUtf16(text), isSpace);
}

bool IsNullOrEmpty(std::string_view text, bool trimSpaces) {
    return trimSpaces ? IsNullOrWhitespace(text) : text.empty();
}

std::string ToLower(std::string_view text) {
    std::u16string units = ToUtf16(text);
    std::ranges::transform(units, units.begin(), lowerCase);
    return ToUtf8(units);
}

std::string ToSnakeCase(std::string_view text) {
    if (IsNullOrWhitespace(text)) {
        return "";
    }
    const auto isGap = [](char16_t unit) { return isSpace(unit) || unit == u'-'; };
    std::u16string snake;
    char16_t previous = 0;
    for (const char16_t unit : ToUtf16(text)) {
        const bool afterSmall = (previous >= u'a' && previous <= u'z') || (previous >= u'0' && previous <= u'9');
        // A run of gaps gives one underscore, so "a - b" becomes "a_b". A capital gets one only
        // after a small ASCII letter or a digit: "myHTTPCode2X" becomes "my_httpcode2_x".
        if (isGap(unit) ? !isGap(previous) : afterSmall && unit >= u'A' && unit <= u'Z') {
            snake += u'_';
        }
        if (!isGap(unit)) {
            snake += lowerCase(unit);
        }
        previous = unit;
    }
    return ToUtf8(snake);
}

// An empty separator yields the text as a single part. "a,,b" split at "," gives three parts with
// Keep and two with Drop, and an empty text gives one empty part with Keep.
std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty) {
    std::vector<std::string> parts;
    while (true) {
        const std::size_t end = separator.empty() ? text.npos : text.find(separator);
        const std::string_view part = text.substr(0, end);
        if (!part.empty() || empty == EmptyParts::Keep) {
            parts.emplace_back(part);
        }
        if (end == text.npos) {
            return parts;
        }
        text.remove_prefix(end + separator.size());
    }
}

Option<int> ParseInt(std::string_view text) {
    return parse<int>(text);
}

Option<std::int64_t> ParseInt64(std::string_view text) {
    return parse<std::int64_t>(text);
}

std::string ConvertFromURL(std::string_view base64) {
    const std::vector<unsigned char> bytes = decodeBase64(std::string(base64));
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // The low byte comes first, so 0x41 0x00 is "A". An odd byte at the end becomes the
        // replacement character.
        units += i + 1 < bytes.size() ? static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8) : u'\uFFFD';
    }
    return ToUtf8(units);
}

// Even and odd positions feed separate lanes, and unsigned arithmetic wraps by definition.
// Changing a constant or the order would break hashes that were saved.
std::int32_t DeterministicHashCode(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    std::uint32_t lanes[] = {0x15051505, 0x15051505};
    for (std::size_t i = 0; i < units.size(); ++i) {
        lanes[i % 2] = (lanes[i % 2] * 33) ^ units[i];
    }
    return static_cast<std::int32_t>(lanes[0] + lanes[1] * 0x5D588B65);
}

std::string SubstringSafe(std::string_view text, int startIndex, int length) {
    const std::u16string units = ToUtf16(text);
    if (units.empty()) {
        return "";
    }
    // The empty text has returned already, as the upper bound would be -1. In "abc", a start of 10
    // becomes 2 and gives "c".
    const int start = Clamp(startIndex, 0, static_cast<int>(units.size()) - 1);
    return ToUtf8(units.substr(start, length < 0 ? units.npos : length));
}

std::string Truncate(std::string_view text, int maxLength) {
    return ToUtf8(ToUtf16(text).substr(0, checkedLength(maxLength)));
}

std::string TrimStringFromStart(std::string_view text, int maxLength) {
    const std::u16string units = ToUtf16(text);
    // The inner minimum prevents the subtraction from wrapping when the text is shorter than the
    // limit. For "abcdef" and 2 it starts at 6 - 2 = 4, giving "ef".
    return ToUtf8(units.substr(units.size() - std::min(units.size(), checkedLength(maxLength))));
}

} // namespace dv
