/*
 * Makes the skeleton components and the two kinds of rig file known to the engine. Loading a rig
 * passes its JSON to RigReader along with two lookups, which go through namedIn when the rig names
 * a picture or a file of moves, so loading one asset can load others on the way.
 */
#include "engine/assets/asset_loader.h"
#include "engine/assets/content_reader.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/bone_link.h"
#include "engine/skeleton/canvas_skeleton.h"
#include "engine/skeleton/drawn_slots_box.h"
#include "engine/skeleton/rig_reader.h"
#include "engine/skeleton/slots_box.h"
#include "engine/skeleton/world_skeleton.h"

namespace dv::engine {
namespace {

template <class T>
const T& namedIn(const AssetFile& file, const std::string& text) {
    // The addresses are tried in turn and the first that loads as a T wins; the text is reported
    // as missing when none does.
    for (const std::string& address : ContentReader(file).addressesFor(text)) {
        if (const Handle<T> asset = assets().load<T>(address)) {
            return *asset;
        }
    }
    throw JsonError(format("there is no {} at `{}`", shortTypeName(typeid(T)), text));
}

Owned<Rig> loadRig(const AssetFile& file) {
    // Both lookups hold `file` by reference, so they must not be kept beyond its life.
    return RigReader::read(
        file.json(), {.picture = [&](const std::string& text) -> const Sprite& { return namedIn<Sprite>(file, text); },
                      .animations = [&](const std::string& text) -> const Json& {
                          return namedIn<RigMoves>(file, text).animations();
                      }});
}

} // namespace

void registerSkeletonTypes(TypeRegistry& types) {
    types.add<BoneLink>("BoneLink");
    types.add<CanvasSkeleton>("CanvasSkeleton");
    types.add<DrawnSlotsBox>("DrawnSlotsBox");
    types.add<SkeletonEcho>("SkeletonEcho");
    types.add<SkeletonSegment>("SkeletonSegment");
    types.add<SlotsBox>("SlotsBox");
    types.add<WorldSkeleton>("WorldSkeleton");

    addAssetLoader<Rig>(types, ".rig.json", loadRig);
    addAssetLoader<RigMoves>(types, ".moves.json",
                             [](const AssetFile& file) { return makeOwned<RigMoves>(file.json()); });
}

} // namespace dv::engine
