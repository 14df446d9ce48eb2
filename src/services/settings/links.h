#pragma once

namespace dv::services {

class IKidLock;

/// The keys of the link addresses among the settings.
namespace LinkSettings {
inline constexpr const char* WEBSITE = "WebsiteLink";
inline constexpr const char* FACEBOOK = "FacebookLink";
inline constexpr const char* INSTAGRAM = "InstagramLink";
/// A plain mail address, without "mailto:".
inline constexpr const char* SUPPORT_MAIL = "SupportMail";
inline constexpr const char* PRIVACY_SEAL = "PrivacySealLink";
inline constexpr const char* MORE_APPS = "MoreAppsBannerLink";
} // namespace LinkSettings

/// Only for what lies behind the parental gate already. An empty address opens nothing.
void openLink(const std::string& address);
/// Asks the gate, and opens the address if it is passed.
void openLinkBehindGate(IKidLock& kidLock, std::string address);

namespace LinksLibrary {
/// The address for the id of a link in an authored text. An unknown id is logged.
Option<std::string> GetLinkFromLinkId(const std::string& linkId);
} // namespace LinksLibrary

} // namespace dv::services
