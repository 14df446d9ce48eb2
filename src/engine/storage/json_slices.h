#pragma once

#include "core/values/option.h"

#include <string_view>
#include <vector>

// Cuts a large document into the texts of its records, without building a value for the whole of it.

namespace dv::engine {

/// One element of an array, from its opening brace through its closing one. It counts bytes.
struct JsonSlice {
    std::size_t start = 0;
    std::size_t length = 0;

    bool operator==(const JsonSlice&) const = default;
};

/// In a valid document, the place just after the opening bracket of a top-level property. None if the first property of
/// that name is not an array, or if there is none.
Option<std::size_t> findArrayContent(std::string_view json, std::string_view arrayPropertyName);

/// The objects from `arrayContentStart` up to the array's end, or the last that is whole. Throws JsonError for an
/// element that is not an object.
std::vector<JsonSlice> SliceJsonObjectArrayElementRanges(std::string_view json, std::size_t arrayContentStart);

} // namespace dv::engine
