#pragma once

#include "core/objects/owned.h"
#include "engine/assets/asset.h"
#include "engine/render/property_block.h"

namespace dv::engine {

class AssetFile;
class Shader;

/// A shader and values for its properties. One from the content is shared by everything that names it; `copy()` makes
/// a private one, which ends when its owner drops it.
class Material : public Asset {
public:
    /// Without a shader, the material draws with the default one.
    explicit Material(Handle<Shader> shader = {});

    /// Reads a ".material.json" file. Throws at the first thing wrong in it.
    static Owned<Material> load(const AssetFile& file);
    Owned<Material> copy() const;

    Shader& shader() const;
    void setShader(Handle<Shader> shader) { _shader = shader; }
    /// Whether it draws with the engine's own shader.
    bool usesDefaultShader() const { return !_shader; }
    /// Whether the two draw the same: one shader, the same values.
    bool drawsLike(const Material& other) const { return _shader == other._shader && _properties == other._properties; }

    /// Whether the shader declares the property.
    bool hasProperty(PropertyId id) const;
    PropertyBlock& properties() { return _properties; }
    const PropertyBlock& properties() const { return _properties; }

    /// Each getter gives the value set, else the shader's default, else zero.
    Color color(PropertyId id = MAIN_COLOR) const;
    Vector4 vector(PropertyId id) const;
    float number(PropertyId id) const;
    int integer(PropertyId id) const;
    Handle<Texture> texture(PropertyId id = MAIN_TEXTURE) const;
    TextureSlot textureSlot(PropertyId id = MAIN_TEXTURE) const;

    void setColor(PropertyId id, const Color& value) { _properties.setColor(id, value); }
    void setVector(PropertyId id, const Vector4& value) { _properties.setVector(id, value); }
    void setFloat(PropertyId id, float value) { _properties.setFloat(id, value); }
    void setInt(PropertyId id, int value) { _properties.setInt(id, value); }
    void setTexture(PropertyId id, Handle<Texture> texture) { _properties.setTexture(id, texture); }
    void setTextureOffset(PropertyId id, Vector2 offset);

private:
    template <class T>
    T valueOf(PropertyId id) const;

    Handle<Shader> _shader;
    PropertyBlock _properties;
};

} // namespace dv::engine
