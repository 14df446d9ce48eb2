#pragma once

#include "core/async/task.h"

namespace dv::services::WebRequestHelpers {

/// The body, or None after a log. A failed attempt is repeated `retries` times.
Task<Option<std::string>> Get(std::string url, unsigned retries = 0, CancellationToken token = {});
/// The same with the download credential of the settings, which goes only over HTTPS or to this machine.
Task<Option<std::string>> GetWithCredential(std::string url);

/// The data folder's name for a file in one of its caches. None, after a log, for a `name` that could lead elsewhere.
Option<std::string> cacheFileName(std::string_view folder, std::string_view name, std::string_view extension);

} // namespace dv::services::WebRequestHelpers
