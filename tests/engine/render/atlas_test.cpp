#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "engine/collision/box_collider.h"
#include "engine/loop/application.h"
#include "engine/loop/worker_pool.h"
#include "engine/render/atlas_index.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_box.h"
#include "engine/render/screen.h"
#include "engine/render/svg_picture.h"
#include "engine/render/texture.h"
#include "support/engine/inline_content.h"
#include "support/engine/picture_test.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace dv::test {
namespace {

using namespace engine;
namespace fs = std::filesystem;

std::string textOf(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

std::string plainPicture(int side, std::string_view fill, std::string_view attributes = "") {
    return fmt::format(R"(<svg width="{0}" height="{0}" {2}><rect width="{0}" height="{0}" fill="{1}"/></svg>)", side,
                       fill, attributes);
}

/// Runs the real packer on a content folder of the test's own.
class AtlasTest : public PictureTest {
protected:
    void configure(ApplicationOptions& options) override {
        PictureTest::configure(options);
        options.generatedFolder = scratchFolder();
    }

    std::string write(const fs::path& path, const std::string& document) {
        fs::create_directories((content() / path).parent_path());
        std::ofstream(content() / path) << document;
        return document;
    }

    bool pack() {
        const std::string command = fmt::format("'{}/tools/pack/dollvista-pack' '{}' '{}' >/dev/null 2>&1",
                                                DV_BUILD_DIR, content().string(), atlases().string());
        return std::system(command.c_str()) == 0;
    }

    std::map<fs::path, fs::file_time_type> pages() const {
        std::map<fs::path, fs::file_time_type> pages;
        for (const fs::directory_entry& entry : fs::directory_iterator(atlases())) {
            if (entry.path().extension() == AtlasIndex::PAGE_EXTENSION) {
                pages[entry.path()] = entry.last_write_time();
            }
        }
        return pages;
    }

    fs::path content() const { return scratchFolder() / "content"; }
    fs::path atlases() const { return scratchFolder() / "atlases"; }

    // The bedroom's pouffe and bed, and the living room's sofa, beside which the pouffe is copied: their pictures.
    struct Pouffe {
        std::string pouffe, bed, sofa;
    };
    Pouffe writeThePouffeTheBedAndTheSofa() {
        return {write("bedroom/pouffe.svg", plainPicture(20, "#f0f")),
                write("bedroom/bed.svg", plainPicture(20, "#00f")),
                write("living_room/sofa.svg", plainPicture(20, "#f00"))};
    }

    // The pouffe and the sofa packed on pages of their own, and the sofa shown.
    struct PouffeAndSofa {
        Owned<Sprite> pouffe, sofa;
    };
    PouffeAndSofa packThePouffeAndShowTheSofa() {
        const auto [pouffe, bed, sofa] = writeThePouffeTheBedAndTheSofa();
        if (!pack()) {
            throw std::runtime_error("The pictures did not pack.");
        }
        PouffeAndSofa shown{Sprite::fromSvg(pouffe, "bedroom/pouffe"), Sprite::fromSvg(sofa, "living_room/sofa")};
        if (shown.pouffe->texture() == shown.sofa->texture()) {
            throw std::runtime_error("The pouffe and the sofa were packed on one page.");
        }
        show(*shown.sofa, {0.3f, 1, 0});
        return shown;
    }
};

TEST_F(AtlasTest, NeighboursShareADrawCallAndNeverBleedIntoEachOther) {
    const std::string red = write("toys/red.svg", plainPicture(21, "#f00"));
    const std::string green = write("toys/green.svg", plainPicture(21, "#0f0"));
    const std::string tile = write("toys/tile.svg", plainPicture(20, "#00f", R"(data-tile="true")"));
    ASSERT_TRUE(pack());

    const Owned<Sprite> redSprite = Sprite::fromSvg(red);
    const Owned<Sprite> greenSprite = Sprite::fromSvg(green);
    EXPECT_NE(Sprite::fromSvg(tile)->texture(), redSprite->texture()) << "A tile lies among tiles alone.";
    EXPECT_EQ(redSprite->size(), Vector2(0.21f));
    EXPECT_FALSE(screen().hasDevice());

    camera->setBackground({0, 1, 0});
    show(*redSprite, {0.2f, 1, -1});
    auto& shown = show(*greenSprite, {1.303f, 1, 0});
    for (const float scale : {0.15f, 1.f, 6.f}) {
        shown.transform().setLocalScale(Vector3(scale));
        EXPECT_LE(inkedArea(capture(), {0, 1, 0}).xMax(), 31) << scale;
        EXPECT_THAT(capture().at(20, 100), Looks({1, 0, 0}));
        EXPECT_EQ(renderSystem().stats().drawCalls, 1);
    }
}

TEST_F(AtlasTest, AFoldersTilesShareAPageWhereEachIsRingedByItsOtherSide) {
    // Red on the left and blue on the right, so that its margins show which side they repeat.
    const std::string floor =
        write("house/floor.svg", R"(<svg width="20" height="20" data-tile="true"><rect width="10" height="20" )"
                                 R"(fill="#f00"/><rect x="10" width="10" height="20" fill="#00f"/></svg>)");
    const std::string wall = write("house/wall.svg", plainPicture(20, "#0f0", R"(data-tile="true")"));
    const std::string cup = write("house/cup.svg", plainPicture(20, "#fff"));
    ASSERT_TRUE(pack());

    const Owned<Sprite> floorSprite = Sprite::fromSvg(floor);
    const Owned<Sprite> wallSprite = Sprite::fromSvg(wall);
    EXPECT_EQ(floorSprite->texture(), wallSprite->texture());
    EXPECT_NE(floorSprite->texture(), Sprite::fromSvg(cup)->texture());
    const Image page = floorSprite->texture()->readPixels();
    const Rect region = floorSprite->region();
    const int middle = RoundToInt(region.center().y);
    EXPECT_THAT(page.at(RoundToInt(region.xMin()) - 1, middle), Looks({0, 0, 1})) << "Left of it lies its right side.";
    EXPECT_THAT(page.at(RoundToInt(region.xMax()), middle), Looks({1, 0, 0})) << "Right of it lies its left side.";

    // Each repeated five times over, one above the other, in one call, and no green creeps into the floor.
    for (const auto& [sprite, height] : {std::pair(&*floorSprite, 1.f), std::pair(&*wallSprite, 1.2f)}) {
        SpriteRenderer& shown = show(*sprite, {0.5f, height, 0});
        shown.setDrawMode(SpriteDrawMode::Tiled);
        shown.setSize({1, 0.2f});
    }
    const Image image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 1);
    for (int x = 2; x < 98; ++x) {
        EXPECT_LT(image.at(x, 100).g, 8) << x;
        EXPECT_GT(image.at(x, 100).r + image.at(x, 100).b, 240) << x;
    }
    EXPECT_THAT(image.at(50, 120), Looks({0, 1, 0}));
}

TEST_F(AtlasTest, HomesLiftLiesAmongItsTilesAndKeepsTheFloorsAndTheSlabInOneCall) {
    // Red on the left and blue on the right, so that its margins show that they repeat its edge.
    const std::string frame =
        write("home/lift_frame.svg", R"(<svg width="20" height="20"><rect width="10" height="20" fill="#f00"/>)"
                                     R"(<rect x="10" width="10" height="20" fill="#00f"/></svg>)");
    const std::string floor = write("home/floor.svg", plainPicture(20, "#0f0", R"(data-tile="true")"));
    const std::string slab = write("home/slab.svg", plainPicture(20, "#ff0", R"(data-tile="true")"));
    const std::string window = write("home/window.svg", plainPicture(20, "#fff"));
    ASSERT_TRUE(pack());

    const Owned<Sprite> frameSprite = Sprite::fromSvg(frame, "home/lift_frame");
    const Owned<Sprite> floorSprite = Sprite::fromSvg(floor, "home/floor");
    const Owned<Sprite> slabSprite = Sprite::fromSvg(slab, "home/slab");
    EXPECT_EQ(frameSprite->texture(), floorSprite->texture());
    EXPECT_NE(Sprite::fromSvg(window, "home/window")->texture(), floorSprite->texture())
        << "The folder's other pictures keep their own page.";
    const Image page = frameSprite->texture()->readPixels();
    const Rect region = frameSprite->region();
    const int middle = RoundToInt(region.center().y);
    EXPECT_THAT(page.at(RoundToInt(region.xMin()) - 1, middle), Looks({1, 0, 0})) << "Left of it lies its left edge.";
    EXPECT_THAT(page.at(RoundToInt(region.xMax()), middle), Looks({0, 0, 1})) << "Right of it lies its right edge.";

    // The floor, the lift standing on it and the slab over the lift's foot.
    show(*floorSprite, {0.5f, 1, 0});
    show(*frameSprite, {0.5f, 1.1f, 0});
    show(*slabSprite, {0.5f, 1.2f, 0});
    const Image image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 1);
    EXPECT_THAT(image.at(50, 95), Looks({0, 1, 0}));
    EXPECT_THAT(image.at(45, 105), Looks({1, 0, 0}));
    EXPECT_THAT(image.at(50, 115), Looks({1, 1, 0}));
}

TEST_F(AtlasTest, ATileThatAMaterialRepeatsIsDrawnFromItsPageInTheCallOfThePicturesThere) {
    // Red on the left and blue on the right, so that each repeat shows where it starts.
    const std::string wainscot =
        write("house/wainscot.svg", R"(<svg width="20" height="20" data-tile="true"><rect width="10" height="20" )"
                                    R"(fill="#f00"/><rect x="10" width="10" height="20" fill="#00f"/></svg>)");
    const std::string floor = write("house/floor.svg", plainPicture(20, "#0f0", R"(data-tile="true")"));
    ASSERT_TRUE(pack());

    const Owned<Texture> texture = Sprite::textureFromSvg(wainscot, "house/wainscot");
    const Owned<Sprite> floorSprite = Sprite::fromSvg(floor, "house/floor");
    ASSERT_TRUE(texture->tileOnPage());
    EXPECT_EQ(texture->tileOnPage()->page, floorSprite->texture());
    EXPECT_FALSE(Texture::fromSvg(SvgPicture(wainscot))->tileOnPage()) << "Only a texture of the content knows.";

    // From half a repeat in to half a repeat short of the ninth across, and one and a half repeats high, as a wall's
    // wainscot maps its picture, between two pictures of the page that overlap it.
    const auto material = makeOwned<Material>();
    material->setTexture("_MainTex", texture);
    const auto mesh = makeOwned<Mesh>();
    const std::vector<Vector3> corners{{0.1f, 1, 0}, {1.9f, 1, 0}, {1.9f, 1.3f, 0}, {0.1f, 1.3f, 0}};
    mesh->setPositions(corners);
    mesh->setChannel(0, ToVector(corners, [](const Vector3& corner) { return Vector2(corner) / 0.2f; }));
    mesh->setTriangles(std::array{0, 2, 1, 0, 3, 2});
    show(*floorSprite, {1, 0.95f, 0});
    auto& renderer = spawn<MeshRenderer>();
    renderer.setMesh(*mesh);
    renderer.setSharedMaterial(material);
    show(*floorSprite, {1, 1.35f, 0});

    const Image image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 1);
    for (int y = 106; y < 120; y += 6) {
        for (int x = 11; x < 189; ++x) {
            const Color32 pixel = image.at(x, y);
            EXPECT_LT(pixel.g, 8) << x << ", " << y << ": no other picture of the page creeps in.";
            EXPECT_GT(pixel.r + pixel.b, 240) << x << ", " << y << ": no crack lets the black through.";
            if (x % 20 == 5) {
                EXPECT_THAT(pixel, Looks({1, 0, 0})) << x << ", " << y;
            } else if (x % 20 == 15) {
                EXPECT_THAT(pixel, Looks({0, 0, 1})) << x << ", " << y;
            }
        }
    }
}

TEST_F(AtlasTest, TheShadowLiesOnEveryPageAndIsDrawnFromThatOfTheCallItJoins) {
    const std::string shadow = write("things/shadow.svg", plainPicture(20, "#f0f"));
    const std::string table = write("kitchen/table.svg", plainPicture(20, "#f00"));
    const std::string bed = write("bedroom/bed.svg", plainPicture(20, "#00f"));
    ASSERT_TRUE(pack());

    const Owned<Sprite> shadowSprite = Sprite::fromSvg(shadow, "things/shadow");
    const Owned<Sprite> tableSprite = Sprite::fromSvg(table);
    const Owned<Sprite> bedSprite = Sprite::fromSvg(bed);
    ASSERT_NE(tableSprite->texture(), bedSprite->texture());
    EXPECT_EQ(shadowSprite->copies().size(), 2u);
    EXPECT_NE(shadowSprite->texture(), tableSprite->texture()) << "It is drawn from its own folder's page first.";

    // Each thing with its shadow, made just before it and so drawn behind it. The bed stands in front of the table,
    // and its shadow overlaps the table, so that it can only share the table's call, from the table's page.
    show(*shadowSprite, {0.3f, 0.85f, 0});
    show(*tableSprite, {0.3f, 1, 0});
    show(*shadowSprite, {0.45f, 0.95f, 0});
    show(*bedSprite, {0.6f, 1, 0});
    const Image image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 3);
    EXPECT_THAT(image.at(30, 80), Looks({1, 0, 1}));
    EXPECT_THAT(image.at(25, 100), Looks({1, 0, 0}));
    EXPECT_THAT(image.at(45, 95), Looks({1, 0, 1}));
    EXPECT_THAT(image.at(65, 100), Looks({0, 0, 1}));
}

TEST_F(AtlasTest, ThePouffeByTheSofaIsDrawnFromTheLivingRoomsPageAndLoadsNoneOfTheBedroomsThere) {
    const auto [pouffe, bed, sofa] = writeThePouffeTheBedAndTheSofa();
    ASSERT_TRUE(pack());

    const Owned<Sprite> pouffeSprite = Sprite::fromSvg(pouffe, "bedroom/pouffe");
    const Owned<Sprite> bedSprite = Sprite::fromSvg(bed, "bedroom/bed");
    const Owned<Sprite> sofaSprite = Sprite::fromSvg(sofa, "living_room/sofa");
    EXPECT_EQ(pouffeSprite->texture(), bedSprite->texture()) << "It is drawn from its own folder's page first.";
    ASSERT_EQ(pouffeSprite->copies().size(), 1u);
    EXPECT_EQ(pouffeSprite->copies()[0].texture, sofaSprite->texture());
    EXPECT_TRUE(Sprite::fromSvg(bed, "bedroom/bed")->copies().empty()) << "Only the pouffe has a copy there.";

    show(*sofaSprite, {0.3f, 1, 0});
    capture();
    const std::size_t onDevice = screen().device().reloadableCount();
    show(*pouffeSprite, {0.6f, 1, 0});
    const Image image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 1);
    EXPECT_EQ(screen().device().reloadableCount(), onDevice);
    EXPECT_THAT(image.at(30, 100), Looks({1, 0, 0}));
    EXPECT_THAT(image.at(60, 100), Looks({1, 0, 1}));
}

