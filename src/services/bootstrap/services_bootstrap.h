#pragma once

#include "core/async/task.h"
#include "engine/scene/transform.h"
#include "kit/components/instance_component.h"
#include "services/bootstrap/game_preloader.h"

#include <typeindex>

namespace dv::engine {
class UiRect;
}

namespace dv::services {

class IAttributionReporter;

/// The component of the first scene. As it wakes it makes every service from its resource template, in a fixed order,
/// and then hands over to the game. A step that needs a missing service ends the start-up with an exception.
///
/// Code reaches a service through its own `Instance()`; the registry here is bookkeeping.
class Services final : public InstanceComponent<Services> {
public:
    static void describe(TypeBuilder<Services>& type);

    /// Set before the first scene loads, it skips the first start's privacy popup.
    static bool& wasLaunchedFromGameSceneDirectly();

    const Handle<Camera>& uiCamera() const { return _uiCamera; }
    const Handle<Transform>& guiParent() const { return m_GuiParent; }

    /// Instantiates a resource template, under this object if there is no parent. Empty if there is no such template,
    /// or it has no `T`.
    template <class T>
    Handle<T> GetObject(const std::string& name, const Handle<Transform>& parent) {
        const SceneObject* object = instantiateResource(name, parent);
        return object ? object->component<T>() : nullptr;
    }

    /// Prefers the template "<name>_Override".
    template <class T>
    Handle<T> GetObjectOrOverride(const std::string& name, const Handle<Transform>& parent) {
        const Handle<T> replacement = GetObject<T>(name + "_Override", parent);
        return replacement ? replacement : GetObject<T>(name, parent);
    }

    /// The registered component of exactly that class, if any.
    template <class T>
    Handle<T> GetObjectIfInitialized() const {
        const auto entry = m_Objects.find(typeid(T));
        return entry == m_Objects.end() ? nullptr : entry->second.template as<T>();
    }

    /// Logs an empty handle, and a second component of one class, which replaces the first.
    void AddObject(const Handle<Component>& component);
    /// Unregisters it and destroys it at once. Logs one whose class is not registered.
    void DestroyObject(Component& component, bool andSceneObject);

private:
    /// Only the popup step makes one, so that the game cannot be started before it.
    struct ProofThatPopupsWereInitialized {};

    void RegisterInstance() override { Run().forget(); }

    Task<> Run();
    /// Gives the parental gate.
    Handle<IKidLock> createServices(const std::shared_ptr<IAttributionReporter>& attribution);
    ProofThatPopupsWereInitialized showPrivacyPopupOnFirstStart(const Handle<IKidLock>& kidLock);
    void handOver(const Handle<IGamePreloader>& preloader, const Handle<IKidLock>& kidLock,
                  ProofThatPopupsWereInitialized);

    SceneObject* instantiateResource(const std::string& name, const Handle<Transform>& parent);

    /// Instantiates and registers.
    template <class T>
    Handle<T> add(const std::string& name, const Handle<Transform>& parent) {
        const Handle<T> service = GetObject<T>(name, parent);
        AddObject(service);
        return service;
    }

    Handle<Transform> m_GuiParent;
    Handle<Transform> m_SystemParent;
    Handle<Transform> uiCameraSpaceParent;
    Handle<UiRect> _mainScreenTopLeftEdge;
    Handle<Camera> _uiCamera;
    Handle<EventSystem> _eventSystem;

    RxRef<bool> mainScreenVisibleRx{true};
    std::map<std::type_index, Handle<Component>> m_Objects;
};

} // namespace dv::services
