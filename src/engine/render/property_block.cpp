/*
 * Looks properties up by walking a short list of id and value pairs, in which `set` keeps one
 * entry for each id.
 */
#include "engine/render/property_block.h"

#include "engine/render/sprite.h"

namespace dv::engine {

// A sprite at (0.5, 0.25) with size (0.25, 0.5) gives that size as scale and that corner as
// offset, so uv (1, 1) lands on (0.75, 0.75).
TextureSlot TextureSlot::of(const Sprite& sprite) {
    TextureSlot slot{sprite.texture(), sprite.uvRect().size(), sprite.uvRect().min()};
    for (const Sprite::Copy& copy : sprite.copies()) {
        slot.copies.push_back({copy.texture, copy.uvRect.size(), copy.uvRect.min()});
    }
    return slot;
}

void PropertyBlock::setTexture(PropertyId id, Handle<Texture> texture) {
    set(id, TextureSlot{texture});
}

void PropertyBlock::set(PropertyId id, PropertyValue value) {
    for (auto& [name, held] : _entries) {
        if (name == id) {
            held = std::move(value);
            return;
        }
    }
    _entries.emplace_back(id, std::move(value));
}

void PropertyBlock::remove(PropertyId id) {
    std::erase_if(_entries, [id](const auto& entry) { return entry.first == id; });
}

// The pointer leads into the vector, so a later `set`, `remove` or `clear` may leave it dangling.
const PropertyValue* PropertyBlock::find(PropertyId id) const {
    for (const auto& [name, held] : _entries) {
        if (name == id) {
            return &held;
        }
    }
    return nullptr;
}

} // namespace dv::engine
