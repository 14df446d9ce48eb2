#pragma once

// A forwarder is a component beside a holder that stands for one thing about its object, so that authored fields can
// point at it and templates can be spawned for it. A kind declares its own beside itself:
//
//     class DoorForwarder final : public CustomInteractableObjectForwarder<Door> {};

#include "core/validation/validation.h"
#include "engine/scene/scene_object.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "services/bundles/addresses.h"

namespace dv::game {

/// What the three families share.
class AnyForwarder : public Component, public ICustomValidation {
public:
    static void describe(TypeBuilder<AnyForwarder>& type);

    /// The authored holder, or else the one on its own scene object.
    Handle<InteractableObjectHolder> Holder() const;

    ValidationErrors Validate() const override { return {}; }

protected:
    /// The holder's properties; None, and an error if asked for, when its object is not a custom one.
    static Option<std::span<const Owned<ISerializedInteractable>>> propertiesOf(Handle<InteractableObjectHolder> holder,
                                                                                bool log);
    static void logMissing(const std::type_info& property, Handle<InteractableObjectHolder> holder);
    ValidationErrors validateProperty(const std::type_info& property, const std::function<bool()>& isFound) const;
    ValidationErrors validateObject(const std::type_info& wanted, bool isWanted) const;
    /// Logs when the object is not registered.
    Handle<InteractableObjectBaseInit> registeredInit(ObjectResolver& resolver) const;

private:
    Handle<InteractableObjectHolder> _holder;
};

/// Stands for the first `A` in a custom object's list. It needs no runtime object, so it works on templates too.
template <class A>
class CustomInteractableObjectForwarder : public AnyForwarder {
public:
    static Handle<A> GetPropertyStatic(Handle<InteractableObjectHolder> holder, bool log) {
        const auto properties = propertiesOf(holder, log);
        const Handle<A> property = properties ? game::GetProperty<A>(*properties) : Handle<A>();
        if (properties && !property && log) {
            logMissing(typeid(A), holder);
        }
        return property;
    }

    /// Logs and gives an empty handle when there is none.
    virtual Handle<A> GetProperty() const { return GetPropertyStatic(Holder(), true); }

    ValidationErrors Validate() const override {
        return validateProperty(typeid(A), [this] { return static_cast<bool>(GetProperty()); });
    }
};

/// Stands for whatever is an `A` in the runtime object: one of its properties, or the object itself.
template <class A>
class InteractableObjectPropertyForwarder : public AnyForwarder {
public:
    virtual Handle<A> GetProperty(ObjectResolver& resolver) const {
        const Handle<InteractableObjectBaseInit> init = registeredInit(resolver);
        return init ? init->GetProperty<A>() : Handle<A>();
    }
};

/// Stands for the configuration of a whole object of the class `A`.
template <class A>
class InteractableObjectForwarder : public AnyForwarder {
public:
    /// Empty when the holder has no configuration; throws when it has one of another class.
    Handle<A> GetInteractableObject() const {
        const auto holder = Holder();
        return holder->hasInteractableObject() ? &dynamic_cast<A&>(holder->interactableObject()) : nullptr;
    }

    ValidationErrors Validate() const override {
        const auto holder = Holder();
        return validateObject(
            typeid(A), !holder || (holder->hasInteractableObject() && dynamic_cast<A*>(&holder->interactableObject())));
    }
};

/// Spawns a template where it is told, without letting it fall. Empty, after a log, when nothing was spawned.
Handle<InteractableObjectBaseInit> spawnInPlace(const TemplateAddress& address, Vector3 worldPosition,
                                                const PostLoadInitCommonArgs& commonArgs,
                                                const Option<SpawnableLocation>& locationOverride = None);

/// Spawns a template and gives what its forwarder `F` stands for, with the new object. The property may be empty.
template <class F>
auto SpawnForwarder(const BundleAssetRef<F>& assetRef, Vector3 worldPosition,
                    const PostLoadInitCommonArgs& commonArgs) {
    const Handle<InteractableObjectBaseInit> init = spawnInPlace(assetRef.address(), worldPosition, commonArgs);
    const F* forwarder = init ? init->sceneObject().component<F>() : nullptr;
    return forwarder ? Some(std::pair(forwarder->GetProperty(), init)) : None;
}

/// The same for a forwarder that asks the runtime object. None also when that has no such property.
template <class F>
auto SpawnIForwarder(const BundleAssetRef<F>& assetRef, Vector3 worldPosition,
                     const PostLoadInitCommonArgs& commonArgs) {
    const Handle<InteractableObjectBaseInit> init = spawnInPlace(assetRef.address(), worldPosition, commonArgs);
    const F* forwarder = init ? init->sceneObject().component<F>() : nullptr;
    const auto property = forwarder ? forwarder->GetProperty(*init->maybeObjectResolver()) : nullptr;
    return property ? Some(std::pair(property, init)) : None;
}

} // namespace dv::game
