/*
 * Gives the character around a figure a new size and centre in its own default sorting data.
 * `apply` climbs from the figure to the character, writes the values there, then turns to the
 * character's runtime for its sorting position. What is written stays, so the next such operation
 * starts from it.
 */
#include "game/figures/change_sorting_data_size.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "game/dragging/draggable_interface.h"
#include "game/figures/figure.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/interactable_object_holder.h"

namespace dv::game {
namespace {

bool areSame(Vector2 a, Vector2 b) {
    // The limit is on the squared distance: a gap of 0.000005 squares to 2.5e-11 and counts as the
    // same, one of 0.00002 to 4e-10 and does not.
    constexpr float LEAST_SQUARED_DIFFERENCE = 9.9999994e-11f;
    return glm::dot(a - b, a - b) < LEAST_SQUARED_DIFFERENCE;
}

/// Null unless the nearest object around the figure is a character.
CustomInteractable* characterAround(const SceneObject& figure) {
    const auto* holder = figure.componentInParents<InteractableObjectHolder>(Inactive::Include);
    auto* object = holder && holder->hasInteractableObject()
                       ? dynamic_cast<CustomInteractable*>(&holder->interactableObject())
                       : nullptr;
    return object && GetProperty<ICharacterProperty>(object->properties()) ? object : nullptr;
}

} // namespace

void ChangeSortingDataSize::describe(TypeBuilder<ChangeSortingDataSize>& type) {
    type.base<ConditionalSkinOperation>();
    type.field("_setX", &ChangeSortingDataSize::_setX);
    type.field("_setY", &ChangeSortingDataSize::_setY);
}

void ChangeSortingDataSize::apply(SkinArgs& args, const SkinDebugPath&) const {
    const SceneObject& figure = args.spineAnimation.sceneObject();
    CustomInteractable* character = characterAround(figure);
    if (!character) {
        Log::Error(format("Couldn't find InteractableObjectHolder with SpineCharacter in parents of {} to apply "
                          "ChangeSortingDataSize",
                          figure.name()),
                   &figure.transform());
        return;
    }

    SortingData& footprint = character->sortingDataDefault();
    // An axis left unset keeps its present size: with only `_setY` at 3, a footprint of 2 by 1
    // becomes 2 by 3.
    const Vector2 size(_setX.GetOrElse(footprint.collisionSize2D().x), _setY.GetOrElse(footprint.collisionSize2D().y));
    footprint.setCollisionSize2D(size);
    // Half the height keeps the lower edge at local zero: a height of 3 puts the centre at 1.5.
    footprint.setLocalCollisionCenterOffset2D({footprint.localCollisionCenterOffset2D().x, size.y * 0.5f});

    const Handle<InteractableObjectBaseInit>& init = character->init();
    if (!init) {
        return;
    }
    // While the character falls its position is left alone, though the new default is already
    // stored.
    if (const Handle<IDraggable> draggable = init->GetProperty<IDraggable>(); draggable && draggable->isFalling()) {
        return;
    }
    const SortingData& current = init->currentSortingData();
    if (!areSame(current.collisionSize2D(), size) &&
        !areSame(current.localCollisionCenterOffset2D(), footprint.localCollisionCenterOffset2D())) {
        init->RecalculateLocalSortingPosition();
    }
}

} // namespace dv::game
