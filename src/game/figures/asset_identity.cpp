/*
 * Identifies assets by name for hashing, comparing and labels, and flags an asset as being on the
 * current path of a walk.
 */
#include "game/figures/asset_identity.h"

namespace dv::game {
namespace {

const std::string& nameOfLiving(const AnyHandle& asset) {
    return static_cast<const Asset*>(asset.object())->name();
}

} // namespace

// A missing asset hashes to 0 because missing ones compare equal.
std::size_t ByAssetName::operator()(const AnyHandle& asset) const {
    return asset ? std::hash<std::string>()(nameOfLiving(asset)) : 0;
}

bool ByAssetName::operator()(const AnyHandle& a, const AnyHandle& b) const {
    return a && b ? nameOfLiving(a) == nameOfLiving(b) : !a && !b;
}

std::string assetNameOr(const AnyHandle& asset, std::string_view ifMissing) {
    return asset ? nameOfLiving(asset) : std::string(ifMissing);
}

CycleGuard::Visit::~Visit() {
    if (_onPath) {
        *_onPath = false;
    }
}

CycleGuard::Visit CycleGuard::enter(const Asset& asset) const {
    // A refused visit holds null, so its destructor leaves the flag set for the outer visit.
    if (std::exchange(_onPath, true)) {
        Log::Error(format("`{}` includes itself. Skipping it.", asset.name()), &asset);
        return Visit(nullptr);
    }
    return Visit(&_onPath);
}

} // namespace dv::game
