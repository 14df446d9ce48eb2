#pragma once

#include "core/reactive/tracker.h"
#include "engine/scene/component.h"

namespace dv::kit {

/// The tracker that is disposed when the scene object is destroyed, even if it was never active. Whatever is tracked
/// after that is disposed at once.
///
///     isOpen.Subscribe(AsDisposableTracker(*this), [this](bool open) { swing(open); });
ITracker AsDisposableTracker(SceneObject& object, const std::source_location& caller = std::source_location::current());
ITracker AsDisposableTracker(const Component& component,
                             const std::source_location& caller = std::source_location::current());

/// Destroys the object or component when `tracker` is disposed, unless it is gone by then.
void TrackObject(const ITracker& tracker, Handle<SceneObject> object);
void TrackObject(const ITracker& tracker, Handle<Component> component);

/// The component behind `AsDisposableTracker`.
class SceneObjectDisposeTracker final : public Component {
public:
    /// `caller` is named when a disposal fails.
    explicit SceneObjectDisposeTracker(const std::source_location& caller = std::source_location::current());

    ITracker tracker() const { return _front; }
    bool disposeWillBeCalled() const { return _disposeWillBeCalled; }

private:
    class Front;

    void onWake() override { _disposeWillBeCalled = true; }
    void onDestroy() override { _tracker.Dispose(); }
    /// Covers a detached object, where nothing ever wakes.
    void onExpire() override { _tracker.Dispose(); }

    void ensureDisposal();

    std::source_location _caller;
    DisposableOneUseTracker _tracker;
    ITracker _front;
    bool _disposeWillBeCalled = false;
};

} // namespace dv::kit