TEST_F(AtlasTest, APictureThatJoinsNoCallIsDrawnFromAPageThatThePassDrawsAnyway) {
    const auto [pouffe, bed, sofa] = writeThePouffeTheBedAndTheSofa();
    const std::string table = write("kitchen/table.svg", plainPicture(20, "#0f0"));
    ASSERT_TRUE(pack());

    const Owned<Sprite> pouffeSprite = Sprite::fromSvg(pouffe, "bedroom/pouffe");
    const Owned<Sprite> sofaSprite = Sprite::fromSvg(sofa, "living_room/sofa");
    const Owned<Sprite> tableSprite = Sprite::fromSvg(table, "kitchen/table");
    ASSERT_EQ(pouffeSprite->copies().size(), 1u);
    ASSERT_EQ(pouffeSprite->copies()[0].texture, sofaSprite->texture());
    ASSERT_NE(tableSprite->texture(), sofaSprite->texture());

    // The table stands over the sofa and the pouffe over the table, so that the pouffe can join the sofa's call no more
    // than the table can: it takes a call of its own either way, from the sofa's page rather than the bedroom's.
    SpriteRenderer& sofaShown = show(*sofaSprite, {0.3f, 1, 0});
    SpriteRenderer& tableShown = show(*tableSprite, {0.45f, 1, 0});
    capture();
    const std::size_t onDevice = screen().device().reloadableCount();
    SpriteRenderer& pouffeShown = show(*pouffeSprite, {0.6f, 1, 0});
    Image image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 3);
    EXPECT_EQ(screen().device().reloadableCount(), onDevice) << "The bedroom's page stays off the device.";
    EXPECT_THAT(image.at(30, 100), Looks({1, 0, 0}));
    EXPECT_THAT(image.at(45, 100), Looks({0, 1, 0}));
    EXPECT_THAT(image.at(53, 100), Looks({1, 0, 1}));
    EXPECT_THAT(image.at(65, 100), Looks({1, 0, 1}));

    // Where the pass draws nothing from the living room's page, the pouffe keeps to its own, though the living room's
    // is still on the device.
    sofaShown.setEnabled(false);
    tableShown.setEnabled(false);
    pouffeShown.transform().setPosition({0.3f, 1, 0});
    image = capture();
    EXPECT_EQ(screen().device().reloadableCount(), onDevice + 1);
    EXPECT_THAT(image.at(30, 100), Looks({1, 0, 1}));
}

