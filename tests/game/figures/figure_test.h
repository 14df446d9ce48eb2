/*
 * Sets up an app with the puppet content, the material and template caches and a per-frame update
 * signal, then starts figures that share all of these. Every figure started stays alive until the
 * test ends, while `figure` points to the newest, on which the helpers act. Overrides of the
 * set-up and type registration have to call the ones here, since figures need the caches and
 * content needs the types.
 */
#pragma once

#include "engine/skeleton/skeleton_player.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_templates.h"
#include "game/register_types.h"
#include "services/bundles/bundle_cache.h"
#include "support/engine/inline_content.h"
#include "support/engine/picture_test.h"

namespace dv::game {

/// The puppet of the folder "content", standing at the bottom of the screen's middle and updated in every frame.
class FigureTest : public test::PictureTest {
protected:
    using Index = TovoAnimationColorsPaletteIndex;

    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    void SetUp() override {
        PictureTest::SetUp();
        assets().addFolder(DV_SOURCE_DIR "/tests/game/figures/content");
        materials = makeOwned<SpineMaterialsCache>(tracker);
        templates = makeOwned<TemplatesCache>();
        // This hook drives the figures: each one gets `_update` when it starts, and `step` in a
        // test reaches them through it.
        _hook = app().addHook(Phase::Update, [this] { _update.Push(); });
    }

    void TearDown() override {
        // The hook goes first so that no update meets a half-destroyed figure, then the figures,
        // then the tracker and caches that they were given. The base comes last because the app
        // must outlive them all.
        _hook = {};
        _figures.clear();
        tracker.Dispose();
        materials.reset();
        templates.reset();
        PictureTest::TearDown();
    }

    /// `fields` are those of its `TovoSpineAnimation`.
    TovoSpineAnimationInit& addPuppet(std::string_view fields = "") {
        return start(test::makeObject(
            format(R"({{"extends": "puppet/puppet", "position": [1, 0], "TovoSpineAnimation": {{{}}}}})", fields)));
    }

    TovoSpineAnimationInit& start(SceneObject& object) {
        // The vector holds owners, so its growth leaves the figures in place and an older handle
        // stays good after another start.
        figure = _figures.emplace_back(
            makeOwned<TovoSpineAnimationInit>(*object.componentInChildren<TovoSpineAnimation>(Inactive::Include),
                                              TovoSpineAnimationInit::Args{.materialsCache = materials,
                                                                           .customUpdateFuncOpt = _update,
                                                                           .tracker = tracker,
                                                                           .bundleCache = app().local<IBundleCache>(),
                                                                           .templatesCache = templates}));
        return *figure;
    }

    /// Data assets of the test's own, at "puppet/own/...".
    static void addAssets(std::string json) { assets().addFile("puppet/own.assets.json", std::move(json)); }

    template <class T>
    static Handle<T> load(const std::string& address) {
        return assets().load<T>("puppet/" + address);
    }
    static Handle<TovoAnimationColorsPalette> palette(const std::string& address) {
        return load<TovoAnimationColorsPalette>(address);
    }
    void setBool(const std::string& name, bool value) {
        figure->SetBool(load<TovoSpineBoolAsset>("moves/" + name), value);
    }

    DisposableTracker tracker;
    Owned<SpineMaterialsCache> materials;
    Owned<TemplatesCache> templates;
    /// The last one added.
    Handle<TovoSpineAnimationInit> figure;

private:
    std::vector<Owned<TovoSpineAnimationInit>> _figures;
    Subject2<Unit> _update;
    FrameHook _hook;
};

} // namespace dv::game
