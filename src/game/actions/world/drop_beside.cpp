#include "game/actions/world/drop_beside.h"

#include "core/math/random.h"
#include "engine/tween/tweens.h"
#include "game/actions/action_kinds.h"
#include "game/dragging/draggable_interface.h"
#include "game/motion/bezier.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapping.h"
#include "game/sorting/closest_ground.h"
#include "game/sorting/sorting_manager.h"

namespace dv::game {
namespace {

constexpr Vector3 SMALL{0.2f, 0.2f, 1};

Vector2 findLanding(InteractableObjectBaseInit& init, Vector2 foot, Vector2 container,
                    const PostLoadInitCommonArgs& commonArgs) {
    const auto landingFrom = [&](Vector2 start) {
        return commonArgs.sortingManager->TryGetFallPosition(init, {.pos = start,
                                                                    .ignoreCharacterSelection = true,
                                                                    .includeDisabledSurfaceSceneObjects = true,
                                                                    .goesFartherAlong = true});
    };
    const Vector2 offset = init.startOffsetForFalling() * Vector2(init.getTransform().GetScaleForXFlipping());
    if (const auto landing = landingFrom(foot + offset)) {
        return landing->fallResult.resultTransformWorldPos;
    }
    const Vector2 closest =
        GetClosestPosition(*commonArgs.floorManager, container, init, false).landing.fallResult.resultTransformWorldPos;
    const auto landing = landingFrom(closest);
    return landing ? landing->fallResult.resultTransformWorldPos : closest;
}

} // namespace

void DropItemOnTheGroundNextToContainerData::ParentData::describe(TypeBuilder<ParentData>& type) {
    type.field("_containerTr", &ParentData::containerTr).notNull();
    type.field("_containerSortingData", &ParentData::containerSortingData);
}

void DropItemOnTheGroundNextToContainerData::describe(TypeBuilder<DropItemOnTheGroundNextToContainerData>& type) {
    type.field("_parentData", &DropItemOnTheGroundNextToContainerData::parentData).notNull();
    type.field("_duration", &DropItemOnTheGroundNextToContainerData::duration);
}

DropContainer DropItemOnTheGroundNextToContainerData::container(const PostLoadInitCommonArgs& commonArgs) const {
    if (const ParentData* parent = parentData.ifRight()) {
        return {parent->containerTr, parent->containerTr->position().z, parent->containerSortingData};
    }
    const InteractableObjectHolder& holder = **parentData.ifLeft();
    const auto init = commonArgs.resolver->TryGetObjectInit(holder.interactableObject(), true);
    return {holder.transform(), init ? init->FindMinZAfterAllObjectsInsideOfIt() : holder.transform().position().z,
            holder.GetDefaultSortingDataOrCurrentInitializedOne(commonArgs.resolver.get())};
}

Task<> DropItemOnTheGroundNextToContainer(Handle<InteractableObjectBaseInit> toRelease, DropContainer container,
                                          CommonArgs commonArgs, float duration, bool isImmediate) {
    const MovableAbstraction object = toRelease->getTransform();
    const Vector3 start = object.position3D();
    const bool hadAPlace = toRelease->hasSpecialLocation();
    const Vector2 origin = container.containerTr.position2D();
    const Vector2 foot{origin.x + rng().range(-0.5f, 0.5f),
                       origin.y + container.containerSortingData.localBottomAreaBottomOffset2D().y - 0.01f};
    object.SetPosition3D(Vector3(foot, container.startingZ));
    const Vector3 end(findLanding(*toRelease, foot, origin, *commonArgs), container.startingZ);
    const Vector3 middle = (start + end) * 0.5f + Vector3(0, 1, 0);

    // It grows out facing the way that it faces in itself, which is the way that it went in.
    const Vector3 facing(object.transform().localScale().x < 0 ? -1 : 1, 1, 1);
    object.transform().setParent(nullptr);
    const auto show = [=](float progress) {
        object.SetLocalScale(LerpUnclamped(SMALL, Vector3(1), progress) * facing);
        object.SetPosition2D(Vector2(QuadBezier(progress, start, middle, end)));
    };
    show(isImmediate ? 1 : 0);
    if (!isImmediate) {
        co_await tweenMotion([show] { return show; }, duration)
            .ease(EaseKind::InCubic)
            .linkTo(object.sceneObject())
            .finished();
    }
    if (!toRelease || toRelease->wasDestroyed()) {
        co_return;
    }
    toRelease->EnableInteractions(Spawning::DISABLE_TAG);
    if (const auto draggable = toRelease->GetProperty<IDraggable>()) {
        draggable->Enable(Spawning::DISABLE_TAG);
    }
    toRelease->TryUnassignFromObjectGroup();
    // A finger that caught it on its way keeps it, and its let-go lands it: a fall now would end the drag behind the
    // finger's back and land it, and the let-go would land it a second time.
    if (const auto draggable = toRelease->GetProperty<IDraggable>(); draggable && draggable->IsDragged()) {
        co_return;
    }
    // The gravity chamber whose glass it hopped into has taken it in on its way, and it floats there: a fall would land
    // it on the ground inside as well, and it would be saved floating at its place on the ground.
    if (!hadAPlace && toRelease->hasSpecialLocation()) {
        co_return;
    }
    SnappingExts::UnsnapThisFromEverythingAndFall(*toRelease, isImmediate);
}

} // namespace dv::game
