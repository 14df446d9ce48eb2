/*
 * Turns a Json into text in one recursive walk that appends to a single string. Arrays and objects
 * share writeAll(), which calls back into writeValue() for each item and keeps the depth that both
 * the nesting limit and the indentation use. Strings are checked sequence by sequence, and
 * whatever JSON cannot express is replaced on the way, so the output stays valid.
 */
#include "core/json/json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dv {
namespace {

/// The length of the well-formed multi-byte UTF-8 sequence at the start of the
/// text, or 0.
std::size_t sequenceLength(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
    // comparisons below. The text must not be empty.
    const auto byte = [&](std::size_t i) -> unsigned { return static_cast<unsigned char>(text[i]); };
    const std::size_t length = byte(0) >= 0xF8   ? 0
                               : byte(0) >= 0xF0 ? 4
                               : byte(0) >= 0xE0 ? 3
                               : byte(0) >= 0xC0 ? 2
                                                 : 0;
    // A sequence cut off by the end of the text counts as broken, which also keeps the loop below
    // within bounds.
    if (length == 0 || length > text.size()) {
        return 0;
    }

    // The shift leaves only the payload bits of the first byte. For E2 82 AC the mask is 0x0F, and
    // 2, 0x02 and 0x2C combine to 0x20AC.
    unsigned code = byte(0) & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte(i) & 0x3F);
    }
    // The smallest code that needs each length. C0 80 decodes to 0, below 0x80, and is rejected as
    // overlong.
    constexpr unsigned SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < SMALLEST[length] || code > 0x10FFFF || isSurrogate ? 0 : length;
}

class JsonWriter {
public:
    explicit JsonWriter(JsonLayout layout) : _isIndented(layout == JsonLayout::Indented) {}

    std::string takeText() { return std::move(_text); }

    void writeValue(const Json& json) {
        switch (json.kind()) {
        case Json::Kind::Null:
            _text += "null";
            break;
        case Json::Kind::Bool:
            _text += json.asBool() ? "true" : "false";
            break;
        case Json::Kind::Integer:
            _text += std::to_string(json.asInt64());
            break;
        case Json::Kind::Real:
            writeReal(json.asDouble());
            break;
        case Json::Kind::String:
            writeString(json.asString());
            break;
        case Json::Kind::Array:
            writeAll('[', json.elements(), ']');
            break;
        case Json::Kind::Object:
            writeAll('{', json.members(), '}');
            break;
        }
    }

private:
    // This overload lets writeAll() treat object members like array elements.
    void writeValue(const Json::Member& member) {
        writeString(member.key);
        _text += _isIndented ? ": " : ":";
        writeValue(member.value);
    }

    template <class Item>
    void writeAll(char open, const std::vector<Item>& items, char close) {
        // Counts the containers now open, so 128 levels are written and the 129th throws, matching
        // the limit given to the parser.
        if (++_depth > Json::MAX_DEPTH) {
            throw JsonError("the value is nested too deeply to be written");
        }
        _text += open;
        for (const Item& item : items) {
            if (&item != items.data()) {
                _text += ',';
            }
            startLine();
            writeValue(item);
        }
        // Lowered before the closing line starts, so that the bracket aligns with the line that
        // opened it. An empty container stays on one line.
        --_depth;
        if (!items.empty()) {
            startLine();
        }
        _text += close;
    }

    void startLine() {
        if (!_isIndented) {
            return;
        }
        _text += '\n';
        _text.append(2 * static_cast<std::size_t>(_depth), ' ');
    }

    void writeReal(double value) {
        if (std::isnan(value)) {
            value = 0;
        }
        if (std::isinf(value)) {
            value = std::copysign(std::numeric_limits<float>::max(), value);
        }
        // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
        // room. It adds no terminator; the view ends at ptr.
        char buffer[32];
        const std::string_view digits(buffer, std::to_chars(std::begin(buffer), std::end(buffer), value).ptr);
        _text += digits;
        // Without a fraction it would read back as an integer, and -0 would lose
        // its sign.
        if (digits.find_first_of(".e") == std::string_view::npos) {
            _text += ".0";
        }
    }

    void writeString(std::string_view text) {
        _text += '"';
        while (!text.empty()) {
            // A broken sequence is skipped one byte at a time, so E2 82 at the end of the text
            // gives two replacement characters.
            std::size_t used = 1;
            if (static_cast<unsigned char>(text[0]) < 0x80) {
                writeAscii(text[0]);
            } else if (const std::size_t length = sequenceLength(text)) {
                _text += text.substr(0, used = length);
            } else {
                _text += "\xEF\xBF\xBD";
            }
            text.remove_prefix(used);
        }
        _text += '"';
    }

    void writeAscii(char character) {
        constexpr std::string_view SPECIAL = "\"\\\b\f\n\r\t";
        // Matches SPECIAL by position: the line feed is at index 4, and so is its letter n.
        constexpr std::string_view ESCAPED = "\"\\bfnrt";
        constexpr std::string_view HEX = "0123456789abcdef";
        if (character >= ' ' && character != '"' && character != '\\') {
            _text += character;
        } else if (const std::size_t special = SPECIAL.find(character); special != std::string_view::npos) {
            _text += {'\\', ESCAPED[special]};
        } else {
            const auto code = static_cast<std::size_t>(character);
            _text += {'\\', 'u', '0', '0', HEX[code / 16], HEX[code % 16]};
        }
    }

    bool _isIndented;
    int _depth = 0;
    std::string _text;
};

} // namespace

std::string Json::write(JsonLayout layout) const {
    JsonWriter writer(layout);
    writer.writeValue(*this);
    return writer.takeText();
}

} // namespace dv
