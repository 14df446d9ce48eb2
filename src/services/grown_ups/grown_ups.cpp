/*
 * Runs a panel for parents that slides in from the side and links to web pages, and the icon that
 * opens it. The icon calls `Open`, which shows the panel only after the kid lock has been solved.
 * `ShowDialog` handles both directions, and `_dialogEnabled` switches the panel's object on before
 * it slides in and off after it has slid out. Addresses come from the component or else from the
 * settings, and buttons without one are hidden at each opening.
 */
#include "services/grown_ups/grown_ups.h"

#include "core/types/type_builder.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/adaptive/adaptive_entities.h"
#include "kit/tweening/adaptive/tween_adaptive.h"
#include "services/analytics/analytics.h"
#include "services/back_button/back_manager.h"
#include "services/grown_ups/social_button.h"
#include "services/parental_gate/kid_lock.h"
#include "services/screen_elements/docks.h"
#include "services/settings/links.h"
#include "services/settings/settings.h"
#include "services/sound/sound_manager.h"

namespace dv::services {
namespace {

constexpr int RESCALE_FRAMES = 5;

// An address authored on the component wins; the setting counts only when that is empty. The
// result may be empty too, which is how a link without an address is recognised.
std::string addressOf(const std::string& authored, const char* setting) {
    return authored.empty() ? settings().text(setting) : authored;
}

void openPage(const std::string& authored, const char* setting) {
    openLink(addressOf(authored, setting));
}

} // namespace

void GrownUps::describe(TypeBuilder<GrownUps>& type) {
    type.base<Component>();
    type.field("m_WebsiteLink", &GrownUps::m_WebsiteLink);
    type.field("m_FaceBookLink", &GrownUps::m_FaceBookLink);
    type.field("m_InstagramLink", &GrownUps::m_InstagramLink);
    type.field("m_Panel", &GrownUps::m_Panel).notNull();
    type.field("m_SlideContent", &GrownUps::m_SlideContent).notNull();
}

// The content is created here because `onStart` wires the buttons inside it. It has to be the
// first child of `m_SlideContent`, since the footer is looked up through `child(0)`.
void GrownUps::RegisterInstance() {
    InstanceComponent::RegisterInstance();
    const Handle<SceneObject> back = m_Panel->sceneObject().find("Back");
    back->requireComponent<Button>().onClick().Subscribe(AsDisposableTracker(*this), [this] { OnBack(); });
    instantiate(*assets().loadResource<SceneObject>("GrownUpsContent"), {.parent = &m_SlideContent->sceneObject()});
}

void GrownUps::onStart() {
    // One panel width to the side is the closed position, the same that `ShowDialog(false)` slides
    // to: a panel 800 wide rests at x = 800 and opens to x = 0.
    m_Panel->transform().setLocalPosition({m_Panel->width(), 0, 0});
    _dialogEnabled.Subscribe(AsDisposableTracker(*this),
                             [this](bool enabled) { m_Panel->sceneObject().setActive(enabled); });
    wireLinkButtons();
}

std::string GrownUps::addressOf(SocialButtonLink link) const {
    switch (link) {
    case SocialButtonLink::Facebook:
        // The qualifier is needed: inside the class, `addressOf` alone finds this member, which
        // hides the free function.
        return services::addressOf(m_FaceBookLink, LinkSettings::FACEBOOK);
    case SocialButtonLink::Website:
        return services::addressOf(m_WebsiteLink, LinkSettings::WEBSITE);
    case SocialButtonLink::Instagram:
        return services::addressOf(m_InstagramLink, LinkSettings::INSTAGRAM);
    }
    throw std::out_of_range("GrownUps: a link that is not known.");
}

void GrownUps::showOnlyLinksWithAnAddress() {
    SceneObject& content = m_SlideContent->sceneObject();
    // The footer button is found by its path and handled apart from the `SocialButton` components.
    // Content without it is accepted.
    if (SceneObject* website = content.child(0).find("Footer/WebSiteUrlButton")) {
        website->setActive(!addressOf(SocialButtonLink::Website).empty());
    }
    // Inactive ones are included, or a button hidden at an earlier opening could never be shown
    // again.
    for (SocialButton* button : content.componentsInChildren<SocialButton>(Inactive::Include)) {
        button->sceneObject().setActive(!addressOf(button->Link()).empty());
    }
}

void GrownUps::wireLinkButtons() {
    const ITracker tracker = AsDisposableTracker(*this);
    SceneObject& content = m_SlideContent->sceneObject();
    if (const SceneObject* website = content.child(0).find("Footer/WebSiteUrlButton")) {
        website->requireComponent<Button>().onClick().Subscribe(tracker, [this] { WebsiteOpen(); });
    }
    // Inactive buttons are wired too, since `showOnlyLinksWithAnAddress` may activate them later.
    for (const SocialButton* button : content.componentsInChildren<SocialButton>(Inactive::Include)) {
        switch (button->Link()) {
        case SocialButtonLink::Facebook:
            button->OnButtonClick().Subscribe(tracker, [this] { FacebookLike(); });
            // `continue` goes on with the loop, not the switch, so the `throw` below is reached
            // only by a link that no case handles.
            continue;
        case SocialButtonLink::Website:
            button->OnButtonClick().Subscribe(tracker, [this] { WebsiteOpen(); });
            continue;
        case SocialButtonLink::Instagram:
            button->OnButtonClick().Subscribe(tracker, [this] { InstagramLike(); });
            continue;
        }
        throw std::out_of_range("GrownUps: `" + button->debugName() + "` has an unknown link.");
    }
}

// Shows nothing itself. The first event counts clicks and the second solved locks, so the
// difference between them is the visitors who got no further.
void GrownUps::Open() {
    Analytics::instance().LogEvent("C_GrownUpsClick");
    // Set before `InitLock`, so that it is in place by the time the lock can be solved.
    kidLock->SetAccessGrantedDelegate([self = Handle(this)] {
        Analytics::instance().LogEvent("C_GrownUpsClickKidLockSolved");
        Log::Info("GrownUps Open");
        self->ShowDialog(true);
    });
    kidLock->InitLock();
}

void GrownUps::ShowDialog(bool value) {
    // The panel's activity stands for the state of the dialog: it is on from the start of the
    // opening until the slide out has ended. This check keeps a repeated opening from registering
    // a second back handler.
    if (m_Panel->sceneObject().isActiveSelf() == value) {
        return;
    }
    const Handle<GrownUps> self = this;
    GuiElementsManager::Instance()->SetElementStatus(GuiElementsManager::DOCK, "GrownUpsDialog", value);
    if (value) {
        // A page whose address the build was not given has no button, which would open nothing.
        showOnlyLinksWithAnAddress();
        // Activates the panel before its routine and slide begin. The links were settled just
        // above, so it appears with the right buttons.
        _dialogEnabled.setValue(true);
        m_Back = BackManager::Instance()->Register([self] { self->OnBack(); });
        startRoutine(RescaleMethod());
    }
    TweenAdaptive::Begin(m_Panel->transform())
        .DelayUpdateFrames(2)
        .New<LocalPositionTA>()
        .Set({value ? 0 : m_Panel->width(), 0, 0}, 0.35f)
        .SmoothOut(0.2f)
        .SmoothIn(10)
        .Next()
        .FinishMethod([self, value] {
            // The panel is switched off only when the slide out is over; doing it earlier would
            // make it vanish instead of sliding.
            if (!value) {
                self->onSlidOut();
            }
        })
        .Go();
}

void GrownUps::onSlidOut() {
    _dialogEnabled.setValue(false);
    // Kept registered until now, so the back button still leads to this dialog while it slides
    // out.
    m_Back = BackManager::Instance()->Unregister(m_Back);
}

// Measures the content at the end of five frames in a row, so that heights which change just after
// the opening are still picked up. Children 300 and 120 high give an extra height of 420; the
// extra width is left alone.
Routine GrownUps::RescaleMethod() {
    for (int frame = 0; frame < RESCALE_FRAMES; ++frame) {
        co_yield StepWait::endOfFrame();
        float height = 0;
        for (SceneObject* child : m_SlideContent->sceneObject().children()) {
            height += UiRect::of(*child).height();
        }
        m_SlideContent->setExtraSize({m_SlideContent->extraSize().x, height});
    }
}

// Both the panel's own button and the back manager end up here.
void GrownUps::OnBack() {
    Log::Info("GrownUps Close");
    ShowDialog(false);
}

void GrownUps::FacebookLike() const {
    Log::Info("GrownUps FacebookLike");
    openPage(m_FaceBookLink, LinkSettings::FACEBOOK);
}

void GrownUps::WebsiteOpen() const {
    Log::Info("GrownUps WebsiteOpen");
    openPage(m_WebsiteLink, LinkSettings::WEBSITE);
}

void GrownUps::InstagramLike() const {
    Log::Info("GrownUps InstagramLike");
    openPage(m_InstagramLink, LinkSettings::INSTAGRAM);
}

void GrownUpsIcon::describe(TypeBuilder<GrownUpsIcon>& type) {
    type.base<Component>();
    type.field("_dock", &GrownUpsIcon::_dock).notNull();
    type.field("_introPrivacyXOffset", &GrownUpsIcon::_introPrivacyXOffset);
    type.method("OpenGrownUps", &GrownUpsIcon::OpenGrownUps);
}

// Replaces only x in both positions: with an offset of 120, a visible position of (40, 10) becomes
// (120, 10). As the hidden position gets the same x, the dock does not shift sideways between the
// two.
void GrownUpsIcon::RegisterInstance() {
    InstanceComponent::RegisterInstance();
    for (const Handle<GuiImageBasedTweenDock>& dock : _dock) {
        dock->SetVisiblePos(WithX(dock->currentVisiblePosition(), _introPrivacyXOffset));
        dock->SetHiddenPos(WithX(dock->currentHiddenPosition(), _introPrivacyXOffset));
    }
}

void GrownUpsIcon::OpenGrownUps() {
    SoundManager::Instance()->CreateAudioElement("ButtonClick", transform());
    GrownUps::Instance()->Open();
}

} // namespace dv::services
