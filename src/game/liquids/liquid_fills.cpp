/*
 * Turns the state of a container into what is seen of it, either through shader values or by
 * posing a clip or a tween at the fill amount. Each `SetState` works from the state it is handed
 * and keeps no copy, so it can be called again at any time. The layered shader fill also has a
 * rotation, which is written separately: `Sloshing::update` works it out from the object's turning
 * and inertia and passes it to `UpdateRotation`.
 */
#include "game/liquids/liquid_fills.h"

#include "core/types/type_builder.h"
#include "engine/animation/clip_player.h"
#include "engine/loop/application.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/clickables/click_draggable.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace {

// The layered fill addresses its shader by these names, so renaming one means renaming the
// property in the shader as well.
constexpr PropertyId COLOR1 = "_Color1";
constexpr PropertyId COLOR2 = "_Color2";
constexpr PropertyId COLOR3 = "_Color3";
constexpr PropertyId COLOR_FLOATERS = "_ColorFloaters";
constexpr PropertyId FILL1 = "_Fill1";
constexpr PropertyId FILL2 = "_Fill2";
constexpr PropertyId FILL_FLOATERS = "_FillFloaters";
constexpr PropertyId ROT = "_Rot";
constexpr PropertyId OVERLAY_TEX = "_OverlayTex";
constexpr PropertyId CUTOFF = "_Cutoff";

/// Transparent black, since a texture that is not set is white.
struct NoFloaters {
    Owned<Texture> texture = makeOwned<Texture>(Image(Vector2Int(1, 1)));
};

void tint(std::span<const Handle<SpriteRenderer>> sprites, const LiquidContainerState& state) {
    for (const auto& sprite : sprites) {
        sprite->setColor(state.liquids.topColor());
    }
}

// Matches by name, and the first match wins. No floater, no settings or an unknown name all give
// null, which the layered fill draws as no floaters.
Handle<FloatersInLiquidType> floaterTypeOf(const LiquidContainerState& state,
                                           Handle<FloatersInLiquidTypeSettings> settings) {
    if (state.floater && settings) {
        for (const auto& type : settings->floatersInLiquidTypes()) {
            if (type->name() == state.floater->floaterName) {
                return type;
            }
        }
    }
    return {};
}

/// Null for a kind that keeps no inertia of its own.
Draggable* plainDraggableOf(IDraggable& draggable) {
    // A click draggable wraps the draggable that holds the inertia, so it is unwrapped first;
    // other kinds are tried directly.
    const auto* clickable = dynamic_cast<ClickDraggableBase*>(&draggable);
    return clickable ? &clickable->draggable() : dynamic_cast<Draggable*>(&draggable);
}

} // namespace

void FloatersInLiquidTypeSettings::describe(TypeBuilder<FloatersInLiquidTypeSettings>& type) {
    type.field("_floatersInLiquidTypes", &FloatersInLiquidTypeSettings::_floatersInLiquidTypes).notNull();
}

void ShaderLiquidFill::describe(TypeBuilder<ShaderLiquidFill>& type) {
    type.field("_spriteRenderer", &ShaderLiquidFill::_spriteRenderer).notNull();
}

void ShaderLiquidFill::SetState(const LiquidContainerState& state, Handle<FloatersInLiquidTypeSettings>) {
    Material& material = _spriteRenderer->ownMaterial();
    material.setColor(MAIN_COLOR, state.liquids.topColor());
    material.setFloat(CUTOFF, state.liquids.fillAmount());
}

void AnimationLiquidFill::describe(TypeBuilder<AnimationLiquidFill>& type) {
    type.field("_fillAnimation", &AnimationLiquidFill::_fillAnimation).notNull();
    type.field("_spritesToColor", &AnimationLiquidFill::_spritesToColor).notNull();
}

void AnimationLiquidFill::SetState(const LiquidContainerState& state, Handle<FloatersInLiquidTypeSettings>) {
    if (_spritesToColor) {
        tint(*_spritesToColor, state);
    }
    // The clip is posed and not played, so the fill stands still until the next state arrives.
    _fillAnimation->sampleAt(state.liquids.fillAmount());
}

void FlowTweenLiquidFill::describe(TypeBuilder<FlowTweenLiquidFill>& type) {
    type.field("_fillTween", &FlowTweenLiquidFill::_fillTween).notNull();
    type.field("_spritesToColor", &FlowTweenLiquidFill::_spritesToColor).notNull();
}

void FlowTweenLiquidFill::SetState(const LiquidContainerState& state, Handle<FloatersInLiquidTypeSettings>) {
    if (_spritesToColor) {
        tint(*_spritesToColor, state);
    }
    // The tween serves as a scale: a container that is a quarter full puts it a quarter of the way
    // along.
    _fillTween->timeline()->setTimePassedPercentage(state.liquids.fillAmount());
}

