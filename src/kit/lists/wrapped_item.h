#pragma once

#include "core/values/hash.h"
#include "core/values/same.h"
#include "engine/assets/instantiate.h"
#include "kit/lists/layout_entry.h"
#include "kit/lists/object_pool.h"
#include "kit/transforms/hierarchy.h"

// The kinds of entry that show a component. Make them with `WrappedItem::A`, at the end of this file.

namespace dv::kit {

/// An entry with a value, by which it is compared, and a component whose rectangle gives its anchors and size.
template <class Value>
class WrappedValue : public IDynamicLayoutEntry {
public:
    const Value& value() const { return *valueAs<Value>(); }

    Anchors anchors() const override { return _model->anchors(); }
    Vector2 rectSize() const override { return _model->size(); }
    const std::any& valueUntyped() const override { return _value; }
    bool equals(const IDynamicLayoutEntry& other) const override {
        return typeid(other) == typeid(*this) && Same(value(), *other.valueAs<Value>());
    }
    std::size_t hash() const override { return static_cast<std::size_t>(HashOf(value())); }

protected:
    WrappedValue(Value value, const Component& model)
        : _value(std::move(value)), _model(model.sceneObject().requireComponent<UiRect>()) {}

private:
    std::any _value;
    Handle<UiRect> _model;
};

/// Fills a new view. What it tracks ends when the view goes. If it throws, that is logged and the view is still shown.
template <class Value, class Template>
using ViewSetup = std::function<void(const Value&, Template&, const ITracker&)>;

/// Its view is a copy of a template, destroyed when it goes out of sight.
template <class Value, class Template>
class WrappedTemplateItem final : public WrappedValue<Value> {
public:
    WrappedTemplateItem(Value value, Handle<Template> viewTemplate, ViewSetup<Value, Template> setup)
        : WrappedValue<Value>(std::move(value), *viewTemplate), _template(viewTemplate), _setup(std::move(setup)) {}

    Handle<UiRect> InstantiateVisual(UiRect& parent, const ITracker& tracker) const override {
        Template& view = instantiate(*_template, {.parent = &parent.sceneObject()});
        const Handle<UiRect> rect = UiRect::of(view.sceneObject());
        try {
            _setup(this->value(), view, tracker);
        } catch (...) {
            Log::toConsole(LogT::Exception, messageOf(std::current_exception()));
        }
        return rect;
    }

    void DestroyVisual(Handle<UiRect> view) const override { DestroySafeSceneObject(view); }

private:
    Handle<Template> _template;
    ViewSetup<Value, Template> _setup;
};

/// Its view is borrowed from a pool, which is to make its views inside the layout's content.
template <class Value, class Template>
class WrappedPooledItem final : public WrappedValue<Value> {
public:
    WrappedPooledItem(Value value, Handle<Template> viewTemplate, ObjectPool<Template> pool,
                      ViewSetup<Value, Template> setup, std::function<Vector2()> getCustomRectSize)
        : WrappedValue<Value>(std::move(value), *viewTemplate),
          _pool(std::move(pool)),
          _setup(std::move(setup)),
          _getCustomRectSize(std::move(getCustomRectSize)) {}

    Handle<UiRect> InstantiateVisual(UiRect&, const ITracker& tracker) const override {
        const Handle<Template> view = _pool.get();
        const Handle<UiRect> rect = UiRect::of(view->sceneObject());
        try {
            _setup(this->value(), *view, tracker);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        tracker.Track([pool = _pool, view] { pool.release(view); });
        return rect;
    }

    Vector2 rectSize() const override {
        return _getCustomRectSize ? _getCustomRectSize() : WrappedValue<Value>::rectSize();
    }

private:
    ObjectPool<Template> _pool;
    ViewSetup<Value, Template> _setup;
    std::function<Vector2()> _getCustomRectSize;
};

/// Its view is an object that exists already. The layout moves it, but never hides or destroys it.
template <class Template>
class WrappedItemTesting final : public WrappedValue<Handle<Template>> {
public:
    explicit WrappedItemTesting(Handle<Template> item) : WrappedValue<Handle<Template>>(item, *item) {}

    Handle<UiRect> InstantiateVisual(UiRect&, const ITracker&) const override {
        return UiRect::of(this->value()->sceneObject());
    }
};

namespace WrappedItem {

template <class Value, class Template>
IDynamicLayoutEntry::Ref A(Value value, Handle<Template> viewTemplate,
                           std::type_identity_t<ViewSetup<Value, Template>> setup) {
    return std::make_shared<WrappedTemplateItem<Value, Template>>(std::move(value), viewTemplate, std::move(setup));
}

/// Without `getCustomRectSize` the entry has the template's size.
template <class Value, class Template>
IDynamicLayoutEntry::Ref A(Value value, Handle<Template> viewTemplate, ObjectPool<Template> pool,
                           std::type_identity_t<ViewSetup<Value, Template>> setup,
                           std::function<Vector2()> getCustomRectSize = {}) {
    return std::make_shared<WrappedPooledItem<Value, Template>>(std::move(value), viewTemplate, std::move(pool),
                                                                std::move(setup), std::move(getCustomRectSize));
}

} // namespace WrappedItem

} // namespace dv::kit
