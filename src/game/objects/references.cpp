/*
 * Turns authored or saved references into typed ones. A holder reference flattens the three kinds
 * of object id into one string and a tag, and `GetSource` rebuilds the id from both. A spawnable
 * item reference likewise keeps one address with a type, and each `As` method answers only for its
 * own type.
 */
#include "game/objects/references.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "game/objects/custom_interactable.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

Handle<InteractableObjectHolder> loadCustomTemplate(const TemplateAddress& address, IBundleCache& bundleCache) {
    const auto holder = bundleCache.Load<InteractableObjectHolder>(address);
    // The order matters: the holder may be null or have no object, and both are ruled out before
    // its object is reached. An object of another class also gives null, so callers need just one
    // check.
    const bool isCustom =
        holder && holder->hasInteractableObject() && dynamic_cast<CustomInteractable*>(&holder->interactableObject());
    return isCustom ? holder : nullptr;
}

void logSpawnedWithout(const std::type_info& property, const InteractableObjectBaseInit& spawned) {
    Log::Error(format("Interactable object {} does not have property of type {}", spawned, shortTypeName(property)));
}

void SpawnableItemBundleAssetRef::describe(TypeBuilder<SpawnableItemBundleAssetRef>& type) {
    type.field("_address", &SpawnableItemBundleAssetRef::_address).address();
    type.field("_type", &SpawnableItemBundleAssetRef::_type);
}

Option<InteractableObjectHolderBundleAssetRef> SpawnableItemBundleAssetRef::AsInteractableObjectHolder() const {
    return _type == Type::InteractableObjectHolder ? Some(InteractableObjectHolderBundleAssetRef(addressStr())) : None;
}

Option<BundleAssetRef<ClothingLibraryAssetSpineBase>>
SpawnableItemBundleAssetRef::AsSpineCharacterClothingItem() const {
    using ClothingRef = BundleAssetRef<ClothingLibraryAssetSpineBase>;
    return _type == Type::SpineCharacterClothingItem ? Some(ClothingRef(addressStr())) : None;
}

void InteractableObjectHolderRef::describe(TypeBuilder<InteractableObjectHolderRef>& type) {
    type.field("_address", &InteractableObjectHolderRef::_address).nonEmpty();
    type.field("_isSceneObject", &InteractableObjectHolderRef::_isSceneObject);
}

InteractableObjectHolderRef::InteractableObjectHolderRef(const ObjectSource& source) {
    const auto text = [](const auto& id) { return id.v; };
    // One generic lambda serves all three alternatives, since each keeps its text in `v`. The text
    // alone no longer tells them apart, hence the tag below.
    _address = source.Fold(text, text, text);
    // Must mirror the switch in `GetSource`, or a reference would come back as another kind of id.
    _isSceneObject = source.IsA()   ? ObjectIdType::SpawnableObjectId
                     : source.IsB() ? ObjectIdType::StaticObjectId
                                    : ObjectIdType::NestedObjectId;
}

// Throws for a nested location, for which `A` gives None; call `A` directly where nested objects
// can occur.
InteractableObjectHolderRef::InteractableObjectHolderRef(const IObjectLocation& location)
    : InteractableObjectHolderRef(A(location).GetOrThrow("InteractableObjectHolderRef: This is not supported.")) {}

Option<InteractableObjectHolderRef> InteractableObjectHolderRef::A(const IObjectLocation& location) {
    return location.asNested() ? None : Some(InteractableObjectHolderRef(location.GetSource()));
}

ObjectSource InteractableObjectHolderRef::GetSource() const {
    switch (_isSceneObject) {
    case ObjectIdType::SpawnableObjectId:
        return TemplateAddress{_address};
    case ObjectIdType::StaticObjectId:
        return SceneObjectId{_address};
    case ObjectIdType::NestedObjectId:
        return NestedId{_address};
    }
    // Reached only when the tag holds a value outside the three enumerators.
    throw UnmatchedCase(_isSceneObject);
}

std::string InteractableObjectHolderRef::ToString() const {
    return format("InteractableObjectHolderRef(_address: {}, _isSceneObject: {})", _address,
                  dv::ToString(_isSceneObject));
}

} // namespace dv::game
