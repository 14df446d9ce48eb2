#pragma once

#include "core/reactive/subscription.h"
#include "game/snapping/snap_types.h"
#include "kit/transforms/movable_abstraction.h"

namespace dv::game {

struct TargetData;

/// Everything about one snapper on one holder. A plain value.
class HolderData {
public:
    /// `isForSnapping` is false for a caller that only asks. Otherwise a character takes up its pose for the holder.
    static HolderData CreateAndSetState(ICustomSnapperHolder& snapperHolder, ICustomSnapper& snapper,
                                        InteractableObjectBaseInit& snapperObject,
                                        const IResolvedSnapTypePair& resolvedPair, bool isForSnapping);

    Handle<ICustomSnapperHolder> snapperHolder;
    Handle<ICustomSnapper> snapper;
    Handle<InteractableObjectBaseInit> snapperObject;
    IResolvedSnapTypePair resolvedPair;
    /// The point of the snapper that is brought to the holder's.
    Handle<Transform> snapperSnappingPositionProviderTransform;
    /// The holder's point, which becomes the object's parent.
    Handle<Transform> resolvedSnapParent;

    /// These two can still be read when the object is gone.
    const MovableAbstraction& snapperInitTransform() const { return _snapperInitTransform; }
    const std::string& snapperName() const { return _snapperName; }

    /// The object's footprint for this snap.
    SortingData sortingData() const;
    /// What the snap animation needs to know of the object.
    TargetData targetData() const;

    std::string ToString() const;

private:
    explicit HolderData(IResolvedSnapTypePair pair) : resolvedPair(std::move(pair)) {}

    MovableAbstraction _snapperInitTransform;
    std::string _snapperName;
};

/// One entry of a holder's list.
struct SnappedState {
    HolderData holderData;
    /// Stops the snap animation, or keeps it from starting.
    Disposable animationDispose;

    /// False for an object that was destroyed without unsnapping, until the next sort drops it.
    bool isAlive() const { return static_cast<bool>(holderData.snapperObject); }
};

/// What a holder held at one moment, oldest first. It never changes and is cheap to copy, so a loop over it may snap
/// and unsnap.
class SnappedList {
public:
    SnappedList() = default;
    explicit SnappedList(std::vector<SnappedState> states);

    const SnappedState* begin() const { return _states ? _states->data() : nullptr; }
    const SnappedState* end() const { return begin() + size(); }
    std::size_t size() const { return _states ? _states->size() : 0; }
    bool empty() const { return size() == 0; }
    /// Throws when there is no such entry.
    const SnappedState& operator[](std::size_t index) const;
    /// Null when the object is not listed.
    const SnappedState* find(const InteractableObjectBaseInit& snapperObject) const;

    /// Is that very entry still listed? One that has moved to another point is a new entry.
    bool contains(const SnappedState& state) const;

    /// Is it the very same list?
    bool operator==(const SnappedList&) const = default;

private:
    std::shared_ptr<const std::vector<SnappedState>> _states;
};

} // namespace dv::game
