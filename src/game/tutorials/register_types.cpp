/*
 * Adds the tutorial component types to a type registry under fixed string names and has two
 * helpers add the condition and action types. It also installs a factory that makes a new
 * TutorialManager, handed out as an owned ITutorialManager, on each call.
 */
#include "core/types/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_rect.h"
#include "game/tutorials/manager.h"

namespace dv::game {

namespace tutorials {
void registerTutorialActions(TypeRegistry& types);
}

void registerTutorialTypes(TypeRegistry& types) {
    using namespace tutorials;
    types.add<TutorialBehavior>("TutorialBehavior");
    types.add<TutorialBehaviorInstantiateObjectTarget>("TutorialBehaviorInstantiateObjectTarget");
    types.add<OverlayCutouts>("OverlayCutouts");
    types.add<OverlayCutoutsImage>("OverlayCutoutsImage");
    types.add<OverlayArrows>("OverlayArrows");
    registerConditionTypes(types);
    registerTutorialActions(types);
    RegisterTutorialManager([] { return Owned<ITutorialManager>(makeOwned<TutorialManager>()); });
}

} // namespace dv::game