TEST_F(AtlasTest, ACopyOnAPageThatComesFirstNeverTakesThePlaceOfThePictureItself) {
    // The living room's cushion lies on the big bed too, and so has a copy on the bedroom's page, which comes first.
    const std::string cushion = write("living_room/cushion_coral.svg", plainPicture(20, "#f0f"));
    const std::string sofa = write("living_room/sofa.svg", plainPicture(20, "#f00"));
    const std::string bed = write("bedroom/bed.svg", plainPicture(20, "#00f"));
    ASSERT_TRUE(pack());
    const std::string index = textOf(atlases() / AtlasIndex::FILE_NAME);
    ASSERT_LT(index.find("bedroom-"), index.find("living_room-"));

    // Asked for from a folder without a page of its own, with no page on the device yet, it is the living room's.
    const Owned<Sprite> elsewhere = Sprite::fromSvg(cushion, "town/cushion_coral");
    EXPECT_EQ(elsewhere->texture(), Sprite::fromSvg(sofa, "living_room/sofa")->texture());
    ASSERT_EQ(elsewhere->copies().size(), 1u);
    EXPECT_EQ(elsewhere->copies()[0].texture, Sprite::fromSvg(bed, "bedroom/bed")->texture());
    // With both pages on the device, it is still the living room's.
    EXPECT_EQ(Sprite::fromSvg(cushion, "attic/cushion_coral")->texture(), elsewhere->texture());
}

