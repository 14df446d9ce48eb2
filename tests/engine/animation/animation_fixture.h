/*
 * Gives the animation tests a component whose fields and methods clips can reach by name, and a
 * way to add assets from JSON text. `Gauge` must be registered before an object or clip names it,
 * which `AnimationFixture` sees to.
 */
#pragma once

#include "core/types/type_registry.h"
#include "engine/assets/text_asset.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::engine {

/// A component with one field of each kind that clips can key.
struct Gauge : Component {
    enum class Mood { Calm, Cross };

    static void describe(TypeBuilder<Gauge>& type) {
        type.field("level", &Gauge::level);
        type.field("tint", &Gauge::tint);
        type.field("mood", &Gauge::mood);
        type.field("label", &Gauge::label);
        type.field("note", &Gauge::note);
        type.method("Ring", &Gauge::ring);
        // Destroys the object at once, while the call on its own component is still running.
        type.method("Break", [](Gauge& gauge) { gauge.sceneObject().destroyNow(); });
    }

    void ring(std::string bell) { rung += bell; }

    float level = 0;
    Color tint;
    Mood mood = Mood::Calm;
    std::string label;
    Handle<TextAsset> note;
    // Not described to the type, so it only changes through `ring`.
    std::string rung;
};

class AnimationFixture : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        AppTest::registerTypes(types);
        types.add<Gauge>("Gauge");
    }

    static void addAsset(const std::string& address, std::string_view type, std::string_view fields) {
        // Doubled braces are literal ones: `rise` becomes `rise.asset.json`, holding
        // {"AnimationClip": {...}}.
        assets().addFile(address + ".asset.json", format(R"({{"{}": {}}})", type, fields));
    }
};

} // namespace dv::engine
