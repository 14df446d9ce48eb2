// The processor time of a frame in which 30 dolls, dressed as the family is, are all updated and all in sight.

#include "core/math/random.h"
#include "core/types/type_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/input/device.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/skeleton_player.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/layered_controller.h"
#include "game/figures/skin_templates.h"
#include "game/register_types.h"
#include "kit/scheduling/async.h"
#include "services/bundles/bundle_cache.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace dv::game {
namespace {

// With ten to a row, thirty dolls stand in three rows.
constexpr int FIGURE_COUNT = 30;
// Splits a doll's number into its place: the remainder is the column and the quotient the row.
// Doll 23 stands in column 3 of row 2, at x = 3 * 1.75 - 7.9 = -2.65 and y = 2 * 3.2 - 4.8 = 1.6.
constexpr int COLUMNS = 10;

/// A character's figure plays on six tracks; this keeps as many busy with the doll's own moves, at the same pace.
constexpr auto BUSY_CONTROLLER = R"({
    "controller": {"TovoSpineAnimationController": {
        "layers": ["eyes", "body", "face", "arm_far", "arm_near", "mouth"],
        "periodicTriggers": [[2, 5, "blink"], [6, 11, "fidget"], [3, 7, "reach"], [4, 9, "hold"], [2, 6, "talk"]]}},
    "eyes": {"TovoSpineAnimationLayer": [{"trigger": "blink", "tracksToPlay": [{"animationIn": "blink"}]}, {}]},
    "body": {"TovoSpineAnimationLayer": [{"tracksToPlay": [{"animationLoop": "idle"}]}]},
    "face": {"TovoSpineAnimationLayer": [{"trigger": "fidget", "tracksToPlay": [
        {"animationIn": "happy"}, {"animationIn": "wave"}, {"animationIn": "shy"}, {"animationIn": "think"}]}, {}]},
    "arm_far": {"TovoSpineAnimationLayer": [{"trigger": "reach", "tracksToPlay": [{"animationIn": "reach_left"}]}, {}]},
    "arm_near": {"TovoSpineAnimationLayer": [
        {"trigger": "hold", "tracksToPlay": [{"animationIn": "reach_right", "animationLoop": "hold_right",
                                              "limitLoopAnimationTime": 2, "animationOut": "empty_right"}]}, {}]},
    "mouth": {"TovoSpineAnimationLayer": [{"trigger": "talk", "tracksToPlay": [{"animationIn": "talk"}]}, {}]}})";

/// What each doll wears, taken in turn: the same groups as a character's body parts.
const std::vector<std::vector<std::string>> WARDROBE = {
    {"builds/child", "builds/grown_up", "builds/elder", "builds/baby"},
    {"eyes/round", "eyes/lashes"},
    {"hair/puffs", "hair/bob", "hair/long", "hair/curls", "hair/crop", "hair/bun", "hair/plaits", "hair/ponytail"},
    {"features/none", "features/freckles", "features/none", "features/wrinkles", "features/beard"},
    {"tops/stripes", "tops/star_tee", "tops/cat_tee", "tops/jumper", "tops/hoodie", "tops/cardigan"},
    {"bottoms/jeans", "bottoms/shorts", "bottoms/pleated_skirt", "bottoms/tutu", "bottoms/patched_trousers"},
    {"shoes/trainers", "shoes/strap_shoes", "shoes/wellies"},
    {"hats/cap", "bare/hat", "hats/bow", "bare/hat", "hats/sun_hat", "bare/hat", "bare/hat"},
    {"glasses/round_glasses", "bare/glasses", "bare/glasses", "bare/glasses", "glasses/heart_glasses"},
    {"bare/glove_left"},
    {"bare/glove_right"},
};

// Gathers the palettes that the skin reports, either the shared ones or its own as `shared` tells,
// and picks an entry at random for each. The two kinds are asked for separately because `dress`
// hands them to the figure by different calls.
PaletteChoices chooseColors(const TovoSpineAnimationSkinAssetBase& skin, bool shared) {
    TovoSpineAnimationSkinAssetBase::Palettes palettes;
    skin.appendPalettes(palettes, shared, NoOpTemplatesCache::instance());
    PaletteChoices choices;
    for (const Handle<TovoAnimationColorsPalette>& palette : palettes) {
        // An empty palette has no entry to pick, so it is left out of the choices altogether.
        if (palette->entriesCount() > 0) {
            choices.insert(palette, palette->randomEntryOrDefaultIdx());
        }
    }
    return choices;
}

// Puts one skin of each wardrobe row on the doll, so its number alone decides the clothes, while
// the colours are random. The rows differ in length to mix the outfits: hair, tops and bottoms,
// with 8, 6 and 5 choices, come together again only after 120 dolls, so no two of the thirty are
// dressed alike.
void dress(TovoSpineAnimationInit& figure, int number) {
    const auto share = [&](const TovoSpineAnimationSkinAssetBase& skin) {
        for (const auto& [palette, index] : chooseColors(skin, true)) {
            figure.SetSharedColorPalette(palette, index);
        }
    };
    // The default skins are not put on here; only their shared colours are chosen. This comes
    // before the wardrobe, whose skins then choose again for any palette they have in common.
    for (const auto& skin : figure.backing().skinsToApplyByDefault()) {
        share(*skin);
    }
    for (const std::vector<std::string>& choices : WARDROBE) {
        // Doll 5 takes entry 5 % 4 = 1 of the builds, `builds/grown_up`, and entry 5 % 8 = 5 of
        // the hair, `hair/bun`.
        const std::string& address = choices[number % choices.size()];
        const auto skin = assets().load<TovoSpineAnimationSkinAsset>("dolls/" + address);
        // The skin is dereferenced just below, so a wrong address has to stop the run here, with
        // its name in the message.
        if (!skin) {
            throw std::runtime_error(format("There is no skin `dolls/{}`.", address));
        }
        share(*skin);
        // The skin's own colours travel with it, whereas its shared ones were set on the whole
        // figure a line earlier.
        figure.SetSkin(skin->group(), skin, chooseColors(*skin, false));
    }
}

