/*
 * Gives timelines their ready-made actions: playing or stopping particles, swapping sprites,
 * switching things on or off, and writing random numbers. When the timeline passes a callback, the
 * base class checks the direction and canInvoke, and then calls the private invoke. By default
 * canInvoke tests the handle from getTarget, so a kind that dereferences its target unchecked
 * depends on getTarget returning that same handle. The random kinds are templates over the
 * component they write to, with small final classes that fix the type.
 */
#pragma once

#include "core/collections/random_choice.h"
#include "core/types/type_builder.h"
#include "core/validation/validation.h"
#include "core/values/min_max.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "kit/tweening/authored/callback_base.h"

// The kinds of authored callback. One whose target has gone since its timeline was built does nothing.

namespace dv::kit {

class ParticleSystemBase : public CallbackBase {
public:
    static void describe(TypeBuilder<ParticleSystemBase>& type);

    bool isValid() const final;
    Handle<Object> getTarget() const final;

protected:
    /// It plays or stops those of its systems that are left.
    bool canInvoke() const final;
    // Called once for each system that is still alive, so an override may use the reference
    // without a check.
    virtual void invoke(ParticleSystem& system) = 0;

    // Starts with one empty slot, which makes isValid false until a system is assigned to it.
    std::vector<Handle<ParticleSystem>> _particleSystems{Handle<ParticleSystem>()};
    bool _withChildren = false;

private:
    // Final here, so a derived kind supplies the overload for one system and leaves the loop over
    // the list alone.
    void invoke() final;
};

class ParticleSystemPlay final : public ParticleSystemBase {
    void invoke(ParticleSystem& system) override { system.play(_withChildren); }
};

class ParticleSystemStop final : public ParticleSystemBase {
public:
    static void describe(TypeBuilder<ParticleSystemStop>& type);

private:
    void invoke(ParticleSystem& system) override { system.stop(_withChildren, _stopBehavior); }

    ParticleStop _stopBehavior = ParticleStop::FadeOut;
};

class ChangeImageSprite final : public CallbackBase {
public:
    static void describe(TypeBuilder<ChangeImageSprite>& type);

    // Both are needed to enter a timeline. When it fires, canInvoke looks at the image alone,
    // since that is what getTarget returns.
    bool isValid() const override { return _image && _sprite; }
    Handle<Object> getTarget() const override { return _image; }

private:
    void invoke() override { _image->setSprite(_sprite); }

    Handle<UiImage> _image;
    Handle<Sprite> _sprite;
};

class EnableSceneObjectCallback final : public CallbackBase {
public:
    static void describe(TypeBuilder<EnableSceneObjectCallback>& type);

    // With no arguments there is no target, and the state is false, which switches the object off.
    explicit EnableSceneObjectCallback(Handle<SceneObject> sceneObject = {}, bool state = false)
        : _sceneObject(sceneObject), _state(state) {}

    Handle<Object> getTarget() const override { return _sceneObject; }

private:
    void invoke() override;

    Handle<SceneObject> _sceneObject;
    bool _state;
};

class EnableBehaviourCallback final : public CallbackBase {
public:
    static void describe(TypeBuilder<EnableBehaviourCallback>& type);

    Handle<Object> getTarget() const override { return _behaviour; }

private:
    // Dereferenced without a check, because canInvoke has just tested the same handle through
    // getTarget.
    void invoke() override { _behaviour->setEnabled(_state); }

    Handle<Component> _behaviour;
    bool _state = false;
};

class EnableRendererCallback final : public CallbackBase {
public:
    static void describe(TypeBuilder<EnableRendererCallback>& type);

    Handle<Object> getTarget() const override { return _renderer; }

private:
    // Relies on getTarget returning _renderer, which canInvoke tests before this runs.
    void invoke() override { _renderer->setEnabled(_state); }

    Handle<Renderer> _renderer;
    bool _state = false;
};

/// Writes a number from the range, short of its maximum, in place of the template's "{0}".
template <class Text>
class RandomNumberCallback : public CallbackBase {
public:
    static void describe(TypeBuilder<RandomNumberCallback>& type) {
        // The word template is required because the type of the builder depends on Text; without
        // it the angle bracket would be parsed as a less-than sign.
        type.template base<CallbackBase>();
        type.field("_text", &RandomNumberCallback::_text).notNull();
        type.field("_template", &RandomNumberCallback::_template);
        type.field("_range", &RandomNumberCallback::_range);
    }

    explicit RandomNumberCallback(Handle<Text> text = {}, MinMaxInt range = {}) : _text(text), _range(range) {}

    Handle<Object> getTarget() const final { return _text; }

private:
    void invoke() final {
        if (_text) {
            // The template is authored data, so fmt can't check it at compile time, and
            // fmt::runtime says so. With "Level {0}" and a drawn 7 the text becomes "Level 7".
            // Literal braces have to be doubled.
            _text->setText(format(fmt::runtime(_template), looksRng().range(_range.min, _range.max)));
        }
    }

    Handle<Text> _text;
    std::string _template = "{0}";
    MinMaxInt _range;
};

// Inherits the constructor, so code can create it with a text and a range as well as load it from
// authored data.
class RandomNumberInRangeLegacyTextCallback final : public RandomNumberCallback<TextMesh> {
public:
    using RandomNumberCallback::RandomNumberCallback;
};

class RandomNumberInRangeTextCallback final : public RandomNumberCallback<Label> {
public:
    using RandomNumberCallback::RandomNumberCallback;
};

// Shows a randomly picked sprite on a Picture, which has to offer setSprite. The pick is made anew
// whenever the callback fires.
template <class Picture>
class RandomSpriteCallback : public CallbackBase, public ICustomValidation {
public:
    static void describe(TypeBuilder<RandomSpriteCallback>& type) {
        type.template base<CallbackBase>();
        type.field("_renderer", &RandomSpriteCallback::_renderer).notNull();
        type.field("_sprites", &RandomSpriteCallback::_sprites);
    }

    // Checks that the list has entries, not that the entries themselves are set.
    bool isValid() const final { return _renderer && !_sprites.empty(); }
    Handle<Object> getTarget() const final { return _renderer; }

    // An empty list also makes isValid false, which keeps the callback out of its timeline. This
    // reports that case as an error tied to the renderer.
    ValidationErrors Validate() const final {
        if (!_sprites.empty()) {
            return {};
        }
        return {CustomErrorWithRef("No sprites defined!", ObjectErrorRef{_renderer, ""},
                                   ErrorCategory::Critical_EmptyCollection)};
    }

private:
    void invoke() final {
        // The result is tested before use: with no pick, the renderer keeps the sprite it has.
        if (const auto sprite = RandomItemSafe(_sprites)) {
            _renderer->setSprite(*sprite);
        }
    }

    Handle<Picture> _renderer;
    std::vector<Handle<Sprite>> _sprites;
};

class RandomSpriteInSpriteRendererCallback final : public RandomSpriteCallback<SpriteRenderer> {};
class RandomSpriteInImageCallback final : public RandomSpriteCallback<UiImage> {};

} // namespace dv::kit
