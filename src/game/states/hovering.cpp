/*
 * Lets a dragged object hover over one whose state controller names it among its hover items;
 * entering the trigger tells the controller which object is there, and leaving tells it that the
 * object has gone.
 */
#include "game/states/object_state_controller.h"
#include "game/touch/interaction_resolution.h"

namespace dv::game {

Option<ResolvedInteractions> TryResolveHovering(const InteractionQuery& query) {
    const auto controller = query.secondaryObject().GetProperty<IObjectStateController>();
    if (!controller || !query.triggerEvaluation.isBeingDragged ||
        std::ranges::none_of(controller->itemsToCheckForHover(),
                             [&](const auto& item) { return item.names(query.mainObject()); })) {
        return None;
    }
    const auto tell = [controller, dragged = query.mainObject().objectLocation()](auto notice) {
        // The notice runs later, so it keeps its own copies of the handle and the location and
        // checks the controller again.
        return [=] {
            if (controller) {
                std::invoke(notice, *controller, dragged);
            }
        };
    };
    return ResolvedInteractions{.type = InteractionType::ObjectStateController,
                                .onTriggerExit = tell(&IObjectStateController::OnUnHover),
                                .onTriggerEnter = tell(&IObjectStateController::OnHover)};
}

} // namespace dv::game