TEST_F(AtlasTest, AMaterialDrawsThePouffesClothByTheSofaFromTheLivingRoomsPageAndLoadsNoneOfTheBedroomsThere) {
    const std::string cloth = write("bedroom/pouffe_cloth.svg", plainPicture(20, "#f0f"));
    write("bedroom/bed.svg", plainPicture(20, "#00f"));
    const std::string sofa = write("living_room/sofa.svg", plainPicture(20, "#f00"));
    ASSERT_TRUE(pack());

    const Owned<Sprite> clothSprite = Sprite::fromSvg(cloth, "bedroom/pouffe_cloth");
    const Owned<Sprite> sofaSprite = Sprite::fromSvg(sofa, "living_room/sofa");
    ASSERT_EQ(clothSprite->copies().size(), 1u);
    ASSERT_EQ(clothSprite->copies()[0].texture, sofaSprite->texture());
    const TextureSlot slot = TextureSlot::of(*clothSprite);
    EXPECT_EQ(slot.texture, clothSprite->texture());
    ASSERT_EQ(slot.copies.size(), 1u);
    EXPECT_EQ(slot.copies[0].offset, clothSprite->copies()[0].uvRect.min());

    // A quad that maps the unit square, as a painted cloth does, drawn in a call of its own beside the sofa.
    const auto material = makeOwned<Material>();
    material->properties().set(MAIN_TEXTURE, slot);
    const auto mesh = makeOwned<Mesh>();
    mesh->setPositions(
        std::array{Vector3(0.5f, 0.9f, 0), Vector3(0.7f, 0.9f, 0), Vector3(0.7f, 1.1f, 0), Vector3(0.5f, 1.1f, 0)});
    mesh->setChannel(0, std::vector{Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    mesh->setTriangles(std::array{0, 1, 2, 0, 2, 3});
    SpriteRenderer& sofaShown = show(*sofaSprite, {0.3f, 1, 0});
    capture();
    const std::size_t onDevice = screen().device().reloadableCount();
    auto& renderer = spawn<MeshRenderer>();
    renderer.setMesh(*mesh);
    renderer.setSharedMaterial(material);
    Image image = capture();
    EXPECT_EQ(screen().device().reloadableCount(), onDevice) << "The bedroom's page stays off the device.";
    EXPECT_THAT(image.at(30, 100), Looks({1, 0, 0}));
    EXPECT_THAT(image.at(60, 100), Looks({1, 0, 1}));

    // Drawn without the sofa, it keeps to the page that is on the device already.
    sofaShown.setEnabled(false);
    image = capture();
    EXPECT_EQ(screen().device().reloadableCount(), onDevice);
    EXPECT_THAT(image.at(60, 100), Looks({1, 0, 1}));
}

TEST_F(AtlasTest, OnlyThePagesOfChangedPicturesAreDrawnAgain) {
    // Together they are too large for a page, so each folder gets its own.
    write("kitchen/wall.svg", plainPicture(800, "#f00"));
    write("kitchen/cup.svg", plainPicture(20, "#fff"));
    write("attic/wall.svg", plainPicture(800, "#0f0"));
    write("attic/kite.svg", plainPicture(20, "#00f"));
    ASSERT_TRUE(pack());
    const auto before = pages();
    ASSERT_EQ(before.size(), 2u);

    const Owned<Sprite> edited = Sprite::fromSvg(write("attic/kite.svg", plainPicture(20, "#ff0")));
    show(*edited, {1, 1, 0});
    EXPECT_THAT(capture().at(100, 100), Looks({1, 1, 0})) << "An edit shows even before it is packed.";

    ASSERT_TRUE(pack());
    const auto after = pages();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after.begin()->first, before.begin()->first);
    EXPECT_EQ(*after.rbegin(), *before.rbegin());

    write("attic/broken.svg", "<svg>");
    EXPECT_FALSE(pack());
}

TEST_F(AtlasTest, TheSubfoldersOfAFolderShareAsFewPagesAsFitButTopFoldersKeepTheirOwn) {
    // The folder is too large for one page, so its subfolders are laid out whole, and the small one joins a large one.
    const std::string hair = write("dolls/hair/long.svg", plainPicture(800, "#f00"));
    const std::string body = write("dolls/body/round.svg", plainPicture(800, "#0f0"));
    const std::string shoe = write("dolls/shoes/boot.svg", plainPicture(20, "#00f"));
    const std::string cloud = write("town/cloud.svg", plainPicture(20, "#fff"));
    ASSERT_TRUE(pack());
    EXPECT_EQ(pages().size(), 3u);

    const Owned<Sprite> hairSprite = Sprite::fromSvg(hair);
    const Owned<Sprite> bodySprite = Sprite::fromSvg(body);
    const Owned<Sprite> shoeSprite = Sprite::fromSvg(shoe);
    const Owned<Sprite> cloudSprite = Sprite::fromSvg(cloud);
    EXPECT_NE(hairSprite->texture(), bodySprite->texture());
    EXPECT_TRUE(shoeSprite->texture() == hairSprite->texture() || shoeSprite->texture() == bodySprite->texture());
    for (const Owned<Sprite>& sprite : {std::cref(hairSprite), std::cref(bodySprite), std::cref(shoeSprite)}) {
        EXPECT_NE(cloudSprite->texture(), sprite.get()->texture());
    }
}

TEST_F(AtlasTest, APictureThatSeveralFoldersHoldIsDrawnFromItsOwnFoldersPageOrFromOneOnTheDevice) {
    const std::string needle = plainPicture(24, "#c80");
    write("home/needle.svg", needle);
    write("home/hall/lamp.svg", plainPicture(30, "#fff"));
    write("clinic/needle.svg", needle);
    write("clinic/bed.svg", plainPicture(30, "#00f"));
    write("menu/icon.svg", plainPicture(30, "#0f0"));
    ASSERT_TRUE(pack());

    const auto pageOf = [](const Owned<Sprite>& sprite) {
        const std::string& file = sprite->texture()->name();
        return file.substr(0, file.rfind('-'));
    };
    // Both copies are found whichever loads first, each on its own folder's page, also from a folder below it.
    const Owned<Sprite> home = Sprite::fromSvg(needle, "home/needle");
    EXPECT_EQ(pageOf(home), "home");
    // A folder with no copy of its own, nor above it (a name that merely starts alike is another folder), takes the
    // page that is on the device already, though the clinic's comes first.
    EXPECT_EQ(Sprite::fromSvg(needle, "homework/needle")->texture(), home->texture());
    const Owned<Sprite> clinic = Sprite::fromSvg(needle, "clinic/needle");
    EXPECT_EQ(pageOf(clinic), "clinic");
    EXPECT_EQ(Sprite::fromSvg(needle, "home/hall/needle")->texture(), home->texture());
    EXPECT_EQ(Sprite::fromSvg(needle, "home/needle")->texture(), home->texture());
    EXPECT_EQ(home->size(), clinic->size());
    // A picture that only one folder has is found from anywhere.
    EXPECT_EQ(pageOf(Sprite::fromSvg(plainPicture(30, "#00f"), "menu/bed")), "clinic");
}

/// A texture of the image that the device takes a band at a time, or whole.
Owned<Texture> textureOf(const Image& image, bool inBands) {
    const TextureSettings settings{.reductions = SvgPicture::REDUCTIONS, .verbatim = true};
    const auto whole = [image] { return image; };
    if (!inBands) {
        return makeOwned<Texture>(image.size(), whole, settings);
    }
    const auto bands = [image](int bandRows, const RowBand& band) {
        for (int first = 0; first < image.height(); first += bandRows) {
            const int count = std::min(bandRows, image.height() - first);
            band(first, image.pixels().subspan(static_cast<std::size_t>(first) * image.width(),
                                               static_cast<std::size_t>(count) * image.width()));
        }
    };
    return makeOwned<Texture>(image.size(), whole, bands, settings);
}

TEST_F(AtlasTest, APageReadInBandsIsThePageWholeAndDrawsAlikeAtEverySize) {
    write("toys/target.svg", R"(<svg width="90" height="70"><rect width="90" height="70" fill="#248"/>)"
                             R"(<circle cx="40" cy="30" r="25" fill="#fc3"/><rect x="7" y="5" width="3" height="60"/>)"
                             R"(</svg>)");
    write("toys/stripe.svg", plainPicture(37, "#e31"));
    ASSERT_TRUE(pack());
    const AtlasIndex::Page indexed = AtlasIndex::read(atlases() / AtlasIndex::FILE_NAME).pages.at(0);
    const fs::path file = atlases() / indexed.file;
    const Image whole = AtlasIndex::loadPage(file);
    ASSERT_EQ(whole.size(), indexed.size);

    std::vector<Color32> joined;
    std::vector<int> firsts;
    AtlasIndex::loadPageInBands(file, indexed.size, 7, [&](int first, std::span<const Color32> rows) {
        firsts.push_back(first);
        EXPECT_EQ(rows.size() % static_cast<std::size_t>(whole.width()), 0u);
        EXPECT_LE(rows.size(), static_cast<std::size_t>(whole.width()) * 7);
        joined.insert(joined.end(), rows.begin(), rows.end());
    });
    EXPECT_EQ(firsts.size(), static_cast<std::size_t>((whole.height() + 6) / 7));
    EXPECT_EQ(firsts.back(), (whole.height() - 1) / 7 * 7);
    EXPECT_TRUE(Image(whole.size(), joined) == whole);
    EXPECT_THROW(AtlasIndex::loadPageInBands(file, indexed.size + Vector2Int(4, 0), 7, [](int, auto) {}),
                 std::runtime_error)
        << "A page of another size than the index gives.";

    // Drawn large and small, so that each reduction is sampled; also a picture whose sides do not halve.
    std::mt19937 random(5);
    Image odd({45, 27});
    for (Color32& texel : odd.pixels()) {
        texel = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                 static_cast<std::uint8_t>(random()), 255};
    }
    for (const Image* image : std::array<const Image*, 2>{&whole, &odd}) {
        std::array<Image, 2> drawn[4];
        for (const bool inBands : {false, true}) {
            const Owned<Texture> texture = textureOf(*image, inBands);
            Sprite sprite(texture.handle(), Rect::fromMinMax({}, Vector2(image->size())), Vector2(0.5f));
            SpriteRenderer& shown = show(sprite, {1, 1, 0});
            for (int i = 0; i < 4; ++i) {
                shown.transform().setLocalScale(Vector3(std::array{1.3f, 0.6f, 0.3f, 0.17f}[i]));
                drawn[i][inBands] = capture();
            }
            shown.sceneObject().destroyNow();
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(inkedArea(drawn[i][0]), Rect()) << i;
            EXPECT_TRUE(drawn[i][0] == drawn[i][1]) << image->width() << " at size " << i;
        }
    }
}

