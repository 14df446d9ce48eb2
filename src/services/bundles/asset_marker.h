#pragma once

#include "core/validation/validation.h"
#include "engine/assets/asset.h"
#include "services/bundles/addresses.h"

namespace dv::services {

/// A marker's class and name: "SurfaceType:floor".
struct AssetMarkerTypeName {
    std::string name;

    std::string ToString() const { return "AssetMarkerTypeName(name: " + name + ")"; }
    std::int32_t GetHashCode() const { return HashFields(name); }
    bool operator==(const AssetMarkerTypeName&) const = default;
};

/// A data asset that exists to name a kind of thing: a kind of surface, of liquid, of zone. An address is loaded only
/// once, so two handles to markers are equal exactly when they name the same kind.
class AssetMarkerType : public Asset {
public:
    AssetMarkerTypeName markerTypeName() const;
};

/// A marker that saves refer to. Its id is its address.
class AnyAssetMarkerTypeWithAssetId : public AssetMarkerType, public ICustomValidation {
public:
    const std::string& assetIdBaseGuid() const { return address(); }

    ValidationErrors Validate() const override { return {}; }

    std::int32_t GetHashCode() const { return HashOf(assetIdBaseGuid()); }
    /// The same class and the same id.
    bool operator==(const AnyAssetMarkerTypeWithAssetId& other) const;
};

/// `A` is the derived class itself.
template <class A>
class AssetMarkerTypeWithAssetId : public AnyAssetMarkerTypeWithAssetId {
public:
    AssetGuid<A> assetId() const { return AssetGuid<A>(assetIdBaseGuid()); }
};

} // namespace dv::services
