#pragma once

#include "kit/tweening/object_properties.h"

namespace dv::kit {

class TweenAdaptive;

/// One thing that a `TweenAdaptive` moves. It is armed by `Set`, and disarmed on arrival.
class TweenAdaptiveEntityBase {
public:
    using Method = std::function<void()>;

    virtual ~TweenAdaptiveEntityBase() = default;

    /// Goes on with the chain of calls on the component.
    TweenAdaptive& Next() const { return *m_Parent; }
    bool IsCompleted() const { return !m_Enabled; }
    const Method& GetFinishMethod() const { return m_FinishMethod; }

protected:
    virtual void Reset();
    virtual void OnFirstFrameAfterGo() {}
    /// One frame's motion. True on arrival.
    virtual bool move(Transform& transform) = 0;

    // Both take `cur` a step towards `target`, and time off `timeLeft`. They give true on arrival.
    bool MoveVector3(Vector3& cur, Vector3 target, float& timeLeft, float delta) const;
    static bool MoveFloat(float& cur, float target, float& timeLeft);
    bool moveProperty(const ObjectProperty<Transform, Vector3>& property, Transform& transform);

    bool m_Enabled = false;
    Vector3 m_To{};
    float m_TimeLeft = 0;
    float m_SmoothOut = 1;
    float m_SmoothIn = 0;
    float m_SmoothMul = 1;
    Method m_FinishMethod;
    Method m_StartMethod;
    Method m_UpdateMethod;

private:
    friend class TweenAdaptive;

    /// It takes a copy, because a callback may replace itself.
    static void runIfSet(Method method);

    void SetParent(TweenAdaptive& parent) { m_Parent = &parent; }
    void Update();
    void RunStartMethod() { runIfSet(m_StartMethod); }
    void RunUpdateMethod() { runIfSet(m_UpdateMethod); }

    /// The component, which owns this.
    TweenAdaptive* m_Parent = nullptr;
};

/// The settings, each of which gives the entity as its own kind `T`.
template <class T>
class TweenAdaptiveEntity : public TweenAdaptiveEntityBase {
public:
    /// Without smoothing it gets there evenly, in `time` seconds.
    T& Set(Vector3 target, float time) {
        m_To = target;
        m_TimeLeft = time;
        return with(m_Enabled, true);
    }

    /// Below 1, it slows down as it comes near.
    T& SmoothOut(float factor) { return with(m_SmoothOut, factor); }
    /// It starts from standstill, and is at full speed after 10 / `rate` seconds.
    T& SmoothIn(float rate) {
        m_SmoothMul = 0;
        return with(m_SmoothIn, rate);
    }

    T& FinishMethod(Method method) { return with(m_FinishMethod, std::move(method)); }
    T& StartMethod(Method method) { return with(m_StartMethod, std::move(method)); }
    T& UpdateMethod(Method method) { return with(m_UpdateMethod, std::move(method)); }

protected:
    template <class Value>
    T& with(Value& setting, Value value) {
        setting = std::move(value);
        return static_cast<T&>(*this);
    }
};

template <class T, const auto& position>
class PositionEntity : public TweenAdaptiveEntity<T> {
public:
    /// Only noted: the motion is the same.
    T& DontUseAdaptivity() { return this->with(m_PositionAdaptivity, false); }

private:
    void Reset() final {
        TweenAdaptiveEntityBase::Reset();
        m_PositionAdaptivity = true;
    }
    bool move(Transform& transform) final { return this->moveProperty(position, transform); }

    bool m_PositionAdaptivity = true;
};

class LocalPositionTA final : public PositionEntity<LocalPositionTA, ObjectProperties::localPosition> {};
class PositionTA final : public PositionEntity<PositionTA, ObjectProperties::position> {};

/// An axis that has to change its sign flips at the start, and does not pass through zero.
class LocalScaleTA final : public TweenAdaptiveEntity<LocalScaleTA> {
    void OnFirstFrameAfterGo() override;
    bool move(Transform& transform) override { return moveProperty(ObjectProperties::localScale, transform); }
};

/// Turns evenly to local Euler angles, the shorter way round. Smoothing has no effect on it.
class LocalRotationTA final : public TweenAdaptiveEntity<LocalRotationTA> {
public:
    /// Angles are then not brought into 0..360 before they are compared.
    LocalRotationTA& NoValidateRotation() { return with(m_ValidateRotation, false); }

    float ValidateAngle(float angle) const;
    float GetAngleDifference(float cur, float target) const;

private:
    void Reset() override;
    void OnFirstFrameAfterGo() override;
    bool move(Transform& transform) override;

    bool m_ValidateRotation = true;
    /// The world angles after the last step. Whatever others turn in between is undone.
    Vector3 m_Rotation{};
};

} // namespace dv::kit
