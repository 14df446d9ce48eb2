#pragma once

#include "core/collections/ordered_map.h"
#include "core/types/type_fwd.h"
#include "game/forward.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace dv::game {

/// For each object that is reachable through snaps and groups, the object that it hangs on.
using RelatedObjects = OrderedMap<Handle<InteractableObjectBaseInit>, Handle<InteractableObjectBaseInit>>;

/// How far an object reaches in the world, together with everything on it.
struct NestedWorldBounds {
    float minWorldX = 0;
    float maxWorldX = 0;
    float minWorldY = 0;
    float maxWorldY = 0;
    /// The collision centre of the object itself.
    Vector2 rootPos;
};

/// Which measurement of nested bounds it is: the object, as it would snap as that type onto that holder. Either of the
/// last two may be empty.
struct CalculateNestedObjectsWorldBoundsForSnappingKey {
    Handle<const InteractableObjectBaseInit> objectInit;
    Handle<const ISnapperSnapType> snapperType;
    Handle<const InteractableObjectBaseInit> maybeSnapperHolder;

    static CalculateNestedObjectsWorldBoundsForSnappingKey Of(InteractableObjectBaseInit& objectInit,
                                                              const ISnapperSnapType* snapperType,
                                                              const InteractableObjectBaseInit* maybeSnapperHolder);

    bool operator==(const CalculateNestedObjectsWorldBoundsForSnappingKey&) const = default;
    std::uint32_t hash() const;
    std::string ToString() const;

    struct Hash {
        std::size_t operator()(const CalculateNestedObjectsWorldBoundsForSnappingKey& key) const { return key.hash(); }
    };
};

/// Answers the two costly questions of a can-snap decision.
class ISizeRestrictionFitsCache {
public:
    virtual ~ISizeRestrictionFitsCache() = default;

    /// The bounds of the object while it snaps as that type to that holder. Either may be null.
    virtual NestedWorldBounds Get(InteractableObjectBaseInit& objectInit, const ISnapperSnapType* snapperType,
                                  const InteractableObjectBaseInit* maybeSnapperHolder) const;
    virtual std::shared_ptr<const RelatedObjects> GetSnapperHolderRelatedObjects(IObjectGroup& group) = 0;
};

/// For a decision that is made once.
class SizeRestrictionFitsNoCache final : public ISizeRestrictionFitsCache {
public:
    static SizeRestrictionFitsNoCache& instance();

    std::shared_ptr<const RelatedObjects> GetSnapperHolderRelatedObjects(IObjectGroup& group) override;
};

/// For one pass over all the pairs of a drag, in which nothing snaps, unsnaps or moves: each answer is worked out once.
class SizeRestrictionFitsCache final : public ISizeRestrictionFitsCache {
public:
    NestedWorldBounds Get(InteractableObjectBaseInit& objectInit, const ISnapperSnapType* snapperType,
                          const InteractableObjectBaseInit* maybeSnapperHolder) const override;
    std::shared_ptr<const RelatedObjects> GetSnapperHolderRelatedObjects(IObjectGroup& group) override;
    void Clear() {
        _relatedObjects.clear();
        _bounds.clear();
    }

private:
    std::map<Handle<IObjectGroup>, std::shared_ptr<const RelatedObjects>> _relatedObjects;
    /// Kept as the answers are asked for, through a const cache as any other.
    mutable std::unordered_map<CalculateNestedObjectsWorldBoundsForSnappingKey, NestedWorldBounds,
                               CalculateNestedObjectsWorldBoundsForSnappingKey::Hash>
        _bounds;
};

enum class SizeRestrictionType { SmallerThanTheBox = 0, BiggerThanTheBox = 1 };

/// Bit 0 is x, bit 1 is y.
enum class SizeRestrictionAxes { None = 0, X = 1, Y = 2, Both = 3 };

/// A box that an object, with everything on it, must fit into or fill.
class SizeRestriction {
public:
    static constexpr float DEFAULT_THRESHOLD = 0.1f;

    static void describe(TypeBuilder<SizeRestriction>& type);

    /// Half the width and half the height.
    float horizontalExtent = 1;
    float verticalExtent = 1;

    bool useColliderBounds() const { return _useColliderBounds != SizeRestrictionAxes::None; }
    bool useColliderBoundsX() const;
    bool useColliderBoundsY() const;
    bool hasXRestriction() const;
    bool hasYRestriction() const;

    /// Any of the pointers may be null. Extents that are taken from the collider stay for later checks.
    bool Fits(InteractableObjectBaseInit& objectInit, const ISnapperSnapType* snapperType,
              const InteractableObjectBaseInit* maybeSnapperHolder, const ISizeRestrictionFitsCache& cache,
              const Collider* colliderForSizeSampling = nullptr, float threshold = DEFAULT_THRESHOLD);

    std::string ToString() const;

private:
    SizeRestrictionType _sizeRestrictionType = SizeRestrictionType::SmallerThanTheBox;
    SizeRestrictionAxes _sizeRestrictionAxes = SizeRestrictionAxes::Both;
    /// The axes whose extent is that of the holder's collider.
    SizeRestrictionAxes _useColliderBounds = SizeRestrictionAxes::None;
};

} // namespace dv::game
