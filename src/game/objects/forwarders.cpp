/*
 * Finds the holder that a forwarder stands for, and does the work of the header's templates that
 * does not depend on their type argument. Authored properties are read straight from the holder's
 * object, while `registeredInit` asks the resolver for the runtime one. The templates do the
 * casts, as only they know the wanted class, and pass the outcome here to be logged or turned into
 * validation errors.
 */
#include "game/objects/forwarders.h"

#include "core/types/type_builder.h"
#include "game/objects/custom_interactable.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

bool isCustom(const Handle<InteractableObjectHolder>& holder) {
    // `interactableObject()` gives a reference, so the two tests before it must come first. An
    // empty holder, or one without an object, counts as not custom.
    return holder && holder->hasInteractableObject() &&
           dynamic_cast<CustomInteractable*>(&holder->interactableObject());
}

std::string pathOf(const Handle<InteractableObjectHolder>& holder) {
    // The holder may be empty here, as `propertiesOf` logs an error for that case too.
    return holder ? DebugPath(holder->transform()) : "NULL";
}

std::string fullNameOf(const std::type_info& type) {
    return "dv::game::" + shortTypeName(type);
}

} // namespace

void AnyForwarder::describe(TypeBuilder<AnyForwarder>& type) {
    type.base<Component>();
    type.field("_holder", &AnyForwarder::_holder);
}

Handle<InteractableObjectHolder> AnyForwarder::Holder() const {
    return _holder.isEmpty() ? sceneObject().component<InteractableObjectHolder>() : _holder;
}

// The span is a view of the object's own list, to be used only while that object lives. None is
// not the same as an empty list: after None, `GetPropertyStatic` does not log a missing property
// as well, so one mistake gives one message.
Option<std::span<const Owned<ISerializedInteractable>>>
AnyForwarder::propertiesOf(Handle<InteractableObjectHolder> holder, bool log) {
    if (isCustom(holder)) {
        return holder->interactableObject().properties();
    }
    if (log) {
        Log::Error("`" + pathOf(holder) + "` must be of type CustomInteractable.", holder);
    }
    return None;
}

void AnyForwarder::logMissing(const std::type_info& property, Handle<InteractableObjectHolder> holder) {
    Log::Error(
        format("No property of type {} found at `{}`, remove the forwarder.", fullNameOf(property), pathOf(holder)),
        holder);
}

ValidationErrors AnyForwarder::validateProperty(const std::type_info& property,
                                                const std::function<bool()>& isFound) const {
    const Handle<InteractableObjectHolder> holder = Holder();
    if (!holder) {
        return {};
    }
    const std::string& name = holder->sceneObject().name();
    if (!isCustom(holder)) {
        return {{name + " must be of type CustomInteractable.", ErrorCategory::Critical_BadReferenceById}};
    }
    // `typeid(*this)` gives the runtime class, so the hint names the concrete forwarder, such as
    // `DoorForwarder`, and not this base.
    const std::string hint = format("Look for {} component!", shortTypeName(typeid(*this)));
    const ObjectErrorRef place{holder, ""};
    // `isFound` calls a virtual `GetProperty`, which a derived forwarder may override with code
    // that throws. Catching everything turns that into an error with the place attached, instead
    // of letting it escape from `Validate`.
    try {
        if (isFound()) {
            return {};
        }
        return {
            CustomErrorWithRef(format("{} did not have a property of type {}. {}", name, fullNameOf(property), hint),
                               place, ErrorCategory::Critical_BadReferenceById)};
    } catch (...) {
        return {CustomErrorWithRef(format("Exception while trying to get {} property! {}. {}", fullNameOf(property),
                                          messageOf(std::current_exception()), hint),
                                   place, ErrorCategory::Critical_Exception)};
    }
}

// `isWanted` comes in as true for an empty holder too, so a missing holder gives no error here,
// just as in `validateProperty`.
ValidationErrors AnyForwarder::validateObject(const std::type_info& wanted, bool isWanted) const {
    if (isWanted) {
        return {};
    }
    return {{"It has a property forwarder component, but it does not have property " + shortTypeName(wanted) + ".",
             ErrorCategory::Critical_BadReferenceById}};
}

Handle<InteractableObjectBaseInit> AnyForwarder::registeredInit(ObjectResolver& resolver) const {
    // The holder and its object must both be there, as neither is tested before use.
    return resolver.TryGetObjectInit(Holder()->interactableObject(), true);
}

Handle<InteractableObjectBaseInit> spawnInPlace(const TemplateAddress& address, Vector3 worldPosition,
                                                const PostLoadInitCommonArgs& commonArgs,
                                                const Option<SpawnableLocation>& locationOverride) {
    const auto spawned = Spawning::Spawn(worldPosition, address, commonArgs, {.locationOverride = locationOverride});
    // The empty handle is what `SpawnForwarder` and `SpawnIForwarder` turn into None.
    return spawned ? &spawned->interactableInit() : nullptr;
}

} // namespace dv::game
