/*
 * Reads JSON by pushing the whole text through Boost's event parser. feed() runs the parser and
 * turns a failure into a JsonError with its position, while the handler decides what becomes of
 * the events. JsonSkipper drops them, which is enough to check syntax. JsonBuilder stacks keys and
 * values, and replaces the parts of each finished array or object by one value, so a successful
 * run leaves just the result.
 */
#include "core/json/json.h"

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace dv {

/// The events of Boost's parser, all ignored.
class JsonSkipper {
public:
    using Text = boost::json::string_view;
    using Error = boost::json::error_code;

    // Boost's parser takes these limits from its handler; the largest size_t leaves lengths
    // unbounded, so only depth is limited.
    static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t max_array_size = max_object_size;
    static constexpr std::size_t max_key_size = max_object_size;
    static constexpr std::size_t max_string_size = max_object_size;

    /// Why the handler stopped the parser; empty if it did not.
    std::string refusal;

    // True lets the parser go on. It calls the handler by its static type, so JsonBuilder replaces
    // a method by hiding it.
    bool on_document_begin(Error&) { return true; }
    bool on_document_end(Error&) { return true; }
    bool on_comment_part(Text, Error&) { return true; }
    bool on_comment(Text, Error&) { return true; }
    bool on_array_begin(Error&) { return true; }
    bool on_array_end(std::size_t, Error&) { return true; }
    bool on_object_begin(Error&) { return true; }
    bool on_object_end(std::size_t, Error&) { return true; }
    bool on_key_part(Text, std::size_t, Error&) { return true; }
    bool on_key(Text, std::size_t, Error&) { return true; }
    bool on_string_part(Text, std::size_t, Error&) { return true; }
    bool on_string(Text, std::size_t, Error&) { return true; }
    bool on_number_part(Text, Error&) { return true; }
    bool on_int64(std::int64_t, Text, Error&) { return true; }
    bool on_uint64(std::uint64_t, Text, Error&) { return true; }
    bool on_double(double, Text, Error&) { return true; }
    bool on_bool(bool, Error&) { return true; }
    bool on_null(Error&) { return true; }
};

/// Builds a Json from the events. Numbers are converted here, from their digits, because the parser's own conversion
/// is not exact.
class JsonBuilder : public JsonSkipper {
public:
    explicit JsonBuilder(JsonSyntax syntax) : _syntax(syntax) {}

    // Call it once, after feed() has returned; the stack then holds only the outermost value.
    Json takeResult() { return std::move(_values.back()); }

    // The last count values are the elements, since nested containers have already shrunk to one
    // value each. For [1,[2,3]] the inner end turns 1, 2, 3 into 1, [2,3], and the outer end then
    // takes two.
    bool on_array_end(std::size_t count, Error&) {
        const auto first = _values.end() - static_cast<std::ptrdiff_t>(count);
        Json::Array elements(std::make_move_iterator(first), std::make_move_iterator(_values.end()));
        _values.erase(first, _values.end());
        return add(Json::array(std::move(elements)));
    }

    bool on_object_begin(Error&) {
        _firstKeys.push_back(_keys.size());
        return true;
    }

    bool on_object_end(std::size_t count, Error&) {
        // The two stacks can differ in height. In {"a":1,"b":{"c":2}} the inner end finds three
        // keys but two values, so it starts at key 2 and value 1.
        const std::size_t firstKey = _keys.size() - count;
        const std::size_t firstValue = _values.size() - count;
        Json::Members members;
        members.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            members.push_back({std::move(_keys[firstKey + i]), std::move(_values[firstValue + i])});
        }
        _keys.resize(firstKey);
        _values.resize(firstValue);
        _firstKeys.pop_back();
        return add(Json::object(std::move(members)));
    }

    bool on_key_part(Text part, std::size_t, Error&) { return collect(part); }

    bool on_key(Text last, std::size_t, Error& error) {
        std::string key = finishText(last);
        const auto siblings = _keys.begin() + static_cast<std::ptrdiff_t>(_firstKeys.back());
        // Only keys of the innermost open object are compared, so a nested object may reuse an
        // outer key.
        if (_syntax == JsonSyntax::Authored && std::find(siblings, _keys.end(), key) != _keys.end()) {
            return refuse("the key \"" + key + "\" is repeated", error);
        }
        _keys.push_back(std::move(key));
        return true;
    }

    bool on_string_part(Text part, std::size_t, Error&) { return collect(part); }
    bool on_string(Text last, std::size_t, Error&) { return add(finishText(last)); }
    bool on_number_part(Text part, Error&) { return collect(part); }

    bool on_int64(std::int64_t value, Text, Error&) {
        // Digits that arrived in parts are not needed here, but left in place they would be put
        // before the next string or number.
        _text.clear();
        return add(value);
    }

    // Takes integers above the int64 range, such as 9223372036854775808, and makes them reals. The
    // estimate can be 0 because a uint64 never overflows a double.
    bool on_uint64(std::uint64_t, Text last, Error& error) { return on_double(0, last, error); }

    bool on_double(double estimate, Text last, Error& error) {
        const std::string digits = finishText(last);
        const char* end = digits.data() + digits.size();
        double wide = 0;
        // from_chars reports overflow and underflow with the same error, and the estimate tells
        // them apart: 1e400 is refused, while 1e-400 leaves wide at 0.
        if (std::from_chars(digits.data(), end, wide).ec != std::errc() && std::abs(estimate) > 1) {
            return refuse("the number is too large", error);
        }
        float narrow = 0;
        // Outside the range of a float, as with 1e39, there is no narrow rounding to keep, so the
        // double is passed on alone.
        if (std::from_chars(digits.data(), end, narrow).ec != std::errc()) {
            return add(wide);
        }
        return add(Json(Json::Real{wide, narrow}));
    }

    bool on_bool(bool value, Error&) { return add(value); }
    bool on_null(Error&) { return add(nullptr); }

private:
    bool add(Json value) {
        _values.push_back(std::move(value));
        return true;
    }

    bool collect(Text part) {
        _text.append(part.data(), part.size());
        return true;
    }

    std::string finishText(Text last) {
        collect(last);
        // Leaves the buffer empty for the next key, string or number, which all share it.
        return std::exchange(_text, {});
    }

    bool refuse(std::string reason, Error& error) {
        // The error code only stops the parser; feed() takes the wording from refusal.
        refusal = std::move(reason);
        error = boost::json::error::syntax;
        return false;
    }

    JsonSyntax _syntax;
    std::vector<Json> _values;
    std::vector<std::string> _keys;
    // For each open object, the index in _keys where its own keys begin.
    std::vector<std::size_t> _firstKeys;
    std::string _text;
};

