/*
 * Dresses a skeleton by swapping the sprites of its body parts. A library asset holds one outfit
 * as a list of parts by category, a resolver on each body part shows the sprite for its own
 * category, and a layer hands one outfit to a whole group of resolvers. A change travels from
 * ClothingLayer::Apply through setClothingLibraryAsset to ApplySprite, which sets the renderer at
 * once.
 */
#include "game/neighbours/clothing_library.h"

#include "core/types/enum_values.h"
#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace dv::game {

void ClothingLibraryAsset::ClothingPart::Options::describe(TypeBuilder<Options>& type) {
    type.field("_material", &Options::_material);
    type.field("_animation", &Options::_animation);
}

void ClothingLibraryAsset::ClothingPart::describe(TypeBuilder<ClothingPart>& type) {
    type.field("clothingCategory", &ClothingPart::clothingCategory);
    type.field("sprite", &ClothingPart::sprite);
    type.field("_maybeOptions", &ClothingPart::_maybeOptions);
}

void ClothingLibraryAsset::describe(TypeBuilder<ClothingLibraryAsset>& type) {
    type.field("clothingCategories", &ClothingLibraryAsset::clothingCategories);
}

ClothingLibraryAsset::ClothingLibraryAsset() {
    for (const ClothingCategory category : enumValues<ClothingCategory>()) {
        ClothingPart part;
        part.clothingCategory = category;
        clothingCategories.push_back(part);
    }
}

// The pointer leads into clothingCategories, so it must not be kept across a change to that
// vector. With two parts of one category, the later one is never found.
const ClothingLibraryAsset::ClothingPart* ClothingLibraryAsset::GetClothingPart(ClothingCategory category) const {
    const auto found = std::ranges::find(clothingCategories, category, &ClothingPart::clothingCategory);
    return found == clothingCategories.end() ? nullptr : &*found;
}

void ClothingLibraryResolver::describe(TypeBuilder<ClothingLibraryResolver>& type) {
    type.base<Component>();
    type.field("spriteRenderer", &ClothingLibraryResolver::_spriteRenderer);
    type.field("clothingCategory", &ClothingLibraryResolver::_clothingCategory);
    type.field("clothingLibraryAsset", &ClothingLibraryResolver::_clothingLibraryAsset);
}

void ClothingLibraryResolver::onAttached() {
    // A renderer that is already set is kept; the one on the same scene object is only the
    // fallback.
    if (!_spriteRenderer) {
        _spriteRenderer = sceneObject().component<SpriteRenderer>();
    }
}

void ClothingLibraryResolver::ApplySprite() {
    // An outfit can arrive before onAttached has run, so the renderer is looked for here as well.
    if (!_spriteRenderer) {
        _spriteRenderer = sceneObject().component<SpriteRenderer>();
        if (!_spriteRenderer) {
            return;
        }
    }
    const ClothingLibraryAsset::ClothingPart* part =
        _clothingLibraryAsset ? _clothingLibraryAsset->GetClothingPart(_clothingCategory) : nullptr;
    // The sprite is set even when nothing was found. If the new outfit has no Tail part, the tail
    // of the previous outfit is cleared rather than left showing.
    _spriteRenderer->setSprite(part ? part->sprite : Handle<Sprite>());
}

void ClothingLibraryResolver::setClothingLibraryAsset(Handle<ClothingLibraryAsset> asset) {
    _clothingLibraryAsset = asset;
    ApplySprite();
}

ClothingLayer::ClothingLayer(std::span<const Handle<Transform>> transforms) {
    for (const Handle<Transform>& transform : transforms) {
        if (!transform) {
            continue;
        }
        // Transforms without a resolver are dropped, so positions in this list need not match
        // those in the span.
        if (auto* resolver = transform->sceneObject().component<ClothingLibraryResolver>()) {
            _clothingLibraryResolvers.emplace_back(*resolver);
        }
    }
}

std::vector<Handle<Transform>> ClothingLayer::transforms() const {
    std::vector<Handle<Transform>> result;
    for (const auto& resolver : _clothingLibraryResolvers) {
        // A resolver whose handle has become empty is passed over, so the result can be shorter
        // than the layer was at first.
        if (resolver) {
            result.emplace_back(resolver->sceneObject().transform());
        }
    }
    return result;
}

void ClothingLayer::Apply(Handle<ClothingLibraryAsset> asset) {
    // Remembered even if no resolver is left to show it, so clothesLibraryAsset reports the last
    // outfit asked for.
    _clothesLibraryAsset = asset;
    for (const auto& resolver : _clothingLibraryResolvers) {
        if (resolver) {
            resolver->setClothingLibraryAsset(asset);
        }
    }
}

} // namespace dv::game
