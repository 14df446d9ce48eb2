#pragma once

#include "game/food/food.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {

/// Holds some pieces, and turns into them when it is clicked. It opens once, and saves nothing.
class BagPropertyBase : public ISerializedInteractable {
public:
    using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

    static void describe(TypeBuilder<BagPropertyBase>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// Each piece is one of these, at random.
    std::span<const InteractableObjectHolderBundleAssetRef> items() const { return _items; }
    /// Several pieces of food on one spot are sliced, since they are about to be stacked.
    Objects SpawnAllPieces(Vector3 position, const PostLoadInitCommonArgs& args, float randomOffset) const;
    /// Opens it. The pieces are stacked where it was held, or scatter if it stood alone.
    void SliceAction(const PostLoadInitCommonArgs& args);

protected:
    /// Where the lowest piece goes: onto the holder, or else into the hand, or else onto the surface. Otherwise it
    /// falls.
    struct Place;

    void Initialize(InteractableObjectBaseInit& init) override;
    /// False when it is open already, or about to be destroyed.
    bool beginOpening();
    Place ownPlace() const;
    /// Replaces the bag by a stack of its pieces. On top goes `top`, or without one what lay on the bag.
    void spill(Vector3 position, Place place, Handle<InteractableObjectBaseInit> top,
               const PostLoadInitCommonArgs& args);

private:
    Task<> burst(CommonArgs args);

    int _itemsToSpawn = 4;
    std::vector<InteractableObjectHolderBundleAssetRef> _items;

    bool _isOpening = false;
};

/// A bag of food, such as a loaf. A knife opens it too, and so does stacking it with food or putting it where food is
/// cooked.
class FoodBag final : public BagPropertyBase,
                      public IFood,
                      public IFoodSource,
                      public ISnapBag,
                      public ISurfaceLandingHandler {
public:
    static void describe(TypeBuilder<FoodBag>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    /// That of its first kind of piece; clear when that is no food.
    Color GetColor() const override;
    Percentage stainChance() const override { return _stainChance.GetOrElse(Percentage()); }
    bool preventFromEating() const override { return _preventFromEatingWholeBag; }
    std::vector<TemplateAddress> itemTemplates() const override;

    bool TrySnappingToOtherBag(const IResolvedSnapTypePair& resolvedPairInitial, ICustomSnapperHolder& holder,
                               const PostLoadInitCommonArgs& args) override;
    bool HandleBagSnappingToThis(const IResolvedSnapTypePair& resolvedPairInitial, ICustomSnapper& snapper,
                                 const PostLoadInitCommonArgs& args) override;
    bool HandleSnappingToSurface(ISurface& surface, const PostLoadInitCommonArgs& args) override;

private:
    bool isStackingWith(const InteractableObjectBaseInit& other, const IResolvedSnapTypePair& pair) const;
    Task<> openAfterCut(CommonArgs args, CancellationToken token);
    Task<> loopSliceActions(CancellationToken token);

    bool _preventFromEatingWholeBag = false;
    Option<Percentage> _stainChance;
};

} // namespace dv::game
