#pragma once

#include "game/actions/triggered_actions.h"
#include "game/objects/references.h"
#include "game/snapping/snap_hooks.h"

namespace dv::game {

/// Two templates, whichever is put on which.
struct ItemsPair {
    ItemsPair(const TemplateAddress& a, const TemplateAddress& b)
        : item1(std::min(a.v, b.v)), item2(std::max(a.v, b.v)) {}

    std::string item1;
    std::string item2;

    auto operator<=>(const ItemsPair&) const = default;
};

using RecipeItem = InteractableObjectHolderBundleAssetRef;
using RecipePairs = std::vector<std::pair<ItemsPair, RecipeItem>>;

/// Any of the first items with any of the second.
struct Recipe {
    static void describe(TypeBuilder<Recipe>& type);

    RecipePairs ToRecipePairs() const;
    std::size_t combinations() const { return ToRecipePairs().size(); }

    std::vector<RecipeItem> item1;
    std::vector<RecipeItem> item2;
    RecipeItem result;
};

/// A family, such as the toppings of a pancake: each turns the plain one into its own result, and replaces any other.
struct RecipeReplacements {
    struct Pair {
        static void describe(TypeBuilder<Pair>& type);

        std::vector<RecipeItem> inputs;
        RecipeItem result;
    };

    static void describe(TypeBuilder<RecipeReplacements>& type);

    RecipePairs ToRecipePairs() const;
    std::size_t combinations() const { return ToRecipePairs().size(); }

    std::string name;
    std::vector<RecipeItem> startingItems;
    std::vector<Pair> secondItemAndResult;
};

/// The recipe book. When one spawned object is snapped onto another and the two make a recipe, the result takes the
/// place of the lower one.
class RecipesSO final : public Asset, public ISnapRecipes {
public:
    static void describe(TypeBuilder<RecipesSO>& type);

    /// For each location, when it opens. Of two results for one pair the first stays, and the other is logged.
    void Init(AudioManagerInit& audio);

    RecipePairs ToRecipePairs() const;
    std::size_t combinations() const { return ToRecipePairs().size(); }
    const std::map<ItemsPair, RecipeItem>& resolvedRecipes() const { return _resolvedRecipes; }

    Handle<InteractableObjectBaseInit> HandleRecipe(ICustomSnapperHolder& holder, ICustomSnapper& snapper,
                                                    const PostLoadInitCommonArgs& commonArgs) override;

private:
    TriggeredActionsWithTarget _actionsOnCraft;
    std::vector<Recipe> _recipes;
    std::vector<RecipeReplacements> _recipeReplacements;

    std::map<ItemsPair, RecipeItem> _resolvedRecipes;
};

} // namespace dv::game