TEST_F(AtlasTest, WhereAPageIsSeenAndSolidIsReadOnceOnAWorkerAndAFingerBeforeItIsDoneFindsTheSame) {
    // Blank but for scattered blots, some a texel wide and some faint, so that a map read wrongly or only in part
    // answers otherwise.
    std::mt19937 random(11);
    Image image({300, 170});
    for (int blot = 0; blot < 40; ++blot) {
        const Vector2Int at(static_cast<int>(random() % 300), static_cast<int>(random() % 170));
        const int side = 1 + static_cast<int>(random() % 9);
        const std::uint8_t alpha = blot % 3 == 0 ? 60 : 200;
        for (int y = at.y; y < std::min(at.y + side, 170); ++y) {
            for (int x = at.x; x < std::min(at.x + side, 300); ++x) {
                image.pixels()[static_cast<std::size_t>(y) * 300 + x] = {0, 0, 0, alpha};
            }
        }
    }
    const Owned<Texture> whole = textureOf(image, false);
    std::vector<Vector2> points;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 90; ++x) {
            points.push_back((Vector2(x, y) + 0.5f) / Vector2(90, 60));
        }
    }
    // Read on the worker first, asked at once, as a finger may come before the worker has begun or while it reads,
    // and a page that cannot be read, whose worker fails.
    for (const std::string when : {"after the worker", "at once", "unreadable"}) {
        SCOPED_TRACE(when);
        const auto reads = std::make_shared<std::atomic<int>>(0);
        const bool fails = when == "unreadable";
        const Owned<Texture> page = makeOwned<Texture>(
            image.size(), [image] { return image; },
            [image, reads, fails](int bandRows, const RowBand& band) {
                ++*reads;
                if (fails) {
                    throw std::runtime_error("The page is cut short.");
                }
                for (int first = 0; first < image.height(); first += bandRows) {
                    const int count = std::min(bandRows, image.height() - first);
                    band(first, image.pixels().subspan(static_cast<std::size_t>(first) * image.width(),
                                                       static_cast<std::size_t>(count) * image.width()));
                }
            },
            TextureSettings{.verbatim = true});
        EXPECT_FALSE(page->hasSeenMap());
        page->prepareSeenMap();
        page->prepareSeenMap();
        EXPECT_TRUE(page->hasSeenMap());
        if (when != "at once") {
            app().workers().deliverAll();
            EXPECT_EQ(*reads, 1);
        }
        if (fails) {
            EXPECT_THROW(page->isSeenAt({0.5f, 0.5f}), std::runtime_error) << "The failure is the finger's to report.";
            EXPECT_EQ(*reads, 2);
            EXPECT_THROW(page->isSolidAt({0.5f, 0.5f}), std::runtime_error) << "A failed read leaves neither map.";
            EXPECT_EQ(*reads, 3);
            continue;
        }
        // Asked where it is solid first, as the test of what hides a picture may be, it reads the one map of both.
        int solid = 0;
        for (const Vector2& uv : points) {
            ASSERT_EQ(page->isSolidAt(uv), whole->isSolidAt(uv)) << uv.x << ", " << uv.y;
            solid += whole->isSolidAt(uv);
        }
        int seen = 0;
        for (const Vector2& uv : points) {
            ASSERT_EQ(page->isSeenAt(uv), whole->isSeenAt(uv)) << uv.x << ", " << uv.y;
            seen += whole->isSeenAt(uv);
            ASSERT_TRUE(!whole->isSolidAt(uv) || whole->isSeenAt(uv)) << uv.x << ", " << uv.y;
        }
        EXPECT_GT(seen, 50);
        EXPECT_LT(seen, static_cast<int>(points.size()) / 2);
        EXPECT_GT(solid, 20);
        EXPECT_LT(solid, seen - 10) << "The faint blots are seen but not solid.";
        app().workers().deliverAll();
        EXPECT_EQ(*reads, 1) << "Whichever comes first reads the page, and the other finds it read.";
    }
    // Any other texture reads itself when first asked, and prepares nothing.
    const Owned<Texture> alone = textureOf(image, false);
    alone->prepareSeenMap();
    app().workers().deliverAll();
    EXPECT_FALSE(alone->hasSeenMap());
}

