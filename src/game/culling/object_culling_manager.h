#pragma once

#include "core/collections/ordered_set.h"
#include "core/reactive/rx_val.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property.h"

#include <array>
#include <unordered_map>

namespace dv::game {

/// Marks a property or a runtime object that must keep running out of sight, as a music speaker must.
class INeverCulled {
public:
    virtual ~INeverCulled() = default;
};

/// The objects that the registry updates each frame and each fixed step.
struct RunUpdateOns {
    OrderedSet<Handle<IUpdatable>> runUpdateOn;
    OrderedSet<Handle<IFixedUpdatable>> runFixedUpdateOn;

    /// Enters or removes the object, and sets its visibility flag to `visible || foceVisibleOn`.
    void Set(InteractableObjectBaseInit& init, bool visible, bool foceVisibleOn);
    void remove(InteractableObjectBaseInit& init);
};

/// Switches off the objects that lie well to the left or right of the view, and on again when it comes near. The
/// location is cut into segments one unit wide; an object is on while any segment that it reaches into is visible.
///
/// Held objects are followed every frame. Whoever else moves an object calls `UpdateObject`; otherwise the move is
/// noticed only when its segment's turn comes.
class ObjectCullingManager final : public Object {
public:
    static constexpr int MAX_SEGMENT_SIZE = 256;

    enum class RemoveReason {
        Unregister = 0,
        WentOutOffScope = 1,
        /// Its owner calls its updates from now on.
        UnregisterUpdatedManually = 2,
    };

    /// Both ends are included.
    struct SegmentRange {
        int first = 0;
        int last = -1;

        static SegmentRange around(float x, float extents);
        bool contains(int index) const { return first <= index && index <= last; }
        bool operator==(const SegmentRange&) const = default;
    };

    struct ObjectState {
        using RemoveReason = ObjectCullingManager::RemoveReason;

        Handle<InteractableObjectBaseInit> obj;
        SegmentRange segmentRange;
        int visibleInSegmentsCount = 0;
        /// Half its width with a margin, fixed when it is registered.
        float extents = 0;
        float positionX = 0;
        /// What `positionX` was worked out from: the transform's change stamp, never 0, and the footprint's centre.
        std::uint64_t placeStamp = 0;
        float centerOffsetX = 0;
    };

    struct Args {
        /// The location's after-frame event.
        Observable<Unit> onUpdate;
        RxVal<Vector3> cameraPosRx;
        /// The size of the view in world units.
        RxVal<Vector2> rectSizeRx;
        ITracker tracker;
        RxVal<bool> isLoadingSave;
        RxVal<PickedUpObjects> pickedUpObjectsRx;
    };

    explicit ObjectCullingManager(const Args& args);

    RunUpdateOns runUpdateOns;

    /// Starts following the camera.
    void PostLoadInit();
    /// Registers, in the next frame, the objects that were made while the save loaded.
    void AfterLoad();

    /// Starts its updates, and culls it from now on if it is of a kind that is culled.
    void RegisterObjectIfNeeded(InteractableObjectBaseInit& obj);
    void RegisterAllObjectsOnItRecursively(InteractableObjectBaseInit& obj);
    void UnregisterObject(InteractableObjectBaseInit& obj, RemoveReason removeReason);
    void UnregisterAllObjectsOnItRecursively(InteractableObjectBaseInit& obj, RemoveReason removeReason);
    void UnregisterAllObjects();
    /// Finds its segments again after it has moved.
    void UpdateObject(InteractableObjectBaseInit& obj, bool registerIfNeeded, bool recursively);

    /// Switches on what it has switched off out of the view for as long as `whileShown` runs, so that it finds the
    /// whole location as the first frames of loading do, and off again after it what of that is still out of the view.
    void ShowAllWhile(const std::function<void()>& whileShown);

    /// An object that is not registered always is.
    bool ObjectIsVisible(const InteractableObjectBaseInit& obj) const;
    /// Whether it is in the world though not drawn: it is switched off, and all that is switched off of it and of what
    /// holds it is so only as it lies out of the view, so that it comes on again as it lies once the view comes near.
    /// Off for anything else, as inside a shut box, on its way out or switched off by the location, it is not. Above
    /// `within`, as the floor that it lies on, nothing is looked at: off only there, as on a hidden floor, it counts as
    /// in the world as well, for a caller who asks how it lies where that floor shows.
    bool IsOffOnlyOutOfView(const InteractableObjectBaseInit& obj, const engine::SceneObject* within = nullptr) const;
    /// Null when it is not registered.
    const ObjectState* ContainsObject(const InteractableObjectBaseInit& obj) const;
    /// Replaces the contents of `items`.
    void CollectVisibleObjects(OrderedSet<Handle<InteractableObjectBaseInit>>& items) const;

private:
    using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

    struct Segment {
        bool isVisible = false;
        std::vector<ObjectState*> objects;
    };

    static bool ShouldRegisterObject(const InteractableObjectBaseInit& obj);
    /// Whether the culling has it off, for lying in segments all of which are out of the view.
    static bool liesOutOfView(const ObjectState& state);
    /// Whether the scene object is that of an object that nothing but the culling switches off.
    bool isOffOnlyForTheCulling(const engine::SceneObject& object) const;
    /// Calls `visit` with each segment of `range` that is not in `except`, and says whether there was one.
    template <class Visit>
    bool forSegments(SegmentRange range, SegmentRange except, Visit visit);
    Segment& GetSegmentOrCreate(int index);
    void follow(ObjectState& state);
    bool moveTo(ObjectState& state, SegmentRange range);
    void showRange(SegmentRange range);
    void switchObject(Handle<InteractableObjectBaseInit> obj, bool on) const;
    void updateAll(const Objects& objects, bool registerIfNeeded);
    void setHeld(const PickedUpObjects& pickedUp);
    void tick();
    void reexamineOneSegment();
    void clear();

    ITracker _tracker;
    RxVal<bool> _isLoadingSave;
    RxVal<SegmentRange> _cullingRangeInXAxis;
    bool _enabled;

    std::unordered_map<Handle<InteractableObjectBaseInit>, ObjectState> _objects;
    std::array<Segment, 2 * MAX_SEGMENT_SIZE + 1> _segments;
    int _segmentMin = 99999;
    int _segmentMax = -99999;
    SegmentRange _shownRange;

    Objects _objectsToPrioritizeUpdating;
    OrderedSet<Handle<InteractableObjectBaseInit>> _objectsToRegisterAfterOnLoad;
    /// What fingers hold, and everything on it.
    Objects _held;
    /// Kept only so that a frame allocates nothing.
    Objects _reexamined;
};

} // namespace dv::game
