#pragma once

// The ways in which a container shows what is in it.

#include "core/validation/validation.h"
#include "game/liquids/liquid_state.h"
#include "game/objects/type_assets.h"

namespace dv::engine {
class ClipPlayer;
class MeshRenderer;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

/// Every kind of floater in the game. A container knows its own only by name.
class FloatersInLiquidTypeSettings final : public Asset {
public:
    static void describe(TypeBuilder<FloatersInLiquidTypeSettings>& type);

    std::span<const Handle<FloatersInLiquidType>> floatersInLiquidTypes() const { return _floatersInLiquidTypes; }

private:
    std::vector<Handle<FloatersInLiquidType>> _floatersInLiquidTypes;
};

class ILiquidFillType : public Object {
public:
    /// Without settings, no floater has a picture.
    virtual void SetState(const LiquidContainerState& state, Handle<FloatersInLiquidTypeSettings> floaterSettings) = 0;

protected:
    using Sprites = std::vector<Handle<SpriteRenderer>>;
};

/// For what cannot be seen into.
class EmptyLiquidFill final : public ILiquidFillType {
public:
    void SetState(const LiquidContainerState&, Handle<FloatersInLiquidTypeSettings>) override {}
};

/// One sprite in the top colour, cut off at the level ("_Color", "_Cutoff").
class ShaderLiquidFill final : public ILiquidFillType {
public:
    static void describe(TypeBuilder<ShaderLiquidFill>& type);

    void SetState(const LiquidContainerState& state, Handle<FloatersInLiquidTypeSettings>) override;

private:
    Handle<SpriteRenderer> _spriteRenderer;
};

/// The pose of a clip, from empty at its start to full at its end.
class AnimationLiquidFill final : public ILiquidFillType {
public:
    static void describe(TypeBuilder<AnimationLiquidFill>& type);

    void SetState(const LiquidContainerState& state, Handle<FloatersInLiquidTypeSettings>) override;

private:
    Handle<ClipPlayer> _fillAnimation;
    Option<Sprites> _spritesToColor;
};

/// The same with a timeline.
class FlowTweenLiquidFill final : public ILiquidFillType, public ICustomValidation {
public:
    static void describe(TypeBuilder<FlowTweenLiquidFill>& type);

    void SetState(const LiquidContainerState& state, Handle<FloatersInLiquidTypeSettings>) override;
    ValidationErrors Validate() const override;

private:
    Handle<FlowTweenManagerV2> _fillTween;
    Option<Sprites> _spritesToColor;
};

/// Layers and floaters, under a surface that stays level and sloshes.
class ShaderLiquidFillV2 final : public ILiquidFillType {
public:
    static void describe(TypeBuilder<ShaderLiquidFillV2>& type);

    explicit ShaderLiquidFillV2(Sprites spritesToColorWithShader = {})
        : _spritesToColorWithShader(std::move(spritesToColorWithShader)) {}

    void SetState(const LiquidContainerState& state, Handle<FloatersInLiquidTypeSettings> floaterSettings) override;
    /// How far the container is turned against the surface of its liquid.
    void UpdateRotation(float rotationRadians) const;

    const Sprites& spritesToColorWithShader() const { return _spritesToColorWithShader; }
    float rotateSpeedMultiplier() const { return _rotateSpeedMultiplier; }

private:
    Sprites _spritesToColorWithShader;
    Sprites _spritesToColorWithTopColor;
    std::vector<Handle<MeshRenderer>> _meshesToColor;
    float _rotateSpeedMultiplier = 1;
};

/// The swinging of one sprite's surface. Angles are degrees.
class Sloshing {
public:
    explicit Sloshing(Handle<Transform> srTransform) : _srTransform(srTransform) {}

    /// One frame.
    void update(const ShaderLiquidFillV2& fill, IDraggable& draggable);

private:
    Handle<Transform> _srTransform;
    float _prevAngle = 0;
    /// Where the present swing ends.
    float _maxVec = 0;
    float _speed = 0;
    float _vec = 0;
};

} // namespace dv::game
