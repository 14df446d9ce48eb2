/*
 * Compares authored names and takes them apart. Field names are matched and respelt after
 * `bareName` has stripped their prefix, and numbered names lean on `parseIndex`. The string views
 * returned point into the caller's text, which must outlive them.
 */
#include "core/types/names.h"

#include <charconv>

namespace dv {
namespace {

char upper(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

} // namespace

std::string_view bareName(std::string_view name) {
    if (name.starts_with("m_")) {
        name.remove_prefix(2);
    }
    // Runs after "m_" is gone, so "m__seat" gives "seat", but "_m_seat" gives "m_seat".
    while (name.starts_with('_')) {
        name.remove_prefix(1);
    }
    return name;
}

bool isSameField(std::string_view a, std::string_view b) {
    a = bareName(a);
    b = bareName(b);
    // Only the first letter may differ in case. The empty test guards `a[0]`, and names that are
    // nothing but prefix match nothing.
    return a.size() == b.size() && !a.empty() && upper(a[0]) == upper(b[0]) && a.substr(1) == b.substr(1);
}

std::string upperCamelCase(std::string_view name) {
    std::string result(bareName(name));
    if (!result.empty()) {
        result[0] = upper(result[0]);
    }
    return result;
}

bool looksLikeTypeName(std::string_view key) {
    return !key.empty() && key[0] >= 'A' && key[0] <= 'Z';
}

Option<std::size_t> parseIndex(std::string_view text) {
    std::size_t index = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, index);
    // Refuses empty text, trailing characters such as "12a", and numbers too large for the type.
    if (error != std::errc() || stop != end) {
        return None;
    }
    return index;
}

NumberedName parseNumberedName(std::string_view text) {
    // The last "#" counts: "A#b#3" is the third "A#b". Without a number after it, the "#" stays in
    // the name.
    const std::size_t mark = text.rfind('#');
    if (mark != std::string_view::npos) {
        if (const auto number = parseIndex(text.substr(mark + 1))) {
            return {text.substr(0, mark), *number};
        }
    }
    return {text};
}

std::vector<std::string_view> splitPath(std::string_view path, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start < path.size();) {
        // Without another separator `find` gives `npos`, which is cut to the path's end. "a//b/"
        // gives "a" and "b".
        const std::size_t end = std::min(path.find(separator, start), path.size());
        if (end > start) {
            pieces.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

} // namespace dv
