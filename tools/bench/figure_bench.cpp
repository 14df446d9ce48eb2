// The processor time of a frame in which 30 figures, each as intricate as a doll, are all updated and all in sight.

#include "core/types/type_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/input/device.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_templates.h"
#include "game/register_types.h"
#include "kit/scheduling/async.h"
#include "services/bundles/bundle_cache.h"

#include <benchmark/benchmark.h>

namespace dv::game {
namespace {

constexpr int FIGURE_COUNT = 30;
constexpr int BONE_COUNT = 24;
constexpr int SLOT_COUNT = 36;
/// So many of the slots hold meshes, and so many of the bones have a link.
constexpr int MESH_COUNT = 8;
constexpr int LINK_COUNT = 8;

std::string listOf(int count, const std::function<std::string(int)>& item) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += item(i) + ",";
    }
    return list;
}

void addContent() {
    const std::string bones = listOf(BONE_COUNT - 1, [](int i) {
        return format(R"("b{}": {{"parent": "b{}", "at": [{}, {}]}})", i + 1, i / 2, i % 5 * 10, 10 + i * 8);
    });
    const std::string slots = listOf(SLOT_COUNT, [](int i) {
        const std::string mesh = i < MESH_COUNT ? format(R"("picture": "part", "bend": ["b{}"])", 2 * i + 1) : "";
        return format(R"("s{0}": {{"bone": "b{1}", "attachments": {{"s{0}": {{{2}}}}}}})", i, i % BONE_COUNT, mesh);
    });
    const auto keys = [](int count) {
        return listOf(count, [](int i) {
            return format(
                R"("b{}": {{"rotate": [[0, 0], [0.4, 9], [1, 0]], "move": [[0, 0, 0], [0.5, 0, 3], [1, 0, 0]]}})", i);
        });
    };
    assets().addFile("bench/part.svg", R"(<svg width="40" height="60" data-palette="parts/colors">
        <rect data-channel="1" width="40" height="60"/></svg>)");
    assets().addFile("bench/figure.rig.json", format(R"({{"bones": {{"b0": {{}}, {}}}, "slots": {{{}}}, "animations": {{
                         "idle": {{"bones": {{{}}}}}, "wave": {{"bones": {{{}}}}},
                         "blink": {{"duration": 0.1, "slots": {{"s20": null}}}}}}}})",
                                                     bones, slots, keys(BONE_COUNT), keys(BONE_COUNT / 4)));
    assets().addFile(
        "bench/skin.asset.json",
        format(R"({{"TovoSpineAnimationSkinAssetBase": {{"skins": [{}]}}}})",
               listOf(SLOT_COUNT, [](int i) { return format(R"({{"SpriteReplacement": ["s{}", "part"]}})", i); })));
    assets().addFile("bench/parts.assets.json", R"({
        "colors": {"TovoAnimationColorsPalette": {"purpose": "SkinShared", "colors": {"coral": ["#f47c6a"]}}},
        "cut": "TovoSpineSlotSeparatorTagAsset",
        "controller": {"TovoSpineAnimationController": {"layers": ["body", "arms", "eyes"],
                                                        "periodicTriggers": [[1, 3, "wave"], [1, 3, "blink"]]}},
        "body": {"TovoSpineAnimationLayer": [{"tracksToPlay": [{"animationLoop": "idle"}]}]},
        "arms": {"TovoSpineAnimationLayer": [{"trigger": "wave", "tracksToPlay": [{"animationIn": "wave"}]}, {}]},
        "eyes": {"TovoSpineAnimationLayer": [{"trigger": "blink", "tracksToPlay": [{"animationIn": "blink"}]}, {}]}})");
    assets().addFile(
        "bench/figure.template.json",
        format(R"({{"WorldSkeleton": {{"rig": "figure"}}, "children": {{{}}}, "TovoSpineAnimation": {{
                         "animationControllerRef": "parts/controller", "defaultMaterial": "figures/palette",
                         "skinsToApplyByDefault": ["skin"],
                         "separatorSlotDatas": [["parts/cut", "s12"], ["parts/cut", "s24"]]}}}})",
               listOf(LINK_COUNT, [](int i) { return format(R"("Link{0}": {{"BoneLink": "b{0}"}})", 3 * i); })));
}

void animatedFigures(benchmark::State& state) {
    Application application({.headless = true, .contentFolder = programFolder() / "content", .seed = 1});
    game::registerTypes(application.local<TypeRegistry>());
    addContent();
    auto& camera = SceneObject::create("Camera").addComponent<Camera>();
    camera.transform().setPosition({0, 0, -10});

    const ITracker tracker = ASync::applicationTracker();
    const auto materials = makeOwned<SpineMaterialsCache>(tracker);
    std::vector<Owned<TovoSpineAnimationInit>> figures;
    std::vector<Renderer*> segments;
    for (int i = 0; i < FIGURE_COUNT; ++i) {
        SceneObject& object =
            instantiate(*assets().load<SceneObject>("bench/figure"), {.position = Vector3(i % 10 - 5, i / 10 - 3, 0)});
        figures.push_back(makeOwned<TovoSpineAnimationInit>(
            object.requireComponent<TovoSpineAnimation>(),
            TovoSpineAnimationInit::Args{.materialsCache = materials,
                                         .customUpdateFuncOpt = ASync::onUpdate(),
                                         .tracker = tracker,
                                         .bundleCache = application.local<IBundleCache>(),
                                         .templatesCache = NoOpTemplatesCache::instance()}));
        figures.back()->SetSharedColorPalette(assets().load<TovoAnimationColorsPalette>("bench/parts/colors"),
                                              TovoAnimationColorsPaletteIndex("coral"));
        std::ranges::copy(object.componentsInChildren<Renderer>(), std::back_inserter(segments));
    }
    application.step();

    // Everything but the graphics driver's part: the update, and with the argument also the recording of the triangles.
    DrawList list;
    for (auto _ : state) {
        application.step();
        if (state.range(0)) {
            list.begin(camera.view({1280, 720}));
            for (Renderer* segment : segments) {
                segment->draw(list);
            }
        }
    }
    const SkeletonPlayer& last = figures.back()->skeletonAnimation();
    if (last.mode() != SkeletonUpdateMode::Full || last.mesh().pieces().size() < SLOT_COUNT - 1) {
        state.SkipWithError("The figures are not all there and moving.");
    }
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
}

BENCHMARK(animatedFigures)->ArgName("recorded")->Arg(0)->Arg(1)->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace dv::game
