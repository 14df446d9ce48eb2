/*
 * Names markers by run-time class and compares them by that class and their id, so different
 * classes never compare equal.
 */
#include "services/bundles/asset_marker.h"

namespace dv::services {

AssetMarkerTypeName AssetMarkerType::markerTypeName() const {
    return {shortTypeName(typeid(*this)) + ":" + name()};
}

bool AnyAssetMarkerTypeWithAssetId::operator==(const AnyAssetMarkerTypeWithAssetId& other) const {
    return typeid(*this) == typeid(other) && assetIdBaseGuid() == other.assetIdBaseGuid();
}

} // namespace dv::services
