/*
 * Checks that a spawned gift takes the slot's position and the given sprite, and that its task
 * lasts as long as its scale animation. The fixture builds a small canvas from inline JSON; the
 * test then steps time by hand and compares the task's state with the spawner's scale, before and
 * after a reset.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_image.h"
#include "game/gifts/gift_spawner.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class GiftSpawnerTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // Only the slot is given a position, so the two can match later only if the spawn moves
        // the spawner.
        open(R"({"Bar": {
            "position": [0, 1], "scale": 0.01, "UiRect": {"size": [600, 120]}, "Canvas": {"mode": "World"},
            "children": {
                "Slot": {"UiRect": {"position": [200, 10], "size": [80, 80]}},
                "Spawner": {
                    "UiRect": {"size": [80, 80]}, "UiImage": {},
                    "FlowTweenManagerV2": {"timeline": [
                        {"LocalScale": {"target": ".", "start": [0.2, 0.2, 1], "end": [1, 1, 1], "duration": 0.5}}
                    ]},
                    "ChristmasGiftSpawner": {"_spawnTweenManager": ".", "_image": "."}
                }
            }}})");
    }
    SceneObject& part(const std::string& name) const { return *sceneObject("Bar").findDescendant(name); }
    ChristmasGiftSpawner& spawner() const { return part("Spawner").requireComponent<ChristmasGiftSpawner>(); }
    float scale() const { return part("Spawner").transform().localScale().x; }
};

TEST_F(GiftSpawnerTest, AGiftArrivesAtItsSlotAndPlaysAgainAfterAReset) {
    const Handle<Sprite> gift = assets().load<Sprite>("ui/icon_gift");
    const Task<> arriving = spawner().SpawnGift(&part("Slot").transform(), gift);
    EXPECT_EQ(part("Spawner").transform().position(), part("Slot").transform().position());
    EXPECT_EQ(part("Spawner").requireComponent<UiImage>().sprite(), gift);
    // 0.3 s falls short of the 0.5 s animation; the next 0.3 s makes 0.6 s, past its end.
    stepSeconds(0.3f);
    EXPECT_FALSE(arriving.isDone()) << "It ends with its animation.";
    stepSeconds(0.3f);
    EXPECT_TRUE(arriving.isDone());
    EXPECT_FLOAT_EQ(scale(), 1);

    spawner().Reset();
    EXPECT_FLOAT_EQ(scale(), 0.2f) << "Back at the start of its animation.";
    const Task<> again = spawner().SpawnGift(&part("Slot").transform(), gift);
    // After three frames, a replay that never started would still read 0.2, and one that jumped to
    // its end would read 1.
    step(3);
    EXPECT_FALSE(again.isDone());
    EXPECT_GT(scale(), 0.2f);
    EXPECT_LT(scale(), 1);
    finish(again);
    EXPECT_FLOAT_EQ(scale(), 1);
}

} // namespace
} // namespace dv::game
