#pragma once

#include "engine/assets/asset.h"
#include "engine/render/property_block.h"

#include <memory>
#include <span>

namespace dv::engine {

class GlProgram;

/// The rule that colours each pixel of a triangle: a `.glsl` file of the content, named by its address.
/// docs/authoring/pictures.md describes the format. Its properties are known at once; it is compiled when first drawn.
class Shader : public Asset {
public:
    struct Property {
        std::string name;
        PropertyId id;
        PropertyValue defaultValue;

        PropertyType type() const { return static_cast<PropertyType>(defaultValue.index()); }
    };

    /// The name of the engine's own shader: the picture times the vertex colour times "_Color".
    static constexpr std::string_view DEFAULT_NAME = "Sprites/Default";

    /// Throws when a property's declaration cannot be read.
    Shader(std::string name, std::string_view source);
    ~Shader() override;

    std::span<const Property> properties() const { return _properties; }
    /// Null when the shader has no such property.
    const Property* findProperty(PropertyId id) const;

    /// The source as GLSL proper, without the defaults.
    const std::string& code() const { return _code; }
    /// Whether it asks where in its sprite a pixel lies. Different sprites then cannot share a draw call.
    bool readsSpriteUv() const { return _readsSpriteUv; }
    /// Whether it reads the coordinate channels of meshes.
    bool readsChannels() const { return _readsChannels; }

private:
    friend class GlDevice;

    std::vector<Property> _properties;
    std::string _code;
    bool _readsSpriteUv = false;
    bool _readsChannels = false;
    mutable std::unique_ptr<GlProgram> _onDevice;
};

} // namespace dv::engine
