#pragma once

#include "core/types/type_builder.h"
#include "engine/scene/component.h"
#include "services/bundles/addresses.h"

namespace dv::services {

/// A marker that is a component. It has copies and no address, so it carries an authored id and compares by that.
/// `A` is the derived class itself.
template <class A>
class ComponentMarkerTypeWithAssetId : public Component {
public:
    static void describe(TypeBuilder<ComponentMarkerTypeWithAssetId>& type) {
        type.field("_assetId", &ComponentMarkerTypeWithAssetId::_assetId);
    }

    const AssetGuid<A>& assetId() const { return _assetId; }
    const std::string& assetIdBaseGuid() const { return _assetId.addressStr(); }

    std::int32_t GetHashCode() const { return HashOf(assetIdBaseGuid()); }
    bool operator==(const ComponentMarkerTypeWithAssetId& other) const { return _assetId == other._assetId; }

private:
    AssetGuid<A> _assetId;
};

} // namespace dv::services
