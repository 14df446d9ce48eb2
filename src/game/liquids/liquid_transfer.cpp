// One frame of mixing. Every pouring, drinking and filling in the game goes through it.

#include "game/liquids/liquid_container.h"

#include "core/collections/pooled.h"
#include "core/collections/sequences.h"
#include "core/text/debug_text.h"
#include "core/text/strings.h"
#include "engine/loop/application.h"

namespace dv::game {
namespace {

using Drinks = std::vector<DrinkState>;

// As many as LiquidsState can hold. CreateNonZeroState keeps the lowest of a longer list, so
// addNewLayers has to trim from the bottom for a new colour to survive.
constexpr std::size_t MOST_LAYERS = 3;
/// What a colour starts with in a container that lacks it.
constexpr float NEW_LAYER = 1e-5f;

struct Diagnostics {
    bool enabled = false;
};

/// A colour that both sides have, with the target's layer as it was before this step.
struct Match {
    // Points into the merged source list. That list keeps its length and order for the whole step,
    // so the index stays valid.
    std::size_t sourceIndex;
    DrinkState target;

    std::string ToString() const { return format("(sourceIndex={}, target={})", sourceIndex, target); }
};

std::string textOf(const Color& color) {
    return ToStringWithHtmlTagsColoring(color);
}

std::string listOf(const auto& items) {
    return MkStr(ToVector(items, [](const auto& item) { return item.ToString(); }), ", ");
}

float totalOf(const Drinks& drinks) {
    float total = 0;
    for (const DrinkState& drink : drinks) {
        total += drink.percentage.value();
    }
    return total;
}

// Searches from the bottom up and gives end() when the colour is missing, which callers must check
// before they use the layer.
Drinks::iterator findLayer(Drinks& drinks, const Color& color) {
    return std::ranges::find_if(drinks, [&](const DrinkState& drink) { return isSameColor(drink.color, color); });
}

/// Layers of one colour, as recolouring leaves them, become one. Otherwise each would overwrite the other.
void fillMerged(const LiquidsState& liquids, Drinks& drinks) {
    liquids.FillList(drinks);
    for (auto drink = drinks.begin(); drink != drinks.end();) {
        // A drink that finds itself is the lowest of its colour and stays. Red 0.2, blue 0.3, red
        // 0.1 becomes red 0.3, blue 0.3.
        if (const auto first = findLayer(drinks, drink->color); first < drink) {
            first->percentage = first->percentage + drink->percentage;
            drink = drinks.erase(drink);
        } else {
            ++drink;
        }
    }
}

/// Moves the drinks. Each colour is entitled to an equal share of the target, and those above theirs make room.
class Mixing {
public:
    Mixing(const LiquidsState& source, const LiquidsState& target, bool allowFillingSameLiquidAgain, bool logs)
        : _allowFillingSameLiquidAgain(allowFillingSameLiquidAgain), _logs(logs) {
        fillMerged(source, *sourceDrinks);
        fillMerged(target, *targetDrinks);
    }

    // The order matters: new layers come from what match found only in the source, measure needs
    // the final number of layers for the share, and amounts needs both the share and the total.
    // The total is not measured again, so space freed by shrink enters it only in the next step.
    void run(float mostToMove) {
        match();
        addNewLayers();
        measure();
        const auto [amountToAdd, amountToRemove] = amounts(mostToMove);
        shrink(amountToRemove);
        grow(amountToAdd);
    }

    Pooled<Drinks> sourceDrinks;
    Pooled<Drinks> targetDrinks;

private:
    // Takes a function instead of a text, so that the costly formatting runs only while logging is
    // on.
    void log(const auto& message) const {
        if (_logs) {
            Log::Error(message());
        }
    }

    void match() {
        for (const DrinkState& drink : *targetDrinks) {
            if (const auto same = std::ranges::find(*sourceDrinks, drink.color, &DrinkState::color);
                same != sourceDrinks->end()) {
                _matchedDrinks->push_back({static_cast<std::size_t>(same - sourceDrinks->begin()), drink});
            } else {
                _targetOnlyDrinks->push_back(drink);
            }
        }
        for (std::size_t i = 0; i < sourceDrinks->size(); ++i) {
            if (std::ranges::find(*_matchedDrinks, i, &Match::sourceIndex) == _matchedDrinks->end()) {
                _sourceOnlyDrinks->push_back(i);
            }
        }
        log([&] {
            return format("MatchWithIndex:\nmatchedDrinks: {}\nsourceOnlyDrinks: {}\ntargetOnlyDrinks: {}",
                          listOf(*_matchedDrinks),
                          listOf(ToVector(*_sourceOnlyDrinks, [&](std::size_t i) { return (*sourceDrinks)[i]; })),
                          listOf(*_targetOnlyDrinks));
        });
    }

