/*
 * Brings the application up in one pass, begun by RegisterInstance. Run prepares the shared parts,
 * makes the services, shows the privacy popup if it is due and starts the game. The gate made
 * early in createServices is passed to later services, to the popup and to the game. Components
 * are filed in m_Objects by their run-time class, which AddObject fills and DestroyObject empties.
 */
#include "services/bootstrap/services_bootstrap.h"

#include "core/types/type_builder.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_rect.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/ads/ads_manager.h"
#include "services/ads/promotion_screen.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/app_session_tracker.h"
#include "services/analytics/attribution.h"
#include "services/app_states/state_manager.h"
#include "services/back_button/back_manager.h"
#include "services/back_button/back_window.h"
#include "services/bundles/bundle_cache.h"
#include "services/console/overlays.h"
#include "services/grown_ups/grown_ups.h"
#include "services/localization/language_manager.h"
#include "services/more_apps/more_apps_banner.h"
#include "services/parental_gate/kid_lock.h"
#include "services/popups/popup_manager.h"
#include "services/privacy/intro_privacy.h"
#include "services/privacy/privacy_section.h"
#include "services/remote_config/init_remote_config.h"
#include "services/review/rate_and_review_manager.h"
#include "services/screen_elements/gui_elements_manager.h"
#include "services/screens/fader.h"
#include "services/screens/loader.h"
#include "services/screens/splash_screen.h"
#include "services/sound/sound_manager.h"

