/*
 * Lets skins move, scale or turn a figure's transforms and undoes it later. An operation looks its
 * transform up by name and passes it to the `TransformOverrideState` in the skin arguments, which
 * notes the present value before it writes the new one. `Reset` writes the noted values back and
 * forgets them, so it has to run before the next round of changes if that round is to start from
 * the original pose.
 */
#include "game/figures/transform_overrides.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "game/figures/figure.h"

namespace dv::game {

void TransformOverrideState::SetOverridenPosition(Transform& transform, Vector2 position) {
    // Must come before the change, and relies on `insert` leaving an entry that is already there
    // alone: moved from (1, 2) to (3, 4) and then to (5, 6), a transform still goes back to (1,
    // 2).
    _defaultPositions.insert(transform, Vector2(transform.localPosition()));
    // Transforms are treated as flat. Here and in `Reset`, z becomes 0 for a position and 1 for a
    // scale, and a rotation keeps only its z angle.
    transform.setLocalPosition(Vector3(position, 0));
}

void TransformOverrideState::SetOverridenScale(Transform& transform, Vector2 scale) {
    _defaultScales.insert(transform, Vector2(transform.localScale()));
    transform.setLocalScale(Vector3(scale, 1));
}

void TransformOverrideState::SetOverridenRotation(Transform& transform, float rotation) {
    _defaultRotations.insert(transform, transform.localEulerAngles().z);
    transform.setLocalEulerAngles({0, 0, rotation});
}

void TransformOverrideState::Reset() {
    const auto restore = [](auto& defaults, const auto& set) {
        for (const auto& [transform, value] : defaults) {
            // A transform may have been destroyed since it was changed; its handle is then empty
            // and is passed over.
            if (transform) {
                set(*transform, value);
            }
        }
        // Without this, later changes would be undone to values from an earlier round.
        defaults.clear();
    };
    restore(_defaultPositions, [](Transform& moved, Vector2 to) { moved.setLocalPosition(Vector3(to, 0)); });
    restore(_defaultScales, [](Transform& scaled, Vector2 to) { scaled.setLocalScale(Vector3(to, 1)); });
    restore(_defaultRotations, [](Transform& turned, float to) { turned.setLocalEulerAngles({0, 0, to}); });
}

void OverrideTransformBase::describe(TypeBuilder<OverrideTransformBase>& type) {
    type.base<ConditionalSkinOperation>();
}

std::string OverrideTransformBase::labelText() const {
    return format("Transform Override {}: `{}`  {}", GetLabel(), _entryName, conditionsLabel());
}

void OverrideTransformBase::apply(SkinArgs& args, const SkinDebugPath& debugId) const {
    if (const Handle<Transform>* transform = args.spineAnimation.overriddenTransforms().find(_entryName)) {
        // Calls the override of the concrete kind, which picks the matching setter of the state.
        Apply(**transform, args.transformOverrideStates);
    } else {
        // An unknown name changes nothing and is only logged, so the skin's other operations can
        // still be applied.
        Log::Error(format("Bone `{}` not found in `{}` for {}", _entryName, args.spineAnimation.sceneObject().name(),
                          debugId));
    }
}

void OverrideTransformPosition::describe(TypeBuilder<OverrideTransformPosition>& type) {
    type.base<OverrideTransformBase>();
    type.field("_entryName", &OverrideTransformPosition::_entryName).nonEmpty();
    type.field("_position", &OverrideTransformPosition::_position);
}

void OverrideTransformRotation::describe(TypeBuilder<OverrideTransformRotation>& type) {
    type.base<OverrideTransformBase>();
    type.field("_entryName", &OverrideTransformRotation::_entryName).nonEmpty();
    // Replaces the local z angle; it is not added to the present one.
    type.field("_rotation", &OverrideTransformRotation::_rotation);
}

void OverrideTransformScale::describe(TypeBuilder<OverrideTransformScale>& type) {
    type.base<OverrideTransformBase>();
    type.field("_entryName", &OverrideTransformScale::_entryName).nonEmpty();
    // Starts at (0, 0), so a scale that is left out shrinks the transform to a point.
    type.field("_scale", &OverrideTransformScale::_scale);
}

} // namespace dv::game
