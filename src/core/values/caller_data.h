#pragma once

#include "core/values/hash.h"

#include <source_location>
#include <string>
#include <string_view>

namespace dv {

/// A call site, for diagnostics. Take one as a last parameter: `CallerData
/// caller = CallerData::CreateAtThisLine()`.
struct CallerData {
    std::string_view memberName;
    std::string_view filePath;
    int lineNumber = 0;

    static constexpr CallerData CreateAtThisLine(std::source_location where = std::source_location::current()) {
        return {where.function_name(), where.file_name(), static_cast<int>(where.line())};
    }

    /// The path's last part, or "[null]" for a call site that was never filled
    /// in.
    std::string_view fileName() const;
    /// "member @ path:line"
    std::string ToString() const;
    /// "member @ file:line"
    std::string AsShortString() const;

    std::int32_t GetHashCode() const { return HashFields(memberName, filePath, lineNumber); }
    bool operator==(const CallerData&) const = default;
};

} // namespace dv
