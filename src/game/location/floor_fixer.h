#pragma once

#include "engine/scene/component.h"

namespace dv::game {

/// An aid for authoring: keeps the polygon colliders below it between two heights. Either may be left out.
class FloorFixer final : public Component {
public:
    static void describe(TypeBuilder<FloorFixer>& type);

    void Run() const;

private:
    Handle<Transform> _topClamp;
    Handle<Transform> _bottomClamp;
};

} // namespace dv::game
