/*
 * Turns marked-up text into a flat list of characters, each carrying its complete style. The
 * parser cuts the text at tags: plain stretches go through `append`, which stamps the current
 * state on each character, and tags go through `obey`, which changes that state. What `obey`
 * refuses is appended as it stands. The state consists of depth counters, stacks of colours and
 * sizes, and one current link.
 */
#include "engine/text/rich_text.h"

#include "core/text/utf16.h"

#include <charconv>

namespace dv::engine {
namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xfffd;

constexpr std::pair<std::string_view, std::uint32_t> NAMED_COLORS[] = {
    {"black", 0x000000}, {"white", 0xffffff},  {"grey", 0x808080},   {"red", 0xff0000},    {"green", 0x008000},
    {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"orange", 0xffa500}, {"purple", 0x800080}, {"cyan", 0x00ffff},
};

// Names must match exactly, in lower case. Otherwise only `#` with six or eight hexadecimal digits
// will do, which always fit in 32 bits.
Option<Color> parseColor(std::string_view text) {
    for (const auto& [name, rgb] : NAMED_COLORS) {
        if (name == text) {
            return Color::fromHex(rgb);
        }
    }
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) {
        return None;
    }
    std::uint32_t value = 0;
    if (std::from_chars(text.data() + 1, text.data() + text.size(), value, 16).ptr != text.data() + text.size()) {
        return None;
    }
    // With eight digits the last two are the opacity: `#ff000080` gives the colour ff0000 and 128
    // / 255, about 0.5.
    return text.size() == 7 ? Color::fromHex(value) : Color::fromHex(value >> 8, (value & 0xff) / 255.f);
}

/// As a factor on `baseSize`.
Option<float> parseSize(std::string_view text, float baseSize) {
    float value = 0;
    const char* end = std::from_chars(text.data(), text.data() + text.size(), value).ptr;
    const std::string_view unit = text.substr(end - text.data());
    // When no number can be read, `value` stays 0 and is refused here; the negated comparison
    // refuses NaN as well.
    if (!(value > 0) || !std::isfinite(value) || !(unit.empty() || unit == "%")) {
        return None;
    }
    // At a base size of 20, `40` gives 2 and `150%` gives 1.5. Both relate to the style's own
    // size, so nested sizes replace each other and do not multiply.
    return value / (unit.empty() ? baseSize : 100);
}

class Parser {
public:
    explicit Parser(const TextStyle& style) : _style(style) {}

    StyledText parse(std::string_view text) && {
        while (_style.richText) {
            const std::size_t close = text.find('>');
            if (close == std::string_view::npos) {
                break;
            }
            // Takes the last `<` before the `>`, so in `a < b <i>` only `<i>` is tried as a tag.
            // With no `<` at all, `open` equals `close` and the text up to and including the `>`
            // stays plain.
            const std::size_t open = std::min(text.rfind('<', close), close);
            append(text.substr(0, open));
            if (open == close || !obey(text.substr(open + 1, close - open - 1))) {
                append(text.substr(open, close + 1 - open));
            }
            text.remove_prefix(close + 1);
        }
        append(text);
        return std::move(_result);
    }

private:
    void append(std::string_view text) {
        StyledCharacter character{.color = _style.color,
                                  .scale = _scales.empty() ? 1 : _scales.back(),
                                  .bold = _style.bold || _bold > 0,
                                  .italic = _italic > 0,
                                  .underlined = _underlined > 0,
                                  .link = _link};
        // Fading a label fades its coloured words too.
        if (!_colors.empty()) {
            character.color = _colors.back().withAlpha(_colors.back().a * _style.color.a);
        }

        for (const char16_t unit : ToUtf16(text)) {
            // The typeface has nothing beyond 16 bits, so a surrogate pair is one placeholder.
            const bool isSurrogate = unit >= 0xd800 && unit < 0xe000;
            // Dropping the carriage return leaves one line break for `\r\n`. Dropping the second
            // half of a surrogate pair leaves one placeholder: d83d de00 becomes a single fffd.
            if (unit == '\r' || (isSurrogate && unit >= 0xdc00)) {
                continue;
            }
            character.code = isSurrogate ? REPLACEMENT_CHARACTER : unit;
            _result.characters.push_back(character);
        }
    }

    /// False for what is no tag.
    bool obey(std::string_view tag) {
        const bool closes = tag.starts_with('/');
        const std::size_t equals = std::min(tag.find('='), tag.size());
        // `closes` counts as 0 or 1 and skips the slash: `/color` gives the name `color`.
        const std::string_view name = tag.substr(closes, equals - closes);
        // The limit keeps `substr` from throwing when the tag has no `=`; the value is then empty.
        std::string_view value = tag.substr(std::min(equals + 1, tag.size()));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }

        if (name == "b" || name == "i" || name == "u") {
            int& depth = name == "b" ? _bold : name == "i" ? _italic : _underlined;
            // Counting lets equal tags nest, and a closing tag too many leaves the depth at 0.
            depth = std::max(0, depth + (closes ? -1 : 1));
        } else if (name == "color") {
            return nest(_colors, closes, parseColor(value));
        } else if (name == "size") {
            return nest(_scales, closes, parseSize(value, _style.size));
        } else if (name == "link") {
            // The index is taken before the id is added, so the first link gets 0. Links do not
            // nest: a closing tag ends whichever is current.
            _link = closes ? -1 : static_cast<int>(_result.links.size());
            if (!closes) {
                _result.links.emplace_back(value);
            }
        } else if (name == "br") {
            append("\n");
        } else {
            return false;
        }
        return true;
    }

    template <class T>
    static bool nest(std::vector<T>& open, bool closes, const Option<T>& value) {
        // A closing tag is obeyed even when nothing is open, and so never shows as text. An
        // opening tag whose value cannot be read gives false and does show.
        if (closes && !open.empty()) {
            open.pop_back();
        } else if (!closes && value) {
            open.push_back(*value);
        }
        return closes || value;
    }

    const TextStyle& _style;
    StyledText _result;
    int _bold = 0;
    int _italic = 0;
    int _underlined = 0;
    int _link = -1;
    std::vector<Color> _colors;
    std::vector<float> _scales;
};

} // namespace

StyledText parseRichText(std::string_view text, const TextStyle& style) {
    return Parser(style).parse(text);
}

} // namespace dv::engine
