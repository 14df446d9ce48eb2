/*
 * Loads materials from JSON and answers what value a property has. The shader decides both: it
 * says which properties may be named and, by the type of each default, how the JSON is read, so
 * `load` sets the shader before reading the rest. A getter looks in the material's own values,
 * then in the shader's defaults.
 */
#include "engine/render/material.h"

#include "core/types/field_reader.h"
#include "engine/assets/content_reader.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace dv::engine {
namespace {

// Tries the candidate addresses in order and returns the first that loads as a `T`.
template <class T>
Handle<T> readReference(const Json& json, const AssetFile& file) {
    for (const std::string& address : ContentReader(file).addressesFor(json.asString())) {
        if (const Handle<T> asset = assets().load<T>(address)) {
            return asset;
        }
    }
    throw JsonError(fmt::format("nothing fit has the address `{}`", json.asString()));
}

PropertyValue readValue(const Shader& shader, const Json::Member& member, const AssetFile& file) {
    const Shader::Property* property = shader.findProperty(member.key);
    if (!property) {
        throw JsonError(fmt::format("shader `{}` has no such property", shader.name()));
    }
    // The default is visited for its type alone: a `float` property is parsed as a number, a
    // texture slot as an address.
    return std::visit(
        [&]<class T>(const T&) -> PropertyValue {
            if constexpr (std::is_same_v<T, TextureSlot>) {
                return TextureSlot{readReference<Texture>(member.value, file)};
            } else {
                return fromJson<T>(member.value);
            }
        },
        property->defaultValue);
}

} // namespace

Material::Material(Handle<Shader> shader) : _shader(shader) {}

Owned<Material> Material::load(const AssetFile& file) {
    Owned<Material> material = makeOwned<Material>();
    const Json* shader = file.json().find("shader");
    // Naming the default shader leaves the handle empty, as leaving it out does, so
    // `usesDefaultShader` and `drawsLike` treat both the same.
    if (shader && shader->asString() != Shader::DEFAULT_NAME) {
        material->setShader(readReference<Shader>(*shader, file));
    }
    for (const Json::Member& member : file.json().members()) {
        // Compares addresses, since `shader` points at the value inside this same list.
        if (&member.value == shader) {
            continue;
        }
        try {
            material->_properties.set(member.key, readValue(material->shader(), member, file));
        } catch (const JsonError& error) {
            throw JsonError(member.key + ": " + error.what());
        }
    }
    return material;
}

Owned<Material> Material::copy() const {
    Owned<Material> copy = makeOwned<Material>(_shader);
    copy->setName(name());
    copy->_properties = _properties;
    return copy;
}

Shader& Material::shader() const {
    return _shader ? *_shader : renderSystem().defaultShader();
}

bool Material::hasProperty(PropertyId id) const {
    return shader().findProperty(id) != nullptr;
}

template <class T>
T Material::valueOf(PropertyId id) const {
    // `std::get_if` gives null for a null pointer and for another type, so a value stored as an
    // `int` is not seen by `number`, which falls back to the default.
    if (const T* value = std::get_if<T>(_properties.find(id))) {
        return *value;
    }
    const Shader::Property* property = shader().findProperty(id);
    const T* fallback = property ? std::get_if<T>(&property->defaultValue) : nullptr;
    return fallback ? *fallback : T();
}

Color Material::color(PropertyId id) const {
    return valueOf<Color>(id);
}

Vector4 Material::vector(PropertyId id) const {
    return valueOf<Vector4>(id);
}

float Material::number(PropertyId id) const {
    return valueOf<float>(id);
}

int Material::integer(PropertyId id) const {
    return valueOf<int>(id);
}

TextureSlot Material::textureSlot(PropertyId id) const {
    return valueOf<TextureSlot>(id);
}

Handle<Texture> Material::texture(PropertyId id) const {
    return textureSlot(id).texture;
}

void Material::setTextureOffset(PropertyId id, Vector2 offset) {
    // Starts from the slot in effect, so a texture that comes from the shader's default is stored
    // in the material along with the offset.
    TextureSlot slot = textureSlot(id);
    slot.offset = offset;
    _properties.set(id, slot);
}

} // namespace dv::engine
