/*
 * Binds the food and stain numbers to their asset fields, prepares the effect lists for a
 * location's audio and answers small questions about the values. A stain is made in one pass: the
 * fall and the surface are checked, the template is spawned and tinted, and its spawn effects
 * start. The effect lists belong to the asset and not to one object, so the runs started here go
 * through sharedRun and are not waited for.
 */
#include "game/food/food_settings.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/objects/init_parameters.h"
#include "game/props/color_changer.h"
#include "game/saving/spawning.h"
#include "game/surfaces/surface_interface.h"
#include "game/zones/zone_type.h"

namespace dv::game {

void StainData::describe(TypeBuilder<StainData>& type) {
    type.field("_stainTemplate", &StainData::_stainTemplate);
    type.field("_liquidColorsToExclude", &StainData::_liquidColorsToExclude).notNull();
    type.field("_actionsOnSpawn", &StainData::_actionsOnSpawn);
    type.field("_surfaceTypeFilter", &StainData::_surfaceTypeFilter);
    type.field("_minFallDistance", &StainData::_minFallDistance);
    type.field("_chanceMultiplierIfFallNonZero", &StainData::_chanceMultiplierIfFallNonZero);
}

// The multiplier counts only for a real fall. With a multiplier of 0.5 and a chance of 0.4, a fall
// of 1.2 gives 0.2, while a distance of 0 leaves 0.4.
Percentage StainData::ApplyChanceMultiplier(Percentage p, float fallDistance) const {
    return fallDistance > 0 ? Percentage(p.value() * _chanceMultiplierIfFallNonZero) : p;
}

Handle<InteractableObjectHolderInit> StainData::MaybeSpawnStain(Vector3 position,
                                                                const PostLoadInitCommonArgs& commonArgs,
                                                                const Color& color, float fallDistance,
                                                                const ISurface& surface) {
    // A fall of exactly the minimum passes: with a minimum of 0.5, a fall of 0.5 stains and one of
    // 0.49 does not.
    if (fallDistance < _minFallDistance ||
        (_surfaceTypeFilter && !surface.getSurfaceTypes().contains(_surfaceTypeFilter))) {
        return {};
    }
    const auto spawned = Spawning::Spawn(position, _stainTemplate.address(), commonArgs);
    if (!spawned) {
        return {};
    }
    InteractableObjectBaseInit& stain = spawned->interactableInit();
    // A template without a ColorChanger is only logged. Its stain stays, and the renderer loop
    // below still tints it.
    if (const auto changer = stain.GetProperty<ColorChanger>()) {
        changer->ApplyColor(color, false, commonArgs).forget();
    } else {
        Log::Error(format("Stain template `{}` does not have the ColorChanger property.", _stainTemplate.addressStr()));
    }
    // Tints each renderer through its own material, so that the colour of one stain does not
    // spread to others from the same template.
    for (Renderer* renderer : stain.sceneObject().componentsInChildren<Renderer>()) {
        renderer->ownMaterial().setColor(MAIN_COLOR, color);
    }
    _actionsOnSpawn.InvokeAction(stain.getTransform(), commonArgs, sharedRun(false, color)).forget();
    return spawned;
}

void FoodSettings::describe(TypeBuilder<FoodSettings>& type) {
    type.field("_sliceableZoneType", &FoodSettings::_sliceableZoneType).notNull();
    type.field("_cleaningZoneTypes", &FoodSettings::_cleaningZoneTypes).notNull();
    type.field("_surfaceTypeForCooking", &FoodSettings::_surfaceTypeForCooking);
    type.field("_stainData", &FoodSettings::_stainData);
    type.field("_foodSnapTypes", &FoodSettings::_foodSnapTypes).notNull();
    type.field("_stoppedCookingActions", &FoodSettings::_stoppedCookingActions);
    type.field("_sliceActions", &FoodSettings::_sliceActions);
    type.field("_snapActions", &FoodSettings::_snapActions);
    type.field("_unSnapActions", &FoodSettings::_unSnapActions);
    type.field("_cleanActions", &FoodSettings::_cleanActions);
    type.field("_dragColliderSizeMulti", &FoodSettings::_dragColliderSizeMulti);
    type.field("_snapColliderSizeMultiX", &FoodSettings::_snapColliderSizeMultiX);
    type.field("_snapColliderSizeMultiY", &FoodSettings::_snapColliderSizeMultiY);
    type.field("_snapColliderOffsetMultiX", &FoodSettings::_snapColliderOffsetMultiX);
    type.field("_snapColliderOffsetMultiY", &FoodSettings::_snapColliderOffsetMultiY);
    type.field("_liquidStainDishesChance", &FoodSettings::_liquidStainDishesChance);
    type.field("_delaySlicing", &FoodSettings::_delaySlicing);
    type.field("_defaultLiquidPourSpeedPerSecond", &FoodSettings::_defaultLiquidPourSpeedPerSecond);
    type.field("_cleanDuration", &FoodSettings::_cleanDuration);
    type.field("_liquidPourStartDelay", &FoodSettings::_liquidPourStartDelay);
    type.field("_loopSlicingActions", &FoodSettings::_loopSlicingActions);
    type.field("_multiplyBurnLevelWithStainChance", &FoodSettings::_multiplyBurnLevelWithStainChance);
}

void FoodSettings::Init(AudioManagerInit& audio) {
    // Pointers, because a braced list of the objects themselves would copy them and prepare only
    // the copies. The four share one type; _stoppedCookingActions has another and cannot join the
    // list.
    for (auto* actions : {&_sliceActions, &_snapActions, &_unSnapActions, &_cleanActions}) {
        actions->InitializeWithAudio(audio);
    }
    // Or else a sound in it would still play through the location before.
    _stoppedCookingActions.InitializeWithAudio(audio);
    _stainData.Init(audio);
}

bool FoodSettings::isFoodSnapType(const Handle<SnapType>& type) const {
    // An empty type is turned down before the search, so a snap without a default type does not
    // count as food on food.
    return type && Contains(_foodSnapTypes, type);
}

void FoodSettings::playSnapEffect(Vector3 position, Option<Color> tint, const PostLoadInitCommonArgs& commonArgs) {
    _snapActions.InvokeAction(position, commonArgs, sharedRun(false, tint)).forget();
}

Duration FoodSettings::defaultLiquidPourTime() const {
    const float speed = _defaultLiquidPourSpeedPerSecond.totalSeconds();
    // The speed is in containers a second, so its inverse is the time for one: the default of 2
    // gives 0.5 seconds. A speed of zero or less gives 0 and avoids the division.
    return Duration(speed > 0 ? 1 / speed : 0);
}

FoodSettings& foodSettingsOf(const InteractableObjectBaseInit& init) {
    return *init.initParameters().foodSettings;
}

} // namespace dv::game
