/*
 * Makes the motion types known to a type registry, each under a string name. One function does all
 * of it and keeps no state of its own: the caller passes the registry in, and each call adds one
 * class. The item animations go in first with their containers and curves, then the hand
 * animations, then the event forwarder and the animator randomizers.
 */
#include "core/types/type_registry.h"
#include "game/motion/animation_collections.h"
#include "game/motion/animation_event_forwarder.h"
#include "game/motion/animator_randomizers.h"
#include "game/motion/fit_animations.h"
#include "game/motion/fit_with_cutouts_animation.h"
#include "game/motion/floating_animation.h"
#include "game/motion/hand_animations.h"
#include "game/motion/move_animations.h"
#include "game/motion/path_animations.h"
#include "game/motion/pose_animations.h"

namespace dv::game {

// Nothing here registers itself, so a new motion class needs its own line in this list, and its
// header among the includes.
void registerMotionTypes(TypeRegistry& types) {
    // Each string repeats the class name by hand. The compiler does not compare the two, so
    // renaming a class leaves its string as it was, and a copied line with an unchanged string
    // still compiles.
    types.add<AnimationCollection>("AnimationCollection");
    types.add<AnimationContainer>("AnimationContainer");
    types.add<AnimationContainerData>("AnimationContainerData");
    types.add<EmptyAnimation>("EmptyAnimation");
    types.add<FloatCurve>("FloatCurve");
    types.add<FloatingAnimation>("FloatingAnimation");
    types.add<FloatWithinBoxCollider>("FloatWithinBoxCollider");
    types.add<MoveAnimation>("MoveAnimation");
    types.add<MoveAnimationV2>("MoveAnimationV2");
    types.add<MoveCurveAnimation>("MoveCurveAnimation");
    types.add<MoveOnlyX>("MoveOnlyX");
    types.add<MoveOnlyY>("MoveOnlyY");
    types.add<MoveOnlyZ>("MoveOnlyZ");
    types.add<MovePathAnimation>("MovePathAnimation");
    types.add<MovePositionAtTopAnimation>("MovePositionAtTopAnimation");
    types.add<MoveSpiralAnimation>("MoveSpiralAnimation");
    types.add<MoveToFitColliderAnimation>("MoveToFitColliderAnimation");
    types.add<MoveToFitColliderWithCutoutsAnimation>("MoveToFitColliderWithCutoutsAnimation");
    types.add<MoveToFitIntoPocketAnimation>("MoveToFitIntoPocketAnimation");
    types.add<MoveToFitOntoLineAnimation>("MoveToFitOntoLineAnimation");
    types.add<MoveToFitOntoLineAnimation2>("MoveToFitOntoLineAnimation2");
    types.add<RotateAnimation>("RotateAnimation");
    types.add<ScaleAnimation>("ScaleAnimation");
    types.add<TweenComponentAnimation>("TweenComponentAnimation");

    types.add<HandSnappingAnimation>("HandSnappingAnimation");
    types.add<TwoHandAnimation>("TwoHandAnimation");

    types.add<AnimationEventForwarder>("AnimationEventForwarder");
    types.add<AnimatorRandomizer>("AnimatorRandomizer");
    types.add<AnimatorStartTimeRandomizer>("AnimatorStartTimeRandomizer");
}

} // namespace dv::game
