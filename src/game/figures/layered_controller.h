#pragma once

#include "game/figures/animation_layer.h"

namespace dv::game {

class TovoSpineAnimationControllerInit;

/// A controller whose enabled layers each drive one track, in their order.
class TovoSpineAnimationController final : public TovoSpineAnimationControllerBase {
public:
    static void describe(TypeBuilder<TovoSpineAnimationController>& type);

    using Init = TovoSpineAnimationControllerInit;
    using PeriodicTrigger = game::PeriodicTrigger;

    std::span<const Handle<TovoSpineAnimationLayer>> layers() const { return _layers; }

    Owned<InitBase> CreateInit(TovoSpineAnimationInit& animations, const ITracker& tracker,
                               const AnimationNames& playingAnimationNames) override;

private:
    std::vector<Handle<TovoSpineAnimationLayer>> _layers;
};

class TovoSpineAnimationControllerInit final : public TovoSpineAnimationControllerInitBase {
public:
    /// `playingAnimationNames` must last as long as the figure's runtime.
    TovoSpineAnimationControllerInit(TovoSpineAnimationController& backing, TovoSpineAnimationInit& animations,
                                     const ITracker& tracker, const AnimationNames& playingAnimationNames);

    std::span<TovoSpineAnimationLayerInit> layerInits() { return _layerInits; }
    /// "idle + blink"
    std::string runningAnims() const override;

private:
    void UpdateInner(bool isImmediate, const TovoSpineConditions::IContainsSkinAsset& skinsPresent) override;

    const AnimationNames& _playingAnimationNames;
    std::vector<TovoSpineAnimationLayerInit> _layerInits;
    /// Makes each figure keep to alternatives of its own.
    int _nonNegativeSeed = 0;
};

} // namespace dv::game
