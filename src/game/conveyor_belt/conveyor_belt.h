#pragma once

#include "core/reactive/tracker.h"
#include "game/objects/property.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {

class ISurface;
class ToggleClickableForwarder;

/// A belt that, while its switch is on, carries whatever lies on its surface along its x axis and packs it against
/// one end, side by side. What is pushed past the other end is taken off and falls. It saves nothing: the switch keeps
/// its state and the surface what lies on it.
class ConveyorBelt final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<ConveyorBelt>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// Above 0 things pack against the right end, otherwise against the left; in local units a second.
    float speed() const { return _speed; }
    bool isRunning() const { return _run != nullptr; }

    /// Where a thing on the belt is, and how wide it is, along the belt.
    struct Item {
        float x;
        float width;
    };
    /// One step of the packing: where each item goes, in the order given, and which of them fall off the near end.
    /// The items are visited from the far end; `maxMove` is how far one may move in this step.
    struct Step {
        std::vector<float> x;
        std::vector<bool> fallsOff;
    };
    static Step PackStep(const std::vector<Item>& items, float speed, float maxMove, float minX, float maxX);

private:
    /// What lies on the belt while it runs, and its ends.
    struct Run {
        LyingObjects initializedList;
        float minX = 0;
        float maxX = 0;
    };

    void Initialize(InteractableObjectBaseInit& init) override;
    void start(ISurface& surface, const ITracker& meanwhile);
    void moveItems(float deltaTime);

    float _speed = 0;
    Handle<ToggleClickableForwarder> _toggleClickableForwarder;

    std::shared_ptr<Run> _run;
    Handle<ISurface> _surface;
};

} // namespace dv::game
