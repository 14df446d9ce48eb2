/*
 * Actions that change how an object looks or is set up: its text, material, a shader property,
 * sprite colour, collider box or current page. They write straight to the component they hold and
 * return an empty task, so the caller has nothing to wait for. None of them looks at isImmediate,
 * so an immediate run leaves the same result. The shader property and page actions can also
 * validate their settings, using the same lookups as when they run.
 */
#include "core/validation/validation.h"
#include "engine/collision/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/label.h"
#include "game/actions/action_kinds.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/interactable_object_holder.h"
#include "game/props/timed_interactable.h"

namespace dv::game {
namespace {

// Text can be a component type whose setText takes the message. The two classes below bind it to
// Label and TextMesh, and both use the field names described here.
template <class Text>
class TextAction : public TriggeredAction {
public:
    static void describe(TypeBuilder<TextAction>& type) {
        // The type of the builder depends on Text, so the template keyword is needed for the angle
        // bracket to be read as the start of template arguments.
        type.template base<TriggeredAction>();
        type.field("_message", &TextAction::_message);
        type.field("_text", &TextAction::_text).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _text; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        _text->setText(_message);
        return {};
    }

    std::string _message;
    Handle<Text> _text;
};

class ChangeText final : public TextAction<Label> {};
class ChangeLegacyText final : public TextAction<TextMesh> {};

class ChangeMaterial final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeMaterial>& type) {
        type.base<TriggeredAction>();
        type.field("_renderer", &ChangeMaterial::_renderer).notNull();
        type.field("_material", &ChangeMaterial::_material).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _renderer; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // The material is assigned as a shared one; no copy is made here for this renderer.
        _renderer->setSharedMaterial(_material);
        return {};
    }

    Handle<Renderer> _renderer;
    Handle<Material> _material;
};

/// Sets one shader property for one renderer. The shader says how much of `_vector4Value` counts.
class ChangeMaterialBlockProperty final : public TriggeredAction,
                                          public ICustomValidation,
                                          public IValidationFieldsBlacklist {
public:
    static void describe(TypeBuilder<ChangeMaterialBlockProperty>& type) {
        type.base<TriggeredAction>();
        type.field("_renderer", &ChangeMaterialBlockProperty::_renderer).notNull();
        type.field("_propertyName", &ChangeMaterialBlockProperty::_propertyName);
        type.field("_vector4Value", &ChangeMaterialBlockProperty::_vector4Value);
        // Needed just for a texture property. For other types BlacklistedValidationFields takes
        // the field out of validation.
        type.field("_textureValue", &ChangeMaterialBlockProperty::_textureValue).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _renderer; }

    ValidationErrors Validate() const override {
        // The lookup passes through the renderer, its material and the shader. An exception on the
        // way becomes a critical validation error instead of leaving this method, while a name
        // that is simply not found gets the milder category above.
        try {
            if (property()) {
                return {};
            }
            return {CustomErrorWithRef("No such shader property `" + _propertyName + "`",
                                       SceneObjectErrorRef{_renderer->sceneObject(), _renderer->sceneObject().path()},
                                       ErrorCategory::TodoForRelease_MightCauseVisualBugs)};
        } catch (const std::exception& failure) {
            return {{"Error while validating shader property `" + _propertyName + "`: " + failure.what(),
                     ErrorCategory::Critical_Exception}};
        }
    }

    std::vector<std::string> BlacklistedValidationFields() const override {
        // The renderer is tested first because property() dereferences it. A missing renderer or
        // an unknown property counts as not being a texture, so an empty _textureValue is not
        // reported on top of the real cause.
        const bool isTexture = _renderer && property() && property()->type() == PropertyType::Texture;
        return isTexture ? std::vector<std::string>() : std::vector<std::string>{"_textureValue"};
    }

private:
    const Shader& shader() const { return _renderer->sharedMaterial().shader(); }
    // Nothing is cached, so the answer follows the material that the renderer has at the moment of
    // the call. The result is null when the shader does not declare the name.
    const Shader::Property* property() const { return shader().findProperty(_propertyName); }

    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        const Shader::Property* declared = property();
        // The name is tested again here because the renderer's material can differ from the one
        // that was validated. An unknown name leaves the property block untouched.
        if (!declared) {
            Log::Error("No such shader property `" + _propertyName + "` in `" + shader().name() + "`", _renderer);
            return {};
        }
        // The value goes into the renderer's own property block and not into the material, so
        // other renderers that share the material are not changed.
        PropertyBlock& block = _renderer->properties();
        const Vector4 value = _vector4Value;
        switch (declared->type()) {
        case PropertyType::Color:
            // The four components are passed on in order, so w ends up as the last component of
            // the colour.
            block.setColor(declared->id, {value.x, value.y, value.z, value.w});
            break;
        case PropertyType::Vector:
            block.setVector(declared->id, value);
            break;
        case PropertyType::Float:
            // Just x counts for a float: (0.5, 1, 1, 1) sets 0.5.
            block.setFloat(declared->id, value.x);
            break;
        case PropertyType::Texture:
            block.setTexture(declared->id, _textureValue);
            break;
        case PropertyType::Int:
            // Truncating first rounds toward zero: -1.7 becomes -1, where the floor alone would
            // give -2. For 1.7 both ways give 1.
            block.setInt(declared->id, FloorToInt(std::trunc(value.x)));
            break;
        }
        return {};
    }

    Handle<Renderer> _renderer;
    std::string _propertyName;
    // Holds the value for the colour, vector, float and int cases; the declared type decides which
    // components are read.
    Vector4 _vector4Value;
    Handle<Texture> _textureValue;
};