    void addNewLayers() {
        // A new colour goes on top as a tiny seed and joins the matched drinks, so that it grows
        // like the others. If A, B, C gains D, the bottom layer A is dropped and B, C, D remain.
        for (const std::size_t i : *_sourceOnlyDrinks) {
            const DrinkState layer{(*sourceDrinks)[i].color, Percentage(NEW_LAYER)};
            targetDrinks->push_back(layer);
            _matchedDrinks->push_back({i, layer});
            if (targetDrinks->size() > MOST_LAYERS) {
                // A dropped layer that only the target had must leave this list too, or measure
                // would still count it as part of the fill.
                if (const auto only = findLayer(*_targetOnlyDrinks, targetDrinks->front().color);
                    only != _targetOnlyDrinks->end()) {
                    _targetOnlyDrinks->erase(only);
                }
                targetDrinks->erase(targetDrinks->begin());
            }
            log([&] {
                const auto brief = [](const DrinkState& d) { return format("{}-{}", textOf(d.color), d.percentage); };
                return format("Adding new drink {} now: {}", textOf(layer.color),
                              MkStr(ToVector(*targetDrinks, brief), ", "));
            });
        }
    }

    void measure() {
        for (const Match& match : *_matchedDrinks) {
            _newFillAmount += match.target.percentage.value();
        }
        _newFillAmount += totalOf(*_targetOnlyDrinks);
        // Three layers give a share of about 0.333. The lower bound of 1 avoids a division by zero
        // when both sides are empty.
        _share = 1.f / static_cast<float>(std::max<std::size_t>(targetDrinks->size(), 1));
    }

    // With two layers the share is 0.5, so a drink at 0.7 can shrink and one at 0.4 cannot. When
    // refilling is allowed, even the smaller one gives way.
    bool isReducible(const DrinkState& drink) const {
        return _allowFillingSameLiquidAgain || drink.percentage.value() > _share;
    }

    /// Negative for a layer above its share of a target that is too full. It then flows back.
    float roomFor(const Match& match, const DrinkState& layer) {
        // Takes the larger of the free space and the distance to the cap, but no more than the
        // source has. A new red over blue 0.8 finds only 0.2 free, yet about 0.5 up to its share,
        // so the total may pass 1 while blue shrinks. Red 0.7 with blue 0.5 gets -0.2.
        const float cap = _allowFillingSameLiquidAgain ? 1 : _share;
        return std::min((*sourceDrinks)[match.sourceIndex].percentage.value(),
                        std::max(1 - _newFillAmount, cap - layer.percentage.value()));
    }

    /// How much each layer may grow, and how much each shrinks.
    std::pair<float, float> amounts(float mostToMove) {
        int reduceCount = 0;
        float reduceSum = 0;
        for (const DrinkState& drink : *_targetOnlyDrinks) {
            if (isReducible(drink)) {
                const float excess = drink.percentage.value() - (_allowFillingSameLiquidAgain ? 0 : _share);
                ++reduceCount;
                // The two sums are only reported in the log; the counts are what decide the
                // amounts.
                reduceSum += excess;
                log([&] {
                    return format("Possible to reduce {} by {} from {}", textOf(drink.color), Percentage(excess),
                                  drink.percentage);
                });
            }
        }
        int addCount = 0;
        float addSum = 0;
        for (const Match& match : *_matchedDrinks) {
            const auto layer = findLayer(*targetDrinks, match.target.color);
            if (const float possible = layer == targetDrinks->end() ? 0 : roomFor(match, *layer); possible > 0) {
                ++addCount;
                addSum += possible;
                log([&] { return format("Possible to add {} by {}", textOf(layer->color), Percentage(possible)); });
            }
        }

        // When something has to shrink, half of the step goes to shrinking and half to growing.
        // With 0.02 to move, one shrinking layer and two growing ones, 0.01 is removed and each of
        // the two may grow by 0.005.
        const int div = reduceCount > 0 ? 2 : 1;
        const float base = mostToMove / static_cast<float>(div);
        const float toAdd = base / static_cast<float>(std::max(addCount, 1));
        // If nothing can grow and the target is not overfull, nothing is removed either. Otherwise
        // an empty source would make the target's drinks dwindle. An overfull target goes on
        // shrinking until it fits.
        const float toRemove =
            addCount == 0 && _newFillAmount <= 1 ? 0 : base / static_cast<float>(std::max(reduceCount, 1));
        log([&] {
            return format("amountToAdd={}, amountToRemove={}, maxPossibleAmountToReduce={}, maxPossibleAmountToAdd={}, "
                          "count={}, newFillAmount={}, maxPossibleAmountToAddCount={}, "
                          "maxPossibleAmountToReduceCount={}, div={}",
                          toAdd, toRemove, reduceSum, addSum, addCount + reduceCount, _newFillAmount, addCount,
                          reduceCount, div);
        });
        return {toAdd, toRemove};
    }

