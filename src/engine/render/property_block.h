#pragma once

#include "core/math/color.h"
#include "core/math/vector.h"
#include "core/objects/handle.h"
#include "core/values/option.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dv::engine {

class Sprite;
class Texture;

/// The name of a shader property, reduced to a number. A `constexpr` one costs nothing to use.
class PropertyId {
public:
    constexpr PropertyId(std::string_view name) {
        for (const char letter : name) {
            _hash = (_hash ^ static_cast<std::uint8_t>(letter)) * 0x100000001b3;
        }
    }
    constexpr PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    bool operator==(const PropertyId&) const = default;

private:
    std::uint64_t _hash = 0xcbf29ce484222325;
};

/// The picture and the tint, which every shader that ships with the engine has.
inline constexpr PropertyId MAIN_TEXTURE = "_MainTex";
inline constexpr PropertyId MAIN_COLOR = "_Color";

/// A texture and how coordinates map onto it: `uv * scale + offset`.
struct TextureSlot {
    /// The same picture on another texture, and how the same coordinates map onto it there.
    struct Copy {
        Handle<Texture> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};

        bool operator==(const Copy&) const = default;
    };

    Handle<Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    /// Other pages that hold the same picture. A draw samples the first of `texture` and these that the rest of its
    /// list samples too, else the first that is on the device already, else `texture`: a picture that the build has
    /// also put on the page of the pictures it is drawn among brings no page of its own onto the device for itself.
    std::vector<Copy> copies;

    /// Maps the unit square onto the sprite's part of its atlas, and onto its part of each page that holds a copy.
    static TextureSlot of(const Sprite& sprite);

    bool operator==(const TextureSlot&) const = default;
};

enum class PropertyType { Color, Vector, Float, Texture, Int };
/// The alternatives are in the order of `PropertyType`.
using PropertyValue = std::variant<Color, Vector4, float, TextureSlot, int>;

/// Values for shader properties, by name. A shader takes each of its properties from the first that has it: the
/// renderer's block, the material, the global block (`RenderSystem::globals`), its own default.
class PropertyBlock {
public:
    void setColor(PropertyId id, const Color& value) { set(id, value); }
    void setVector(PropertyId id, const Vector4& value) { set(id, value); }
    void setFloat(PropertyId id, float value) { set(id, value); }
    void setInt(PropertyId id, int value) { set(id, value); }
    /// The whole texture; use `set` with a `TextureSlot` for a part of one.
    void setTexture(PropertyId id, Handle<Texture> texture);
    void set(PropertyId id, PropertyValue value);
    void remove(PropertyId id);
    void clear() { _entries.clear(); }

    /// Null when the block does not hold the property.
    const PropertyValue* find(PropertyId id) const;
    /// None when the block holds no value of that type under the name.
    template <class T>
    Option<T> get(PropertyId id) const {
        if (const T* value = std::get_if<T>(find(id))) {
            return *value;
        }
        return None;
    }
    bool empty() const { return _entries.empty(); }
    std::span<const std::pair<PropertyId, PropertyValue>> entries() const { return _entries; }

    bool operator==(const PropertyBlock&) const = default;

private:
    std::vector<std::pair<PropertyId, PropertyValue>> _entries;
};

} // namespace dv::engine
