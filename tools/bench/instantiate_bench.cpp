/*
 * Times how long it takes to copy a small tree of objects whose components hold nested settings
 * and references. The tree is written as JSON, added to the assets as a template and loaded once;
 * each iteration then instantiates it and clears the copy away off the clock.
 */
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/application.h"
#include "engine/register_types.h"
#include "engine/scene/transform.h"

#include <benchmark/benchmark.h>

namespace dv::engine {
namespace {

// A configuration nested in a `Piece`, which owns a list of them. Its handle to a transform gives
// the copying one more reference to deal with.
struct Setting : Object {
    float amount = 0;
    std::string label;
    Handle<Transform> anchor;

    static void describe(TypeBuilder<Setting>& type) {
        type.field("_amount", &Setting::amount);
        type.field("_label", &Setting::label);
        type.field("_anchor", &Setting::anchor);
    }
};

/// About as much configuration as a piece of a toy has.
struct Piece : Component {
    Color color;
    Vector2 size;
    Handle<Piece> whole;
    std::vector<Owned<Setting>> settings;

    static void describe(TypeBuilder<Piece>& type) {
        type.field("_color", &Piece::color);
        type.field("_size", &Piece::size);
        type.field("_whole", &Piece::whole);
        type.field("_settings", &Piece::settings);
    }
};

/// Ten objects, each with two components, two nested configurations and four references.
void instantiateTenObjects(benchmark::State& state) {
    Application application({.headless = true, .seed = 1});
    TypeRegistry& types = application.local<TypeRegistry>();
    engine::registerTypes(types);
    types.add<Piece>("Piece");

    // Only the second component is filled in with settings. The four references are the `whole` of
    // each component and the `anchor` of each setting.
    const Json piece = Json::parse(R"({"position": [1, 2], "Piece#2": {"whole": "/"}, "Piece": {
        "color": "#f47c6a", "size": [2, 1], "whole": "/",
        "settings": [{"amount": 1, "label": "left", "anchor": "."}, {"amount": 2, "label": "right", "anchor": "/"}]}})");
    // The root is a piece itself, and the loop adds nine children, which makes ten objects. The
    // children are copies of `piece`, not of the growing `toy`, so the tree stays one level deep.
    Json toy = piece;
    for (int i = 1; i < 10; ++i) {
        toy["children"][format("Piece {}", i)] = piece;
    }
    assets().addFile("toy.template.json", toy.write());
    const SceneObject& original = *assets().load<SceneObject>("toy");

    for ([[maybe_unused]] auto iteration : state) {
        SceneObject& copy = instantiate(original);
        // Clearing up is kept off the clock, but it has to happen in every iteration, or the
        // copies would pile up in the scene as the run goes on.
        state.PauseTiming();
        copy.destroyNow();
        collectGarbage();
        state.ResumeTiming();
    }
}
BENCHMARK(instantiateTenObjects)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dv::engine
