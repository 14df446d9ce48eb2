/*
 * Reads program arguments one at a time and turns a mistake into a `UsageError` with a message for
 * the user. `_rest` holds the arguments still unread and shrinks from the front. A matching `take`
 * also remembers the option, so the value reader called next can name it in its message.
 */
#include "app/command_line.h"

#include <charconv>

namespace dv::game {

namespace {

constexpr std::uint64_t LONGEST_SIDE = 8192;

// The whole text has to be digits: `12x` stops early and gives None, as do an empty text, a sign
// and a number beyond 64 bits.
Option<std::uint64_t> parseNumber(std::string_view text) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? Some(number) : None;
}

Option<int> parseSide(std::string_view text) {
    const Option<std::uint64_t> side = parseNumber(text);
    return side && *side >= 1 && *side <= LONGEST_SIDE ? Some(static_cast<int>(*side)) : None;
}

} // namespace

CommandLine::CommandLine(int count, const char* const* arguments)
    : _rest(std::span(arguments, count).subspan(std::min(count, 1))) {}

bool CommandLine::take(std::string_view option) {
    if (isAtEnd() || _rest.front() != option) {
        return false;
    }
    _option = takeText();
    return true;
}

std::string CommandLine::takeOperand() {
    // An empty argument passes this test, since its first character is the terminator, and is then
    // refused by `takeText`.
    if (!isAtEnd() && _rest.front()[0] == '-') {
        refuse();
    }
    return takeText();
}

std::string CommandLine::takeText() {
    if (isAtEnd() || _rest.front()[0] == '\0') {
        throw UsageError(_option.empty() ? "An argument is empty." : format("{} needs a value.", _option));
    }
    return std::exchange(_rest, _rest.subspan(1)).front();
}

std::uint64_t CommandLine::takeNumber() {
    const std::string text = takeText();
    if (const Option<std::uint64_t> number = parseNumber(text)) {
        return *number;
    }
    throw UsageError(format("{} needs a whole number, not `{}`.", _option, text));
}

Vector2Int CommandLine::takeSize() {
    const std::string text = takeText();
    if (const std::size_t cross = text.find('x'); cross != std::string::npos) {
        // `1x2x3` splits at the first x, and `2x3` then fails as the height.
        const Option<int> width = parseSide(text.substr(0, cross));
        const Option<int> height = parseSide(text.substr(cross + 1));
        if (width && height) {
            return {*width, *height};
        }
    }
    throw UsageError(
        format("{} needs a size such as 1280x720, with sides up to {}, not `{}`.", _option, LONGEST_SIDE, text));
}

// Needs an unread argument, so check `isAtEnd` first.
void CommandLine::refuse() const {
    throw UsageError(format("Unknown argument `{}`.", _rest.front()));
}

} // namespace dv::game
