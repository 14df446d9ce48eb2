/*
 * Expands the authored recipes into one map from an unordered pair of template addresses to a
 * result, and uses it to replace two snapped objects by what they make. Recipe and
 * RecipeReplacements each turn into flat pairs, RecipesSO joins those lists, and Init resolves
 * them into the map that HandleRecipe searches, so no pair is found until Init has run.
 * HandleRecipe gathers what it needs from the two objects while they exist, destroys them, and
 * puts the result in the place of the lower one.
 */
#include "game/food/recipes.h"

#include "core/types/type_builder.h"
#include "game/food/food.h"
#include "game/food/food_settings.h"
#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/re_snap_union.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

// Appends the full cross product: 2 firsts and 3 seconds give 6 pairs, and an empty side gives
// none. ItemsPair sorts its two addresses, so it does not matter which span an item comes from.
void addAll(RecipePairs& pairs, std::span<const RecipeItem> firsts, std::span<const RecipeItem> seconds,
            const RecipeItem& result) {
    for (const RecipeItem& first : firsts) {
        for (const RecipeItem& second : seconds) {
            pairs.emplace_back(ItemsPair(first.address(), second.address()), result);
        }
    }
}

/// Takes off what the object carries, if that is just one thing.
InitHandle liftOnlyItem(const InteractableObjectBaseInit& init) {
    const auto holder = init.GetProperty<ICustomSnapperHolder>();
    const auto carried = holder ? holder->TryGetSnappedObjects() : std::vector<Handle<ICustomSnapper>>();
    // With several items there is no single one to hand on to the result, so nothing is unsnapped.
    // An object without a holder ends here too, with an empty list.
    if (carried.size() != 1) {
        return {};
    }
    carried.front()->TryUnsnap(true);
    return carried.front()->GetInit();
}

} // namespace

void Recipe::describe(TypeBuilder<Recipe>& type) {
    type.field("_item1", &Recipe::item1).nonEmpty();
    type.field("_item2", &Recipe::item2).nonEmpty();
    type.field("_result", &Recipe::result);
}

RecipePairs Recipe::ToRecipePairs() const {
    RecipePairs pairs;
    addAll(pairs, item1, item2, result);
    return pairs;
}

void RecipeReplacements::Pair::describe(TypeBuilder<Pair>& type) {
    type.field("_inputs", &Pair::inputs).nonEmpty();
    type.field("_result", &Pair::result);
}

void RecipeReplacements::describe(TypeBuilder<RecipeReplacements>& type) {
    type.field("_name", &RecipeReplacements::name);
    type.field("_startingItems", &RecipeReplacements::startingItems);
    type.field("_secondItemAndResult", &RecipeReplacements::secondItemAndResult);
}

RecipePairs RecipeReplacements::ToRecipePairs() const {
    RecipePairs pairs;
    for (const Pair& pair : secondItemAndResult) {
        addAll(pairs, startingItems, pair.inputs, pair.result);
        // The result of one pair also takes the inputs of the other pairs, which is how one
        // topping replaces another. With 1 starting item and 3 pairs of one input each, this gives
        // 3 pairs from the start and 3 * 2 = 6 swaps, 9 in all.
        for (const Pair& other : secondItemAndResult) {
            if (&other != &pair) {
                addAll(pairs, {&pair.result, 1}, other.inputs, other.result);
            }
        }
    }
    return pairs;
}

void RecipesSO::describe(TypeBuilder<RecipesSO>& type) {
    type.field("_actionsOnCraft", &RecipesSO::_actionsOnCraft);
    type.field("_recipes", &RecipesSO::_recipes);
    type.field("_recipeReplacements", &RecipesSO::_recipeReplacements);
}

RecipePairs RecipesSO::ToRecipePairs() const {
    RecipePairs pairs;
    for (const Recipe& recipe : _recipes) {
        std::ranges::move(recipe.ToRecipePairs(), std::back_inserter(pairs));
    }
    for (const RecipeReplacements& family : _recipeReplacements) {
        std::ranges::move(family.ToRecipePairs(), std::back_inserter(pairs));
    }
    return pairs;
}

void RecipesSO::Init(AudioManagerInit& audio) {
    _actionsOnCraft.InitializeWithAudio(audio);
    // Without this a second call would keep old results, because emplace does not overwrite.
    _resolvedRecipes.clear();
    for (const auto& [items, result] : ToRecipePairs()) {
        // For a repeated pair emplace returns the entry that is already there, so an equal result
        // passes silently and a different one is logged. ToRecipePairs lists plain recipes before
        // families, so a plain recipe wins over a family.
        if (const RecipeItem& kept = _resolvedRecipes.emplace(items, result).first->second; kept != result) {
            Log::Error(format("RecipesSO: `{}` and `{}` already make `{}`, so they cannot make `{}`.", items.item1,
                              items.item2, kept.addressStr(), result.addressStr()));
        }
    }
    Log::Debug(format("Loaded {} recipes.", _resolvedRecipes.size()));
}

InitHandle RecipesSO::HandleRecipe(ICustomSnapperHolder& holder, ICustomSnapper& snapper,
                                   const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit& lower = holder.GetInit();
    InteractableObjectBaseInit& upper = snapper.GetInit();
    const Option<TemplateAddress> lowerAddress = lower.maybeTemplateAddress();
    const Option<TemplateAddress> upperAddress = upper.maybeTemplateAddress();
    if (!lowerAddress || !upperAddress || lower.wasDestroyed() || upper.wasDestroyed()) {
        return {};
    }
    const auto recipe = _resolvedRecipes.find({*lowerAddress, *upperAddress});
    if (recipe == _resolvedRecipes.end()) {
        return {};
    }
    // Spawned before either input is touched, so a failed spawn leaves both objects as they were.
    InitHandle result = spawnInPlace(recipe->second.address(), lower.position3D(), commonArgs);
    if (!result) {
        return {};
    }

    // The place, the carried item, the foot and the colour must all be taken before the two
    // Destroy calls below.
    const Option<ReSnapUnion> place = ReSnapUnion::Create(lower, true);
    const InitHandle carried = liftOnlyItem(upper);
    const Vector3 position = lower.position3D();
    const Vector3 foot =
        lower.currentSortingData().GetSortingStartPositionWorld(position, lower.transform().localScale());
    const auto food = upper.GetProperty<IFood>();
    const Option<Color> color = food ? Some(food->GetColor()) : None;
    Spawning::Destroy(upper, *commonArgs.resolver, Spawning::DeletePurpose::Destroy, 0);
    Spawning::Destroy(lower, *commonArgs.resolver, Spawning::DeletePurpose::Destroy, 0);

    // Puts the sorting start of the result where that of the lower object was, so objects with
    // different origins stand on the same spot. With the foot at y 2 and a local start at y -0.5,
    // the result goes to y 2.5.
    result->getTransform().SetPosition3D(foot - result->currentSortingData().GetSortingStartPositionLocal());
    _actionsOnCraft.InvokeAction(position, commonArgs, sharedRun(false, color)).forget();

    if (const auto top = result->GetProperty<ICustomSnapperHolder>(); top && carried) {
        // It may go into a further recipe with the result.
        if (const InitHandle put = ReSnapUnion(ReSnapUnion::Holder{top, {}}).Resnap(*carried, commonArgs, false);
            put != carried) {
            result = put;
        }
    }
    return place ? place->Resnap(*result, commonArgs, false) : result;
}

} // namespace dv::game
