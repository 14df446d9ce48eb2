#pragma once

#include "core/types/type_fwd.h"
#include "core/values/hash.h"

#include <string>

namespace dv::services {

/// The address of an asset, most often an object template. Saved ids embed it.
struct TemplateAddress {
    static void describe(TypeBuilder<TemplateAddress>& type);

    std::string v;

    std::string ToString() const { return "TemplateAddress(" + v + ")"; }
    std::int32_t GetHashCode() const { return HashFields(v); }
    auto operator<=>(const TemplateAddress&) const = default;
};

struct SceneAddress {
    static void describe(TypeBuilder<SceneAddress>& type);

    std::string value;

    std::string ToString() const { return "SceneAddress(" + value + ")"; }
    std::int32_t GetHashCode() const { return HashFields(value); }
    auto operator<=>(const SceneAddress&) const = default;
};

/// An authored reference to an asset that, unlike a handle, is loaded only when someone asks the bundle cache for it.
class AnyBundleAssetRef {
public:
    static void describe(TypeBuilder<AnyBundleAssetRef>& type);

    AnyBundleAssetRef() = default;
    explicit AnyBundleAssetRef(std::string address) : _address(std::move(address)) {}

    TemplateAddress address() const { return {_address}; }
    const std::string& addressStr() const { return _address; }
    void SetAddress(std::string address) { _address = std::move(address); }

    std::string ToString() const { return "BundleAssetRef(_address: " + _address + ")"; }
    std::int32_t GetHashCode() const { return HashFields(_address); }
    auto operator<=>(const AnyBundleAssetRef&) const = default;

protected:
    std::string _address;
};

/// The same for an asset of a known class, or a template with that component on its root.
template <class A>
class BundleAssetRef : public AnyBundleAssetRef {
public:
    using AnyBundleAssetRef::AnyBundleAssetRef;
};

/// The lasting identity of an asset, as a save stores it: its address.
template <class A>
class AssetGuid : public AnyBundleAssetRef {
public:
    using AnyBundleAssetRef::AnyBundleAssetRef;
    AssetGuid(const BundleAssetRef<A>& assetRef) : AnyBundleAssetRef(assetRef) {}

    BundleAssetRef<A> ToBundleAssetRef() const { return BundleAssetRef<A>(addressStr()); }
    std::string ToString() const { return "AssetGuid(guid: " + addressStr() + ")"; }
};

} // namespace dv::services
