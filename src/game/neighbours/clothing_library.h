#pragma once

// What a neighbour wears: one sprite for each piece of the body, and the renderers that show it.

#include "core/types/type_fwd.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "game/forward.h"
#include "services/bundles/addresses.h"

namespace dv::engine {
class Material;
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

/// The layers that a piece covers: a set of flags.
enum class ClothingSlots { None = 0, Top = 1, Bottom = 2, Shoes = 4 };

constexpr ClothingSlots operator|(ClothingSlots a, ClothingSlots b) {
    return static_cast<ClothingSlots>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ClothingSlots operator&(ClothingSlots a, ClothingSlots b) {
    return static_cast<ClothingSlots>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool hasSlot(ClothingSlots slots, ClothingSlots slot) {
    return (static_cast<int>(slots) & static_cast<int>(slot)) != 0;
}
/// Every slot: one less than the next power of two after the last.
inline constexpr ClothingSlots ALL_CLOTHING_SLOTS = ClothingSlots::Top | ClothingSlots::Bottom | ClothingSlots::Shoes;

/// The sprites of one outfit, by the piece of the body that each dresses.
class ClothingLibraryAsset final : public Asset {
public:
    enum class ClothingCategory {
        Body = 0,
        Cape = 1,
        Pants = 2,
        Skirt = 3,
        RArm1 = 4,
        RArm2 = 5,
        RArm3A = 6,
        RArm3B = 7,
        LArm1 = 8,
        LArm2 = 9,
        LArm3A = 10,
        LArm3B = 11,
        RLeg1 = 12,
        RLeg2 = 13,
        RLeg3A = 14,
        RLeg3B = 15,
        LLeg1 = 16,
        LLeg2 = 17,
        LLeg3A = 18,
        LLeg3B = 19,
        Tail = 20,
    };

    struct ClothingPart {
        struct Options {
            static void describe(TypeBuilder<Options>& type);
            Handle<Material> _material;
            Handle<SceneObject> _animation;
        };

        static void describe(TypeBuilder<ClothingPart>& type);

        ClothingCategory clothingCategory = ClothingCategory::Body;
        /// May be empty, which shows nothing there.
        Handle<Sprite> sprite;
        Option<Options> _maybeOptions;
    };

    static void describe(TypeBuilder<ClothingLibraryAsset>& type);
    /// One empty part for each category, in order.
    ClothingLibraryAsset();

    /// The first part of that category; null when there is none.
    const ClothingPart* GetClothingPart(ClothingCategory category) const;

    std::vector<ClothingPart> clothingCategories;
};

using ClothingCategory = ClothingLibraryAsset::ClothingCategory;

/// Shows, on its own sprite renderer, the sprite that the current outfit has for its category.
class ClothingLibraryResolver final : public Component {
public:
    static void describe(TypeBuilder<ClothingLibraryResolver>& type);

    /// The outfit's sprite for the category; none when there is no outfit or it has no such part.
    void ApplySprite();
    const Handle<ClothingLibraryAsset>& clothingLibraryAsset() const { return _clothingLibraryAsset; }
    /// Shows it at once.
    void setClothingLibraryAsset(Handle<ClothingLibraryAsset> asset);
    ClothingCategory clothingCategory() const { return _clothingCategory; }

private:
    void onAttached() override;

    Handle<SpriteRenderer> _spriteRenderer;
    ClothingCategory _clothingCategory = ClothingCategory::Body;
    Handle<ClothingLibraryAsset> _clothingLibraryAsset;
};

/// One piece that a neighbour wears, as its record keeps it.
struct ClothingPiece {
    bool pantsOnTopOfShoes = false;
    TemplateAddress templateAddress;
    ClothingSlots clothingSlots = ClothingSlots::None;

    bool operator==(const ClothingPiece&) const = default;
};

/// The renderers of one clothing layer of a skeleton, which all show one outfit.
class ClothingLayer {
public:
    ClothingLayer() = default;
    /// Keeps those of the transforms that carry a resolver, in order.
    explicit ClothingLayer(std::span<const Handle<Transform>> transforms);

    std::vector<Handle<Transform>> transforms() const;
    /// Null clears every sprite of the layer.
    void Apply(Handle<ClothingLibraryAsset> asset);
    const Handle<ClothingLibraryAsset>& clothesLibraryAsset() const { return _clothesLibraryAsset; }

private:
    Handle<ClothingLibraryAsset> _clothesLibraryAsset;
    std::vector<Handle<ClothingLibraryResolver>> _clothingLibraryResolvers;
};

} // namespace dv::game
