/*
 * Ties the promo banner's button to the store link, with the parental gate in between.
 * Constructing MoreAppsBannerInit does the wiring: it adds the console buttons, subscribes to
 * clicks, activates at most one variant and hides the banner when there is no link. A click only
 * opens the gate; the link opens from the action that the gate runs after a right answer.
 */
#include "services/more_apps/more_apps_banner.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/analytics/analytics.h"
#include "services/console/dev_console.h"
#include "services/parental_gate/kid_lock.h"
#include "services/settings/links.h"
#include "services/settings/settings.h"

namespace dv::services {
namespace {

// The action is set on each click, because the gate forgets it on closing, and before InitLock,
// which opens the gate. The two events tell taps apart from solved gates.
void onBannerClicked(IKidLock& kidLock) {
    Analytics::instance().LogEvent("MA_Promo_Click");
    kidLock.SetAccessGrantedDelegate([] {
        Analytics::instance().LogEvent("MA_Promo_ClickKidLockSolved");
        Log::Info("Banner pressed");
        openLink(TovoMoreAppsBannerConsts::clickUrl());
    });
    kidLock.InitLock();
}

} // namespace

std::string MoreAppsBannerConsts::clickUrl() {
    return settings().text(LinkSettings::MORE_APPS);
}

void MoreAppsBannerVariant::describe(TypeBuilder<MoreAppsBannerVariant>& type) {
    type.base<Component>();
    type.field("_bannerTransform", &MoreAppsBannerVariant::_bannerTransform);
}

void MoreAppsBanner::describe(TypeBuilder<MoreAppsBanner>& type) {
    type.base<Component>();
    type.field("button", &MoreAppsBanner::button).notNull();
    type.field("banners", &MoreAppsBanner::banners).notNull();
}

MoreAppsBannerInit::MoreAppsBannerInit(MoreAppsBanner& backing, Handle<IKidLock> kidLock) : _backing(backing) {
    for (const auto& [title, press] : consoleButtons()) {
        DevConsole::Instance().CreateButton(title, "Promo Banner", press);
    }
    // The tracker ties the subscription to the banner, so this object may be gone by the time of a
    // click. The lambda therefore holds only the gate's handle.
    backing.button->onClick().Subscribe(AsDisposableTracker(backing), [kidLock] { onBannerClicked(*kidLock); });
    for (std::size_t index = 0; index < banners().size(); ++index) {
        // The index counts from zero, so 10 keeps the eleventh variant; a shorter list leaves none
        // active.
        banners()[index]->sceneObject().setActive(index == TovoMoreAppsBannerConsts::bannerIndex);
    }
    // Without a store page to lead to, a grown-up would solve the gate for nothing: the banner is not shown. The
    // settings hold for the whole run.
    if (TovoMoreAppsBannerConsts::clickUrl().empty()) {
        backing.sceneObject().setActive(false);
    }
}

const std::vector<Handle<MoreAppsBannerVariant>>& MoreAppsBannerInit::banners() const {
    return _backing->banners;
}

// A stored 0 means no override, and only then is the remove button left out. A stored 2 gives
// "Remove override (B)". Titles are fixed when the list is built, so a press does not change them.
std::vector<MoreAppsBannerInit::ConsoleButton> MoreAppsBannerInit::consoleButtons() {
    const StoredValue<int> stored = PrefVal::Int(MoreAppsBanner::BANNER_OVERRIDE_PREF_KEY, 0);
    std::vector<ConsoleButton> buttons{{"Override promo to A", [stored] { stored.Set(1); }},
                                       {"Override promo to B", [stored] { stored.Set(2); }}};
    if (const int variant = stored.Get(); variant != 0) {
        buttons.push_back({dv::format("Remove override ({})", variant == 1 ? "A" : "B"), [stored] { stored.Set(0); }});
    }
    return buttons;
}

} // namespace dv::services
