/*
 * Times a step of the collision world while ten boxes that count trigger entries sweep through a
 * grid of still ones. Both sets are placed and stepped once untimed; each iteration then moves the
 * ten and steps again.
 */
#include "engine/collision/box_collider.h"
#include "engine/collision/collision_world.h"
#include "engine/collision/trigger_listener.h"
#include "engine/scene/transform.h"

#include <benchmark/benchmark.h>

namespace dv::engine {
namespace {

constexpr int COLUMNS = 100;
constexpr int MOVING = 10;

struct ContactCounter : Component, TriggerListener {
    void onTriggerEnter(Collider&) override { ++enters; }

    int enters = 0;
};

SceneObject& placeBox(Vector3 position) {
    SceneObject& object = SceneObject::create("Box");
    object.transform().setPosition(position);
    object.addComponent<BoxCollider>();
    return object;
}

/// One step with ten boxes sweeping through a field of overlapping, resting ones. With 5,000 it must stay under 0.2 ms.
void restingColliders(benchmark::State& state) {
    const Application application({.headless = true});
    for (int i = 0; i < state.range(0); ++i) {
        // Rows of 100 fill upwards: box 250 gets column 50, row 2, and so lies at (45, 1.8).
        placeBox(Vector3(i % COLUMNS, i / COLUMNS, 0) * 0.9f);
    }
    std::vector<ContactCounter*> movers;
    for (int i = 0; i < MOVING; ++i) {
        movers.push_back(&placeBox({}).addComponent<ContactCounter>());
    }
    // Meets the starting contacts here, so that the first timed step does not pay for them.
    collisionWorld().step();

    float angle = 0;
    for ([[maybe_unused]] auto iteration : state) {
        angle = Repeat(angle + 0.01f, 2 * PI);
        for (int i = 0; i < MOVING; ++i) {
            // x swings from 5 to 85, within the grid's 0 to 89.1, each box one radian ahead of the
            // last.
            movers[i]->transform().setPosition({45 + 40 * std::sin(angle + static_cast<float>(i)), i * 0.8f, 0});
        }
        collisionWorld().step();
    }
    double enters = 0;
    for (const ContactCounter* mover : movers) {
        enters += mover->enters;
    }
    // The library divides the sum by the iterations, so runs of different lengths compare.
    state.counters["enters"] = {enters, benchmark::Counter::kAvgIterations};
}
BENCHMARK(restingColliders)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dv::engine