TEST_F(AtlasTest, APageUnderAPicturesBoxReadsWhereItIsSeenBeforeAFingerComesAndOtherPagesDoNot) {
    const auto [pouffeSprite, sofaSprite] = packThePouffeAndShowTheSofa();
    SceneObject& boxed =
        makeObject(R"({"position": [0.6, 1], "SpriteRenderer": {}, "BoxCollider": {}, "PictureBox": {}})");
    boxed.requireComponent<SpriteRenderer>().setSprite(pouffeSprite.get());
    step();
    EXPECT_TRUE(pouffeSprite->texture()->hasSeenMap());
    EXPECT_FALSE(sofaSprite->texture()->hasSeenMap());
    app().workers().deliverAll();
    const auto& box = boxed.requireComponent<BoxCollider>();
    const Vector2 middle = XY(boxed.transform().transformPoint(Vector3(box.offset(), 0)));
    EXPECT_TRUE(boxed.requireComponent<PictureBox>().drawsAt(middle));
    EXPECT_FALSE(boxed.requireComponent<PictureBox>().drawsAt(middle + box.size()));
}

TEST_F(AtlasTest, ThePagesOfWhatTheScreenShowsAreReadForWhereTheyHideOnlyWhenAsked) {
    const auto [pouffeSprite, sofaSprite] = packThePouffeAndShowTheSofa();
    step();
    EXPECT_FALSE(sofaSprite->texture()->hasSeenMap()) << "Drawing it reads nothing of where it is solid.";
    renderSystem().prepareHiding();
    EXPECT_TRUE(sofaSprite->texture()->hasSeenMap());
    EXPECT_FALSE(pouffeSprite->texture()->hasSeenMap()) << "A page that nothing on the screen shows is not read.";
    app().workers().deliverAll();
}

