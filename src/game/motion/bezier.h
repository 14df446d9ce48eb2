#pragma once

namespace dv::game {

/// The curve from `p1` to `p3` that bends towards `p2`, along which thrown things fly. It goes on beyond 0 and 1.
inline Vector3 QuadBezier(float t, Vector3 p1, Vector3 p2, Vector3 p3) {
    return (1 - t) * (1 - t) * p1 + 2 * (1 - t) * t * p2 + t * t * p3;
}

} // namespace dv::game
