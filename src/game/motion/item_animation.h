#pragma once

#include "core/reactive/tracker.h"
#include "game/objects/interactable_object_base.h"
#include "kit/transforms/movable_abstraction.h"

#include <functional>

namespace dv::engine {
class Tween;
}

namespace dv::game {

/// Stops one run of an item animation where it stands. Copies stand for the same run, and it may be called at any
/// time: twice, after the run or the item is gone, or from inside the run. A default one has nothing to stop.
class AnimationDispose {
public:
    AnimationDispose() = default;
    AnimationDispose(std::function<void()> stop, std::function<bool()> isRunning)
        : _stop(std::move(stop)), _isRunning(std::move(isRunning)) {}
    explicit AnimationDispose(const Tween& tween);

    void operator()() const;
    /// Is this very run still under way? Never for an item that was placed at once.
    bool isRunning() const { return _isRunning && _isRunning(); }

private:
    std::function<void()> _stop;
    std::function<bool()> _isRunning;
};

/// What an animation may need to know of its item. A default one has no size.
struct TargetData {
    TargetData() = default;
    explicit TargetData(const InteractableObjectBaseInit& init);
    TargetData(SortingData sortingData, SurfaceCutoutsBehavior behavior = SurfaceCutoutsBehavior::RegularItem,
               SortingPivot pivot = SortingPivot::Bottom, Option<ITracker> maybeTracker = None)
        : sortingData(std::move(sortingData)),
          surfaceCutoutsBehavior(behavior),
          sortingPivot(pivot),
          maybeTracker(std::move(maybeTracker)) {}

    SortingData sortingData;
    SurfaceCutoutsBehavior surfaceCutoutsBehavior = SurfaceCutoutsBehavior::RegularItem;
    SortingPivot sortingPivot = SortingPivot::Bottom;
    /// Owns what a run does when it ends. Without one, the item's scene object does.
    Option<ITracker> maybeTracker;
};

/// The parent that an item will hang under, as it stands in the location. The kinds that end an item at a place under
/// its parent name that place by an offset in the parent's own space, which is mirrored where the parent shows
/// mirrored, as the parts of furniture that the room editor has turned round do.
struct SnapParentPlace {
    /// Of that parent.
    static SnapParentPlace Of(const Transform& parent);

    /// Of the parent that the item hangs under now, or of the location's origin for one that hangs under nothing.
    static SnapParentPlace OfParentOf(const MovableAbstraction& item);

    /// Where the point `local` off the parent, in the parent's own space, lies in the location. Only the parent's
    /// mirror turns it: its scale and its rotation do not.
    Vector3 at(Vector3 local) const { return position + turned(local); }
    /// The same step off the parent, as it goes in the location.
    Vector3 turned(Vector3 local) const { return {local.x * facing, local.y, local.z}; }

    Vector3 position;
    /// -1 when the parent shows mirrored left to right in the location, else 1.
    float facing = 1;
};

/// Where an animation would leave an item.
class GetFinalPositionResult {
public:
    static GetFinalPositionResult Success(Vector3 worldPosition) { return {worldPosition, false}; }
    /// It cannot place this item, so a holder refuses it.
    static GetFinalPositionResult Failure() { return {None, true}; }
    /// It does not decide the position.
    static GetFinalPositionResult NoResultPossible() { return {None, false}; }

    /// Filled for a success.
    const Option<Vector3>& position() const { return _position; }
    bool isFailure() const { return _isFailure; }

    bool operator==(const GetFinalPositionResult&) const = default;

private:
    GetFinalPositionResult(Option<Vector3> position, bool isFailure) : _position(position), _isFailure(isFailure) {}

    Option<Vector3> _position;
    bool _isFailure;
};

/// Brings an item to its place, or changes its pose there. Holders, surfaces, hands and actions each own one, of any
/// kind. One animation may run on several items at once, and never stops an earlier run by itself: whoever starts a run
/// keeps its `AnimationDispose`, and calls that before it animates the item anew.
class IAnimation : public Object {
public:
    using GetFinalPositionResult = game::GetFinalPositionResult;

    /// `isImmediately` puts the item into its end state at once. Each kind says what it does with `snapOffset`.
    virtual AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                                     const TargetData& targetData) = 0;
    /// Moves nothing. `snapParent` is the parent that the item will hang under; the kinds that move an item under its
    /// parent read `snapOffset` in that parent's own space, those that move it in the location read it there.
    virtual GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                                    const MovableAbstraction& transform,
                                                    const TargetData& targetData) const = 0;

    /// Seconds.
    virtual float duration() const = 0;
    /// Shared by all runs: set when a timed one starts, cleared when one completes. Stopping a run leaves it set.
    virtual bool isPlaying() const { return _isPlaying; }

    /// A holder that has no sound of its own plays the default one with these kinds.
    virtual bool playsDefaultSnapSound() const { return false; }
    /// And with a collection or a set that has one of these among its own members.
    virtual bool givesCollectionSnapSound() const { return false; }
    /// The place depends on where the item was let go, so a holder puts a restored item back where it was saved.
    virtual bool keepsRestoredPosition() const { return false; }
    /// The item goes on moving by itself from where it is, so a restored one starts only once its location has
    /// loaded and has switched off what lies out of sight: until then everything is shown, and it would move on.
    virtual bool startsOnceLoaded() const { return false; }

    /// Scene objects and assets are shared with the copy. Null for a kind that gives no copy; some kinds throw
    /// `NotImplementedError`.
    Owned<IAnimation> DeepCopy() const;
    /// One line for each field that differs; the line "null" when there is no other. Some kinds list nothing, even
    /// then, and some throw `NotImplementedError`.
    std::vector<std::string> GetDiff(const IAnimation* other) const;

protected:
    void setPlaying(bool playing) { _isPlaying = playing; }
    /// Makes the tween a timed run of this animation, which ends with the target.
    AnimationDispose play(const Tween& tween, const MovableAbstraction& target);
    /// The same, but its completion counts only while the tracker of the target data lasts.
    AnimationDispose playTracked(const Tween& tween, const MovableAbstraction& target, const TargetData& targetData);
    /// The same, but the tween is made in the next frame, if the target and this animation still exist then.
    AnimationDispose playNextFrame(const MovableAbstraction& target, std::function<Tween()> makeTween);
    /// A run that calls `step` now, and after the updates of each later frame in which the target is active, until that
    /// gives false. `step` may use this animation. Unlike the others, stopping it clears `isPlaying`.
    AnimationDispose playEveryFrame(const MovableAbstraction& target, std::function<bool()> step);

private:
    bool _isPlaying = false;
};

/// Leaves the item as it is.
class EmptyAnimation final : public IAnimation {
public:
    AnimationDispose Animate(const MovableAbstraction&, bool, Vector3, const TargetData&) override { return {}; }
    GetFinalPositionResult GetFinalPosition(SnapParentPlace, Vector3, const MovableAbstraction& transform,
                                            const TargetData&) const override {
        return GetFinalPositionResult::Success(transform.position3D());
    }
    float duration() const override { return 0; }
    bool playsDefaultSnapSound() const override { return true; }
};

} // namespace dv::game