TEST_F(AtlasTest, ThePagesOfOneThingAreReadForWhereTheyHideWhenAskedForItAloneOnLayersTheScreenShows) {
    const auto [pouffeSprite, sofaSprite] = packThePouffeAndShowTheSofa();
    SpriteRenderer& come = show(*pouffeSprite, {0.6f, 1, 0});
    // On a layer that no camera of the screen draws, as for a picture taken apart, it hides nothing.
    SceneObject& apart = makeObject(R"({"position": [0.6, 1], "SpriteRenderer": {}})");
    apart.requireComponent<SpriteRenderer>().setSprite(sofaSprite.get());
    apart.setLayer(31);
    camera->setCullingMask(~(1u << 31));
    step();
    renderSystem().prepareHiding(apart);
    EXPECT_FALSE(sofaSprite->texture()->hasSeenMap());
    renderSystem().prepareHiding(come.sceneObject());
    EXPECT_TRUE(pouffeSprite->texture()->hasSeenMap());
    EXPECT_FALSE(sofaSprite->texture()->hasSeenMap()) << "Only the thing asked for has its page read.";
    app().workers().deliverAll();
}

TEST_F(AtlasTest, TheIndexGivesThePartOfEachPictureThatIsNotTransparentAsFilteringDrawsIt) {
    // At one and a half texels to the authored pixel, the bar covers texels 12 to 23 of the 60 across, and the top
    // half, rows 30 to 59.
    const std::string bar =
        write("toys/bar.svg", R"(<svg width="40" height="40"><rect x="8" width="8" height="20" fill="#f00"/></svg>)");
    const std::string full = write("toys/full.svg", plainPicture(21, "#0f0"));
    const std::string blank = write("toys/blank.svg", R"(<svg width="20" height="20"></svg>)");
    const std::string tile = write("toys/tile.svg", plainPicture(20, "#00f", R"(data-tile="true")"));
    ASSERT_TRUE(pack());
    const fs::path file = atlases() / AtlasIndex::FILE_NAME;
    const auto opaque = [&](const std::string& document) -> std::optional<AtlasIndex::TexelBox> {
        for (const AtlasIndex::Page& page : AtlasIndex::read(file).pages) {
            for (const AtlasIndex::Placement& picture : page.pictures) {
                if (picture.fingerprint == SvgPicture(document).fingerprint()) {
                    return picture.opaque;
                }
            }
        }
        return std::nullopt;
    };
    using Box = AtlasIndex::TexelBox;
    EXPECT_EQ(opaque(bar), std::optional(Box{{12, 30}, {24, 60}}));
    EXPECT_EQ(opaque(full), std::optional(Box{{0, 0}, {32, 32}}));
    EXPECT_EQ(opaque(blank), std::optional(Box{})) << "nowhere";
    EXPECT_EQ(opaque(tile), std::optional(Box{{0, 0}, {30, 30}})) << "A tile repeats, and is drawn whole.";

    // An index that does not say, from an earlier build, is told again without drawing a page anew.
    const std::string told = textOf(file);
    const auto before = pages();
    std::string untold;
    for (const std::string& line : Split(told, "\n", EmptyParts::Drop)) {
        const std::vector<std::string> words = Split(line, " ", EmptyParts::Drop);
        untold += (words.size() == 7 ? fmt::format("{} {} {}", words[0], words[1], words[2]) : line) + "\n";
    }
    std::ofstream(file) << untold;
    EXPECT_FALSE(opaque(bar));
    ASSERT_TRUE(pack());
    EXPECT_EQ(textOf(file), told);
    EXPECT_EQ(pages(), before);

    // Nothing of the bar is drawn further out than filtering the smallest reduction carries it, which blends squares
    // of four texels, and then reaches two texels beyond them, at any size.
    const Owned<Sprite> sprite = Sprite::fromSvg(bar);
    EXPECT_EQ(sprite->opaqueArea(), Rect::fromMinMax({12 / 60.f, 30 / 60.f}, {24 / 60.f, 1}));
    auto& shown = show(*sprite, {1, 1, 0});
    for (const float scale : {0.3f, 1.f, 2.7f}) {
        shown.transform().setLocalScale(Vector3(scale));
        const Image image = capture();
        // A hundred pixels to the unit, and the sprite is 0.4 units across, around its middle.
        const Rect part = Rect::fromMinMax({10 / 60.f, 26 / 60.f}, {26 / 60.f, 1});
        const Vector2 low = Vector2(100) + (part.min() - 0.5f) * 40.f * scale;
        const Vector2 high = Vector2(100) + (part.max() - 0.5f) * 40.f * scale;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool within = x + 1 > low.x && x < high.x && y + 1 > low.y && y < high.y;
                const Color32 pixel = image.at(x, y);
                outside += !within && (pixel.r != 0 || pixel.g != 0 || pixel.b != 0);
            }
        }
        EXPECT_EQ(outside, 0) << scale;
        if (scale >= 1) {
            EXPECT_THAT(image.at(100 - RoundToInt(8 * scale), 100 + RoundToInt(10 * scale)), Looks({1, 0, 0}));
        }
    }
}

