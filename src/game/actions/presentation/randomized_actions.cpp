/*
 * Sets a sprite, a scale or a colour to a value picked at random when the action runs. Each action
 * takes its pick from `choose` or `chooseFraction` of `RandomizedChoice` and writes it to one
 * engine object. They ignore the run they are given, so an immediate run does the same as a normal
 * one. Only the colour action that multiplies waits before it writes; the others write without a
 * wait.
 */
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/actions/action_kinds.h"
#include "game/actions/random_value.h"

namespace dv::game {
namespace {

// Black with no opacity. Both ends of the colour range below start out as this, so with an empty
// list and untouched ends every fraction gives (0, 0, 0, 0) and the sprite becomes invisible.
constexpr Color CLEAR{0, 0, 0, 0};

class RandomizedChangeSprite final : public TriggeredAction, public RandomizedChoice {
public:
    static void describe(TypeBuilder<RandomizedChangeSprite>& type) {
        type.base<TriggeredAction>();
        // The run uses the renderer without testing it, so it relies on this rule.
        type.field("_spriteRenderer", &RandomizedChangeSprite::_spriteRenderer).notNull();
        type.field("_possibleSprites", &RandomizedChangeSprite::_possibleSprites);
    }

    AnyHandle ObjectForLogging() const override { return _spriteRenderer; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        _spriteRenderer->setSprite(choose(_possibleSprites));
        return {};
    }

    Handle<SpriteRenderer> _spriteRenderer;
    std::vector<Handle<Sprite>> _possibleSprites;
};

/// From its list, or without one from its range.
class RandomizedChangeScale final : public TriggeredAction, public RandomizedChoice {
public:
    static void describe(TypeBuilder<RandomizedChangeScale>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &RandomizedChangeScale::_target).notNull();
        type.field("_minScale", &RandomizedChangeScale::_minScale);
        type.field("_maxScale", &RandomizedChangeScale::_maxScale);
        type.field("_possibleValues", &RandomizedChangeScale::_possibleValues);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // One number serves all three axes, so a scale from the range is uniform, while an entry
        // of the list may stretch each axis differently. With the default ends a fraction of 0.25
        // gives 0.9 on every axis. The result replaces the old scale, so repeated runs do not
        // build up.
        _target->setLocalScale(_possibleValues.empty() ? Vector3(Lerp(_minScale, _maxScale, chooseFraction()))
                                                       : choose(_possibleValues));
        return {};
    }

    Handle<Transform> _target;
    float _minScale = 0.8f;
    float _maxScale = 1.2f;
    // A single entry here is enough to put the range out of use.
    std::vector<Vector3> _possibleValues;
};

/// From its list, or without one from between two colours.
class RandomizedChangeSpriteRendererColor final : public TriggeredAction, public RandomizedChoice {
public:
    static void describe(TypeBuilder<RandomizedChangeSpriteRendererColor>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &RandomizedChangeSpriteRendererColor::_target).notNull();
        type.field("_multiplyExisting", &RandomizedChangeSpriteRendererColor::_multiplyExisting);
        type.field("_lerpFrom", &RandomizedChangeSpriteRendererColor::_lerpFrom);
        type.field("_lerpTo", &RandomizedChangeSpriteRendererColor::_lerpTo);
        type.field("_possibleValues", &RandomizedChangeSpriteRendererColor::_possibleValues);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // The pick is made before any wait, so the colour is settled when the run starts and only
        // its use is put off.
        const Color color =
            _possibleValues.empty() ? Lerp(_lerpFrom, _lerpTo, chooseFraction()) : choose(_possibleValues);
        // This copy lives in the coroutine, so nothing after the wait reads a member of the
        // action.
        const Handle<SpriteRenderer> renderer = *_target;
        if (!_multiplyExisting) {
            renderer->setColor(color);
            co_return;
        }
        // Whatever else colours the sprite as it appears comes first.
        co_await delayFrames(2);
        // The sprite may have been destroyed during the two frames.
        if (renderer) {
            // It multiplies what the renderer shows now, so runs compound: with a factor of 0.5 a
            // channel at 1 goes to 0.5 and then to 0.25.
            renderer->setColor(renderer->color() * color);
        }
    }

    Handle<SpriteRenderer> _target;
    bool _multiplyExisting = false;
    Color _lerpFrom = CLEAR;
    Color _lerpTo = CLEAR;
    std::vector<Color> _possibleValues;
};

// Writes the start colour of a particle system and does not set it playing; that is left to
// others.
class RandomizedParticleColor final : public TriggeredAction, public RandomizedChoice {
public:
    static void describe(TypeBuilder<RandomizedParticleColor>& type) {
        type.base<TriggeredAction>();
        type.field("_particleSystem", &RandomizedParticleColor::_particleSystem).notNull();
        type.field("_possibleColors", &RandomizedParticleColor::_possibleColors);
    }

    AnyHandle ObjectForLogging() const override { return _particleSystem; }
    std::string debugName() const override {
        return format(
            "RandomizedParticleColor(_particleSystem: {}, _possibleColors: {}, _randomValue: {}, _isNonSkippable: {})",
            _particleSystem, ToString(_possibleColors), ToString(_randomValue), ToString(isNonSkippable()));
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // The list holds ranges, so the second argument has to be a range too, here one made from
        // a single colour.
        _particleSystem->start().color = choose(_possibleColors, ColorRange::of(CLEAR));
        return {};
    }

    Handle<ParticleSystem> _particleSystem;
    std::vector<ColorRange> _possibleColors;
};

// Replaces the colour in the same call. Unlike `RandomizedChangeSpriteRendererColor` it has
// neither a range to draw from nor a way to multiply.
class RandomizedSpriteRendererColor final : public TriggeredAction, public RandomizedChoice {
public:
    static void describe(TypeBuilder<RandomizedSpriteRendererColor>& type) {
        type.base<TriggeredAction>();
        type.field("_spriteRenderer", &RandomizedSpriteRendererColor::_spriteRenderer).notNull();
        type.field("_possibleColors", &RandomizedSpriteRendererColor::_possibleColors);
    }

    AnyHandle ObjectForLogging() const override { return _spriteRenderer; }
    std::string debugName() const override {
        return format("RandomizedSpriteRendererColor(_spriteRenderer: {}, _possibleColors: {}, _randomValue: {}, "
                      "_isNonSkippable: {})",
                      _spriteRenderer, ToString(_possibleColors), ToString(_randomValue), ToString(isNonSkippable()));
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        _spriteRenderer->setColor(choose(_possibleColors, CLEAR));
        return {};
    }

    Handle<SpriteRenderer> _spriteRenderer;
    std::vector<Color> _possibleColors;
};

} // namespace

// The classes above are in an unnamed namespace, so other files can reach them only through this
// registration. A new action has to be added to the list as well.
void registerRandomizedActions(TypeRegistry& types) {
    addActions<RandomizedChangeSprite, RandomizedChangeScale, RandomizedChangeSpriteRendererColor,
               RandomizedParticleColor, RandomizedSpriteRendererColor>(types);
}

} // namespace dv::game