/// With the argument 1 the dolls have the controller of the family's busier figures, with 0 that of their own template.
/// A second argument of 1 also records the triangles, as drawing them would.
void animatedDolls(benchmark::State& state) {
    const std::filesystem::path home = programFolder();
    // Created before everything else here, since the type registry, the assets and the bundle
    // cache are reached through it. As the first of these locals it is also destroyed after the
    // figures and caches that use it.
    Application application(
        {.headless = true, .contentFolder = home / "content", .generatedFolder = home / "generated", .seed = 1});
    // The types have to be registered before the first asset that names them is loaded.
    game::registerTypes(application.local<TypeRegistry>());
    // Adds the text as if it were a content file. Its key "controller" is then loaded as
    // `bench/busy/controller`: the file's name without `.assets.json`, followed by the key.
    assets().addFile("bench/busy.assets.json", BUSY_CONTROLLER);
    auto& camera = SceneObject::create("Camera").addComponent<Camera>();
    camera.setOrthographicSize(5);
    camera.transform().setPosition({0, 0, -10});

    // The tracker and the two caches are made once and handed to all thirty dolls, so the dolls
    // share them instead of each filling its own.
    const ITracker tracker = ASync::applicationTracker();
    const auto materials = makeOwned<SpineMaterialsCache>(tracker);
    const auto templates = makeOwned<TemplatesCache>();
    // Stays empty when the first argument is 0, and is passed on as the override all the same;
    // that is how a doll keeps its template's controller.
    Handle<TovoSpineAnimationControllerBase> busy;
    if (state.range(0)) {
        busy = assets().load<TovoSpineAnimationController>("bench/busy/controller");
    }
    const Handle<SceneObject> doll = assets().load<SceneObject>("dolls/doll");
    // Holds the only owning references to the figures made here, so it has to outlive the measured
    // loop.
    std::vector<Owned<TovoSpineAnimationInit>> figures;
    // Plain pointers, gathered once after each doll is dressed, so that the loop spends no time
    // looking for renderers. No doll may be destroyed while the loop runs.
    std::vector<Renderer*> segments;
    for (int i = 0; i < FIGURE_COUNT; ++i) {
        const Vector3 feet(static_cast<float>(i % COLUMNS) * 1.75f - 7.9f,
                           static_cast<float>(i / COLUMNS) * 3.2f - 4.8f, 0);
        SceneObject& object = instantiate(*doll, {.position = feet});
        figures.push_back(makeOwned<TovoSpineAnimationInit>(
            object.requireComponent<TovoSpineAnimation>(),
            TovoSpineAnimationInit::Args{.materialsCache = materials,
                                         .customUpdateFuncOpt = ASync::onUpdate(),
                                         .tracker = tracker,
                                         .bundleCache = application.local<IBundleCache>(),
                                         .templatesCache = templates,
                                         .maybeControllerOverride = busy}));
        dress(*figures.back(), i);
        std::ranges::copy(object.componentsInChildren<Renderer>(), std::back_inserter(segments));
    }
    // Dressed, seen and under way.
    application.step();
    application.step();

    // Kept outside the loop so that one list serves all frames and can still be asked for its
    // triangles afterwards. When the second argument is 0, nothing is drawn into it.
    DrawList list;
    for (auto _ : state) {
        application.step();
        if (state.range(1)) {
            list.begin(camera.view({1280, 720}));
            for (Renderer* segment : segments) {
                segment->draw(list);
            }
        }
    }
    // A doll that is out of sight or half dressed costs less to update and would make the time
    // look better than it is. So each must still be in full update mode with at least 20 pieces,
    // or the run is reported as an error.
    for (const Owned<TovoSpineAnimationInit>& figure : figures) {
        const SkeletonPlayer& player = figure->skeletonAnimation();
        if (player.mode() != SkeletonUpdateMode::Full || player.mesh().pieces().size() < 20) {
            state.SkipWithError("The dolls are not all there, dressed and moving.");
        }
    }
    // The label and the counters describe the last doll only, as a sample of the thirty.
    state.SetLabel(figures.back()->animationsController().runningAnims());
    // The seconds for which the idle loop has played, as a check that time went on.
    state.counters["idle"] = figures.back()->skeletonAnimationState().current(state.range(0) ? 1 : 0)->trackTime();
    state.counters["pieces"] = static_cast<double>(figures.back()->skeletonAnimation().mesh().pieces().size());
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
}

// Makes four runs, one for each pairing of the two arguments. The fixed number of iterations takes
// each of them through the same 1200 steps, so that the same stretch of animation is compared.
BENCHMARK(animatedDolls)
    ->ArgNames({"busy", "recorded"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace dv::game
