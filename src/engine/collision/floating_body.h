#pragma once

#include "core/reactive/subject.h"
#include "engine/scene/component.h"

namespace dv::engine {

class FloatingBody;

/// Two floating bodies have begun to touch.
struct FloatingCollision {
    Handle<FloatingBody> other;
    /// Where they touch, in the world; none when the contact has no point.
    Option<Vector2> point;
};

/// A box that floats without gravity, pushed by impulses and turned by torque, and bumping into the other floating
/// bodies: the things in a gravity chamber, and the chamber's walls.
///
/// The box is `size` times the object's lossy scale, centred on the object. Only x, y and the turn about z take part
/// in the motion: a box keeps the depth it is given. Its world moves every box once a fixed step and then writes the
/// transforms; whoever moves a transform meanwhile places the box there, at the speed it had.
class FloatingBody : public Component {
public:
    static void describe(TypeBuilder<FloatingBody>& type);

    FloatingBody();
    ~FloatingBody() override;

    /// A static body is a wall: it never moves.
    bool isStatic() const { return _isStatic; }
    void setStatic(bool isStatic);

    /// In units a second; z is always 0.
    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    /// In radians a second about each axis; only z turns.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 velocity);

    /// A change of momentum, in mass times units a second. The z part is dropped.
    void addImpulse(Vector3 impulse);
    /// A torque that acts for one fixed step.
    void addTorque(Vector3 torque);
    void addTorqueImpulse(Vector3 impulse);

    /// Each collision is told to both bodies, after the step in which it began.
    Observable<FloatingCollision> onCollisionEnter() const { return _onCollisionEnter; }

    /// The world's own; not for the game.
    struct Simulation;
    Simulation& simulation() const { return *_simulation; }
    void tellCollision(const FloatingCollision& collision) const { _onCollisionEnter.Push(collision); }

private:
    void onEnable() override;
    void onDisable() override;

    Vector3 _size{1, 1, 1};
    bool _isStatic = false;
    float _mass = 1;
    /// Velocity lost, as a share a second.
    float _drag = 0;
    float _angularDrag = 0.05f;
    float _bounciness = 0.3f;
    float _friction = 0.4f;

    std::unique_ptr<Simulation> _simulation;
    Subject2<FloatingCollision> _onCollisionEnter;
};

/// How many floating bodies are moving in the world now.
std::size_t floatingBodyCount();

} // namespace dv::engine
