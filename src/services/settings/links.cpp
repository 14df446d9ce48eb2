/*
 * Opens addresses directly or behind the kid lock, and finds those of link ids in the settings.
 */
#include "services/settings/links.h"

#include "engine/input/device.h"
#include "services/parental_gate/kid_lock.h"
#include "services/settings/settings.h"

namespace dv::services {

void openLink(const std::string& address) {
    if (!address.empty()) {
        device().openLink(address);
    }
}

void openLinkBehindGate(IKidLock& kidLock, std::string address) {
    // The delegate is in place before the lock starts, and owns the address because this call may
    // be over by then.
    kidLock.SetAccessGrantedDelegate([address = std::move(address)] { openLink(address); });
    kidLock.InitLock();
}

Option<std::string> LinksLibrary::GetLinkFromLinkId(const std::string& linkId) {
    if (linkId == "contact_support" || linkId == "contact_privacy") {
        const std::string mail = settings().text(LinkSettings::SUPPORT_MAIL);
        // A missing mail stays empty, without the prefix, so openLink still skips it.
        return mail.empty() ? mail : "mailto:" + mail;
    }
    if (linkId == "tovo_website") {
        return settings().text(LinkSettings::WEBSITE);
    }
    Log::Error("Website was not found for linkId \"" + linkId + "\". Need to add this link to LinksLibrary.");
    return None;
}

} // namespace dv::services
