#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"

namespace dv::engine {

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
};

} // namespace dv::engine
