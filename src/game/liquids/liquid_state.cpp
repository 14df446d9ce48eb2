/*
 * Turns up to three layers of drink into the amounts and colours that a fill is drawn from, and
 * carries them to and from saved records. The drinks are held bottom first and each may be absent,
 * so the small helpers read an absent one as a fraction of 0 or a default colour. Reading and
 * writing share the key names below, and restoring hands the record to the container that it
 * belongs to.
 */
#include "game/liquids/liquid_state.h"

#include "core/text/debug_text.h"
#include "game/liquids/liquid_container.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"

namespace dv::game {
namespace {

struct DrinkKeys {
    std::string_view color;
    std::string_view fillAmount;
};

constexpr DrinkKeys DRINK1{"clr", "lqd"};
constexpr DrinkKeys DRINK2{"clr2", "lqd2"};
constexpr DrinkKeys DRINK3{"clr3", "lqd3"};
constexpr std::string_view FLOATER_TYPE = "ft";
constexpr std::string_view FLOATER_FILL = "ftf";

using Drink = LiquidsState::Drink;

float fractionOf(const Drink& drink) {
    return drink ? drink->percentage.value() : 0;
}

Color firstColorOf(const Drink& first, const Drink& second, const Drink& third) {
    const Drink& found = first ? first : second ? second : third;
    return found ? found->color : Color();
}

Drink readDrink(const Json& obj, DrinkKeys keys) {
    const Json* color = optionalMember(obj, keys.color);
    const Json* fill = optionalMember(obj, keys.fillAmount);
    return color && fill ? Some(DrinkState{readColor(*color), Percentage(fill->asFloat())}) : None;
}

void writeDrink(Json& obj, DrinkKeys keys, const Drink& drink) {
    if (drink) {
        obj[keys.color] = toJson(drink->color);
        obj[keys.fillAmount] = drink->percentage.value();
    }
}

} // namespace

// Compares the squared distance over all four channels, alpha included, which allows a distance of
// about 0.00001. One step of an 8-bit channel, 1/255 or about 0.004, already makes another colour.
bool isSameColor(const Color& a, const Color& b) {
    const Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}

// The bound is about 1.1e-44, eight of the smallest steps a float can take. A layer of 0.00001 is
// far above it and stays.
bool isNextToNothing(float fraction) {
    return std::abs(fraction) < 8 * std::numeric_limits<float>::denorm_min();
}

std::string DrinkState::ToString() const {
    return format("DrinkState(color: {}, percentage: {})", ToStringWithHtmlTagsColoring(color), percentage);
}

std::string FloaterState::ToString() const {
    return format("FloaterState(floaterName: {}, percentage: {})", floaterName, percentage);
}

LiquidsState::LiquidsState(Drink drink1, Drink drink2, Drink drink3)
    : LiquidsState(drink1, drink2, drink3, firstColorOf(drink1, drink2, drink3)) {}

LiquidsState LiquidsState::CreateNonZeroState(std::span<const DrinkState> toCopyFrom, const Color& colorWhenEmpty) {
    std::array<Drink, 3> kept;
    std::size_t count = 0;
    for (const DrinkState& drink : toCopyFrom) {
        // Packs what is left downwards: 0, 0.3 and 0.2 become a first and a second drink without a
        // third. Once three are kept, the rest of the list is ignored.
        if (count < kept.size() && !isNextToNothing(drink.percentage.value())) {
            kept[count++] = drink;
        }
    }
    return {kept[0], kept[1], kept[2], colorWhenEmpty};
}

float LiquidsState::fillAmount() const {
    return fractionOf(drink1) + fractionOf(drink2) + fractionOf(drink3);
}

Color LiquidsState::topColor() const {
    return firstColorOf(drink3, drink2, drink1);
}

bool LiquidsState::hasDrinkOf(const Color& color) const {
    const auto matches = [&](const Drink& drink) { return drink && isSameColor(drink->color, color); };
    return matches(drink1) || matches(drink2) || matches(drink3);
}

// Appends, so what the list already holds stays in front.
void LiquidsState::FillList(std::vector<DrinkState>& toFill) const {
    for (const Drink* drink : {&drink1, &drink2, &drink3}) {
        if (*drink) {
            toFill.push_back(**drink);
        }
    }
}

std::vector<DrinkState> LiquidsState::AllDrinksAllocating() const {
    std::vector<DrinkState> drinks;
    FillList(drinks);
    return drinks;
}

// With two layers this is a blend: red (1, 0, 0) under blue (0, 0, 1) gives (0.5, 0, 0.5), and the
// third colour is then the blue itself. With three layers it is the middle drink's own colour.
Color LiquidsState::color2ForShader() const {
    if (drink3) {
        return drink2 ? drink2->color : Color();
    }
    return drink2 ? (color1ForShader() + drink2->color) / 2 : color1ForShader();
}

float LiquidsState::fill1ForShader() const {
    // A total of 0 must leave here, as the division below would be 0 by 0.
    if (!drink3 || fillAmount() == 0) {
        return fractionOf(drink1);
    }
    // The lower two, scaled by their part of the whole: 0.2, 0.2 and 0.4 give 0.4 * 0.4 / 0.8 =
    // 0.2.
    const float lowerTwo = fractionOf(drink1) + fractionOf(drink2);
    return lowerTwo * lowerTwo / fillAmount();
}

std::string LiquidsState::ToString() const {
    return format("LiquidsState(drink1: {}, drink2: {}, drink3: {}, colorWhenEmpty: {})", drink1, drink2, drink3,
                  colorWhenEmpty);
}

std::string LiquidContainerState::ToString() const {
    return format("State(liquids: {}, floater: {})", liquids, floater);
}

PropertySaveDataPtr LiquidContainerSaveData::ReadFromJObject(const Json& obj) {
    // This constructor takes the colour when empty from the lowest drink that was read, since the
    // record has no key for it.
    LiquidContainerState state{LiquidsState(readDrink(obj, DRINK1), readDrink(obj, DRINK2), readDrink(obj, DRINK3))};
    const Json* fill = optionalMember(obj, FLOATER_FILL);
    if (fill && optionalMember(obj, FLOATER_TYPE)) {
        state.floater = FloaterState{textOrEmpty(obj, FLOATER_TYPE), Percentage(fill->asFloat())};
    }
    return makeShared<LiquidContainerSaveData>(std::move(state));
}

// An absent drink or floater writes neither of its keys, and that is how reading knows it as
// absent again.
void LiquidContainerSaveData::WriteToJObject(Json& obj) const {
    writeDrink(obj, DRINK1, state.liquids.drink1);
    writeDrink(obj, DRINK2, state.liquids.drink2);
    writeDrink(obj, DRINK3, state.liquids.drink3);
    if (state.floater) {
        obj[FLOATER_TYPE] = state.floater->floaterName;
        obj[FLOATER_FILL] = state.floater->percentage.value();
    }
}

void LiquidContainerSaveData::restore(const PropertyRestore& restore) const {
    if (const auto container = restore.GetPropertyOrLog<LiquidContainer>()) {
        container->SetStateFromSave(*this);
    }
}

} // namespace dv::game
