#include "engine/render/material.h"

#include "engine/render/render_system.h"
#include "engine/render/shader.h"

namespace dv::engine {

Material::Material(Handle<Shader> shader) : _shader(shader) {}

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
    TextureSlot slot = textureSlot(id);
    slot.offset = offset;
    _properties.set(id, slot);
}

} // namespace dv::engine
