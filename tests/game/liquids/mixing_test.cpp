// The liquid state as a value: mixing, its record, and what the shaders make of it.

#include "core/json/json.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/render/material.h"
#include "game/liquids/liquid_container.h"
#include "game/register_types.h"
#include "support/engine/picture_test.h"

namespace dv::game {
namespace {

using State = LiquidContainerState;
using Layers = std::vector<std::pair<Color, float>>;

constexpr Color RED{1, 0, 0};
constexpr Color GREEN{0, 1, 0};
constexpr Color BLUE{0, 0, 1};
constexpr Color WHITE = Color::white();

// Layers fill the slots from the bottom up, and unused slots stay None. At most three may be
// given, because transform writes straight into an array of three.
State of(const Layers& layers, Option<FloaterState> floater = None) {
    std::array<Option<DrinkState>, 3> drinks;
    std::ranges::transform(layers, drinks.begin(),
                           [](const auto& layer) { return DrinkState{layer.first, Percentage(layer.second)}; });
    return {LiquidsState(drinks[0], drinks[1], drinks[2]), floater};
}

FloaterState floating(std::string name, float fraction) {
    return {std::move(name), Percentage(fraction)};
}

void expectLayers(const State& state, const Layers& expected, float tolerance) {
    // A different count returns from this helper before the loop could index past the shorter
    // list; the calling test goes on.
    const std::vector<DrinkState> drinks = state.liquids.AllDrinksAllocating();
    ASSERT_EQ(drinks.size(), expected.size()) << state.ToString();
    for (std::size_t i = 0; i < drinks.size(); ++i) {
        EXPECT_EQ(drinks[i].color, expected[i].first) << i;
        EXPECT_NEAR(drinks[i].percentage.value(), expected[i].second, tolerance) << i;
    }
}

class MixingTest : public test::PictureTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    /// A step that may move `amount`.
    static LiquidTransfer move(const State& source, const State& target, float amount, bool again = false) {
        // TransferLiquids takes a rate per second, so dividing by the frame time makes one call
        // worth `amount`: at 1/60 s a frame, 0.1 becomes a rate of 6.
        return LiquidContainer::TransferLiquids(source, target, amount / clocks().deltaTime(), again);
    }
};

TEST_F(MixingTest, OneStepSharesItsAmountBetweenGrowingAndMakingRoom) {
    // With 0.1 to move, RED 0.5 into RED 0.3 leaves 0.4 in both. A full target of another colour
    // splits the step: 0.05 of RED makes room and 0.05 of BLUE comes in. A source of 0.04 gives
    // just that, and two full containers of one colour stay unchanged.
    const struct {
        Layers source, target, sourceAfter, targetAfter;
    } cases[] = {
        {{{RED, 0.5}}, {{RED, 0.3}}, {{RED, 0.4}}, {{RED, 0.4}}},
        {{{BLUE, 0.5}}, {{RED, 1}}, {{BLUE, 0.45}}, {{RED, 0.95}, {BLUE, 0.05}}},
        {{{RED, 0.04}}, {}, {}, {{RED, 0.04}}},
        {{{RED, 1}}, {{RED, 1}}, {{RED, 1}}, {{RED, 1}}},
        // A fourth colour drives out the bottom one at once.
        {{{WHITE, 1}},
         {{RED, 0.3}, {GREEN, 0.3}, {BLUE, 0.3}},
         {{WHITE, 0.9}},
         {{GREEN, 0.3}, {BLUE, 0.3}, {WHITE, 0.1}}},
        // A layer above its share flows back while the target is too full.
        {{{RED, 0.2}, {BLUE, 0.2}},
         {{RED, 0.9}, {BLUE, 0.15}},
         {{RED, 0.25}, {BLUE, 0.1}},
         {{RED, 0.85}, {BLUE, 0.25}}},
        // Two layers of one colour count as one, and nothing is lost.
        {{{RED, 0.3}, {RED, 0.3}}, {{RED, 0.2}, {RED, 0.2}}, {{RED, 0.5}}, {{RED, 0.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const LiquidTransfer after = move(of(c.source), of(c.target), 0.1f);
        expectLayers(after.source, c.sourceAfter, 1e-4f);
        expectLayers(after.target, c.targetAfter, 1e-4f);
    }
    // An emptied source has no layers left but remembers the colour it last held.
    EXPECT_EQ(move(of({{RED, 0.04}}), {}, 0.1f).source.liquids.colorWhenEmpty, RED);
}

TEST_F(MixingTest, PouringComesToRestAtEqualSharesUnlessItMayFillAgain) {
    // The source is full of BLUE again for each step, so just the target carries over. exchange
    // yields the state before the step, so the loop ends at the first step that changes nothing; a
    // pour still moving after 1000 steps throws instead of hanging.
    const auto pourUntilStill = [](State target, bool again) {
        for (int frame = 0; frame < 1000; ++frame) {
            const State next = move(of({{BLUE, 1}}), target, 0.02f, again).target;
            if (std::exchange(target, next) == next) {
                return target;
            }
        }
        throw std::runtime_error("It never settles: " + target.ToString());
    };
    // BLUE stops when it has caught up with RED, give or take one step of 0.02. With room to spare
    // it simply fills the missing 0.8. With `again` set, equal shares are no resting point and RED
    // is driven out.
    expectLayers(pourUntilStill(of({{RED, 1}}), false), {{RED, 0.5}, {BLUE, 0.5}}, 0.02f);
    expectLayers(pourUntilStill(of({{RED, 0.2}}), false), {{RED, 0.2}, {BLUE, 0.8}}, 0.001f);
    expectLayers(pourUntilStill(of({{RED, 0.5}, {BLUE, 0.5}}), true), {{BLUE, 1}}, 0.001f);
}

TEST_F(MixingTest, FloatersAddUpOrReplaceThoseOfAnotherKind) {
    const State ice = of({}, floating("ice", 0.5));
    // There is room for just 0.05 more ice, so that much moves although the step allows 0.1.
    const LiquidTransfer same = move(ice, of({}, floating("ice", 0.95)), 0.1f);
    EXPECT_FLOAT_EQ(same.target.fillFloatersForShader(), 1);
    EXPECT_FLOAT_EQ(same.source.fillFloatersForShader(), 0.45f);

    // The two kinds do not mix: the mint's 0.9 is gone and the ice arrives with its own 0.5. A
    // source without floaters leaves the target's alone.
    const LiquidTransfer other = move(ice, of({}, floating("mint", 0.9)), 1);
    EXPECT_EQ(other.target.floater, Some(floating("ice", 0.5)));
    EXPECT_FALSE(other.source.floater);
    EXPECT_EQ(move({}, ice, 1).target, ice);
}

TEST_F(MixingTest, ItsStepsCanBeLogged) {
    LiquidContainer::logTransferLiquids() = true;
    move(of({{BLUE, 0.5}}), of({{RED, 1}}), 0.1f);
    using testing::StartsWith;
    EXPECT_THAT(log.takeErrors(), testing::ElementsAre(StartsWith("------------TransferLiquids"),
                                                       StartsWith("MatchWithIndex"), StartsWith("Adding new drink"),
                                                       StartsWith("Possible to reduce"), StartsWith("Possible to add"),
                                                       StartsWith("amountToAdd="), StartsWith("Transferring2 "),
                                                       StartsWith("Transferring "), StartsWith("sourceResult=")));
}

TEST_F(MixingTest, TheRecordKeepsEveryBitAndItsGaps) {
    const auto read = [](const Json& json) {
        return dynamic_cast<const LiquidContainerSaveData&>(*SerializedInteractableConverter::ReadJson(json)).state;
    };
    const auto write = [](const State& state) {
        return SerializedInteractableConverter::WriteJson(std::make_shared<LiquidContainerSaveData>(state));
    };
    // Fractions such as 1/3 and 1e-5 have no exact binary form, so the comparison holds only if
    // the text has enough digits to give back the same floats.
    const State mixed = of({{Color::fromHex(0xe86a9a), 1 / 3.f}, {BLUE, 0.2}, {GREEN, 1e-5}}, floating("ice", 0.1));
    EXPECT_EQ(read(Json::parse(write(mixed).write())), mixed);
    EXPECT_EQ(write({}).write(), R"({"t":4})");
    EXPECT_EQ(write(of({{RED, 0.4}})).write(), R"({"t":4,"clr":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"lqd":0.4})");

    // The first layer lacks its colour and the floater its amount, so both are dropped. The third
    // layer stays in the third slot, and its BLUE also becomes the colour for an empty container.
    const State gap = read(Json::parse(R"({"t":4,"lqd":1,"ft":"ice","clr3":{"r":0,"g":0,"b":1,"a":1},"lqd3":0.25})"));
    EXPECT_EQ(gap, (State{LiquidsState(None, None, DrinkState{BLUE, Percentage(0.25)}, BLUE)}));
    EXPECT_FALSE(gap.hasFloatersInIt());
}

TEST_F(MixingTest, LayersAreDrawnLevelInATiltedGlass) {
    SpriteRenderer& inside = show(whitePicture(80, 140), {1, 1, 0});
    inside.setSharedMaterial(assets().load<Material>("food/layers"));
    const auto fill = makeOwned<ShaderLiquidFillV2>(std::vector{Handle(inside)});

    fill->SetState(of({{RED, 0.2}, {GREEN, 0.2}, {BLUE, 0.1}}), {});
    EXPECT_FLOAT_EQ(*inside.properties().get<float>("_Fill1"), 0.32f);
    const Image upright = capture();
    EXPECT_THAT(upright.at(100, 44), test::Looks(RED));
    EXPECT_THAT(upright.at(100, 72), test::Looks(GREEN));
    EXPECT_THAT(upright.at(100, 93), test::Looks(BLUE));

    // The tilted one last, so that it is the picture that is kept.
    fill->SetState(of({{RED, 0.3}, {BLUE, 0.2}}), {});
    // The boundaries add up: RED's 0.3, then 0.3 + 0.2 = 0.5. _Color2 is the mean of RED and BLUE.
    EXPECT_EQ(inside.properties().get<float>("_Fill1"), Some(0.3f));
    EXPECT_EQ(inside.properties().get<float>("_Fill2"), Some(0.5f));
    EXPECT_EQ(inside.properties().get<Color>("_Color2"), Some(Color(0.5, 0, 0.5)));

    inside.transform().setEulerAngles({0, 0, 50});
    // The transform takes degrees and the fill radians; both must be told of the same turn for the
    // layers to stay level.
    fill->UpdateRotation(glm::radians(50.f));
    const Image tilted = capture();
    for (const int x : {60, 100, 135}) {
        EXPECT_THAT(tilted.at(x, 103), test::Looks(Color::black())) << x;
        EXPECT_THAT(tilted.at(x + 5, 93), test::Looks(BLUE)) << x;
    }
    for (const int x : {100, 155}) {
        EXPECT_THAT(tilted.at(x, 62), test::Looks(RED)) << x;
    }
}

} // namespace
} // namespace dv::game
