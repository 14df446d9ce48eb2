#pragma once

#include "core/types/type_fwd.h"
#include "core/values/hash.h"

#include <string>

namespace dv::services {

/// The address of an asset, most often an object template. Saved ids embed it.
struct TemplateAddress {
    std::string v;

    std::string ToString() const { return "TemplateAddress(" + v + ")"; }
    std::int32_t GetHashCode() const { return HashFields(v); }
    auto operator<=>(const TemplateAddress&) const = default;
};

} // namespace dv::services
