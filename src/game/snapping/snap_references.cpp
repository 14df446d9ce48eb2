/*
 * Turns authored references into the live holders, snappers and snapped objects they point at.
 * Each reference keeps one forwarder in a variant, and the active case tells its kind. Lookups try
 * the cases in turn and follow the first forwarder that is set, so an unset reference ends in an
 * empty result, not an error; validation is what reports it.
 */
#include "game/snapping/snap_references.h"

#include "core/types/type_builder.h"
#include "game/surfaces/surface.h"

namespace dv::game {
namespace {

template <class Forwarder, class Variant>
Handle<Forwarder> caseOf(const Variant& value) {
    // Null when another case is active, so callers can't tell a different kind from an active case
    // whose handle is unset.
    const auto* forwarder = std::get_if<Handle<Forwarder>>(&value);
    return forwarder ? *forwarder : nullptr;
}

template <class Variant>
ValidationErrors requireForwarder(const Variant& value) {
    // Taking AnyHandle lets one lambda serve every case. Only the handle is tested, not whether
    // its target can be found.
    if (std::visit([](const AnyHandle& forwarder) { return static_cast<bool>(forwarder); }, value)) {
        return {};
    }
    return {{"The forwarder must be set.", ErrorCategory::Critical_NullReference}};
}

} // namespace

void SerializedRefYouCanSnapTo::describe(TypeBuilder<SerializedRefYouCanSnapTo>& type) {
    // The names stand in the order of the variant's alternatives, the same order as the
    // constructors' indices 0, 1 and 2.
    type.unionOf(&SerializedRefYouCanSnapTo::_value,
                 {"_snapperHolderForwarder", "_iSnapperHolderForwarder", "_surfaceForwarder"});
}

Handle<SnapperHolderForwarder> SerializedRefYouCanSnapTo::AsSnapperHolderForwarder() const {
    return caseOf<SnapperHolderForwarder>(_value);
}

Handle<ISnapperHolderForwarder> SerializedRefYouCanSnapTo::AsISnapperHolderForwarder() const {
    return caseOf<ISnapperHolderForwarder>(_value);
}

Handle<SurfaceForwarder> SerializedRefYouCanSnapTo::AsSurfaceForwarder() const {
    return caseOf<SurfaceForwarder>(_value);
}

Handle<ICustomSnapperHolder> SerializedRefYouCanSnapTo::holder(ObjectResolver& resolver) const {
    if (const auto forwarder = AsSnapperHolderForwarder()) {
        return forwarder->GetProperty();
    }
    // A surface reference comes through here too and gets an empty handle. Only this kind of
    // forwarder needs the resolver.
    const auto forwarder = AsISnapperHolderForwarder();
    return forwarder ? forwarder->GetProperty(resolver) : nullptr;
}

std::vector<Handle<InteractableObjectBaseInit>>
SerializedRefYouCanSnapTo::AllSnappedInits(ObjectResolver& resolver) const {
    if (const auto found = holder(resolver)) {
        return found->TryGetSnappedInits();
    }
    // Also reached when a holder forwarder finds nothing: the surface case is then inactive, both
    // handles stay empty, and the result is a default LyingObjects.
    const auto forwarder = AsSurfaceForwarder();
    const auto surface = forwarder ? forwarder->GetProperty() : nullptr;
    return surface ? surface->snappedObjects() : LyingObjects();
}

ValidationErrors SerializedRefYouCanSnapTo::Validate() const {
    return requireForwarder(_value);
}

void SerializedSnapperRef::describe(TypeBuilder<SerializedSnapperRef>& type) {
    type.unionOf(&SerializedSnapperRef::_value, {"_snapperForwarder", "_iSnapperForwarder"});
}

Handle<SnapperForwarder> SerializedSnapperRef::AsSnapperForwarder() const {
    return caseOf<SnapperForwarder>(_value);
}

Handle<ICustomSnapperForwarder> SerializedSnapperRef::AsISnapperForwarder() const {
    return caseOf<ICustomSnapperForwarder>(_value);
}

Handle<ICustomSnapper> SerializedSnapperRef::snapper(ObjectResolver& resolver) const {
    if (const auto forwarder = AsSnapperForwarder()) {
        return forwarder->GetProperty();
    }
    // Empty if the active case is the other one with an unset handle, as this case is then
    // inactive.
    const auto forwarder = AsISnapperForwarder();
    return forwarder ? forwarder->GetProperty(resolver) : nullptr;
}

ValidationErrors SerializedSnapperRef::Validate() const {
    return requireForwarder(_value);
}

} // namespace dv::game