namespace {

[[noreturn]] void throwInvalid(std::string_view textRead, const std::string& reason) {
    const auto line = std::ranges::count(textRead, '\n') + 1;
    const std::size_t column = textRead.size() - (textRead.rfind('\n') + 1) + 1;
    throw JsonError("invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                    reason);
}

std::string_view withoutByteOrderMark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

boost::json::parse_options optionsFor(JsonSyntax syntax) {
    boost::json::parse_options options;
    options.max_depth = Json::MAX_DEPTH;
    options.allow_comments = options.allow_trailing_commas = syntax == JsonSyntax::Authored;
    return options;
}

template <class Handler>
void feed(boost::json::basic_parser<Handler>& parser, std::string_view text) {
    if (text.empty()) {
        throwInvalid(text, "the text is empty");
    }
    boost::json::error_code error;
    // The false says that no more text will come, so a value cut short is an error and not a
    // pause.
    const std::size_t used = parser.write_some(false, text.data(), text.size(), error);
    if (error) {
        const std::string& refusal = parser.handler().refusal;
        throwInvalid(text.substr(0, used), refusal.empty() ? error.message() : refusal);
    }
    if (used < text.size()) {
        throwInvalid(text.substr(0, used), "more text follows the value");
    }
}

} // namespace

Json Json::parse(std::string_view text, JsonSyntax syntax) {
    boost::json::basic_parser<JsonBuilder> parser(optionsFor(syntax), syntax);
    feed(parser, withoutByteOrderMark(text));
    return parser.handler().takeResult();
}

void Json::checkObject(std::string_view text) {
    text = withoutByteOrderMark(text);
    boost::json::basic_parser<JsonSkipper> parser(optionsFor(JsonSyntax::Strict));
    feed(parser, text);
    // Parsing first guarantees a character other than white space, so start is a valid index.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (text[start] != '{') {
        throwInvalid(text.substr(0, start), "expected an object");
    }
}

} // namespace dv
