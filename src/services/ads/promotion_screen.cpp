/*
 * Shows one promotion as a full screen and reports how it ended. LoadAd() must have returned true
 * before InitAd() or the store button is used, since both read the picked promotion without a
 * check. The screen then ends through finish(), reached from the close button, from the store link
 * once the parental gate is passed, or from a video error.
 */
#include "services/ads/promotion_screen.h"

#include "core/types/type_builder.h"
#include "engine/loop/routine.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/parental_gate/kid_lock.h"
#include "services/settings/links.h"

namespace dv::services {
namespace {

constexpr float CLOSE_BUTTON_DELAY = 5;

} // namespace

void CrossPromoteBundleVideo::describe(TypeBuilder<CrossPromoteBundleVideo>& type) {
    using Screen = CrossPromoteBundleVideo;
    type.base<Component>();
    type.field("m_Player", &Screen::m_Player).notNull();
    type.field("m_Background", &Screen::m_Background).notNull();
    type.field("m_Icon", &Screen::m_Icon).notNull();
    type.field("m_AppName", &Screen::m_AppName).notNull();
    type.field("m_CloseButton", &Screen::m_CloseButton).notNull();
    type.field("m_ImagePanel", &Screen::m_ImagePanel).notNull();
    type.field("m_VideoPanel", &Screen::m_VideoPanel).notNull();
    type.method("OnButtonCloseAd", &Screen::OnButtonCloseAd);
    type.method("OnButtonOpenStore", &Screen::OnButtonOpenStore);
    type.method("CompleteDialogClose", &Screen::CompleteDialogClose);
}

void CrossPromoteBundleVideo::onStart() {
    m_Player->onComplete.Subscribe(AsDisposableTracker(*this), [this] { OnVideoComplete(); });
    m_Player->onError.Subscribe(AsDisposableTracker(*this), [this] { OnVideoError(); });
    // The screen starts hidden. An InitAd() that ran before this point would be undone here.
    CompleteDialogClose();
}

bool CrossPromoteBundleVideo::LoadAd() {
    // An empty list also clears the earlier pick.
    m_Data = CrossPromoteAddDataProvider::Instance()->GetAddData();
    return m_Data.isSome();
}

void CrossPromoteBundleVideo::InitAd() {
    m_Background->setSprite(m_Data->Image);
    m_Icon->setSprite(m_Data->Icon);
    m_AppName->setText(m_Data->Title);
    m_ImagePanel->setActive(true);
    m_CloseButton->setActive(false);
    // A countdown from an earlier call would show the button too soon: with a second InitAd() 3
    // seconds after the first, it would appear after 2 seconds instead of 5.
    stopRoutine(_cor);
    _cor = startRoutine(showCloseButtonAfter(CLOSE_BUTTON_DELAY));
}

Routine CrossPromoteBundleVideo::showCloseButtonAfter(float delay) {
    Log::Debug(format("Delay: {}", delay));
    co_yield StepWait::seconds(delay);
    m_CloseButton->setActive(true);
}

void CrossPromoteBundleVideo::SetFinishAction(std::function<void()> completed, std::function<void()> failed) {
    m_CompleteAction = std::move(completed);
    m_FailedAction = std::move(failed);
}

void CrossPromoteBundleVideo::OnButtonOpenStore() {
    const Handle<KidLock> gate = KidLock::Instance();
    // The link is copied now, so a later LoadAd() cannot change where the gate leads. The screen
    // closes only if access is granted; otherwise it stays as it was.
    gate->SetAccessGrantedDelegate([self = Handle(this), url = m_Data->Url] {
        openLink(url);
        self->OnButtonCloseAd();
    });
    gate->InitLock();
}

void CrossPromoteBundleVideo::CompleteDialogClose() {
    // Else the close button would appear over the game.
    stopRoutine(_cor);
    m_VideoPanel->setActive(false);
    m_ImagePanel->setActive(false);
    m_CloseButton->setActive(false);
}

// The end of the video does not finish the screen: the picture takes its place, and the player
// still has to close it.
void CrossPromoteBundleVideo::OnVideoComplete() {
    m_VideoPanel->setActive(false);
    m_ImagePanel->setActive(true);
}

// The action is emptied before it runs, so it may set new finish actions without losing them, and
// a second close finds nothing to call. The other action stays set until SetFinishAction()
// replaces it.
void CrossPromoteBundleVideo::finish(std::function<void()>& action) {
    CompleteDialogClose();
    if (const auto once = std::exchange(action, nullptr)) {
        once();
    }
}

} // namespace dv::services
