#pragma once

#include "core/values/hash.h"

#include <string>
#include <string_view>

namespace dv {

/// A call site, for diagnostics. Take one as a last parameter: `CallerData
/// caller = CallerData::CreateAtThisLine()`.
struct CallerData {
    std::string_view memberName;
    std::string_view filePath;
    int lineNumber = 0;

    /// Left out, the three are those of the call: the calling function's own name, without its class, parameters or
    /// return type, its source file and its line.
    static constexpr CallerData CreateAtThisLine(std::string_view callerMemberName = __builtin_FUNCTION(),
                                                 std::string_view callerFilePath = __builtin_FILE(),
                                                 int callerLineNumber = __builtin_LINE()) {
        return {callerMemberName, callerFilePath, callerLineNumber};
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
