#pragma once

#include "core/async/task.h"
#include "core/reactive/rx_ref.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/scene/transform.h"
#include "kit/components/instance_component.h"
#include "services/popups/popup_wrapper.h"

#include <deque>

namespace dv::engine {
class Button;
}

namespace dv::services {

class BackEntity;

/// Shows one popup at a time. A popup that arrives while another is current sets that one aside, and it comes back when
/// the newer one has its result.
///
///     PopupManager::Instance()
///         ->ShowPopupNewSystemInstantiate(*original, [](Question& copy) { return copy.ToPopup(); }, true)
///         .Subscribe([](bool yes) { ... });
class PopupManager final : public InstanceComponent<PopupManager> {
public:
    enum class PopupType { NoInternet, NoAdAvailable };
    using IPopupHandler = services::IPopupHandler;
    template <class A>
    using PopupWrapper = services::PopupWrapper<A>;
    using CurrentPopup = Option<std::shared_ptr<IPopupHandler>>;

    static void describe(TypeBuilder<PopupManager>& type);

    RxVal<CurrentPopup> maybeCurrentPopupRx() const { return _maybeCurrentPopupRx; }
    CurrentPopup maybeCurrentPopup() const { return _maybeCurrentPopupRx.value(); }
    const Handle<Button>& background() const { return _background; }

    /// The result comes through the popup's `finalResultFuture`.
    template <class A>
    void ShowPopupNewSystem(const PopupWrapper<A>& newPopup) {
        request(newPopup.handler());
    }

    /// Shows a copy of the template, and destroys it once it has its result. `createInstance(T&)` gives its wrapper.
    template <std::derived_from<Component> T, class Create>
    auto ShowPopupNewSystemInstantiate(const T& original, Create createInstance, bool useCameraScreenSpace) {
        T& copy = instantiate(original, {.parent = &parentFor(useCameraScreenSpace)});
        const auto popup = std::invoke(createInstance, copy);
        ShowPopupNewSystem(popup);
        destroyAfter(popup.handler()->finished(), copy.sceneObject());
        return popup.finalResultFuture();
    }

    /// The same for a resource template. A missing one is logged, and gives a default result at once.
    template <std::derived_from<Component> T, class Create>
    auto ShowPopupNewSystemInstantiate(const std::string& resourceName, Create createInstance,
                                       bool useCameraScreenSpace) {
        const Handle<T> original = assets().loadResource<T>(resourceName);
        if (original) {
            return ShowPopupNewSystemInstantiate(*original, createInstance, useCameraScreenSpace);
        }
        logMissingResource(resourceName);
        return decltype(ShowPopupNewSystemInstantiate(*original, createInstance, useCameraScreenSpace))();
    }

    /// Ends when the player has closed it.
    Task<> ShowPopup(PopupType popupType);
    /// Closes it with its default result, and gives the end of its animation. None if there is no popup.
    Option<Future<Unit>> CloseCurrentPopup() const;

    /// A new wrapper each time.
    PopupWrapper<Unit> NoInternetPopup() { return simplePopup(_noInternetError); }
    PopupWrapper<Unit> NoAdAvailablePopup() { return simplePopup(_noAdAvailableError); }

    void SetBgActive(bool value);
    void DisableAll();

    /// Where copies go that ask for the camera's screen space.
    Handle<Transform> maybeCameraScreenSpaceParent;

private:
    using Popup = std::shared_ptr<IPopupHandler>;

    void RegisterInstance() override;

    void request(Popup popup);
    void serveRequests();
    void present(const Popup& popup);
    void onFinished(const IPopupHandler* popup);
    /// The back key closes the popup in front, as its close button would, rather than asking over it whether to leave.
    void holdBackKey(bool hold);

    PopupWrapper<Unit> simplePopup(const Handle<SceneObject>& object);
    SceneObject& parentFor(bool useCameraScreenSpace) const;
    static void destroyAfter(const Future<Unit>& finished, Handle<SceneObject> object);
    static void logMissingResource(const std::string& name);

    Handle<SceneObject> _noInternetError;
    Handle<SceneObject> _noAdAvailableError;
    Handle<Button> _background;

    RxRef<CurrentPopup> _maybeCurrentPopupRx;
    /// The current popup is the last; the others are set aside.
    std::vector<Popup> _stack;
    /// They wait while a popup is being set aside.
    std::deque<Popup> _requests;
    bool _isSettingAside = false;
    std::shared_ptr<BackEntity> _back;
};

} // namespace dv::services
