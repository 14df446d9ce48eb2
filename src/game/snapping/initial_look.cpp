/*
 * Gives a copy of a template its starting appearance by walking its transforms and authored
 * properties. For one object the mesh comes first, then the look of the object itself, then its
 * properties step by step, and last the members of its group, which go through the same routine.
 * Snapped objects are found among the child transforms and are finished midway through their
 * holder's steps.
 */
#include "game/snapping/initial_look.h"

#include "core/types/enum_values.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/interactable_object_holder.h"
#include "game/polygons/polygon_builder.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snapper_holder.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

// The search does not go below a snapped custom object: the call made for it looks further down if
// it is a holder itself. Other nodes are passed through, so an object two plain transforms below
// the holder is still found.
void restoreSnappedChildren(Transform& tr, const InitialLookArgs& args) {
    for (const Handle<Transform>& child : GetChildTransforms(tr)) {
        const auto* identity = child->sceneObject().component<InteractableObjectHolder>();
        // Below another kind that snaps, a custom object may still be held.
        if (identity && identity->hasInteractableObject() &&
            dynamic_cast<const CustomInteractable*>(&identity->interactableObject()) &&
            GetProperty<ICustomSnapper>(identity->interactableObject().properties())) {
            VisitAndRestoreObjectToInitialStateWithoutInitialization(identity->interactableObject(), *child, args);
        } else {
            restoreSnappedChildren(*child, args);
        }
    }
}

void restoreProperties(std::span<const Owned<ISerializedInteractable>> properties, Transform& tr,
                       const InitialLookArgs& args) {
    for (const InitialLookStep step : enumValues<InitialLookStep>()) {
        // This stands before the skip test so that snapped objects get their turn even when there
        // is no location and the liquid itself is left out.
        if (step == InitialLookStep::Liquid && GetProperty<SnapperHolder>(properties)) {
            restoreSnappedChildren(tr, args);
        }
        if ((step == InitialLookStep::Liquid && !args.commonArgs) ||
            (step == InitialLookStep::Paint && !args.applyRandomColoring)) {
            continue;
        }
        // The enum sets the order, not the list: a Paint property listed ahead of a Clean one is
        // still shown after it.
        for (const auto& property : properties) {
            if (auto* look = dynamic_cast<IInitialLook*>(property.get()); look && look->initialLookStep() == step) {
                look->showInitialLook(tr, args);
                break;
            }
        }
    }
}

} // namespace

void VisitAndRestoreObjectToInitialStateWithoutInitialization(InteractableObjectBase& bs, Transform& tr,
                                                              const InitialLookArgs& args) {
    if (auto* polygon = tr.sceneObject().component<PolygonBuilder>()) {
        polygon->CreateMesh();
    }
    if (auto* look = dynamic_cast<IInitialLook*>(&bs)) {
        look->showInitialLook(tr, args);
    }
    // The other kinds that are made of properties look as they were authored.
    if (!dynamic_cast<CustomInteractable*>(&bs)) {
        return;
    }
    // A failure leaves out the rest of this object's steps. If it comes before Liquid, the objects
    // snapped on it are not reached either, but the group members below still are.
    try {
        restoreProperties(bs.properties(), tr, args);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    if (const auto group = GetProperty<ObjectGroup>(bs.properties())) {
        // Members get their own transform but share `args`, so `rootTr` remains that of the
        // outermost object.
        for (const auto& member : group->baseObjects()) {
            VisitAndRestoreObjectToInitialStateWithoutInitialization(member->interactableObject(), member->transform(),
                                                                     args);
        }
    }
}

} // namespace dv::game
