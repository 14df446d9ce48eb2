#pragma once

#include "engine/scene/component.h"

namespace dv::kit {
class UIButton;
}

namespace dv::services {

class IKidLock;
class MoreAppsBanner;

namespace MoreAppsBannerConsts {
/// The variant that is shown.
inline constexpr std::size_t bannerIndex = 10;
/// From the settings.
std::string clickUrl();
} // namespace MoreAppsBannerConsts

namespace TovoMoreAppsBannerConsts = MoreAppsBannerConsts;

/// One variant of the banner.
class MoreAppsBannerVariant final : public Component {
public:
    static void describe(TypeBuilder<MoreAppsBannerVariant>& type);

private:
    Handle<Transform> _bannerTransform;
};

/// Makes the banner work for as long as its object lives. It need not be kept.
class MoreAppsBannerInit {
public:
    struct ConsoleButton {
        std::string title;
        std::function<void()> press;
    };

    MoreAppsBannerInit(MoreAppsBanner& backing, Handle<IKidLock> kidLock);

    const std::vector<Handle<MoreAppsBannerVariant>>& banners() const;
    /// They store an override, which only changes what they offer at the next start.
    static std::vector<ConsoleButton> consoleButtons();

private:
    Handle<MoreAppsBanner> _backing;
};

/// Advertises another app of the maker. A tap leads to the store only through the parental gate. Without the store
/// address it is not shown.
class MoreAppsBanner final : public Component {
public:
    using Banner = MoreAppsBannerVariant;
    using Init = MoreAppsBannerInit;
    static constexpr const char* BANNER_OVERRIDE_PREF_KEY = "banner_override_b";

    static void describe(TypeBuilder<MoreAppsBanner>& type);

    Init Initialize(const Handle<IKidLock>& kidLock) { return {*this, kidLock}; }

private:
    friend Init;

    Handle<UIButton> button;
    std::vector<Handle<Banner>> banners;
};

} // namespace dv::services
