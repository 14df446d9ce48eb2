/*
 * Turns preference values into the int or text that the store keeps, and back. Readers give None
 * for input outside the written form, so the caller can choose a fallback, while writers accept
 * the whole range of their type.
 */
#include "kit/preferences/serializers.h"

namespace dv::kit {

ISerializer<std::uint32_t, int> UIntSerializer() {
    // Unsigned arithmetic wraps, so each direction exactly undoes the other and order is kept: 0
    // is stored as the lowest int, 2^31 as 0, and 2147483647 as -1.
    constexpr std::uint32_t SHIFT = 1U << 31;
    return {[](int stored) { return Some(static_cast<std::uint32_t>(stored) + SHIFT); },
            [](std::uint32_t value) { return static_cast<int>(value - SHIFT); }};
}

ISerializer<bool, int> BoolSerializer() {
    return {[](int stored) { return stored == 0 || stored == 1 ? Some(stored == 1) : None; },
            [](bool value) { return value ? 1 : 0; }};
}

StringSerializer<DateTime> DateTimeSerializer() {
    const auto read = [](const std::string& stored) {
        // The range is checked on the tick count before the addition, so the sum cannot pass
        // `LAST_MOMENT`.
        return ParseInt64(stored)
            .Filter([](std::int64_t ticks) { return ticks >= 0 && Ticks(ticks) <= LAST_MOMENT - FIRST_MOMENT; })
            .Map([](std::int64_t ticks) { return FIRST_MOMENT + Ticks(ticks); });
    };
    return {read, [](DateTime moment) { return std::to_string((moment - FIRST_MOMENT).count()); }};
}

Option<std::int64_t> parseEnum(const std::string& text, const std::vector<EnumName>& names) {
    if (const Option<std::int64_t> number = ParseInt64(text)) {
        return number;
    }
    std::int64_t combined = 0;
    for (const std::string& part : Split(text, ",")) {
        const auto member = std::ranges::find(names, Trim(part), &EnumName::name);
        if (member == names.end()) {
            return None;
        }
        // Names combine as bit flags: with A=1 and C=4, "A, C" gives 5. One unknown name rejects
        // the whole text.
        combined |= member->value;
    }
    return combined;
}

StringSerializer<std::vector<std::string>> StringArraySerializer() {
    return ArrayStringSerializer(IdentitySerializer<std::string>());
}

StringSerializer<OrderedSet<std::string>> StringSetSerializer() {
    return SetSerializer(StringArraySerializer());
}

} // namespace dv::kit
