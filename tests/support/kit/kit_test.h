#pragma once

#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "kit/register_types.h"
#include "support/engine/inline_content.h"
#include "support/engine/ui_test.h"

namespace dv::test {

/// An engine fixture whose content may name the kit's types too.
template <class Fixture>
class WithKitTypes : public Fixture {
protected:
    void registerTypes(TypeRegistry& types) override { kit::registerTypes(types); }
};

using KitTest = WithKitTypes<AppTest>;

class KitUiTest : public WithKitTypes<UiTest> {
protected:
    engine::SceneObject& makeOnCanvas(std::string json) {
        return makeObject(std::move(json), {.parent = &canvas->sceneObject()});
    }
};

/// The component of the object, or of the descendant at `path`. Throws if there is none.
template <class T>
T& partOf(engine::SceneObject& root, std::string_view path = "") {
    return Handle(root.find(path))->template requireComponent<T>();
}

} // namespace dv::test
