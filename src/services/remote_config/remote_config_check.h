#pragma once

namespace dv::services {

/// For the console: shows whether every shipped default has a remote value.
void checkRemoteConfig();

} // namespace dv::services
