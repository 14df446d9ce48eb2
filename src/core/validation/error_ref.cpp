/*
 * Turns the place of an error into text and finds the object it belongs to. `AsString` visits the
 * variant and lets overloading pick the `textOf` for the place held. Places that keep handles look
 * the names up at that moment, while a scene place already carries plain text.
 */
#include "core/validation/error_ref.h"

namespace dv {
namespace {

/// A scene object calls itself by its whole path; here only its own name is wanted.
std::string nameOf(const AnyHandle& object) {
    const std::string name = object.ToString();
    // "Root/Arm/Hand" gives "Hand". Without a slash `rfind` returns `npos`, and adding 1 wraps to
    // 0, so the whole name stays.
    return name.substr(name.rfind('/') + 1);
}

std::string textOf(const FieldBelowRef&) {
    return "field below";
}

std::string textOf(const SceneErrorRef& ref) {
    return format("[ScenePath={}, ObjetName={}, path={}]", ref.scenePath, ref.objectName, ref.path);
}

std::string textOf(const TemplateErrorRef& ref) {
    return format("[TemplateName={}, ObjectName={}, path={}]", nameOf(ref.templateObject), nameOf(ref.go), ref.path);
}

std::string textOf(const AssetErrorRef& ref) {
    return format("[AssetName={}, path={}]", nameOf(ref.asset), ref.path);
}

std::string textOf(const ObjectErrorRef& ref) {
    return format("[ObjectName={}, path={}]", nameOf(ref.o), ref.path);
}

} // namespace

SceneErrorRef::SceneErrorRef(std::string scenePath, std::string objectName, std::string path)
    : scenePath(std::move(scenePath)), objectName(std::move(objectName)), path(std::move(path)) {}

SceneErrorRef::SceneErrorRef(const Object& scene, const Object& object, std::string path)
    : SceneErrorRef(scene.debugName(), nameOf(AnyHandle(&object)), std::move(path)) {}

std::string ErrorRef::AsString() const {
    // A new alternative in `Place` needs its own `textOf`, or this stops compiling.
    return std::visit([](const auto& ref) { return textOf(ref); }, _place);
}

Option<Handle<Object>> ErrorRef::GetContext() const {
    if (const auto* ref = std::get_if<TemplateErrorRef>(&_place)) {
        // The template is the context, not the object `go` inside it.
        return Some(ref->templateObject);
    }
    if (const auto* ref = std::get_if<AssetErrorRef>(&_place)) {
        return Some(ref->asset);
    }
    if (const auto* ref = std::get_if<ObjectErrorRef>(&_place)) {
        return Some(ref->o);
    }
    // Reached by a field below and by a scene place, which hold no handle.
    return None;
}

} // namespace dv
