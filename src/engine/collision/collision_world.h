#pragma once

#include "engine/collision/layer_matrix.h"
#include "engine/loop/application.h"

class b2DynamicTree;

namespace dv::engine {

class Collider;

struct RayHit {
    Handle<Collider> collider;
    /// Where the ray first meets the collider.
    Vector2 point;
    float distance = 0;
};

/// Knows where every enabled collider is, answers queries about them and reports their trigger contacts.
///
/// Queries always see the present transforms: there is nothing to synchronise. Each collider comes once, the nearest
/// first; equally near ones come front to back, and then oldest first. A layer mask has bit n set for layer n.
///
/// Two colliders on different scene objects are in contact while they overlap or touch, the layer matrix lets their
/// layers meet, one is a trigger and one is simulated (see `Body`). `TriggerListener`s hear of it in the fixed step.
/// Only colliders that have changed are looked at, so resting ones cost nothing, and each layer has a tree of its own,
/// so that a collider that moves only ever searches among those that its layer meets. Layers that colliders often go
/// between may share one tree instead (`shareTree`).
class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();

    /// At first every layer meets every layer.
    void setLayerMatrix(const LayerMatrix& matrix);
    /// Keeps the colliders of the mask's layers in one search tree, where a collider that goes from one of them to
    /// another stays as it lies: worth it for layers that crowds of colliders move between at once, and that queries
    /// mostly ask for together. Queries and contacts tell the layers apart as before. A layer is in one such tree at
    /// most, and leaves the one it was in; a mask of one layer gives it back a tree of its own.
    void shareTree(std::uint32_t layerMask);

    std::vector<Handle<Collider>> overlapPoint(Vector2 point, std::uint32_t layerMask = LayerMatrix::ALL_LAYERS);
    /// A ray that starts inside a collider hits it there. One without a direction hits what contains its origin.
    std::vector<RayHit> rayCast(Vector2 origin, Vector2 direction, float length,
                                std::uint32_t layerMask = LayerMatrix::ALL_LAYERS);

    /// Brings the search trees up to date with every collider that has moved or changed layer. A query or a step does
    /// that by itself first; this lets a caller who has just changed many colliders do it at once.
    void syncTransforms() { placeChanged(); }
    /// Whether a changed collider still waits for that.
    bool hasUnsyncedChanges() const { return !_toPlace.empty(); }

    /// Finds the contacts that have begun and ended, and then reports them, the ended ones first.
    /// The frame loop calls this after the components' fixed step.
    void step();

private:
    friend class Collider;

    using Pair = std::pair<Handle<Collider>, Handle<Collider>>;

    /// `moved`: its area changed, and not only what it meets.
    void noteChange(Collider& collider, bool moved);
    void remove(Collider& collider);

    void placeChanged();
    void dropProxy(Collider& collider);
    /// The colliders of the mask that may lie in the box. The trees must be up to date.
    std::vector<Collider*> near(Vector2 lower, Vector2 upper, std::uint32_t layerMask) const;

    bool areInContact(const Collider& a, const Collider& b) const;
    static void beginContact(Collider& a, Collider& b);
    static void endContact(Collider& a, Collider& b);

    /// By the lowest of the layers that each holds; a tree is made when a collider first goes there.
    std::array<std::unique_ptr<b2DynamicTree>, 32> _trees;
    /// The tree of each layer, and the layers of each tree.
    std::array<std::uint8_t, 32> _treeOf{};
    std::array<std::uint32_t, 32> _layersOf{};
    LayerMatrix _matrix = LayerMatrix::everythingMeets();
    /// Changed colliders: those whose place in the tree, and those whose contacts, are out of date.
    std::vector<Handle<Collider>> _toPlace;
    std::vector<Handle<Collider>> _toContact;
    FrameHook _hook;
};

CollisionWorld& collisionWorld();

} // namespace dv::engine
