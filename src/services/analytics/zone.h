#pragma once

#include "core/validation/validation.h"
#include "engine/scene/component.h"

namespace dv::services {

/// A named rectangle of the world, centred on its object: a room, as analytics sees it.
class Zone final : public Component, public ICustomValidation {
public:
    static void describe(TypeBuilder<Zone>& type);

    Rect rect() const;
    /// Whether it is switched on and holds the point.
    bool covers(Vector2 worldPos) const { return isActiveAndEnabled() && rect().contains(worldPos); }

    const std::string& zoneName() const { return _zoneName; }
    void setZoneName(std::string zoneName) { _zoneName = std::move(zoneName); }
    Vector2 size() const { return _size; }
    void setSize(Vector2 size) { _size = size; }

    ValidationErrors Validate() const override;

private:
    Vector2 _size{};
    std::string _zoneName;
};

} // namespace dv::services
