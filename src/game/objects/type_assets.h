#pragma once

// Small data assets by which designers name kinds of things.

#include "services/bundles/asset_marker.h"

namespace dv::engine {
class Sprite;
}

namespace dv::game {

/// Objects of a lower priority are drawn behind those of a higher one, wherever they stand.
class SortingPriorityAsset final : public AssetMarkerType {
public:
    static void describe(TypeBuilder<SortingPriorityAsset>& type);

    int priority() const { return _priority; }

private:
    int _priority = 0;
};

class SurfaceType final : public AssetMarkerType {};

/// A kind of thing that liquid is poured from or into: a cup, a pot, a mouth.
class LiquidContainerType final : public AssetMarkerType {};

class HologramType final : public AssetMarkerTypeWithAssetId<HologramType> {};

/// Names one of the looks that an object can switch between.
class ManyVariantsType final : public AssetMarkerTypeWithAssetId<ManyVariantsType> {};

/// A kind of drink.
class LiquidType final : public AssetMarkerTypeWithAssetId<LiquidType> {
public:
    static void describe(TypeBuilder<LiquidType>& type);

    const Color& color() const { return _color; }

private:
    Color _color;
};

/// A kind of thing that floats in drinks.
class FloatersInLiquidType final : public AssetMarkerTypeWithAssetId<FloatersInLiquidType> {
public:
    static void describe(TypeBuilder<FloatersInLiquidType>& type);

    const Handle<Sprite>& sprite() const { return _sprite; }
    /// The colour of the stream when it is poured.
    const Color& flowColor() const { return _flowColor; }
    const Color& textureTint() const { return _textureTint; }

private:
    Handle<Sprite> _sprite;
    Color _flowColor{0, 0, 1};
    Color _textureTint = Color::white();
};

/// Names a tutorial, and counts on this device how often it was completed.
class TutorialId final : public Asset {
public:
    static void describe(TypeBuilder<TutorialId>& type);

    const std::string& prefValName() const { return _prefValName; }
    int timesTutorialWasShown() const;
    void setTimesTutorialWasShown(int times) const;
    bool wasCompletedOnce() const { return timesTutorialWasShown() > 0; }
    void CompleteTutorialOnce() const { setTimesTutorialWasShown(timesTutorialWasShown() + 1); }

private:
    std::string counterKey() const { return "totalTimesShown_" + _prefValName; }

    std::string _prefValName;
};

} // namespace dv::game
