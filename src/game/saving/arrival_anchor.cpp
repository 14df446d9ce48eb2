#include "game/saving/arrival_anchor.h"

#include "engine/loop/application.h"
#include "engine/scene/scene_object.h"

#include <unordered_map>
#include <utility>

namespace dv::game {
namespace {

/// The objects in scenes that have an anchor, by serial number, with how many each has.
struct AnchoredObjects {
    std::unordered_map<std::uint64_t, int> counts;
};

} // namespace

bool ArrivalAnchor::isOn(const SceneObject& object) {
    // Only an anchor in a scene has been listed.
    if (!object.scene()) {
        return object.component<ArrivalAnchor>() != nullptr;
    }
    const AnchoredObjects* anchored = app().findLocal<AnchoredObjects>();
    return anchored && !anchored->counts.empty() && anchored->counts.contains(object.serial());
}

void ArrivalAnchor::onAttached() {
    _listedOn = sceneObject().serial();
    ++app().local<AnchoredObjects>().counts[_listedOn];
}

void ArrivalAnchor::onExpire() {
    Component::onExpire();
    const std::uint64_t listedOn = std::exchange(_listedOn, 0);
    AnchoredObjects* anchored = listedOn != 0 ? app().findLocal<AnchoredObjects>() : nullptr;
    if (!anchored) {
        return;
    }
    if (const auto found = anchored->counts.find(listedOn); found != anchored->counts.end() && --found->second <= 0) {
        anchored->counts.erase(found);
    }
}

} // namespace dv::game
