#pragma once

#include "core/validation/error_category.h"
#include "engine/assets/asset_catalogue.h"

namespace dv::engine {

struct ContentFinding {
    ContentProblem problem;
    ErrorCategory category;

    /// "<file>: <field>: <message> (<category>)"
    std::string ToString() const;
};

/// Loads every file of the catalogue, without waking anything, and checks every described value in it. The findings
/// come in order of file.
std::vector<ContentFinding> validateContent();

} // namespace dv::engine
