/*
 * Formats a call site with its full path or just its file name.
 */
#include "core/values/caller_data.h"

#include "core/text/to_string.h"

namespace dv {

std::string_view CallerData::fileName() const {
    // A default view has null `data()`; an empty literal does not, and gives an empty name.
    if (!filePath.data()) {
        return "[null]";
    }
    // Accepts both separators: "src\core/a.cpp" gives "a.cpp".
    const std::size_t separator = filePath.find_last_of("/\\");
    return separator == std::string_view::npos ? filePath : filePath.substr(separator + 1);
}

std::string CallerData::ToString() const {
    return dv::format("{} @ {}:{}", memberName, filePath, lineNumber);
}

std::string CallerData::AsShortString() const {
    return dv::format("{} @ {}:{}", memberName, fileName(), lineNumber);
}

} // namespace dv
