#pragma once

// How authored data points at snappers, holders and groups.

#include "game/objects/references.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"

#include <variant>

namespace dv::game {

class ObjectGroupForwarder final : public CustomInteractableObjectForwarder<ObjectGroup> {};
class SnapperForwarder final : public CustomInteractableObjectForwarder<Snapper> {};
class SnapperHolderForwarder final : public CustomInteractableObjectForwarder<SnapperHolder> {};
class ICustomSnapperForwarder final : public InteractableObjectPropertyForwarder<ICustomSnapper> {};
class ISnapperHolderForwarder final : public InteractableObjectPropertyForwarder<ICustomSnapperHolder> {};

using SnapperBundleAssetRef = PropertyBundleAssetRef<Snapper>;
using SnapperHolderBundleAssetRef = PropertyBundleAssetRef<SnapperHolder>;

/// A holder or a surface, by one of the three kinds of forwarder.
class SerializedRefYouCanSnapTo final : public ICustomValidation {
public:
    static void describe(TypeBuilder<SerializedRefYouCanSnapTo>& type);

    SerializedRefYouCanSnapTo() = default;
    SerializedRefYouCanSnapTo(Handle<SnapperHolderForwarder> forwarder) : _value(std::in_place_index<0>, forwarder) {}
    SerializedRefYouCanSnapTo(Handle<ISnapperHolderForwarder> forwarder) : _value(std::in_place_index<1>, forwarder) {}
    SerializedRefYouCanSnapTo(Handle<SurfaceForwarder> forwarder) : _value(std::in_place_index<2>, forwarder) {}

    /// Whichever is in use.
    AnyHandle forwarder() const {
        return std::visit([](const AnyHandle& handle) { return handle; }, _value);
    }
    /// Each is empty unless it is the case in use.
    Handle<SnapperHolderForwarder> AsSnapperHolderForwarder() const;
    Handle<ISnapperHolderForwarder> AsISnapperHolderForwarder() const;
    Handle<SurfaceForwarder> AsSurfaceForwarder() const;

    /// Empty for a surface, and for a holder that is not found.
    Handle<ICustomSnapperHolder> holder(ObjectResolver& resolver) const;
    /// What is on it now, oldest first.
    std::vector<Handle<InteractableObjectBaseInit>> AllSnappedInits(ObjectResolver& resolver) const;

    ValidationErrors Validate() const override;
    bool operator==(const SerializedRefYouCanSnapTo& other) const { return _value == other._value; }

private:
    std::variant<Handle<SnapperHolderForwarder>, Handle<ISnapperHolderForwarder>, Handle<SurfaceForwarder>> _value;
};

/// A snapper, by one of the two kinds of forwarder.
class SerializedSnapperRef final : public ICustomValidation {
public:
    static void describe(TypeBuilder<SerializedSnapperRef>& type);

    SerializedSnapperRef() = default;
    SerializedSnapperRef(Handle<SnapperForwarder> forwarder) : _value(std::in_place_index<0>, forwarder) {}
    SerializedSnapperRef(Handle<ICustomSnapperForwarder> forwarder) : _value(std::in_place_index<1>, forwarder) {}

    /// Whichever is in use.
    AnyHandle forwarder() const {
        return std::visit([](const AnyHandle& handle) { return handle; }, _value);
    }
    /// Each is empty unless it is the case in use.
    Handle<SnapperForwarder> AsSnapperForwarder() const;
    Handle<ICustomSnapperForwarder> AsISnapperForwarder() const;

    /// Empty when it is not found.
    Handle<ICustomSnapper> snapper(ObjectResolver& resolver) const;

    ValidationErrors Validate() const override;
    bool operator==(const SerializedSnapperRef& other) const { return _value == other._value; }

private:
    std::variant<Handle<SnapperForwarder>, Handle<ICustomSnapperForwarder>> _value;
};

} // namespace dv::game
