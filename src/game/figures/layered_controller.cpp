/*
 * Runs a figure's animation as a stack of layers, one track each. The constructor fixes which
 * layers take part and gives them their tracks. After that each update hands the same tick to
 * every layer, in track order. The layers share the figure's mixer, variables and triggers, and
 * one seed.
 */
#include "game/figures/layered_controller.h"

#include "core/collections/sequences.h"
#include "core/math/random.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/skeleton/track_mixer.h"
#include "game/figures/figure_runtime.h"

namespace dv::game {

void TovoSpineAnimationController::describe(TypeBuilder<TovoSpineAnimationController>& type) {
    type.base<TovoSpineAnimationControllerBase>();
    type.field("_layers", &TovoSpineAnimationController::_layers).notNull();
}

auto TovoSpineAnimationController::CreateInit(TovoSpineAnimationInit& animations, const ITracker& tracker,
                                              const AnimationNames& playingAnimationNames) -> Owned<InitBase> {
    return makeOwned<Init>(*this, animations, tracker, playingAnimationNames);
}

TovoSpineAnimationControllerInit::TovoSpineAnimationControllerInit(TovoSpineAnimationController& backing,
                                                                   TovoSpineAnimationInit& animations,
                                                                   const ITracker& tracker,
                                                                   const AnimationNames& playingAnimationNames)
    : TovoSpineAnimationControllerInitBase(backing, animations, tracker),
      _playingAnimationNames(playingAnimationNames) {
    // Whether a layer is disabled is read only here: one that is enabled later gets no track until
    // a new controller is built.
    for (const Handle<TovoSpineAnimationLayer>& layer : backing.layers()) {
        if (!layer->isDisabled()) {
            // Counts the layers taken so far, so a disabled one leaves no gap: of A, a disabled B
            // and C, A gets track 0 and C gets track 1.
            const int track = static_cast<int>(_layerInits.size());
            animations.skeletonAnimationState().queueEmpty(track, 0);
            _layerInits.emplace_back(*layer, track);
        }
    }
    constexpr int LARGEST = std::numeric_limits<int>::max();
    // The range leaves out the lowest `int`, whose absolute value does not fit into an `int`. The
    // seed is drawn once and stays the same for the life of the controller.
    _nonNegativeSeed = std::abs(rng().range(-LARGEST, LARGEST));
}

void TovoSpineAnimationControllerInit::UpdateInner(bool isImmediate,
                                                   const TovoSpineConditions::IContainsSkinAsset& skinsPresent) {
    TovoSpineAnimationInit& figure = animations();
    // Built once per update and shared, so all layers test their conditions against the same
    // sources. It refers to locals and arguments of this call.
    const TovoSpineConditions::Data data{figure.variables(), skinsPresent, _playingAnimationNames, this};
    const TovoSpineAnimationLayerInit::Tick tick{
        figure.backing(), figure.skeletonAnimationState(), data, activeTriggers, isImmediate, _nonNegativeSeed};
    for (TovoSpineAnimationLayerInit& layer : _layerInits) {
        layer.Update(tick);
    }
}

std::string TovoSpineAnimationControllerInit::runningAnims() const {
    const TrackMixer& mixer = animations().skeletonAnimationState();
    // Has one part for each layer, in track order.
    return MkStr(
        Collect(_layerInits, [&](const TovoSpineAnimationLayerInit& layer) { return layer.SingleTrackInfo(mixer); }),
        " + ");
}

} // namespace dv::game
