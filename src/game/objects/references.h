#pragma once

// How authored data names templates and the objects of a location.

#include "game/objects/forwarders.h"

namespace dv::game {

class ClothingLibraryAssetSpineBase;

using InteractableObjectHolderBundleAssetRef = BundleAssetRef<InteractableObjectHolder>;

/// The holder of a template whose object is a custom one; else empty. A failed load is logged.
Handle<InteractableObjectHolder> loadCustomTemplate(const TemplateAddress& address, IBundleCache& bundleCache);
void logSpawnedWithout(const std::type_info& property, const InteractableObjectBaseInit& spawned);

/// The address of a template whose object has a `Property`.
template <class Property>
class PropertyBundleAssetRef : public InteractableObjectHolderBundleAssetRef {
public:
    using InteractableObjectHolderBundleAssetRef::InteractableObjectHolderBundleAssetRef;

    /// An object that turns out to lack the property is logged, and stays in the location.
    Handle<Property> Spawn(Vector3 worldPosition, const PostLoadInitCommonArgs& commonArgs,
                           const Option<SpawnableLocation>& locationOverride = None) const {
        const Handle<InteractableObjectBaseInit> init =
            spawnInPlace(address(), worldPosition, commonArgs, locationOverride);
        const Handle<Property> property = init ? init->GetProperty<Property>() : Handle<Property>();
        if (init && !property) {
            logSpawnedWithout(typeid(Property), *init);
        }
        return property;
    }

    /// The property as the template has it, without spawning anything.
    Option<std::pair<Handle<Property>, Handle<InteractableObjectHolder>>>
    LoadCustomInteractableTemplate(IBundleCache& bundleCache) const {
        const Handle<InteractableObjectHolder> holder = loadCustomTemplate(address(), bundleCache);
        const auto property = holder ? GetProperty<Property>(holder->interactableObject().properties()) : nullptr;
        return property ? Some(std::pair(property, holder)) : None;
    }
};

/// The address of something that can be spawned: an object's template, or a piece of clothing.
class SpawnableItemBundleAssetRef : public AnyBundleAssetRef {
public:
    enum class Type { InteractableObjectHolder = 0, SpineCharacterClothingItem = 1 };

    static void describe(TypeBuilder<SpawnableItemBundleAssetRef>& type);

    SpawnableItemBundleAssetRef() = default;
    SpawnableItemBundleAssetRef(std::string address, Type type) : AnyBundleAssetRef(std::move(address)), _type(type) {}
    SpawnableItemBundleAssetRef(const InteractableObjectHolderBundleAssetRef& holder) : AnyBundleAssetRef(holder) {}

    Option<InteractableObjectHolderBundleAssetRef> AsInteractableObjectHolder() const;
    Option<BundleAssetRef<ClothingLibraryAssetSpineBase>> AsSpineCharacterClothingItem() const;

    template <class OnHolder, class OnClothing>
    auto Fold(OnHolder&& onInteractableObjectHolder, OnClothing&& onSpineCharacterClothingItem) const {
        const auto holder = AsInteractableObjectHolder();
        return holder ? onInteractableObjectHolder(*holder)
                      : onSpineCharacterClothingItem(*AsSpineCharacterClothingItem());
    }

private:
    Type _type = Type::InteractableObjectHolder;
};

/// Names objects of a location by what they were authored as: every copy of a template, one scene object, or a nested
/// object of any parent.
class InteractableObjectHolderRef {
public:
    static void describe(TypeBuilder<InteractableObjectHolderRef>& type);

    InteractableObjectHolderRef() = default;
    InteractableObjectHolderRef(std::string address, ObjectIdType kind)
        : _address(std::move(address)), _isSceneObject(kind) {}
    explicit InteractableObjectHolderRef(const ObjectSource& source);
    /// Throws for a nested location.
    explicit InteractableObjectHolderRef(const IObjectLocation& location);
    /// None for a nested location.
    static Option<InteractableObjectHolderRef> A(const IObjectLocation& location);

    const std::string& address() const { return _address; }
    ObjectIdType refAddressType() const { return _isSceneObject; }
    ObjectSource GetSource() const;
    bool names(const InteractableObjectBaseInit& init) const { return init.objectLocation().IsSameAs(GetSource()); }

    std::string ToString() const;
    std::int32_t GetHashCode() const { return HashFields(_address, _isSceneObject); }
    auto operator<=>(const InteractableObjectHolderRef&) const = default;

private:
    std::string _address;
    /// The kind of identity, despite its name.
    ObjectIdType _isSceneObject = ObjectIdType::SpawnableObjectId;
};

} // namespace dv::game
