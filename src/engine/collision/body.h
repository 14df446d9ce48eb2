#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"

#include <limits>
#include <vector>

namespace dv::engine {

class Collider;

/// Carries the colliders of its own scene object. Nothing pushes a body: it is wherever its transform is.
/// A collider without one behaves like one with a simulated body.
class Body : public Component {
public:
    static void describe(TypeBuilder<Body>& type);

    Vector2 position() const;
    /// Keeps the transform's z.
    void setPosition(Vector2 position);

    /// Colliders whose body is not simulated are passive: queries still find them and simulated colliders still meet
    /// them, but two passive ones have no contact.
    bool isSimulated() const { return _isSimulated; }
    void setSimulated(bool isSimulated);

private:
    void onWake() override;
    void onDestroy() override;
    void tellColliders();

    bool _isSimulated = true;
    /// The colliders of its object, as they were when its components last changed: a pick-up switches a whole
    /// crowd's bodies, and each would otherwise search its object's components again.
    std::vector<Collider*> _colliders;
    std::uint64_t _collidersRevision = std::numeric_limits<std::uint64_t>::max();
};

} // namespace dv::engine
