/*
 * Checks how an address is turned into an asset: which of several files serves the wanted class,
 * what a failed load leaves behind, and which strings are refused. Files are added in memory or
 * through a real folder, and `drawingLoads` counts how often the drawing loader runs, which shows
 * what was loaded needlessly or twice.
 */
#include "engine/assets/asset_loader.h"
#include "engine/assets/text_asset.h"
#include "engine/storage/data_folder.h"
#include "toys.h"

namespace dv::test {
namespace {

using namespace engine;
using testing::ElementsAre;

struct Drawing : Asset {};

class AssetCatalogueTest : public ToyTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        ToyTest::registerTypes(types);
        addDescribedAssetLoader<Flavour>(types, ".flavour.json");
        // A loader reports failure by throwing; the message reaches the log behind the file's
        // path.
        addAssetLoader<Drawing>(types, ".drawing", [this](const AssetFile& file) {
            ++drawingLoads;
            if (file.read().empty()) {
                throw std::runtime_error("it is blank");
            }
            return makeOwned<Drawing>();
        });
    }

    int drawingLoads = 0;
};

TEST_F(AssetCatalogueTest, TheWantedClassPicksAmongTheFilesOfAnAddress) {
    add("food/apple.drawing", "round");
    add("food/apple.template.json", R"({"Toy": {"traits": ["Edible"]}})");
    add("food/apple.flavour.json", R"({"sweetness": 4})");

    EXPECT_TRUE(assets().load<Edible>("food/apple"));
    EXPECT_EQ(assets().load<Flavour>("food/apple")->sweetness, 4);
    // The drawing at the same address was passed over without being read.
    EXPECT_EQ(drawingLoads, 0);
    EXPECT_EQ(assets().load<Drawing>("food/apple")->name(), "apple");
    EXPECT_EQ(assets().load<Asset>("food/apple.drawing"), assets().load<Drawing>("food/apple"));
    EXPECT_EQ(drawingLoads, 1);
    EXPECT_FALSE(assets().load<TextAsset>("food/apple"));
    EXPECT_FALSE(assets().load<Bouncy>("food/apple"));
}

TEST_F(AssetCatalogueTest, AFailedLoadIsReportedOnceAndNotRepeated) {
    add("blank.drawing", "");
    EXPECT_FALSE(assets().load<Drawing>("blank"));
    // The failure is remembered, so asking again, even asynchronously, neither runs the loader nor
    // logs a second line.
    EXPECT_FALSE(finish(assets().loadAsync<Drawing>("blank")));
    EXPECT_EQ(drawingLoads, 1);
    EXPECT_THAT(log.takeErrors(), ElementsAre("blank.drawing: it is blank"));
}

TEST_F(AssetCatalogueTest, AnAddressIsAKeyAndNeverAPath) {
    dataFolder().write("content/resources/Language/en.txt", "Hello");
    dataFolder().write("content/tastes/sour.asset.json", R"({"Flavour": 1})");
    dataFolder().write("content/tastes/more.assets.json", R"({"sweet": "Flavour", "bitter": "Flavour"})");
    dataFolder().write("secret.txt", "Hidden");
    assets().addFolder(dataFolder().pathOf("content"));

    EXPECT_EQ(assets().loadResource<TextAsset>("Language/en")->text(), "Hello");
    // A bare value in place of an object fills the first described field, here the sweetness.
    EXPECT_EQ(finish(assets().loadAsync<Flavour>("tastes/sour"))->sweetness, 1);
    // Files come in order of address, `more` before `sour`, but the entries within one file keep
    // their written order.
    EXPECT_EQ(ToString(assets().loadAll<Flavour>("tastes")), "[sweet, bitter, sour]");
    EXPECT_TRUE(assets().contains("tastes/more/bitter"));
    const std::string absolute = dataFolder().pathOf("secret.txt");
    // The last two name files that exist, yet neither `..` nor an absolute path leads to them.
    for (const std::string address : {"", "/", "../secret", "tastes/../resources/Language/en", absolute.c_str()}) {
        EXPECT_FALSE(assets().load<Asset>(address)) << address;
    }
}

} // namespace
} // namespace dv::test
