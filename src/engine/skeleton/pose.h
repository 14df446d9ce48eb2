#pragma once

#include "core/math/vector.h"

#include <vector>

namespace dv::engine {

/// A bone's place relative to its parent.
struct BonePose {
    Vector2 position{0, 0};
    /// Degrees, counter-clockwise.
    float rotation = 0;
    Vector2 scale{1, 1};

    /// The rotation takes the shorter way round.
    static BonePose between(const BonePose& from, const BonePose& to, float t);
};

/// A flat coordinate system, given by its axes and origin in an outer one.
struct BoneFrame {
    Vector2 xAxis{1, 0};
    Vector2 yAxis{0, 1};
    Vector2 origin{0, 0};

    static BoneFrame of(const BonePose& pose);

    Vector2 direction(Vector2 inner) const { return xAxis * inner.x + yAxis * inner.y; }
    Vector2 point(Vector2 inner) const { return direction(inner) + origin; }
    BoneFrame operator*(const BoneFrame& inner) const {
        return {direction(inner.xAxis), direction(inner.yAxis), point(inner.origin)};
    }

    /// The identity for a frame that has been scaled to nothing.
    BoneFrame inverse() const;
    /// Leaves out any shear. A mirrored frame gets a negative y scale.
    BonePose toPose() const;
};

/// All that animations decide, in the order of the rig's bones and slots.
struct Pose {
    static constexpr int NO_ATTACHMENT = -1;

    std::vector<BonePose> bones;
    /// Each is an index into its slot's `attachmentNames`.
    std::vector<int> attachments;
};

} // namespace dv::engine
