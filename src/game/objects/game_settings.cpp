/*
 * Ties the fields of the settings to the names and limits that they are authored with, and chooses
 * what picking up does to an object by its size. One size test serves both the offset and the
 * scale, so an object can't be small for the one and big for the other. The getters rely on some
 * of the limits set here, so loosening a limit means looking at them as well.
 */
#include "game/objects/game_settings.h"

#include "core/types/type_builder.h"
#include "game/characters/character_settings.h"
#include "game/objects/sorting_data.h"

namespace dv::game {

void FallDownSettings::describe(TypeBuilder<FallDownSettings>& type) {
    type.field("_shouldFallDown", &FallDownSettings::_shouldFallDown);
    type.field("_separateAxes", &FallDownSettings::_separateAxes);
    type.field("_fallDownSpeedY", &FallDownSettings::_fallDownSpeedY).nonZero();
    type.field("_fallDownCurveY", &FallDownSettings::_fallDownCurveY);
    // `force()` is 1 divided by the friction, so zero must be kept out: a friction of 0.5 gives a
    // force of 2.
    type.field("_friction", &FallDownSettings::_friction).nonZero().nonNegative();
    // The limit holds even while `_separateAxes` is off, when `fallDownSpeedX()` gives the Y speed
    // and this one goes unread.
    type.field("_fallDownSpeedX", &FallDownSettings::_fallDownSpeedX).nonZero();
    type.field("_fallDownCurveX", &FallDownSettings::_fallDownCurveX);
}

void OffsetSettings::describe(TypeBuilder<OffsetSettings>& type) {
    // The name has an underscore that the member lacks, so the one can't be derived from the
    // other.
    type.field("_applyOffsetWhenDragging", &OffsetSettings::applyOffsetWhenDragging);
    type.field("verticalOffset", &OffsetSettings::verticalOffset);
    type.field("horizontalOffset", &OffsetSettings::horizontalOffset);
    type.field("offsetDuration", &OffsetSettings::offsetDuration);
    type.field("offsetCurve", &OffsetSettings::offsetCurve);
}

void ObjectRotationSettings::describe(TypeBuilder<ObjectRotationSettings>& type) {
    type.field("angle", &ObjectRotationSettings::angle);
    type.field("duration", &ObjectRotationSettings::duration);
    type.field("curve", &ObjectRotationSettings::curve);
}

void PlacementOnSurfaceCutoutsSettings::describe(TypeBuilder<PlacementOnSurfaceCutoutsSettings>& type) {
    // These are separate from the thresholds of the same names in `GlobalDraggableSettings`, so an
    // item may be small for surfaces and yet big for picking up.
    type.field("_sizeThresholdX", &PlacementOnSurfaceCutoutsSettings::_sizeThresholdX);
    type.field("_sizeThresholdY", &PlacementOnSurfaceCutoutsSettings::_sizeThresholdY);
}

void GlobalDraggableSettings::describe(TypeBuilder<GlobalDraggableSettings>& type) {
    using Settings = GlobalDraggableSettings;
    type.field("_sizeThresholdX", &Settings::_sizeThresholdX);
    type.field("_sizeThresholdY", &Settings::_sizeThresholdY);
    // Both are required, as `GetObjectOffsetSettings` hands out one or the other with no fallback.
    // The two scales below may stay empty, and `GetObjectScaleOnPickUp` then gives None.
    type.field("_smallObjectOffsetSettings", &Settings::_smallObjectOffsetSettings).notNull();
    type.field("_bigObjectOffsetSettings", &Settings::_bigObjectOffsetSettings).notNull();
    type.field("_smallObjectScaleOnPickUp", &Settings::_smallObjectScaleOnPickUp);
    type.field("_bigObjectScaleOnPickUp", &Settings::_bigObjectScaleOnPickUp);
    type.field("_placementOnSurfaceCutoutsSettings", &Settings::_placementOnSurfaceCutoutsSettings);
}

bool GlobalDraggableSettings::IsSmallObjectForScaleAndOffset(const SortingData& sortingData) const {
    const Vector2 size = sortingData.collisionSize2D();
    // Both sides must fit, limits included. With the default 0.1 by 0.1, a size of 0.1 by 0.08 is
    // small, while 0.05 by 0.3 is big for its height alone.
    return size.x <= _sizeThresholdX && size.y <= _sizeThresholdY;
}

Handle<OffsetSettings> GlobalDraggableSettings::GetObjectOffsetSettings(const SortingData& sortingData) const {
    return IsSmallObjectForScaleAndOffset(sortingData) ? _smallObjectOffsetSettings : _bigObjectOffsetSettings;
}

Option<float> GlobalDraggableSettings::GetObjectScaleOnPickUp(const SortingData& sortingData) const {
    return IsSmallObjectForScaleAndOffset(sortingData) ? _smallObjectScaleOnPickUp : _bigObjectScaleOnPickUp;
}

// `spineCharacterSettings()` dereferences this without a test, so a new object starts with one.
// The constructor stands here because the header only declares the class.
GameSettings::GameSettings() : _spineCharacterSettings(makeOwned<SpineCharacterSettings>()) {}

void GameSettings::describe(TypeBuilder<GameSettings>& type) {
    type.field("_globalDraggableSettings", &GameSettings::_globalDraggableSettings);
    type.field("_globalSurfaceOffsetFromEdges", &GameSettings::_globalSurfaceOffsetFromEdges);
    type.field("_spineCharacterSettings", &GameSettings::_spineCharacterSettings).notNull();
}

} // namespace dv::game
