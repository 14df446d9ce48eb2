/*
 * Collects the type registration of the whole program behind one call. Each group of types has a
 * free function that fills the registry it is handed, and registerTypes passes the same registry
 * by reference to the services' function and then to each group in a fixed order. Nothing is
 * returned: the filled registry is the result.
 */
#include "game/register_types.h"

#include "services/register_types.h"

namespace dv::game {

// These are declared by hand, so no header ties them to their definitions. A definition in another
// namespace, or with another parameter type, still compiles and shows up only when linking, as an
// undefined symbol. A new group needs two lines, a declaration here and a call below; with the
// declaration alone the program builds, but this function leaves the group's types out.
void registerActionsTypes(TypeRegistry& types);
void registerCameraTypes(TypeRegistry& types);
void registerCharacterTypes(TypeRegistry& types);
void registerCharacterEditorTypes(TypeRegistry& types);
void registerClothingTypes(TypeRegistry& types);
void registerConsumerTypes(TypeRegistry& types);
void registerEmotionTypes(TypeRegistry& types);
void registerExaminationTypes(TypeRegistry& types);
void registerEmotionsMenuTypes(TypeRegistry& types);
void registerHealthTypes(TypeRegistry& types);
void registerPoseTypes(TypeRegistry& types);
void registerClickableTypes(TypeRegistry& types);
void registerControlTypes(TypeRegistry& types);
void registerDeliveryRoomTypes(TypeRegistry& types);
void registerDraggingTypes(TypeRegistry& types);
void registerFigureTypes(TypeRegistry& types);
void registerDrawerTypes(TypeRegistry& types);
void registerTransporterTypes(TypeRegistry& types);
void registerTutorialTypes(TypeRegistry& types);
void registerMovingToysTypes(TypeRegistry& types);
void registerFloorTypes(TypeRegistry& types);
void registerFoodTypes(TypeRegistry& types);
void registerLiquidTypes(TypeRegistry& types);
void registerGameAudioTypes(TypeRegistry& types);
void registerMotionTypes(TypeRegistry& types);
void registerHouseTypes(TypeRegistry& types);
void registerRoomEditorTypes(TypeRegistry& types);
void registerHudTypes(TypeRegistry& types);
void registerLocationTypes(TypeRegistry& types);
void registerMenuTypes(TypeRegistry& types);
void registerObjectTypes(TypeRegistry& types);
void registerPackingTypes(TypeRegistry& types);
void registerParticlesTypes(TypeRegistry& types);
void registerPolygonTypes(TypeRegistry& types);
void registerPropTypes(TypeRegistry& types);
void registerSavingTypes(TypeRegistry& types);
void registerStateTypes(TypeRegistry& types);
void registerSurfaceTypes(TypeRegistry& types);
void registerTestSceneTypes(TypeRegistry& types);
void registerTimerTypes(TypeRegistry& types);
void registerTouchTypes(TypeRegistry& types);
void registerTriggerTypes(TypeRegistry& types);
void registerZoneTypes(TypeRegistry& types);
void registerSnappingTypes(TypeRegistry& types);

// The calls run one after another on one registry, so a group can count on the entries of the
// groups above it, but not on those of the groups below.
void registerTypes(TypeRegistry& types) {
    // The qualifier matters: a plain registerTypes would name this very function, which would then
    // call itself without end. The services come first, so their types are already registered when
    // the first group here runs.
    services::registerTypes(types);
    registerActionsTypes(types);
    registerCameraTypes(types);
    registerCharacterTypes(types);
    registerCharacterEditorTypes(types);
    registerClothingTypes(types);
    registerConsumerTypes(types);
    registerEmotionTypes(types);
    registerExaminationTypes(types);
    registerEmotionsMenuTypes(types);
    registerHealthTypes(types);
    registerPoseTypes(types);
    registerClickableTypes(types);
    registerControlTypes(types);
    registerDeliveryRoomTypes(types);
    registerDraggingTypes(types);
    registerFigureTypes(types);
    registerDrawerTypes(types);
    registerTransporterTypes(types);
    registerTutorialTypes(types);
    registerMovingToysTypes(types);
    registerFloorTypes(types);
    registerFoodTypes(types);
    registerLiquidTypes(types);
    registerGameAudioTypes(types);
    registerMotionTypes(types);
    registerHouseTypes(types);
    registerRoomEditorTypes(types);
    registerHudTypes(types);
    registerLocationTypes(types);
    registerMenuTypes(types);
    registerObjectTypes(types);
    registerPackingTypes(types);
    registerParticlesTypes(types);
    registerPolygonTypes(types);
    registerPropTypes(types);
    registerSavingTypes(types);
    registerStateTypes(types);
    registerSurfaceTypes(types);
    registerTestSceneTypes(types);
    registerTimerTypes(types);
    registerTouchTypes(types);
    registerTriggerTypes(types);
    registerZoneTypes(types);
    // The calls follow the order of the declarations above, which makes a forgotten group easy to
    // spot by reading the two lists side by side.
    registerSnappingTypes(types);
}

} // namespace dv::game
