/*
 * Finds the records of one top-level array by walking over the raw text, keeping track only of
 * strings and braces. `findArrayContent` gives the offset where the array's content begins, and
 * `SliceJsonObjectArrayElementRanges` goes on from there. In `{"a":[{},{}]}` the content of `a`
 * starts at 6, and the slices are {6, 2} and {9, 2}.
 */
#include "engine/storage/json_slices.h"

#include "core/json/json.h"

namespace dv::engine {
namespace {

constexpr std::string_view BLANKS = " \t\r\n";
constexpr std::size_t NOWHERE = std::string_view::npos;

/// The place of the quote that closes the string opened at `quote`, or the text's end.
std::size_t endOfString(std::string_view json, std::size_t quote) {
    std::size_t at = quote + 1;
    while (at < json.size() && json[at] != '"') {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. This step can jump past the end of a text that is cut short, hence the `min`
        // below.
        at += json[at] == '\\' ? 2 : 1;
    }
    return std::min(at, json.size());
}

/// The place of the brace that closes the object opened at `brace`, or the text's end.
std::size_t endOfObject(std::string_view json, std::size_t brace) {
    int depth = 0;
    for (std::size_t at = brace; at < json.size(); ++at) {
        // Strings are skipped whole, because a brace inside one must not change the depth.
        if (json[at] == '"') {
            at = endOfString(json, at);
        } else if (json[at] == '{') {
            ++depth;
        } else if (json[at] == '}' && --depth == 0) {
            return at;
        }
    }
    return json.size();
}

} // namespace

Option<std::size_t> findArrayContent(std::string_view json, std::string_view arrayPropertyName) {
    for (std::size_t at = json.find('{') + 1; at < json.size(); ++at) {
        if (json[at] == '{') {
            // Nested objects are jumped over, so that a property of the same name inside one is
            // not taken for the top-level one.
            at = endOfObject(json, at);
        } else if (json[at] == '"') {
            // `quote` keeps the opening quote while `at` moves to the closing one.
            const std::size_t quote = std::exchange(at, endOfString(json, at));
            const std::size_t colon = json.find_first_not_of(BLANKS, at + 1);
            // A string with no colon after it is a value, not a name. The name is parsed before it
            // is compared, so that one written with escapes still matches.
            if (colon == NOWHERE || json[colon] != ':' ||
                Json::parse(json.substr(quote, at + 1 - quote)).asString() != arrayPropertyName) {
                continue;
            }
            const std::size_t value = json.find_first_not_of(BLANKS, colon + 1);
            return value != NOWHERE && json[value] == '[' ? Some(value + 1) : None;
        }
    }
    return None;
}

std::vector<JsonSlice> SliceJsonObjectArrayElementRanges(std::string_view json, std::size_t arrayContentStart) {
    std::vector<JsonSlice> slices;
    slices.reserve(256);
    for (std::size_t at = arrayContentStart; at < json.size() && json[at] != ']'; ++at) {
        if (json[at] == ',' || BLANKS.find(json[at]) != NOWHERE) {
            continue;
        }
        if (json[at] != '{') {
            throw JsonError(
                format("SliceJsonObjectArrayElements: expected '{{' or ']' at index {}, found '{}'", at, json[at]));
        }
        // `at` moves to the closing brace, and the loop's increment then steps past it. An object
        // that is never closed puts `at` at the text's end, so it is left out and the loop stops.
        const std::size_t start = std::exchange(at, endOfObject(json, at));
        if (at < json.size()) {
            slices.push_back({start, at + 1 - start});
        }
    }
    return slices;
}

} // namespace dv::engine
