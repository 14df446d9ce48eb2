// The states that move a transform, or the time of a tween.

#include "core/types/type_registry.h"
#include "core/values/percentage.h"
#include "engine/collision/box_collider.h"
#include "game/states/numbers_over_time.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace ObjectStates {

// Tells the base how to read the time passed, how to write it, and how to turn the authored
// Percentage into the plain number that is interpolated. The three must agree on one scale, since
// a value from ToLerped ends up in setCurrent.
class FlowTweenProgress final : public LerpNumbersOverTimeBase<Percentage, float> {
public:
    static void describe(TypeBuilder<FlowTweenProgress>& type) {
        type.base<LerpNumbersOverTimeBase>();
        type.field("_target", &FlowTweenProgress::_target).notNull();
    }

private:
    float current() const override { return _target->timeline()->timePassedPercentage(); }
    void setCurrent(float value) override { _target->timeline()->setTimePassedPercentage(value); }
    float ToLerped(const Percentage& serialized) const override { return serialized.value(); }

    Handle<FlowTweenManagerV2> _target;
};

template <int AXIS>
class LocalPosition final : public LerpPlainOverTimeBase<float> {
public:
    static void describe(TypeBuilder<LocalPosition>& type) {
        // The word template is needed because the type of the builder depends on AXIS. Without it
        // the compiler would read the following angle bracket as a less-than sign.
        type.template base<LerpNumbersOverTimeBase>();
        type.field("_target", &LocalPosition::_target).notNull();
    }

private:
    float current() const override { return _target->localPosition()[AXIS]; }
    void setCurrent(float value) override {
        // The whole position is read and written back with one coordinate replaced, so states for
        // different axes can share a transform. With AXIS 1 and a value of 5, (1, 2, 3) becomes
        // (1, 5, 3).
        Vector3 position = _target->localPosition();
        position[AXIS] = value;
        _target->setLocalPosition(position);
    }

    Handle<Transform> _target;
};

/// Unlike the others it always saves, and takes a missing coordinate for 0.
class LocalPositionXY final : public LerpPlainOverTimeBase<Vector2> {
public:
    static void describe(TypeBuilder<LocalPositionXY>& type) {
        type.base<LerpNumbersOverTimeBase>();
        type.field("_target", &LocalPositionXY::_target).notNull();
    }

    bool WriteToSaveJObject(Json& obj) const override {
        writeComponents(obj, "xy", current());
        return true;
    }

private:
    Vector2 current() const override { return XY(_target->localPosition()); }
    void setCurrent(Vector2 value) override { _target->setLocalPosition({value, _target->localPosition().z}); }

    // The result is filled in every case: an object with just x = 2 gives (2, 0), and one with
    // neither key gives (0, 0) instead of none.
    Option<Vector2> readSaved(const Json& obj) const override {
        const auto coordinate = [&](std::string_view key) { return obj.contains(key) ? obj.at(key).asFloat() : 0.f; };
        return Vector2(coordinate("x"), coordinate("y"));
    }

    Handle<Transform> _target;
};

struct Goal {
    static void describe(TypeBuilder<Goal>& type) {
        type.field("_target", &Goal::target).notNull();
        type.field("_offset", &Goal::offset);
    }

    Handle<Transform> target;
    /// In the space of the moved transform's parent.
    Vector2 offset{0, 0};
};

/// Follows another transform. While that is gone it stays where it is.
class MoveTransformOverTime final : public LerpNumbersOverTimeBase<Goal, Vector2> {
public:
    static void describe(TypeBuilder<MoveTransformOverTime>& type) {
        type.base<LerpNumbersOverTimeBase>();
        type.field("_target", &MoveTransformOverTime::_target).notNull();
        type.field("_clampMovementTo", &MoveTransformOverTime::_clampMovementTo);
        type.field("_runAllTheTime", &MoveTransformOverTime::_runAllTheTime);
    }

private:
    Vector2 current() const override { return XY(_target->localPosition()); }

    void setCurrent(Vector2 value) override {
        // The collider's bounds are in world space but value is in the parent's, so it is taken to
        // world space, clamped there and brought back. With an unrotated, unscaled parent at x = 5
        // and bounds from 0 to 10, a local x of 8 is 13 in the world, is clamped to 10 and becomes
        // 5.
        if (_clampMovementTo) {
            const Bounds bounds = _clampMovementTo->bounds();
            const Transform* parent = _target->parent();
            const Vector2 inWorld = parent ? XY(parent->transformPoint({value, 0})) : value;
            value = toLocal({glm::clamp(inWorld, XY(bounds.min()), XY(bounds.max())), 0});
        }
        // Just x and y are moved; the depth stays as the transform has it.
        _target->setLocalPosition({value, _target->localPosition().z});
    }

    // The goal's world position is converted first and the offset added afterwards, as the offset
    // is already in the parent's space. With a plain parent at x = 5, a goal at x = 8 and an
    // offset of 1, the result is 3 + 1 = 4. Without a goal the current position is returned, which
    // leaves no distance to cover.
    Vector2 ToLerped(const Goal& goal) const override {
        return goal.target ? toLocal(goal.target->position()) + goal.offset : current();
    }

    bool runAllTheTime() const override { return _runAllTheTime; }

    Vector2 toLocal(Vector3 inWorld) const {
        // Without a parent, local and world coordinates are the same, so the point passes through
        // unchanged.
        const Transform* parent = _target->parent();
        return XY(parent ? parent->inverseTransformPoint(inWorld) : inWorld);
    }

    Handle<Transform> _target;
    // Optional: without it the movement has no limits.
    Handle<BoxCollider> _clampMovementTo;
    bool _runAllTheTime = false;
};

} // namespace ObjectStates

void registerPositionStates(TypeRegistry& types) {
    using namespace ObjectStates;
    types.addKind<IObjectState, FlowTweenProgress>("FlowTweenProgress");
    // One template serves three kinds, so the index has to match the letter in the name: 0 for X,
    // 1 for Y and 2 for Z.
    types.addKind<IObjectState, LocalPosition<0>>("LocalPositionX");
    types.addKind<IObjectState, LocalPosition<1>>("LocalPositionY");
    types.addKind<IObjectState, LocalPosition<2>>("LocalPositionZ");
    types.addKind<IObjectState, LocalPositionXY>("LocalPositionXY");
    types.addKind<IObjectState, MoveTransformOverTime>("MoveTransformOverTime");
}

} // namespace dv::game
