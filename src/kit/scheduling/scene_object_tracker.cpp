/*
 * Gives a scene object one tracker that is disposed together with it, by way of a component that
 * is found or added on demand. Callers get a front that, before it passes a new item to the
 * component's inner tracker, makes sure that the component will hear of the destruction. Where it
 * would not, a child object with a component of the same type takes over that duty. An object that
 * is already on its way out gets a tracker that has been disposed.
 */
#include "kit/scheduling/scene_object_tracker.h"

#include "engine/scene/scene_object.h"

namespace dv::kit {

namespace {

ITracker endedTracker() {
    const DisposableOneUseTracker tracker(DisposableOneUseTracker::LateUse::Expected);
    tracker.Dispose();
    return tracker;
}

template <class T>
void trackDestruction(const ITracker& tracker, Handle<T> target) {
    tracker.Track([target] {
        if (target) {
            target->destroy();
        }
    });
}

} // namespace

/// Passes everything on to the component's own tracker, once that is sure to be disposed.
class SceneObjectDisposeTracker::Front final : public dv::detail::TrackerState {
public:
    explicit Front(SceneObjectDisposeTracker& owner) : _owner(owner), _inner(owner._tracker) {}

    void track(Disposable disposable) override {
        // A caller may keep the tracker longer than the component lives. The handle is empty then,
        // and the item goes straight to the inner tracker, which has been disposed by that time.
        if (_owner) {
            _owner->ensureDisposal();
        }
        _inner.Track(std::move(disposable));
    }

    void untrack(const Disposable& disposable) override { _inner.Untrack(disposable); }
    std::vector<Disposable> tracked() const override { return _inner.trackedDisposables(); }
    int count() const override { return _inner.trackedCount(); }
    void Dispose() override { _inner.Dispose(); }

private:
    Handle<SceneObjectDisposeTracker> _owner;
    IDisposableTracker _inner;
};

// `_tracker` must stay declared before `_front`, because the constructor of `Front` copies it.
SceneObjectDisposeTracker::SceneObjectDisposeTracker(const std::source_location& caller)
    : _caller(caller),
      _tracker(DisposableOneUseTracker::LateUse::Expected, caller),
      _front(std::make_shared<Front>(*this)) {}

void SceneObjectDisposeTracker::ensureDisposal() {
    // A component outside any scene is covered by `onExpire`. That case is not recorded, so the
    // next tracked item checks again, when the object may have entered a scene.
    if (_disposeWillBeCalled || !sceneObject().scene() || sceneObject().lifetime().isCancelled()) {
        return;
    }
    // Only a component that has woken hears of its destruction, so a child that woke elsewhere stands in.
    SceneObject& child = SceneObject::create("SceneObjectDisposeTrackerHack");
    // The component is added while the child still has no parent, because under an inactive parent
    // it would not wake. It must have woken before `Track` is called on it below, or its own
    // `ensureDisposal` would create a further child.
    const ITracker standIn = child.addComponent<SceneObjectDisposeTracker>(_caller).tracker();
    child.setParent(&sceneObject(), Keep::Local);
    // The child is destroyed with its parent, which disposes its tracker and through that this
    // one.
    standIn.Track(_tracker);
    _disposeWillBeCalled = true;
}

ITracker AsDisposableTracker(SceneObject& object, const std::source_location& caller) {
    if (object.lifetime().isCancelled()) {
        return endedTracker();
    }
    // Later calls for the same object share the first tracker, and their `caller` is not used.
    const auto* existing = object.component<SceneObjectDisposeTracker>();
    return (existing ? *existing : object.addComponent<SceneObjectDisposeTracker>(caller)).tracker();
}

ITracker AsDisposableTracker(const Component& component, const std::source_location& caller) {
    return component.isAlive() ? AsDisposableTracker(component.sceneObject(), caller) : endedTracker();
}

void TrackObject(const ITracker& tracker, Handle<SceneObject> object) {
    trackDestruction(tracker, object);
}

void TrackObject(const ITracker& tracker, Handle<Component> component) {
    trackDestruction(tracker, component);
}

} // namespace dv::kit