struct Damage {
    std::string name;
    std::function<void(const fs::path&)> apply;
};

const Damage DAMAGES[] = {
    {"Lost", [](const fs::path& page) { fs::remove(page); }},
    {"CutShort", [](const fs::path& page) { fs::resize_file(page, fs::file_size(page) - 8); }},
    {"APng", [](const fs::path& page) { Image({20, 20}, OPAQUE_WHITE).savePng(page); }},
    {"OfAnotherSize",
     [](const fs::path& page) {
         std::fstream(page, std::ios::in | std::ios::out | std::ios::binary).seekp(8).put('\x7f');
     }},
};

class DamagedPageTest : public AtlasTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedPageTest, IsReportedOnceAndDrawsNothing) {
    const std::string document = write("ball.svg", plainPicture(20, "#fff"));
    ASSERT_TRUE(pack());
    const fs::path page = pages().begin()->first;
    EXPECT_THAT(AtlasIndex::loadPage(page).at(15, 15), Looks({1, 1, 1}));
    GetParam().apply(page);

    const Owned<Sprite> ball = Sprite::fromSvg(document);
    show(*ball, {1, 1, 0});
    capture();
    EXPECT_EQ(inkedArea(capture()), Rect());
    EXPECT_EQ(log.take("Cannot read"), 1);
}

INSTANTIATE_TEST_SUITE_P(, DamagedPageTest, testing::ValuesIn(DAMAGES),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

} // namespace
} // namespace dv::test