namespace dv::services {
namespace {

constexpr float MAIN_SCREEN_LEFT_MARGIN = 90;

// Kept per application, not in the component, so it can be set before a Services object exists.
struct LaunchMode {
    bool isFromGameScene = false;
};

} // namespace

void Services::describe(TypeBuilder<Services>& type) {
    type.base<Component>();
    type.field("m_GuiParent", &Services::m_GuiParent).notNull();
    type.field("m_SystemParent", &Services::m_SystemParent).notNull();
    type.field("uiCameraSpaceParent", &Services::uiCameraSpaceParent).notNull();
    type.field("_mainScreenTopLeftEdge", &Services::_mainScreenTopLeftEdge).notNull();
    type.field("_uiCamera", &Services::_uiCamera).notNull();
    type.field("_eventSystem", &Services::_eventSystem).notNull();
}

bool& Services::wasLaunchedFromGameSceneDirectly() {
    return app().local<LaunchMode>().isFromGameScene;
}

// A coroutine that awaits nothing: once running, it reaches its end without giving way to other
// work. An exception from a step skips the steps after it.
Task<> Services::Run() {
    const LogTimeScope timing("Services.onWake", true);
    // The services count the start and stamp the first one as they come up, each change of theirs a write of the
    // preferences that the main thread waited for the disk to finish, before the first frame: they go to the disk
    // together, on a worker, once all have started.
    const Preferences::FlushOnWorker startingTogether(preferences());
    // The qualified name calls the base version. A plain RegisterInstance() would reach this
    // class's override, which starts Run again.
    InstanceComponent::RegisterInstance();
    // Stays off through the whole start-up; the game receives it in the hand-over.
    _eventSystem->setEnabled(false);
    AppSessionTracker::instance();
    DevConsoleOptions::SetupOnceQualityControls(AsDisposableTracker(*this));
    BundleCache::StartInitialize(BundleCache::ShouldUseBundles());
    // Replaces the x of the lower offset with 90 and keeps its y.
    _mainScreenTopLeftEdge->setOffsetMin(WithX(_mainScreenTopLeftEdge->offsetMin(), MAIN_SCREEN_LEFT_MARGIN));

    const Handle<IKidLock> kidLock = createServices(std::make_shared<AttributionManager>());
    // Instantiated before the popup step, but registered and started only in handOver.
    const Handle<IGamePreloader> preloader = GetObject<IGamePreloader>("RizirizidPreloader", m_SystemParent);
    const ProofThatPopupsWereInitialized proof = showPrivacyPopupOnFirstStart(kidLock);
    handOver(preloader, kidLock, proof);
    co_return;
}

// The order matters: the gate comes before the policy button, the banner, the grown-ups section
// and the seal, which all take it. A service made by a plain add may be missing, which is logged
// and passed over; one that is used right here must exist.
Handle<IKidLock> Services::createServices(const std::shared_ptr<IAttributionReporter>& attribution) {
    add<GuiElementsManager>("GuiElementsManager", m_SystemParent);
    add<LanguageManager>("LanguageManager", m_SystemParent);
    const Handle<IKidLock> kidLock = add<KidLock>("KidLock", m_GuiParent);

    // GetObject and AddObject are called apart where a service needs a value in between, so that
    // it is already set up when it enters the registry.
    const Handle<PopupManager> popups = GetObject<PopupManager>("PopupManager", m_GuiParent);
    popups->maybeCameraScreenSpaceParent = uiCameraSpaceParent;
    AddObject(popups);

    // Tries "IntroPrivacyPolicyButton_Override" first, and the plain name if that gives no such
    // component.
    const auto policyButton = GetObjectOrOverride<IntroPrivacyPolicyButton>("IntroPrivacyPolicyButton", m_GuiParent);
    AddObject(policyButton);
    policyButton->Initialize(PrivacyPolicyController(kidLock));

    add<AnalyticsManager>("AnalyticsManager", m_SystemParent);
    add<InitRemoteConfig>("RemoteConfig", m_SystemParent);

    add<CrossPromoteBundleVideo>("CrossPromoteAdBundle", m_GuiParent);
    AdsManager::Initialize(attribution);

    const Handle<MoreAppsBanner> banner = GetObject<MoreAppsBanner>("MoreAppsBanner", m_GuiParent);
    banner->Initialize(kidLock);
    AddObject(banner);

    const Handle<GrownUps> grownUps = GetObjectOrOverride<GrownUps>("GrownUps", m_GuiParent);
    grownUps->kidLock = kidLock;
    AddObject(grownUps);
    AddObject(GetObjectOrOverride<GrownUpsIcon>("GrownUpsIcon", m_GuiParent));
    // Dereferences the new seal, so unlike the plain add calls this one cannot go on without it.
    PrivoSeal::Init{*add<PrivoSeal>("PrivoSeal", m_GuiParent), kidLock};

    const Handle<RateAndReviewManager> review = GetObject<RateAndReviewManager>("RateAndReview", m_SystemParent);
    review->reviewType = RateAndReviewManager::ReviewType::LegacyReview;
    AddObject(review);

    add<BackWindow>("BackPanel", m_GuiParent);
    add<BackManager>("BackManager", m_SystemParent);
    add<Loader>("Loader", m_GuiParent);
    add<SplashScreen>("SplashScreen", m_GuiParent);
    add<StateManager>("State", m_SystemParent);
    add<Fader>("Fader", m_SystemParent)->Init(_uiCamera);
    add<SoundManager>("SoundManager", m_SystemParent);
    return kidLock;
}

Services::ProofThatPopupsWereInitialized Services::showPrivacyPopupOnFirstStart(const Handle<IKidLock>& kidLock) {
    // Both conditions must hold: a direct launch skips the popup even if it was never shown, and a
    // normal launch skips it once it was.
    if (!wasLaunchedFromGameSceneDirectly() && !IntroPrivacyPopup::wasShown()) {
        add<IntroPrivacyPopup>("IntroPrivacyPopup", m_GuiParent)->Initialize(PrivacyPolicyController(kidLock)).Show({});
    }
    // Returned on both paths: it proves that this step ran, not that a popup appeared.
    return {};
}

void Services::handOver(const Handle<IGamePreloader>& preloader, const Handle<IKidLock>& kidLock,
                        ProofThatPopupsWereInitialized) {
    // IGamePreloader is not itself a Component, so the handle is converted for the registry. An
    // empty one is logged here, and the call below then fails.
    AddObject(preloader.as<Component>());
    preloader->startGame({.uiCamera = _uiCamera,
                          .guiParent = m_GuiParent,
                          .mainScreenVisibleRx = mainScreenVisibleRx,
                          .menuSceneName = TovoRizirizidConsts::MENU_SCENE,
                          .kidLock = kidLock,
                          .uiScreenSpaceParent = uiCameraSpaceParent,
                          .eventSystem = _eventSystem});
}

SceneObject* Services::instantiateResource(const std::string& name, const Handle<Transform>& parent) {
    const Handle<SceneObject> original = assets().loadResource<SceneObject>(name);
    // An empty parent means this component's own scene object. A missing template gives null,
    // which GetObject turns into an empty handle.
    return original ? &instantiate(*original, {.parent = parent ? &parent->sceneObject() : &sceneObject()}) : nullptr;
}

void Services::AddObject(const Handle<Component>& component) {
    // The key is the class of the object, not of the handle. The preloader is filed under its
    // concrete class, so a lookup by a base class does not find it.
    const Component* service = component.get();
    if (!service) {
        // A handle can give null without being empty; its text then goes into the log too.
        Log::Error("Services object null " + (component.isEmpty() ? "" : component.ToString()));
    } else if (!m_Objects.insert_or_assign(typeid(*service), component).second) {
        // The new component has already taken the place of the old one, which is not destroyed.
        Log::Error("Services object duplicate " + component.ToString());
    }
}

void Services::DestroyObject(Component& component, bool andSceneObject) {
    // The entry goes first, because typeid needs the component alive. If nothing was filed under
    // its class, the component is left undestroyed.
    if (m_Objects.erase(typeid(component)) == 0) {
        Log::Error("Services object not found " + component.debugName());
    } else if (andSceneObject) {
        component.sceneObject().destroyNow();
    } else {
        component.destroyNow();
    }
}

} // namespace dv::services