    void shrink(float amountToRemove) {
        // Whether a drink shrinks is judged by its amount before the step. What it loses is not
        // added to the source.
        for (const DrinkState& drink : *_targetOnlyDrinks) {
            if (const auto layer = findLayer(*targetDrinks, drink.color);
                isReducible(drink) && layer != targetDrinks->end()) {
                const Percentage before = layer->percentage;
                layer->percentage = Percentage(MoveTowards(before.value(), 0, amountToRemove));
                log([&] {
                    return format("Transferring2 {} from {} to {}", textOf(drink.color), before, layer->percentage);
                });
            }
        }
    }

    void grow(float amountToAdd) {
        for (const Match& match : *_matchedDrinks) {
            const Color& color = match.target.color;
            const auto layer = findLayer(*targetDrinks, color);
            // A matched colour can lack a layer here, because addNewLayers may have dropped it
            // from the bottom.
            if (layer == targetDrinks->end()) {
                log([&] {
                    return format("Skipping transfer of {} becuase not found! other: {}", textOf(color),
                                  listOf(*targetDrinks));
                });
                continue;
            }
            Percentage& left = (*sourceDrinks)[match.sourceIndex].percentage;
            // The step limits only growth. A negative room passes through whole, so a layer with
            // -0.2 gives back its entire excess at once.
            const float amt = std::min(amountToAdd, roomFor(match, *layer));
            if (isNextToNothing(amt)) {
                log([&] {
                    return format("Skipping transfer of {} from {} to {};     amt={}", textOf(color), left,
                                  layer->percentage, amt);
                });
                continue;
            }
            const Percentage grown(MoveTowards(match.target.percentage.value(), 1, amt));
            const Percentage drained(MoveTowards(left.value(), 0, amt));
            log([&] {
                return format("Transferring {} from {} to {} and target {} to {};     amountToAdd={}, left={}",
                              textOf(color), left, drained, layer->percentage, grown, amountToAdd,
                              1 - totalOf(*targetDrinks));
            });
            *layer = {color, grown};
            // This is a reference into the source list, so the assignment is what drains the
            // source by the amount that the layer gained.
            left = drained;
        }
    }

    bool _allowFillingSameLiquidAgain;
    bool _logs;
    Pooled<std::vector<Match>> _matchedDrinks;
    Pooled<std::vector<std::size_t>> _sourceOnlyDrinks;
    Pooled<Drinks> _targetOnlyDrinks;
    float _newFillAmount = 0;
    float _share = 1;
};

/// Floaters of another kind replace those of the target.
void moveFloater(Option<FloaterState>& source, Option<FloaterState>& target, float mostToMove) {
    if (!source) {
        return;
    }
    const float left = source->percentage.value();
    const bool isSameKind = target && target->floaterName == source->floaterName;
    // Only floaters of the same kind are limited by the room left. With another kind the target
    // starts over: 0.5 of one poured onto 0.8 of another, at 0.01 a step, leaves 0.01 of the new
    // kind and 0.49 in the source.
    const float amt =
        isSameKind ? std::min({mostToMove, left, 1 - target->percentage.value()}) : std::min(mostToMove, left);
    if (isNextToNothing(amt)) {
        return;
    }
    // The target must be set first, since it is built from the source, which the next line may
    // clear.
    target = source->WithPercentage(Percentage(isSameKind ? MoveTowards(target->percentage.value(), 1, amt) : amt));
    source = left - amt > 0 ? Some(source->WithPercentage(Percentage(MoveTowards(left, 0, amt)))) : None;
}

} // namespace

// Returns a reference, so a caller switches the logging by assigning to it.
bool& LiquidContainer::logTransferLiquids() {
    return app().local<Diagnostics>().enabled;
}

LiquidTransfer LiquidContainer::TransferLiquids(const State& source, const State& target, float maxTransferSpeed,
                                                bool allowFillingSameLiquidAgain) {
    const bool logs = logTransferLiquids();
    if (logs) {
        Log::Error(format("------------TransferLiquids------------\nallowFillingSameLiquidAgain: {}\n{}\n{}",
                          allowFillingSameLiquidAgain, source, target));
    }
    // The speed is a fraction of a container per second: 0.5 at a frame of 0.02 seconds moves at
    // most 0.01.
    const float mostToMove = maxTransferSpeed * clocks().deltaTime();
    Mixing mixing(source.liquids, target.liquids, allowFillingSameLiquidAgain, logs);
    mixing.run(mostToMove);

    // Layers that ran dry are dropped here. The bottom colour from before the step becomes the
    // colour when empty, so a container that has just been drained still remembers its drink.
    LiquidTransfer result{source.WithLiquids(LiquidsState::CreateNonZeroState(
                              *mixing.sourceDrinks, source.liquids.color1ForShaderOrWhenEmpty())),
                          target.WithLiquids(LiquidsState::CreateNonZeroState(
                              *mixing.targetDrinks, target.liquids.color1ForShaderOrWhenEmpty()))};
    if (logs) {
        Log::Error(format("sourceResult={} targetResult={}", result.source.liquids, result.target.liquids));
    }
    moveFloater(result.source.floater, result.target.floater, mostToMove);
    return result;
}

} // namespace dv::game
