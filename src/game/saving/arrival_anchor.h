#pragma once

#include "engine/scene/component.h"

#include <cstdint>

namespace dv::game {

/// Stands where a new object is going, and is its parent on the way there. No save knows of the anchor, so the object
/// is saved as if it had arrived.
class ArrivalAnchor final : public Component {
public:
    /// Whether `object` has an anchor. Each save asks this of every thing's parent, so the anchors of the scenes keep
    /// a list of their objects, and a location without one pays nothing.
    static bool isOn(const SceneObject& object);

protected:
    void onAttached() override;

private:
    void onExpire() override;

    /// The object it was listed under, or 0.
    std::uint64_t _listedOn = 0;
};

} // namespace dv::game
