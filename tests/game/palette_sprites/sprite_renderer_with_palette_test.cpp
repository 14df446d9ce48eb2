/*
 * Tests a component that puts a picture, coloured by an eight-colour palette, on a MeshRenderer as
 * a quad mesh with a material of its own. Both tests use one small location, in which Dress has a
 * texture and a palette and Plain has only the texture. Colours are read back from the mesh's
 * vertex data, and handles to materials are held across Apply() and destruction, since a handle
 * turns false once its material is destroyed.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/palette_sprites/sprite_renderer_with_palette.h"
#include "support/game/location_test.h"

#include <bit>

namespace dv::game {
namespace {

class SpriteRendererWithPaletteTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        open(R"({
            "Dress": {"position": [0, 0], "MeshRenderer": {}, "SpriteRendererWithPalette": {
                "texture": "/dolls/dresses/party_dress_loose",
                "colorsPalette": ["/dolls/palettes/cloth", "mint"],
                "sourceMaterial": "/figures/palette_preview",
                "meshRenderer": "."
            }},
            "Plain": {"position": [3, 0], "MeshRenderer": {}, "SpriteRendererWithPalette": {
                "texture": "/dolls/dresses/party_dress_loose",
                "sourceMaterial": "/figures/palette_preview",
                "meshRenderer": "."
            }}
        })");
    }
    SpriteRendererWithPalette& painter(std::string_view name) const {
        return sceneObject(name).requireComponent<SpriteRendererWithPalette>();
    }
    MeshRenderer& renderer(std::string_view name) const { return sceneObject(name).requireComponent<MeshRenderer>(); }
    /// The colour of a palette channel, from 1 to 8, as the preview's first vertex carries it.
    Color channel(std::string_view name, int index) const {
        const Mesh& mesh = *renderer(name).mesh();
        // Colours 1 and 2 sit in the last two components of mesh channel 2, 3 to 6 fill mesh
        // channel 3, and 7 and 8 take the last two components of mesh channel 0. Index 4, for
        // example, reads component 1 of mesh channel 3.
        const Vector4 carrying = index <= 2 ? mesh.channel(2)[0] : index <= 6 ? mesh.channel(3)[0] : mesh.channel(0)[0];
        const std::array places{2, 3, 0, 1, 2, 3, 2, 3};
        // The float is only a container for four packed bytes, so its bits are reinterpreted;
        // converting its value would lose them. The lowest byte is red: 0xffbbd07f unpacks to 7f,
        // d0, bb and ff. An index outside 1 to 8 makes at() throw.
        const auto bits = std::bit_cast<std::uint32_t>(carrying[places.at(index - 1)]);
        return Color32{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                       static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)}
            .toColor();
    }
};

TEST_F(SpriteRendererWithPaletteTest, StartingShowsThePictureInTheEntrysColoursAndEachApplyReplacesItsMaterial) {
    const Handle<Material> first = painter("Dress").material();
    ASSERT_TRUE(first);
    EXPECT_EQ(Handle(renderer("Dress").sharedMaterial()), first);
    EXPECT_EQ(renderer("Dress").mesh()->vertexCount(), 4U) << "One quad for the picture.";
    EXPECT_EQ(channel("Dress", 1), Color::fromHex(0x7fd0bb)) << "Mint's first colour.";

    painter("Dress").setColorsPalette(
        {assets().load<TovoAnimationColorsPalette>("dolls/palettes/cloth"), TovoAnimationColorsPaletteIndex("coral")});
    painter("Dress").Apply();
    const Handle<Material> second = painter("Dress").material();
    EXPECT_FALSE(first) << "The old material is destroyed.";
    ASSERT_TRUE(second);
    EXPECT_EQ(Handle(renderer("Dress").sharedMaterial()), second);
    EXPECT_EQ(channel("Dress", 1), Color::fromHex(0xf47c6a));

    // No frame runs between this call and the check, so the material has to be gone when it
    // returns.
    sceneObject("Dress").destroyNow();
    EXPECT_FALSE(second) << "Its material goes with it.";
}

TEST_F(SpriteRendererWithPaletteTest, WithoutAPaletteOrAPictureItDropsItsMaterialAndLeavesTheRenderersAlone) {
    EXPECT_FALSE(painter("Plain").material());
    EXPECT_FALSE(painter("Plain").hasPalette());
    EXPECT_FALSE(renderer("Plain").mesh()) << "Nothing was made.";

    const Handle<Material> own = painter("Dress").material();
    // Taken before Plain's Apply(), so that the last check can tell an untouched material from a
    // replaced one.
    const Handle<Material> other = Handle(renderer("Plain").ownMaterial());
    painter("Dress").setTexture({});
    EXPECT_TRUE(painter("Dress").hasNoTextureButHasPalette());
    painter("Dress").Apply();
    EXPECT_FALSE(own) << "What it made before is destroyed all the same.";
    EXPECT_FALSE(painter("Dress").material());

    painter("Plain").Apply();
    EXPECT_EQ(Handle(renderer("Plain").sharedMaterial()), other);
}

} // namespace
} // namespace dv::game
