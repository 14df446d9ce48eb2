#pragma once

// What is in a container: up to three layers of drink, and one kind of thing that floats in them. These are plain
// values, and pouring stops when they no longer change, so their equality is exact.

#include "core/values/percentage.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

/// Equal but for rounding.
bool isSameColor(const Color& a, const Color& b);
/// Zero, or too small to be a normal number.
bool isNextToNothing(float fraction);

/// One layer. At 1 it fills the container.
struct DrinkState {
    Color color;
    Percentage percentage;

    DrinkState WithColor(const Color& other) const { return {other, percentage}; }
    DrinkState WithPercentage(Percentage other) const { return {color, other}; }
    std::string ToString() const;
    bool operator==(const DrinkState&) const = default;
};

struct FloaterState {
    /// The name of a `FloatersInLiquidType`.
    std::string floaterName;
    Percentage percentage;

    FloaterState WithFloaterName(std::string other) const { return {std::move(other), percentage}; }
    FloaterState WithPercentage(Percentage other) const { return {floaterName, other}; }
    std::string ToString() const;
    bool operator==(const FloaterState&) const = default;
};

/// The layers, bottom first. Mixing leaves no gaps between them, but a record may.
struct LiquidsState {
    using Drink = Option<DrinkState>;

    LiquidsState() = default;
    /// The colour when empty is that of the lowest drink.
    explicit LiquidsState(Drink drink1, Drink drink2 = None, Drink drink3 = None);
    LiquidsState(Drink drink1, Drink drink2, Drink drink3, const Color& colorWhenEmpty)
        : drink1(drink1), drink2(drink2), drink3(drink3), colorWhenEmpty(colorWhenEmpty) {}

    static LiquidsState empty() { return {}; }
    static LiquidsState fullOf(const Color& color) { return LiquidsState(DrinkState{color, Percentage(1)}); }
    /// The first three drinks of which there is anything.
    static LiquidsState CreateNonZeroState(std::span<const DrinkState> toCopyFrom, const Color& colorWhenEmpty);

    Drink drink1;
    Drink drink2;
    Drink drink3;
    /// Stands for the liquid while there is no bottom drink. It is not saved.
    Color colorWhenEmpty;

    /// It can exceed 1 while one drink makes room for another.
    float fillAmount() const;
    /// Clear when there is no drink.
    Color topColor() const;
    Color color1ForShaderOrWhenEmpty() const { return drink1 ? drink1->color : colorWhenEmpty; }
    bool hasDrinkOf(const Color& color) const;
    void FillList(std::vector<DrinkState>& toFill) const;
    std::vector<DrinkState> AllDrinksAllocating() const;

    // What the layered shader is given.
    Color color1ForShader() const { return drink1 ? drink1->color : Color(); }
    Color color2ForShader() const;
    Color color3ForShader() const { return topColor(); }
    float fill1ForShader() const;
    float fill2ForShader() const { return fillAmount(); }

    std::string ToString() const;
    bool operator==(const LiquidsState&) const = default;
};

struct LiquidContainerState {
    LiquidsState liquids;
    Option<FloaterState> floater = None;

    LiquidContainerState WithLiquids(const LiquidsState& other) const { return {other, floater}; }
    LiquidContainerState WithFloater(Option<FloaterState> other) const { return {liquids, std::move(other)}; }

    bool hasAnyLiquids() const { return liquids.fillAmount() > 0; }
    /// Also true for a bottom drink in which nothing floats.
    bool hasFloatersInIt() const { return liquids.drink1 || fillFloatersForShader() > 0; }
    float fillFloatersForShader() const { return floater ? floater->percentage.value() : 0; }

    std::string ToString() const;
    bool operator==(const LiquidContainerState&) const = default;
};

/// The two sides after a step of pouring.
struct LiquidTransfer {
    LiquidContainerState source;
    LiquidContainerState target;
};

class LiquidContainerSaveData final : public ISerializedInteractableSaveData {
public:
    explicit LiquidContainerSaveData(LiquidContainerState state) : state(std::move(state)) {}
    /// A drink or a floater that lacks one of its two keys is absent.
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const LiquidContainerState state;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::LiquidContainer; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
