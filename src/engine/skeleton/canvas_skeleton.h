#pragma once

#include "engine/skeleton/skeleton_player.h"
#include "engine/ui/graphic.h"

namespace dv::engine {

/// Shows a skeleton on a canvas, one canvas unit to the authored pixel, with its origin at the rectangle's pivot.
/// It counts as visible while it is enabled.
class CanvasSkeleton final : public Graphic, public SkeletonPlayer {
public:
    static void describe(TypeBuilder<CanvasSkeleton>& type);

    Component& component() override { return *this; }
    float positionScale() const override;

    void draw(DrawList& list, const Color& shade) const override;

protected:
    void onEnable() override { noteVisibility(true); }
    void onDisable() override { noteVisibility(false); }

private:
    void onUpdate() override { advanceUnlessManual(); }
    void onAfterUpdate() override { lateStep(); }
};

} // namespace dv::engine
