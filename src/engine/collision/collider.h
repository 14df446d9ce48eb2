#pragma once

#include "core/types/type_fwd.h"
#include "engine/collision/world_shape.h"
#include "engine/scene/component.h"

#include <limits>

namespace dv::engine {

class Body;

/// An area that follows its transform. While it is enabled and active, queries find it and it has trigger contacts:
/// see `CollisionWorld`. Its own measurements work at any time, and are right at once after a change.
class Collider : public Component {
public:
    static void describe(TypeBuilder<Collider>& type);

    /// Of two colliders, at least one must be a trigger for them to have a contact. It is one unless set otherwise.
    bool isTrigger() const { return _isTrigger; }
    void setTrigger(bool isTrigger);

    /// Shifts the shape, in local units.
    Vector2 offset() const { return _offset; }
    void setOffset(Vector2 offset);

    /// The upright box around it in the world. It has no depth, and lies at the transform's z.
    Bounds bounds() const;
    /// The edge counts as inside.
    bool contains(Vector2 worldPoint) const;
    /// The point itself when it is inside.
    Vector2 closestPoint(Vector2 worldPoint) const;
    /// Whether the two areas meet where they are now, whatever their layers and whether or not they are in the world.
    bool overlaps(const Collider& other) const;

    /// The body of its object, if it has one.
    const Body* body() const;

protected:
    virtual WorldShape buildShape() const = 0;
    /// Where a point of the shape lies in the world.
    Vector2 toWorld(Vector2 point) const;
    /// To be called when anything has changed that decides what the collider meets.
    void markChanged();
    /// The same, for a change that leaves its area as it was, such as of its layer or of its body's simulation: the
    /// area need not be worked out again.
    void markPartnersChanged();

    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;
    void onLayerChanged() override;

private:
    friend class Body;
    friend class CollisionWorld;

    struct Contact {
        Handle<Collider> other;
        /// Whether this side's listeners have heard the enter, and so are owed the exit.
        bool isAnnounced = false;
    };

    static constexpr int NO_PROXY = -1;

    const WorldShape& shape() const;
    Contact* contactWith(const Collider& other);
    /// Answers whether there was a contact that had been announced.
    bool forgetContactWith(const Collider& other);

    bool _isTrigger = true;
    Vector2 _offset;

    mutable std::optional<WorldShape> _shape;
    /// Found again only once its object's components have changed, as the physics asks for it at every contact.
    mutable const Body* _body = nullptr;
    mutable std::uint64_t _bodyRevision = std::numeric_limits<std::uint64_t>::max();

    // What the collision world knows of this collider.
    bool _isInWorld = false;
    bool _awaitsPlacing = false;
    bool _awaitsContacts = false;
    int _proxy = NO_PROXY;
    /// The tree that holds the proxy, by the lowest of its layers.
    std::uint8_t _proxyTree = 0;
    std::vector<Contact> _contacts;
};

} // namespace dv::engine
