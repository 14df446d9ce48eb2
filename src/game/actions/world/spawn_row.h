#pragma once

#include "game/actions/giving.h"
#include "game/actions/triggered_action.h"
#include "game/motion/item_animation.h"
#include "game/snapping/snap_types.h"

namespace dv::game {

/// The objects of a row fly to their targets, and fall from there.
struct SpawnRowAnimationData {
    static void describe(TypeBuilder<SpawnRowAnimationData>& type);

    Owned<IAnimation> _animation;
    Handle<Transform> _initialPosition;
    /// The start is shifted as the targets are.
    bool _useOffsets = false;
};

/// Spawns one object for each of a row of targets, as a gift box does. A kind says what the objects are.
class SpawnRowAction : public TriggeredAction, public IGivingAction {
public:
    using AnimationData = SpawnRowAnimationData;

    static void describe(TypeBuilder<SpawnRowAction>& type);

    AnyHandle ObjectForLogging() const final;

protected:
    struct Row {
        /// How many kinds of object there are to choose from. The first ones are taken.
        std::size_t available = 0;
        bool shuffled = true;
        bool pausesAfterLast = false;
        bool allowsStartOffsets = true;
    };

    virtual Row row() const = 0;
    /// At the origin. Empty, after an error, when it fails.
    virtual Handle<InteractableObjectBaseInit> spawn(std::size_t index, const PostLoadInitCommonArgs& commonArgs) = 0;

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) final;
    /// Ends when the object has arrived.
    Task<> place(InteractableObjectBaseInit& init, Transform& target, bool isImmediate) const;
    Vector3 scatter() const;

    std::vector<Handle<Transform>> _targets;
    Option<AnimationData> _animation;
    SnapOffset _snapOffset = SnapOffset::TransformCenter;
    bool _fallImmediately = true;
    Vector3 _offset;
    /// Each object is shifted by a random part of this.
    Vector2 _randomizePosition;
    Duration _delayBetweenSpawns;
};

} // namespace dv::game
