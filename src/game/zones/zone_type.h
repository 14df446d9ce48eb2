#pragma once

#include "services/bundles/asset_marker.h"

namespace dv::game {

/// Names a kind of zone: running water, a stove's heat, a mouth.
class ZoneTypeObject final : public AssetMarkerTypeWithAssetId<ZoneTypeObject> {};

} // namespace dv::game
