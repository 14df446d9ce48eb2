/*
 * Turns the compiler's spelling of a template argument list into a table of enumeration members,
 * and values into text with that table. The nth spelled argument belongs to the nth candidate
 * value, so both must keep one order. Text comes from an exact member first, then from flags, then
 * from the number.
 */
#include "core/types/enum_names.h"

#include <bit>

namespace dv::detail {
namespace {

/// Splits "... [Values = <A::B, (A)1>]" into its values. Commas inside a class's template arguments do not count.
std::vector<std::string_view> spelledValues(std::string_view spelling) {
    std::vector<std::string_view> values;
    std::size_t start = spelling.find("= <") + 3;
    int depth = 0;
    // The list's own closing '>' takes the depth from 0 to -1, which stores the last value and
    // ends the loop.
    for (std::size_t at = start; depth >= 0; ++at) {
        const char character = spelling.at(at);
        depth += (character == '<' || character == '(') - (character == '>' || character == ')');
        if (depth < 0 || (depth == 0 && character == ',')) {
            values.push_back(spelling.substr(start, at - start));
            start = at + 1;
        }
    }
    return values;
}

bool isSingleBit(std::int64_t value) {
    return value > 0 && std::has_single_bit(static_cast<std::uint64_t>(value));
}

} // namespace

std::vector<EnumName> parseEnumSpelling(std::string_view spelling, std::span<const std::int64_t> values) {
    const std::vector<std::string_view> spelled = spelledValues(spelling);
    std::map<std::int64_t, std::string_view> byValue;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // "A::B" becomes "B", and " (A)1" becomes "1", which marks a candidate without a member.
        const std::string_view name = spelled.at(i).substr(spelled[i].find_last_of(":) ") + 1);
        const bool isNumber = name.starts_with('-') || name.starts_with('\'') || std::isdigit(name.front());
        if (!isNumber) {
            // A narrow enumeration meets a value twice: over uint8_t, candidate -1 becomes 255,
            // which is also a candidate itself. The map keeps the first.
            byValue.emplace(values[i], name);
        }
    }
    std::vector<EnumName> names;
    for (const auto& [value, name] : byValue) {
        names.push_back({std::string(name), value});
    }
    return names;
}

std::string enumText(const std::vector<EnumName>& names, std::int64_t value) {
    if (const auto member = std::ranges::find(names, value, &EnumName::value); member != names.end()) {
        return member->name;
    }

    const bool areFlags =
        std::ranges::all_of(names, [](const EnumName& e) { return e.value <= 0 || isSingleBit(e.value); });
    std::string flags;
    std::int64_t rest = value;
    for (const EnumName& member : names) {
        if (isSingleBit(member.value) && (rest & member.value) != 0) {
            flags += (flags.empty() ? "" : ", ") + member.name;
            // With A = 1 and B = 2, 3 becomes "A, B", but 5 leaves a rest of 4 and becomes "5".
            rest &= ~member.value;
        }
    }
    return areFlags && rest == 0 && value != 0 ? flags : std::to_string(value);
}

} // namespace dv::detail
