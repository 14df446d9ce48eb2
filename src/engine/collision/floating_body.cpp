/*
 * Simulates boxes without gravity in a Box2D world of their own and copies the result to their
 * transforms. In a fixed step, transforms that someone else has moved are first pushed into their
 * bodies, then the world steps, then the bodies that are not static are written back, and last the
 * collision handlers run. Change stamps tell the simulation's own writes from those of others. The
 * b2Body lives from onEnable() until onDisable() or the destructor; without it velocities read as
 * zero, and velocities and impulses given are dropped.
 */
#include "engine/collision/floating_body.h"

#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <box2d/box2d.h>

namespace dv::engine {

struct FloatingBody::Simulation {
    b2Body* body = nullptr;
    /// The transform as the world last wrote it, to tell when someone else has moved it.
    std::uint64_t writtenStamp = 0;
    Vector2 size{};
    // Gathered by addTorque() until the next step, which uses z alone, as a flat world turns about
    // one axis.
    Vector3 pendingTorque{};
};

namespace {

/// The one world of floating bodies, stepped once a fixed step.
class FloatingWorld : public b2ContactListener {
public:
    FloatingWorld() : _world(b2Vec2(0, 0)), _hook(app().addHook(Phase::FixedStep, [this] { step(); })) {
        _world.SetContactListener(this);
    }
    ~FloatingWorld() override { _world.SetContactListener(nullptr); }

    b2Body* add(FloatingBody& body) {
        b2BodyDef definition;
        definition.type = body.isStatic() ? b2_staticBody : b2_dynamicBody;
        // A raw pointer back for BeginContact(), so the b2Body must be destroyed before its
        // FloatingBody is gone.
        definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
        b2Body* created = _world.CreateBody(&definition);
        _bodies.push_back(Handle<FloatingBody>(body));
        return created;
    }

    void remove(FloatingBody& body, b2Body* simulated) {
        std::erase(_bodies, Handle<FloatingBody>(body));
        // Drops the reports addressed to this body. Those that name it as the other side stay, and
        // step() tests their handle.
        std::erase_if(_collisions, [&](const auto& pair) { return pair.first.get() == &body; });
        if (simulated) {
            _world.DestroyBody(simulated);
        }
    }

    std::size_t count() const { return _bodies.size(); }

private:
    // Box2D calls this inside Step(), while bodies may not be created or destroyed, so it only
    // records: one entry for each side, with the same world point.
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<FloatingBody*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<FloatingBody*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (!a || !b) {
            return;
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        Option<Vector2> point;
        if (contact->GetManifold()->pointCount > 0) {
            point = Vector2(manifold.points[0].x, manifold.points[0].y);
        }
        _collisions.push_back({Handle<FloatingBody>(*a), {Handle<FloatingBody>(*b), point}});
        _collisions.push_back({Handle<FloatingBody>(*b), {Handle<FloatingBody>(*a), point}});
    }

    void step() {
        const float dt = clocks().fixedDeltaTime();
        for (const Handle<FloatingBody>& handle : _bodies) {
            if (handle) {
                placeFromTransform(*handle, dt);
            }
        }
        _world.Step(dt, 8, 3);
        for (const Handle<FloatingBody>& handle : _bodies) {
            if (handle && !handle->isStatic()) {
                writeTransform(*handle);
            }
        }
        // Handlers may destroy bodies and end the world's list: they are told after the step, from a copy.
        const auto collisions = std::exchange(_collisions, {});
        for (const auto& [body, collision] : collisions) {
            if (body && collision.other) {
                body->tellCollision(collision);
            }
        }
    }

    static void placeFromTransform(FloatingBody& body, float dt) {
        FloatingBody::Simulation& simulation = body.simulation();
        b2Body* simulated = simulation.body;
        const Transform& tr = body.transform();
        if (tr.changeStamp() != simulation.writtenStamp) {
            const Vector3 position = tr.position();
            const float angle = glm::radians(tr.eulerAngles().z);
            simulated->SetTransform(b2Vec2(position.x, position.y), angle);
            // SetTransform() keeps the velocity and does not wake a sleeping body, so that is done
            // here.
            simulated->SetAwake(true);
            simulation.writtenStamp = tr.changeStamp();
        }
        if (simulation.pendingTorque.z != 0) {
            // Torque over one step is an impulse: 5 at a dt of 0.02 gives 0.1. It is then cleared,
            // so a lasting torque must be added again for each step.
            simulated->ApplyAngularImpulse(simulation.pendingTorque.z * dt, true);
            simulation.pendingTorque = {};
        }
    }