class SetSpriteRendererColorFromCode final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<SetSpriteRendererColorFromCode>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_spriteRenderer", &SetSpriteRendererColorFromCode::_spriteRenderer).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _spriteRenderer; }
    std::string debugName() const override {
        return format("SetSpriteRendererColorFromCode(_spriteRenderer: {}, _isNonSkippable: {})", _spriteRenderer,
                      ToString(isNonSkippable()));
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget, ActionRun run) override {
        // The colour comes from the run and not from a serialized field. Without one the sprite
        // keeps its colour and an error is logged.
        if (run.colorOverride) {
            _spriteRenderer->setColor(*run.colorOverride);
        } else {
            Log::Error("No color override provided for SetSpriteRendererColorFromCode");
        }
        return {};
    }

    Handle<SpriteRenderer> _spriteRenderer;
};

class ChangeBoxCollider2DSize final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeBoxCollider2DSize>& type) {
        type.base<TriggeredAction>();
        type.field("_collider", &ChangeBoxCollider2DSize::_collider).notNull();
        type.field("_size", &ChangeBoxCollider2DSize::_size);
        type.field("_offset", &ChangeBoxCollider2DSize::_offset);
    }

    AnyHandle ObjectForLogging() const override { return _collider; }
    std::string debugName() const override {
        return format("ChangeBoxCollider2DSize(_collider: {}, _size: {}, _offset: {}, _isNonSkippable: {})", _collider,
                      _size, _offset, ToString(isNonSkippable()));
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // Size and offset are both written on each run, so a field left at its default replaces
        // the collider's present value instead of keeping it.
        _collider->setSize(_size);
        _collider->setOffset(_offset);
        return {};
    }

    Handle<BoxCollider> _collider;
    Vector2 _size;
    Vector2 _offset;
};

/// Only carries its settings. A footprint is changed by the state kind of the same name.
class ChangeSortingData final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeSortingData>& type) {
        type.base<TriggeredAction>();
        // Nothing in this class dereferences the holder; it serves logging and debugName, so an
        // empty one does not stop the action.
        type.field("_holder", &ChangeSortingData::_holder);
        type.field("_sortingData", &ChangeSortingData::_sortingData);
        type.field("_tag", &ChangeSortingData::_tag);
    }

    AnyHandle ObjectForLogging() const override { return _holder; }
    std::string debugName() const override {
        return format("ChangeSortingData(_holder: {}, _sortingData: {}, _tag: {}, _isNonSkippable: {})", _holder,
                      _sortingData, _tag, ToString(isNonSkippable()));
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override { return {}; }

    Handle<InteractableObjectHolder> _holder;
    SortingData _sortingData;
    std::string _tag;
};

/// Turns a book, or any other paged scroller, to a page.
class ScrollToPage final : public TriggeredAction, public ICustomValidation {
public:
    static void describe(TypeBuilder<ScrollToPage>& type) {
        type.base<TriggeredAction>();
        type.field("_holder", &ScrollToPage::_holder).notNull();
        type.field("_pageIndex", &ScrollToPage::_pageIndex);
    }

    AnyHandle ObjectForLogging() const override { return _holder; }

    ValidationErrors Validate() const override {
        // The tests go from the holder to its scroller to the page, and the first failure returns.
        // This order matters, since a later test dereferences what an earlier one has found.
        if (!_holder || !dynamic_cast<const CustomInteractable*>(&_holder->interactableObject())) {
            return {{"Holder should be a CustomInteractable", ErrorCategory::Critical_BadSetup}};
        }
        const Handle<IButtonScroll> scroll = scrollOf(*_holder);
        if (!scroll) {
            return {{"Holder should have a ButtonScroll component", ErrorCategory::Critical_BadSetup}};
        }
        // Pages count from zero: with 5 pages, index 4 passes and index 5 is reported.
        if (_pageIndex >= scroll->pageCount()) {
            return {{format("Page index {} is out of bounds", _pageIndex), ErrorCategory::Critical_BadReferenceById}};
        }
        return {};
    }

private:
    // Validate and the action share this lookup, so both judge the same scroller. The handle is
    // empty when the object has no such property, and callers must test it.
    static Handle<IButtonScroll> scrollOf(const InteractableObjectHolder& holder) {
        return GetProperty<IButtonScroll>(holder.interactableObject().properties());
    }

    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // The type and scroller tests from Validate are repeated here, because an action can run
        // without having been validated. A failure ends in a log and the page stays as it is.
        if (!dynamic_cast<const CustomInteractable*>(&_holder->interactableObject())) {
            Log::Error("Holder should be a CustomInteractable", _holder);
            return {};
        }
        if (const Handle<IButtonScroll> scroll = scrollOf(*_holder)) {
            scroll->setPageIndex(_pageIndex);
        } else {
            Log::Error("Holder should have a ButtonScroll component", _holder);
        }
        return {};
    }

    Handle<InteractableObjectHolder> _holder;
    int _pageIndex = 0;
};

} // namespace

// The action classes live in an unnamed namespace, so this function is how they reach the registry
// from outside. A new action has to be added to the list.
void registerLookActions(TypeRegistry& types) {
    addActions<ChangeText, ChangeLegacyText, ChangeMaterial, ChangeMaterialBlockProperty,
               SetSpriteRendererColorFromCode, ChangeBoxCollider2DSize, ChangeSortingData, ScrollToPage>(types);
}

} // namespace dv::game
