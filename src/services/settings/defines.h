#pragma once

namespace dv::services {

/// The switches of this build.
namespace Defines {
inline constexpr bool adsEnabled = true;
inline constexpr bool shouldShowSoundButtonInIntro = false;
} // namespace Defines

/// Such as "1.0.0".
std::string applicationVersion();

} // namespace dv::services
