#pragma once

#include "core/types/type_builder.h"
#include "kit/tweening/authored/serialized_element.h"
#include "kit/tweening/serialized_ease.h"
#include "kit/tweening/value_tween.h"

namespace dv::kit {

namespace Tweeners {

// The colours in which a tool draws the families of tweeners.
inline constexpr Color cPlain = Color::white();
inline constexpr Color cRotation{0, 1, 0};
inline constexpr Color cColor{1, 0.5f, 0};
inline constexpr Color cAlpha{0.25f, 0.75f, 1};
inline constexpr Color cPosition = Color::fromHex(0xffeb04);
inline constexpr Color cScale{0.75f, 0.25f, 1};
inline constexpr Color cAnchors = Color::fromHex(0x800000);
inline constexpr Color cNested = Color::fromHex(0xfe8230);

/// The value at a factor that is not clamped, so that an ease may overshoot.
template <class Value>
Value blend(const Value& start, const Value& end, float factor) {
    if constexpr (std::same_as<Value, Quaternion>) {
        return glm::normalize(glm::slerp(start, end, factor));
    } else if constexpr (std::same_as<Value, Percentage>) {
        return Percentage(blend(start.value(), end.value(), factor));
    } else if constexpr (std::same_as<Value, int>) {
        const float exact = blend<float>(start, end, factor);
        return exact < 0 ? CeilToInt(exact) : FloorToInt(exact);
    } else {
        return LerpUnclamped(start, end, factor);
    }
}

} // namespace Tweeners

/// An authored element that acts on one object, and whose state depends on nothing but its own time.
/// Once an object that it needs is gone it does nothing, and the rest of its timeline plays on.
template <class TObject>
class SerializedTweenerV2Base : public ISerializedTweenTimelineElementBase, public IApplyStateAt {
public:
    const Handle<TObject>& target() const { return _target; }
    void setTarget(Handle<TObject> target) { _target = target; }
    bool hasTarget() const { return static_cast<bool>(_target); }

    bool isValid() const override { return hasTarget(); }
    Handle<Object> getTarget() const final { return _target; }
    IApplyStateAt* asApplyStateAt() final { return this; }
    void setRelativeTimePassed(const TimeMove& move) override { applyStateAt(move.timePassed); }

    /// Whether every object that a step reads or writes is still there. A child may destroy one while the
    /// animation plays: a step that failed on it would stop the whole timeline, and leave the parts after it half-way.
    virtual bool canApply() const { return hasTarget(); }

protected:
    Handle<TObject> _target;
};

/// A tweener without values. A kind supplies `applyStateAt`.
template <class TObject>
class SerializedTweenerUnit : public SerializedTweenerV2Base<TObject> {
public:
    static void describe(TypeBuilder<SerializedTweenerUnit>& type) {
        type.field("_target", &SerializedTweenerUnit::_target).notNull();
        type.field("_duration", &SerializedTweenerUnit::_duration).nonNegative();
    }

    float duration() const final { return _duration; }
    void trySetDuration(float duration) final { _duration = duration; }

private:
    float _duration = 1;
};

/// Eases a value of its target from `start` to `end`. A kind supplies `get`, `set` and `lerp` (see `Tweeners::blend`).
/// `TValueSource` is what the two ends are authored as.
template <class TObject, class TValue, class TValueSource = TValue>
class SerializedTweenerV2 : public SerializedTweenerV2Base<TObject> {
public:
    static void describe(TypeBuilder<SerializedTweenerV2>& type) {
        type.field("_target", &SerializedTweenerV2::_target).notNull();
        for (const auto& [name, member] :
             {std::pair("_start", &SerializedTweenerV2::_start), std::pair("_end", &SerializedTweenerV2::_end)}) {
            if (auto field = type.field(name, member); !std::same_as<TValue, TValueSource>) {
                field.notNull();
            }
        }
        type.field("_duration", &SerializedTweenerV2::_duration).nonNegative();
        type.field("_ease", &SerializedTweenerV2::_ease);
    }

    const TValueSource& start() const { return _start; }
    const TValueSource& end() const { return _end; }
    void setStart(TValueSource start) { _start = std::move(start); }
    void setEnd(TValueSource end) { _end = std::move(end); }

    float duration() const final { return _duration; }
    void trySetDuration(float duration) final { _duration = duration; }

    void applyStateAt(float time) final { applyAtFactor(_duration == 0 ? 1 : _ease(time / _duration)); }
    /// One of no length is at its end, unless it is passed backwards.
    void setRelativeTimePassed(const TimeMove& move) final {
        _duration == 0 && !move.playingForwards ? applyAtFactor(0) : applyStateAt(move.timePassed);
    }

    virtual TValue lerp(float percentage) const = 0;
    /// What the target has now.
    virtual TValue get() const = 0;
    virtual void set(const TValue& value) = 0;

    // For tools that show the end as a change from the start.
    static TValue add(const TValue& a, const TValue& b) { return TweenOps::add(a, b); }
    static TValue subtract(const TValue& a, const TValue& b) {
        if constexpr (std::same_as<TValue, Quaternion>) {
            return a * glm::inverse(b);
        } else {
            return a - b;
        }
    }

private:
    void applyAtFactor(float factor) {
        if (this->canApply()) {
            set(lerp(factor));
        }
    }

    TValueSource _start{};
    TValueSource _end{};
    float _duration = 1;
    SerializedEaseV2 _ease;
};

} // namespace dv::kit