ValidationErrors FlowTweenLiquidFill::Validate() const {
    // Having no list at all is a valid choice and means no tinting. A list that is there but empty
    // is reported, since it would colour nothing.
    if (_spritesToColor && _spritesToColor->empty()) {
        return {{"_spritesToColor is set to use sprites, but the array is empty",
                 ErrorCategory::TodoForRelease_MightCauseVisualBugs}};
    }
    return {};
}

void ShaderLiquidFillV2::describe(TypeBuilder<ShaderLiquidFillV2>& type) {
    type.field("_spritesToColorWithTopColor", &ShaderLiquidFillV2::_spritesToColorWithTopColor).notNull();
    type.field("_meshesToColor", &ShaderLiquidFillV2::_meshesToColor).notNull();
    type.field("_spritesToColorWithShader", &ShaderLiquidFillV2::_spritesToColorWithShader).notNull();
    type.field("_rotateSpeedMultiplier", &ShaderLiquidFillV2::_rotateSpeedMultiplier);
}

void ShaderLiquidFillV2::SetState(const LiquidContainerState& state,
                                  Handle<FloatersInLiquidTypeSettings> floaterSettings) {
    const auto floaters = floaterTypeOf(state, floaterSettings);
    // `ROT` is left out on purpose of this set: `UpdateRotation` owns it, so a change of state
    // does not write over the swing.
    const auto write = [&](Renderer& renderer) {
        PropertyBlock& block = renderer.properties();
        block.setColor(COLOR1, state.liquids.color1ForShader());
        block.setColor(COLOR2, state.liquids.color2ForShader());
        block.setColor(COLOR3, state.liquids.color3ForShader());
        block.setColor(COLOR_FLOATERS, floaters ? floaters->textureTint() : Color::white());
        block.setFloat(FILL1, state.liquids.fill1ForShader());
        block.setFloat(FILL2, state.liquids.fill2ForShader());
        block.setFloat(FILL_FLOATERS, state.fillFloatersForShader());
        // The slot is written even without floaters; otherwise the texture of the previous ones
        // would stay on the renderer.
        block.set(OVERLAY_TEX, floaters ? TextureSlot::of(*floaters->sprite())
                                        : TextureSlot{app().local<NoFloaters>().texture.handle()});
    };
    for (const auto& sprite : _spritesToColorWithShader) {
        write(*sprite);
    }
    for (const auto& mesh : _meshesToColor) {
        write(*mesh);
    }
    tint(_spritesToColorWithTopColor, state);
}

void ShaderLiquidFillV2::UpdateRotation(float rotationRadians) const {
    for (const auto& sprite : _spritesToColorWithShader) {
        sprite->properties().setFloat(ROT, rotationRadians);
    }
}

// A damped swing: a turn or a push sets a target `_maxVec` and a speed, `_vec` runs towards it,
// and each time it arrives the target changes sides and shrinks until the liquid rests. Angles are
// in degrees up to the last line.
void Sloshing::update(const ShaderLiquidFillV2& fill, IDraggable& draggable) {
    constexpr float WIDEST_SWING = 25;
    if (!_srTransform->sceneObject().isActiveInHierarchy()) {
        return;
    }
    const float turn = _srTransform->eulerAngles().z;
    // A mirrored sprite turns the other way on screen, hence the sign. `DeltaAngle` brings the
    // result into the half turn either side of zero, so 350 becomes -10.
    const float angle = DeltaAngle(0, _srTransform->lossyScale().x < 0 ? -turn : turn);
    // This is the previous angle minus the new one, so turning from 0 to 10 gives -10.
    const float delta = DeltaAngle(angle, std::exchange(_prevAngle, angle));
    const float inertia = draggable.inertia().x;
    const float multiplier = fill.rotateSpeedMultiplier();

    if (std::abs(delta) > 1 || std::abs(inertia) > 0.1f) {
        // The liquid lags behind the movement. With a multiplier of 1, that turn of 10 gives 0 +
        // 2, clamped to 0.25, so the target is -25; an inertia of 0.125 without a turn gives -12.5
        // and a speed of 100 degrees a second.
        _maxVec = RemapClamped(inertia - delta / 5, -0.25f, 0.25f, WIDEST_SWING, -WIDEST_SWING) * multiplier;
        _speed = std::abs(multiplier * _maxVec * 8);
    } else if (Approximately(_vec, _maxVec)) {
        // From -12.5 at speed 100 the target becomes 10 at 90, then -8 at 81, and so on.
        _maxVec *= -0.8f;
        _speed *= 0.9f;
    }
    // While nobody drags the object, its inertia is recalculated here with no movement, so that
    // what a drag left behind does not keep setting off the swing. It was read above, so the new
    // value counts from the next frame.
    if (Draggable* standing = draggable.IsDragged() ? nullptr : plainDraggableOf(draggable)) {
        standing->CalculateInertia({});
    }
    _vec = MoveTowards(_vec, _maxVec, _speed * clocks().deltaTime());
    fill.UpdateRotation(glm::radians(angle + _vec));
}

} // namespace dv::game
