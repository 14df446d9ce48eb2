#pragma once

#include "game/actions/triggered_actions.h"
#include "services/bundles/asset_marker.h"

namespace dv::engine {
class Animator;
}

namespace dv::game {

class GardeningStepInit;

/// One stage of a garden bed: an empty mound, a seed in its hole, a watering, a grown plant. Switching it on sets the
/// bed's animator flag named after its parameter and plays its start actions; working the bed for its duration
/// completes it. Steps are the same when their names are.
class GardeningStep final : public AssetMarkerType {
public:
    using Init = GardeningStepInit;

    /// The animator flags are named like these.
    enum class AnimatorParameter {
        EmptyMound = 0,
        EmptyHole = 1,
        MoundWithSeed = 2,
        EmptyHoleToHoleWithSeed = 3,
        MoundWithSeedToHoleWithSeed = 4,
        WateringStage1 = 5,
        WateringStage2 = 6,
        WateringStage3 = 7,
        FullyGrown = 8,
    };

    static void describe(TypeBuilder<GardeningStep>& type);
    static std::string parameterName(AnimatorParameter parameter);

    Owned<GardeningStepInit> Initialize(InteractableObjectBaseInit& init);

    AnimatorParameter animatorParameter() const { return _animatorParameter; }
    float duration() const { return _duration; }
    const Option<TriggeredActionsWithTarget>& maybeActionsOnStart() const { return _actionsOnStart; }
    const Option<TriggeredActionsWithTarget>& maybeActionsOnEnd() const { return _actionsOnEnd; }

private:
    friend class GardeningStepInit;

    AnimatorParameter _animatorParameter = AnimatorParameter::EmptyMound;
    Option<TriggeredActionsWithTarget> _actionsOnStart;
    Option<TriggeredActionsWithTarget> _actionsOnEnd;
    /// Seconds of work.
    float _duration = 0;
};

/// The step as one bed uses it: with its progress, which is not saved.
class GardeningStepInit final : public Object {
public:
    GardeningStepInit(GardeningStep& backing, InteractableObjectBaseInit& init);

    GardeningStep& backing() const { return *_backing; }
    GardeningStep::AnimatorParameter animatorParameter() const { return _backing->_animatorParameter; }
    float progress() const { return _currentStageProgress; }

    /// Until then, switching plays no actions.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs);
    /// One frame of work. True once the step is complete; never for a step without a duration.
    bool TryAdvanceProgress();
    void ResetStageProgress() { _currentStageProgress = 0; }
    /// Sets the animator's flag, plays the start or end actions, and starts the progress afresh.
    void Toggle(engine::Animator* animator, bool enable, bool immediately);

private:
    Handle<GardeningStep> _backing;
    Handle<InteractableObjectBaseInit> _init;
    CommonArgs _maybeCommonArgs;
    float _currentStageProgress = 0;
};

} // namespace dv::game
