/*
 * Fills the type registry with the render components under their string names, then ties file
 * extensions to the functions that turn an asset file into a sprite, texture, shader, material or
 * mesh.
 */
#include "engine/assets/asset_loader.h"
#include "engine/render/camera.h"
#include "engine/render/drawn_pictures.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_box.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_picture.h"

namespace dv::engine {

void registerRenderTypes(TypeRegistry& types) {
    types.add<Camera>("Camera");
    types.add<LineRenderer>("LineRenderer");
    types.add<MeshRenderer>("MeshRenderer");
    types.add<SpriteMask>("SpriteMask");
    types.add<SpriteRenderer>("SpriteRenderer");
    types.add<PictureBox>("PictureBox");
    types.add<DrawnPictures>("DrawnPictures");

    // The extension `.svg` is registered twice, for `Sprite` here and for `Texture` below, each
    // with its own function.
    addAssetLoader<Sprite>(types, ".svg",
                           [](const AssetFile& file) { return Sprite::fromSvg(file.read(), file.address()); });
    addAssetLoader<Texture>(types, ".svg",
                            [](const AssetFile& file) { return Sprite::textureFromSvg(file.read(), file.address()); });
    // The file's address takes the place of the name that the built-in shader is given.
    addAssetLoader<Shader>(types, ".glsl",
                           [](const AssetFile& file) { return makeOwned<Shader>(file.address(), file.read()); });
    // The longer extension tells materials from meshes, since both kinds of file end in `.json`.
    addAssetLoader<Material>(types, ".material.json", Material::load);
    addAssetLoader<Mesh>(types, ".mesh.json", Mesh::load);
}

} // namespace dv::engine