    static void writeTransform(FloatingBody& body) {
        FloatingBody::Simulation& simulation = body.simulation();
        const b2Body* simulated = simulation.body;
        Transform& tr = body.transform();
        const b2Vec2 position = simulated->GetPosition();
        // Box2D knows x, y and one angle; the depth and the other two angles are kept from the
        // transform.
        tr.setPosition({position.x, position.y, tr.position().z});
        const Vector3 euler = tr.eulerAngles();
        tr.setEulerAngles({euler.x, euler.y, glm::degrees(simulated->GetAngle())});
        // Read after both setters, or the next step would take this write for someone else's and
        // wake the body every time.
        simulation.writtenStamp = tr.changeStamp();
    }

    b2World _world;
    std::vector<Handle<FloatingBody>> _bodies;
    std::vector<std::pair<Handle<FloatingBody>, FloatingCollision>> _collisions;
    FrameHook _hook;
};

FloatingWorld& floatingWorld() {
    return app().local<FloatingWorld>();
}

} // namespace

std::size_t floatingBodyCount() {
    return floatingWorld().count();
}

void FloatingBody::describe(TypeBuilder<FloatingBody>& type) {
    type.base<Component>();
    type.field("_size", &FloatingBody::_size);
    type.field("_isStatic", &FloatingBody::_isStatic);
    type.field("_mass", &FloatingBody::_mass).nonZero();
    type.field("_drag", &FloatingBody::_drag);
    type.field("_angularDrag", &FloatingBody::_angularDrag);
    type.field("_bounciness", &FloatingBody::_bounciness);
    type.field("_friction", &FloatingBody::_friction);
}

FloatingBody::FloatingBody() : _simulation(std::make_unique<Simulation>()) {}

// Covers a component destroyed while its body still exists. After onDisable() the pointer is null
// and nothing is left to do.
FloatingBody::~FloatingBody() {
    if (_simulation && _simulation->body) {
        floatingWorld().remove(*this, std::exchange(_simulation->body, nullptr));
    }
}

void FloatingBody::onEnable() {
    if (_simulation->body) {
        return;
    }
    b2Body* body = floatingWorld().add(*this);
    _simulation->body = body;

    const Vector3 scale = glm::abs(transform().lossyScale());
    // The floor of 0.01 keeps a zero size or scale from causing a division by zero in the density.
    // The scale is read only here, so a later change counts from the next enable.
    const Vector2 size = glm::max(Vector2(_size.x * scale.x, _size.y * scale.y), Vector2(0.01f));
    _simulation->size = size;
    b2PolygonShape box;
    box.SetAsBox(size.x / 2, size.y / 2);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // Box2D works out mass as density times area: mass 3 on a 2 by 1 box gives density 1.5, and
    // 1.5 * 2 is 3 again.
    fixture.density = _mass / (size.x * size.y);
    fixture.friction = _friction;
    fixture.restitution = _bounciness;
    body->CreateFixture(&fixture);
    body->SetLinearDamping(_drag);
    body->SetAngularDamping(_angularDrag);
    const Vector3 position = transform().position();
    body->SetTransform(b2Vec2(position.x, position.y), glm::radians(transform().eulerAngles().z));
    _simulation->writtenStamp = transform().changeStamp();
}

void FloatingBody::onDisable() {
    if (_simulation->body) {
        floatingWorld().remove(*this, std::exchange(_simulation->body, nullptr));
    }
}

void FloatingBody::setStatic(bool isStatic) {
    _isStatic = isStatic;
    // Without a body the flag is enough, as add() reads it on the next enable.
    if (_simulation->body) {
        _simulation->body->SetType(isStatic ? b2_staticBody : b2_dynamicBody);
    }
}

Vector3 FloatingBody::velocity() const {
    if (!_simulation->body) {
        return {};
    }
    const b2Vec2 velocity = _simulation->body->GetLinearVelocity();
    return {velocity.x, velocity.y, 0};
}

void FloatingBody::setVelocity(Vector3 velocity) {
    if (_simulation->body) {
        _simulation->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

Vector3 FloatingBody::angularVelocity() const {
    // In radians per second, while the transform's angles are in degrees.
    return {0, 0, _simulation->body ? _simulation->body->GetAngularVelocity() : 0.f};
}

void FloatingBody::setAngularVelocity(Vector3 velocity) {
    if (_simulation->body) {
        _simulation->body->SetAngularVelocity(velocity.z);
    }
}

void FloatingBody::addImpulse(Vector3 impulse) {
    if (_simulation->body) {
        // Changes the velocity at once: an impulse of 3 on a mass of 1.5 adds 2. The last argument
        // wakes a sleeping body.
        _simulation->body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    }
}

void FloatingBody::addTorque(Vector3 torque) {
    // Needs no body: torque added while disabled waits for the first step after enabling.
    _simulation->pendingTorque += torque;
}

void FloatingBody::addTorqueImpulse(Vector3 impulse) {
    if (_simulation->body) {
        _simulation->body->ApplyAngularImpulse(impulse.z, true);
    }
}

} // namespace dv::engine
