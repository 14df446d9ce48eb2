/*
 * Declares the types that the JSON of these tests is made of, and the fixture that registers them.
 * A toy owns traits, and toys, traits and flavours can refer to one another, which gives the
 * loader references within an object, across files and in circles. What `describe` lists can be
 * authored and is copied; other fields are plain state for the tests to read.
 */
#pragma once

#include "core/types/type_registry.h"
#include "engine/assets/method_call.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

// A small world of described types for the tests of this folder.

namespace dv::test {

struct Flavour : engine::Asset {
    int sweetness = 0;
    Handle<Flavour> goesWith;
    Handle<engine::SceneObject> servedAs;

    static void describe(TypeBuilder<Flavour>& type) {
        type.field("_sweetness", &Flavour::sweetness).nonNegative();
        type.field("_goesWith", &Flavour::goesWith);
        type.field("_servedAs", &Flavour::servedAs);
    }
};

// Not an `Object` itself, so a field of this type shows that owned values and handles also work
// through a bare interface.
struct ITrait {
    virtual ~ITrait() = default;
};

struct Edible : Object, ITrait {
    int bites = 1;
    Handle<Flavour> flavour;

    static void describe(TypeBuilder<Edible>& type) {
        type.field("_bites", &Edible::bites).nonZero();
        type.field("_flavour", &Edible::flavour);
    }
};

struct Bouncy : Object, ITrait {
    Handle<ITrait> partner;

    static void describe(TypeBuilder<Bouncy>& type) { type.field("_partner", &Bouncy::partner); }
};

struct Toy : engine::Component {
    std::vector<Owned<ITrait>> traits;
    Handle<engine::Transform> seat;
    Handle<Toy> other;
    std::string spawns;
    engine::MethodCalls onTap;

    // These three are not described: JSON cannot set them, and a copy starts with the defaults.
    int squeaks = 0;
    Vector3 wokeAt;
    bool hadSeatOnWake = false;

    static void describe(TypeBuilder<Toy>& type) {
        type.field("_traits", &Toy::traits);
        type.field("_seat", &Toy::seat);
        type.field("_other", &Toy::other);
        type.field("_spawns", &Toy::spawns).address();
        type.field("_onTap", &Toy::onTap);
        type.method("Squeak", &Toy::Squeak);
    }

    void Squeak(int times) { squeaks += times; }

    // Throws when the index is out of range or the trait is of another class, so a wrong guess in
    // a test fails at once.
    template <class T>
    T& trait(std::size_t index) const {
        return dynamic_cast<T&>(*traits.at(index));
    }

    // Records what was already in place at this moment, since a later look could not tell whether
    // the seat was set before or after waking.
    void onWake() override {
        wokeAt = transform().position();
        hadSeatOnWake = static_cast<bool>(seat);
    }
};

/// The catalogue holds only what the test adds.
class ToyTest : public AppTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        options.contentFolder.clear();
        options.generatedFolder.clear();
    }

    void registerTypes(TypeRegistry& types) override {
        AppTest::registerTypes(types);
        types.add<Flavour>("Flavour");
        types.add<Edible>("Edible");
        types.add<Bouncy>("Bouncy");
        types.add<Toy>("Toy");
    }

    static void add(std::string path, std::string text) { engine::assets().addFile(std::move(path), std::move(text)); }
};

} // namespace dv::test
