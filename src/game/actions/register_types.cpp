/*
 * Enters the action types into a TypeRegistry, one family of actions at a time.
 * TriggeredActionsWithTargetSO is the only type added directly; the families add theirs in
 * functions that are declared here and called once each. The registry is all that the calls share,
 * and they return nothing.
 */
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "game/actions/triggered_actions.h"

namespace dv::game {

// A declaration must match its definition in name, namespace and parameter: a mismatch still
// compiles and shows only at linking. A new family needs two lines, one here and one call below;
// with the first alone, registerActionsTypes never reaches its function.
void registerAnimationActions(TypeRegistry& types);
void registerAudioTrackerActions(TypeRegistry& types);
void registerBlockingActions(TypeRegistry& types);
void registerCharacterActions(TypeRegistry& types);
void registerEmotionActions(TypeRegistry& types);
void registerFigureActions(TypeRegistry& types);
void registerFlipActions(TypeRegistry& types);
void registerFlowActions(TypeRegistry& types);
void registerKitchenActions(TypeRegistry& types);
void registerLookActions(TypeRegistry& types);
void registerPaintActions(TypeRegistry& types);
void registerParticleActions(TypeRegistry& types);
void registerPropActions(TypeRegistry& types);
void registerRandomizedActions(TypeRegistry& types);
void registerRemovalActions(TypeRegistry& types);
void registerReportActions(TypeRegistry& types);
void registerSceneActions(TypeRegistry& types);
void registerScreenActions(TypeRegistry& types);
void registerSnapActions(TypeRegistry& types);
void registerSoundActions(TypeRegistry& types);
void registerSpawnActions(TypeRegistry& types);
void registerSwitchingActions(TypeRegistry& types);
void registerTeleportActions(TypeRegistry& types);
void registerTweenActions(TypeRegistry& types);
void registerUnsnapActions(TypeRegistry& types);
void registerVariantActions(TypeRegistry& types);

void registerActionsTypes(TypeRegistry& types) {
    // The registered name is a string of its own, so renaming the class in C++ leaves it as it is.
    types.add<TriggeredActionsWithTargetSO>("TriggeredActionsWithTargetSO");
    registerAnimationActions(types);
    registerAudioTrackerActions(types);
    registerBlockingActions(types);
    registerCharacterActions(types);
    registerEmotionActions(types);
    registerFigureActions(types);
    registerFlipActions(types);
    registerFlowActions(types);
    registerKitchenActions(types);
    registerLookActions(types);
    registerPaintActions(types);
    registerParticleActions(types);
    registerPropActions(types);
    registerRandomizedActions(types);
    registerRemovalActions(types);
    registerReportActions(types);
    registerSceneActions(types);
    registerScreenActions(types);
    registerSnapActions(types);
    registerSoundActions(types);
    registerSpawnActions(types);
    registerSwitchingActions(types);
    registerTeleportActions(types);
    registerTweenActions(types);
    registerUnsnapActions(types);
    registerVariantActions(types);
}

} // namespace dv::game
