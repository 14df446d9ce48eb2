#pragma once

#include "core/types/type_fwd.h"
#include "core/values/hash.h"

#include <string>

namespace dv::services {

namespace detail {

/// The hash of an address as its own kind of value: an empty address has the constant alone.
inline std::int32_t addressHash(const std::string& address) {
    constexpr std::int32_t EMPTY_ADDRESS_HASH = 6749;
    return address.empty() ? EMPTY_ADDRESS_HASH : HashOf(address) ^ EMPTY_ADDRESS_HASH;
}

} // namespace detail

/// The address of an asset, most often an object template. Saved ids embed it.
struct TemplateAddress {
    static void describe(TypeBuilder<TemplateAddress>& type);

    std::string v;

    std::string ToString() const { return "TemplateAddress(" + v + ")"; }
    std::int32_t GetHashCode() const { return detail::addressHash(v); }
    auto operator<=>(const TemplateAddress&) const = default;
};

struct SceneAddress {
    static void describe(TypeBuilder<SceneAddress>& type);

    std::string value;

    std::string ToString() const { return "SceneAddress(" + value + ")"; }
    std::int32_t GetHashCode() const { return detail::addressHash(value); }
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
    /// That of the plain text. A typed reference hashes apart from an untyped one of the same address.
    std::int32_t GetHashCode() const { return HashOf(_address); }
    auto operator<=>(const AnyBundleAssetRef&) const = default;

protected:
    std::string _address;
};

/// The same for an asset of a known class, or a template with that component on its root.
template <class A>
class BundleAssetRef : public AnyBundleAssetRef {
public:
    using AnyBundleAssetRef::AnyBundleAssetRef;

    std::int32_t GetHashCode() const { return detail::addressHash(_address); }
};

/// The lasting identity of an asset, as a save stores it: its address.
template <class A>
class AssetGuid : public AnyBundleAssetRef {
public:
    using AnyBundleAssetRef::AnyBundleAssetRef;
    AssetGuid(const BundleAssetRef<A>& assetRef) : AnyBundleAssetRef(assetRef) {}

    BundleAssetRef<A> ToBundleAssetRef() const { return BundleAssetRef<A>(addressStr()); }
    std::string ToString() const { return "AssetGuid(guid: " + addressStr() + ")"; }
    std::int32_t GetHashCode() const { return detail::addressHash(_address); }
};

} // namespace dv::services
