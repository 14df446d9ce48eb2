/*
 * Checks strict JSON parsing and a folder listing that is built, saved as a resource and loaded by
 * a manager after a restart.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/storage/files.h"
#include "kit/resources/json_resources.h"
#include "kit/resources/resources_listing.h"
#include "support/engine/app_test.h"

#include <filesystem>
#include <fstream>

namespace dv::kit {
namespace {

class Resources : public test::AppTest {
    // The listing test writes files below the content folder, so that folder has to be a scratch
    // one.
    void configure(ApplicationOptions& options) override { options.contentFolder = scratchFolder(); }
};

struct Recipe {
    int eggs = 0;
    static void describe(TypeBuilder<Recipe>& type) { type.field("eggs", &Recipe::eggs); }
};

TEST_F(Resources, ParsingIsStrictAndNeverThrows) {
    assets().addFile("resources/cake.json", R"({"eggs": 3})");
    EXPECT_EQ(LoadAndParseResource<Recipe>("cake").GetRightOrThrow().eggs, 3);
    EXPECT_TRUE(LoadAndParseResource<Recipe>("pie").isLeft());
    // An unknown field, a wrong type and cut-off text each give a Left instead of an exception.
    for (const char* bad : {R"({"eggs": 3, "milk": 1})", R"({"eggs": "few"})", R"({"eggs": )"}) {
        EXPECT_TRUE(ParseJson<Recipe>(bad).isLeft()) << bad;
    }
}

struct Songs : ResourcesListingManagerBase<Songs> {
    Songs() : ResourcesListingManagerBase("songs", "list.txt") {}
};

TEST_F(Resources, AListingIsBuiltSavedAndLoadedOnWaking) {
    const std::filesystem::path songs = app().contentFolder() / "resources/songs";
    std::filesystem::create_directories(songs / "night/slow");
    for (const char* name : {"list.txt", "sun.txt", "moon.txt", "cover.svg", "night/slow/moon.txt", "night/é.txt"}) {
        std::ofstream(songs / name) << "la";
    }

    ResourcesListing listing("songs", "list.txt");
    listing.BuildList(songs, "*.txt");
    listing.Save();
    // Names are the keys: the moon.txt in night/slow replaces the one at the top, list.txt leaves
    // itself out, and é is saved as a question mark.
    EXPECT_EQ(readFile(songs / "list.txt"), R"({"Values":[{"Name":"moon.txt","Path":"night/slow"},)"
                                            R"({"Name":"sun.txt","Path":""},{"Name":"?.txt","Path":"night"}]})");

    restart();
    spawn<Songs>();
    EXPECT_EQ(Songs::Instance()->GetPath("moon.txt"), "night/slow");
    // A name that is not listed gives the same empty text that is stored as the path of sun.txt.
    EXPECT_EQ(Songs::Instance()->GetPath("cover.svg"), "");
}

} // namespace
} // namespace dv::kit
