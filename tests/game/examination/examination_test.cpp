#include "core/json/json.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "game/examination/scales.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// Scales with a pan that takes small things, and a display.
constexpr std::string_view SCALES = R"({
  "InteractableObjectHolder": {"interactableObject": {"Scales": {
    "sortingData": {"size": [2, 1, 0.01], "centerOffset": [0, 0.5, 0]},
    "snapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}], "snapParent": "Pan/Top",
                      "simultaneouslySnapped": 3},
    "textMesh": "Display",
    "movablePart": "Pan"
  }}},
  "BoxCollider": {"size": [2, 1], "offset": [0, 0.5]},
  "TriggerForwarder": {},
  "children": {
    "Pan": {"children": {"Top": {"position": [0, 1]}}},
    "Display": {"position": [0, 0.5], "TextMesh": {}}
  }
})";

class ScalesTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("scales", std::string(SCALES));
        const auto weight = [](int kilos) {
            return objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]},
                                             "Weighable": {"weight": )" +
                                              std::to_string(kilos) + "}");
        };
        addTemplate("weight25", weight(25));
        addTemplate("weight80", weight(80));
        addTemplate("feather", objectWith("test/toy",
                                          R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})"));
    }
    void openScales() {
        open(R"({"Scales": {"extends": "scales", "position": [2, -2.5]}})");
        stepSeconds(0.6f);
    }
    ScalesInit& scales() const { return dynamic_cast<ScalesInit&>(object("Scales")); }
    std::string display() const { return sceneObject("Display").component<engine::TextMesh>()->text(); }
    float panY() const { return sceneObject("Pan").transform().localPosition().y; }
    void snapOnto(const std::string& name) { drag(name, scales().position2D() + Vector2{0, 1.2f}); }
};

TEST_F(ScalesTest, TheDisplayCountsToTheTotalAndThePanSinksInTheTimeTheChangeTakes) {
    openScales();
    EXPECT_EQ(display(), "0");
    spawn("weight25", {-3, -2.5});
    snapOnto("weight25");
    ASSERT_EQ(scales().snapperHolder().currentlySnapped().value().size(), 1u);
    stepSeconds(1.3f);
    EXPECT_EQ(display(), "25");
    EXPECT_NEAR(panY(), -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(scales().currentWeight(), 25);

    // A thing with no weight of its own adds none; a heavy one sends the pan to the end of its way.
    spawn("feather", {-4, -2.5});
    snapOnto("feather");
    stepSeconds(0.6f);
    EXPECT_EQ(display(), "25");
    spawn("weight80", {-5, -2.5});
    snapOnto("weight80");
    stepSeconds(2.1f);
    EXPECT_EQ(display(), "105");
    EXPECT_NEAR(panY(), -1, 1e-4f);
}

TEST_F(ScalesTest, WhatLiesOnItIsFoundThereAgainAndWeighedAnew) {
    openScales();
    spawn("weight25", {-3, -2.5});
    snapOnto("weight25");
    stepSeconds(1.3f);

    const Json record = SaveDataConverter::WriteJson(*scales().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 25);
    ASSERT_TRUE(record.contains("prs"));
    ASSERT_TRUE(record.contains("loc"));
    Json withoutHolder = record;
    withoutHolder.erase("prs");
    EXPECT_ANY_THROW(SaveDataConverter::ReadFromJObject(withoutHolder)) << "A record needs what the holder held.";

    reopen();
    ASSERT_EQ(scales().snapperHolder().currentlySnapped().value().size(), 1u);
    stepSeconds(0.5f);
    EXPECT_GT(scales().currentWeight(), 0) << "The display starts from nothing and counts up to what it holds.";
    EXPECT_LT(scales().currentWeight(), 25);
    stepSeconds(0.8f);
    EXPECT_EQ(display(), "25");
    EXPECT_NEAR(panY(), -0.5f, 1e-4f);
}

TEST(ScalesDisplayTest, AHalfGoesToTheEvenNumber) {
    const std::vector<std::pair<float, std::string>> cases{
        {2.5f, "2"}, {3.5f, "4"}, {0.49f, "0"}, {24.6f, "25"}, {-0.5f, "0"}};
    for (const auto& [weight, shown] : cases) {
        EXPECT_EQ(ScalesInit::DisplayedWeight(weight), shown) << weight;
    }
}

} // namespace
} // namespace dv::game
