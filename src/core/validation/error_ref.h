#pragma once

#include "core/objects/handle.h"
#include "core/values/option.h"

#include <variant>

// Where a validation error was found. `path` locates the faulty value inside the object. Objects are named when the
// text is printed, and a destroyed one as "null".

namespace dv {

struct FieldBelowRef {};

struct SceneErrorRef {
    SceneErrorRef(std::string scenePath, std::string objectName, std::string path);
    /// Takes the two names as they are now.
    SceneErrorRef(const Object& scene, const Object& object, std::string path);

    std::string scenePath;
    std::string objectName;
    std::string path;
};

struct TemplateErrorRef {
    Handle<Object> templateObject;
    Handle<Object> go;
    std::string path;
};

struct AssetErrorRef {
    Handle<Object> asset;
    std::string path;
};

struct ObjectErrorRef {
    Handle<Object> o;
    std::string path;
};

using SceneObjectErrorRef = ObjectErrorRef;

/// Any one of the above.
class ErrorRef {
    using Place = std::variant<FieldBelowRef, SceneErrorRef, TemplateErrorRef, AssetErrorRef, ObjectErrorRef>;

public:
    template <class Ref>
        requires(!std::is_same_v<Ref, ErrorRef> && std::is_convertible_v<Ref, Place>)
    ErrorRef(Ref ref) : _place(std::move(ref)) {}

    std::string AsString() const;
    /// The object that the error belongs to.
    Option<Handle<Object>> GetContext() const;

private:
    Place _place;
};

} // namespace dv
