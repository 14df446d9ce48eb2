#pragma once

// Animations made of other animations. An empty slot among the members is passed over.

#include "core/validation/validation.h"
#include "engine/assets/asset.h"
#include "game/motion/item_animation.h"

namespace dv::game {

/// Runs its own members, all at once or one after another.
class AnimationCollection final : public IAnimation {
public:
    enum class AnimationBehaviour { Parallel = 0, Sequential = 1 };
    static void describe(TypeBuilder<AnimationCollection>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override;
    bool isPlaying() const override;
    bool playsDefaultSnapSound() const override;
    std::span<const Owned<IAnimation>> animations() const { return _animations; }

private:
    AnimationBehaviour _animationBehaviour = AnimationBehaviour::Parallel;
    std::vector<Owned<IAnimation>> _animations;
};

/// A set of animations that many objects share. They run all at once.
class AnimationContainerData final : public Asset, public ICustomValidation {
public:
    static void describe(TypeBuilder<AnimationContainerData>& type);

    AnimationDispose Animate(const MovableAbstraction& transform, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData);
    float duration() const;
    bool isPlaying() const;
    std::span<const Owned<IAnimation>> animations() const { return _animations; }

    /// No kind of animation, and no set, may come twice on the way down through nested sets.
    ValidationErrors Validate() const override;

private:
    /// The keys are the names of the kinds and sets above this one.
    Option<CustomError> ValidateAll(std::vector<std::string> keys) const;
    static Option<CustomError> ValidateAnimations(const std::vector<std::string>& keys);

    std::vector<Owned<IAnimation>> _animations;
};

/// Runs a shared set.
class AnimationContainer final : public IAnimation {
public:
    static void describe(TypeBuilder<AnimationContainer>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return animationContainerData->duration(); }
    bool isPlaying() const override { return animationContainerData->isPlaying(); }
    bool playsDefaultSnapSound() const override;
    const Handle<AnimationContainerData>& GetAnimationData() const { return animationContainerData; }

private:
    Handle<AnimationContainerData> animationContainerData;
};

} // namespace dv::game
