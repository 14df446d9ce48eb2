#pragma once

#include "core/validation/validation.h"
#include "core/values/serialized.h"
#include "game/objects/forwarders.h"
#include "game/objects/property.h"
#include "game/snapping/stacking_rules.h"
#include "game/touch/touch_traits.h"

namespace dv::game {

class ClothingHangerForwarder;
class Draggable;
class DraggableForwarder;
class SnapperHolder;
class SnapperHolderForwarder;

/// A coat hanger on a rack: clothes hang from its holder. It can be picked up only while something hangs on it, and
/// a finger that pulls the clothes far enough from it takes them off.
class ClothingHanger final : public ISerializedInteractable, public IKeepsFinger {
public:
    static void describe(TypeBuilder<ClothingHanger>& type);

    SnapperHolder& snapperHolder() const;
    Draggable& draggable() const;
    /// The object that owns the holder.
    InteractableObjectBaseInit& init() const;
    /// Where clothes hang from, in the world.
    Vector3 snapPoint() const;

    /// From the rail's start, along the rail.
    float offset = 0;

private:
    Handle<SnapperHolderForwarder> _snapperHolder;
    Handle<DraggableForwarder> _draggable;
};

class ClothingHangerForwarder final : public CustomInteractableObjectForwarder<ClothingHanger> {};

/// The hangers of a clothes rack: along a rail, where they slide under the finger and make room for each other, or at
/// a single point. Clothes on them hang from them and follow them at a limited speed. Nothing of it is saved: the
/// hangers' places are in their own records and the clothes in their holders'.
class ClothingHangers final : public ISerializedInteractable, public IShelfCeiling {
public:
    /// A rail between two points, which must not coincide.
    struct RackPoints final : ICustomValidation {
        static void describe(TypeBuilder<RackPoints>& type);
        virtual ~RackPoints() = default;
        ValidationErrors Validate() const override;

        Handle<Transform> startPoint;
        Handle<Transform> endPoint;
        std::vector<Handle<ClothingHangerForwarder>> hangers;
    };
    /// One hanger, which stays where it is.
    struct SingleRackPoint {
        static void describe(TypeBuilder<SingleRackPoint>& type);

        Handle<ClothingHangerForwarder> hanger;
    };

    static void describe(TypeBuilder<ClothingHangers>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// One step of every hanger and everything on them towards their places.
    void UpdatePositions();
    /// The distance from the rail's start to its point nearest to `p`: from 0 to the rail's length.
    float OffsetFromStart(Vector3 p) const;

    std::span<const Handle<ClothingHanger>> hangers() const { return _hangers; }
    /// The world box of the rail between its two points, none for a single point.
    Option<Bounds> railBounds() const;
    Option<Bounds> ceilingBounds() const override { return railBounds(); }
    float hangerSize() const { return _hangerSize; }

private:
    void UpdateMultiplePositions(const RackPoints& points);
    void UpdateSinglePosition();
    void followHanger(const Handle<ClothingHanger>& hanger);
    void onDragged(const Handle<ClothingHanger>& hanger, const ITracker& whileDragged);
    /// False once it has handed the finger on.
    bool followFinger(const Handle<ClothingHanger>& hanger);
    void moveHangingClothes(ClothingHanger& hanger, float maxStep) const;
    const RackPoints* rail() const { return _rackPoints.ifLeft(); }

    SerializedEither<RackPoints, SingleRackPoint> _rackPoints;
    float _hangerSize = 0.5f;
    float _moveSpeed = 2;
    float _unsnapDistance = 0.5f;

    std::vector<Handle<ClothingHanger>> _hangers;
};

} // namespace dv::game
