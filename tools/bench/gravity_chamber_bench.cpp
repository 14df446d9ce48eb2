#include "gravity_chamber_bench.h"

#include "core/math/random.h"
#include "engine/collision/floating_body.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <chrono>

namespace dv::bench {
namespace {

constexpr int BODIES = 30;
constexpr int WARM_UP_FRAMES = 120;
constexpr int MEASURED_FRAMES = 600;

engine::FloatingBody& box(Vector3 position, Vector3 scale, bool isStatic) {
    engine::SceneObject& object = engine::SceneObject::create("Box");
    object.transform().setPosition(position);
    object.transform().setLocalScale(scale);
    engine::FloatingBody& body = object.addComponent<engine::FloatingBody>();
    body.setStatic(isStatic);
    return body;
}

double nowMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

void measureGravityChamber(Figures& figures) {
    engine::Application application({.headless = true});
    // A chamber 3 by 2.2 inside, as the shipped one.
    box({0, -1.2f, 0}, {3.2f, 0.2f, 1}, true);
    box({0, 1.2f, 0}, {3.2f, 0.2f, 1}, true);
    box({-1.6f, 0, 0}, {0.2f, 2.6f, 1}, true);
    box({1.6f, 0, 0}, {0.2f, 2.6f, 1}, true);
    std::vector<engine::FloatingBody*> bodies;
    std::vector<engine::Transform*> things;
    for (int i = 0; i < BODIES; ++i) {
        const float x = -1.3f + static_cast<float>(i % 6) * 0.5f;
        const float y = -0.9f + static_cast<float>(i / 6) * 0.4f;
        bodies.push_back(&box({x, y, 0}, {0.35f, 0.3f, 1}, false));
        things.push_back(&engine::SceneObject::create("Thing").transform());
    }

    std::vector<double> frames;
    for (int frame = 0; frame < WARM_UP_FRAMES + MEASURED_FRAMES; ++frame) {
        const double start = nowMilliseconds();
        // What each entry does in a frame of free floating, then the world's step.
        for (int i = 0; i < BODIES; ++i) {
            engine::FloatingBody& body = *bodies[i];
            engine::Transform& proxy = body.transform();
            const Vector3 centre{0, 0.15f, 0};
            things[i]->setPosition(proxy.position() + proxy.rotation() * -centre);
            things[i]->setLocalEulerAngles(proxy.localEulerAngles());
            const Vector3 velocity = body.velocity();
            if (glm::dot(velocity, velocity) < 0.025f && rng().fraction() < 0.03f) {
                body.addImpulse({rng().range(-1.f, 1.f), rng().range(-1.f, 1.f), 0});
            }
            body.addImpulse({0.03125f, 0, 0});
        }
        application.step();
        if (frame >= WARM_UP_FRAMES) {
            frames.push_back(nowMilliseconds() - start);
        }
    }
    // The frame also runs the rest of an empty engine, which is measured without the chamber and taken off.
    for (engine::FloatingBody* body : bodies) {
        body->sceneObject().setActive(false);
    }
    std::vector<double> empty;
    for (int frame = 0; frame < MEASURED_FRAMES; ++frame) {
        const double start = nowMilliseconds();
        application.step();
        empty.push_back(nowMilliseconds() - start);
    }
    std::ranges::sort(frames);
    std::ranges::sort(empty);
    figures.set("gravity_chamber_ms", std::max(0.0, frames[frames.size() / 2] - empty[empty.size() / 2]));
}

} // namespace dv::bench
