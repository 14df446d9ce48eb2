#pragma once

#include "core/types/type_builder.h"
#include "kit/tweening/components/component_eases.h"
#include "kit/tweening/components/component_timeline.h"
#include "kit/tweening/tweener.h"

namespace dv::kit {

enum class SerializedTweenerMode {
    Absolute,
    /// It adds the change from start to end on top of whatever else moves the target.
    Relative,
    /// Start and end are offsets from what the target has when the timeline is built.
    RelativeFromCreation,
};

/// The base of component tweeners, which give their timeline one live tweener for each target. A kind supplies
/// `convert`, from the authored type to the tweened one.
template <class Source, class Destination, class Target>
class ConvertingSerializedTweener : public SerializedTweenTimelineElement {
public:
    using Mode = SerializedTweenerMode;
    using Mutator = TweenMutator<Destination, Handle<Target>>;
    /// Reads a target's value: the `get` of one of the `ObjectProperties`.
    using Extract = Destination (*)(const Target&);

    static void describe(TypeBuilder<ConvertingSerializedTweener>& type) {
        using Self = ConvertingSerializedTweener;
        type.template base<Component>();
        type.field("_mode", &Self::_mode);
        type.field("_start", &Self::_start);
        type.field("_end", &Self::_end);
        type.field("_duration", &Self::_duration).nonNegative();
        type.field("_ease", &Self::_ease);
        type.field("_targets", &Self::_targets).notNull();
    }

    float duration() final { return _duration; }
    void invalidate() final { _ease.invalidate(); }

    std::vector<TweenElementPtr> elements() final {
        std::vector<TweenElementPtr> tweeners;
        for (const Handle<Target>& target : _targets) {
            const Destination current = _extract(*target);
            const auto valueOf = [&](const Source& authored) {
                return _mode == Mode::RelativeFromCreation ? TweenOps::add(current, convert(authored))
                                                           : convert(authored);
            };
            const TweenOf<Destination> tween(valueOf(_start), valueOf(_end), _mode == Mode::Relative, _ease.ease(),
                                             _ops, _duration);
            tweeners.push_back(Tweener::a(tween, target, _mutator));
        }
        return tweeners;
    }

    std::string ToString() const final {
        const std::string span = format("{} to {}", dv::ToString(_start), dv::ToString(_end));
        const std::string change = _mode == Mode::Absolute   ? span
                                   : _mode == Mode::Relative ? dv::ToString(_ops.diff(convert(_end), convert(_start)))
                                                             : "current + (" + span + ")";
        return format("{} over {}s with {} on {} targets", change, _duration, _ease, _targets.size());
    }

protected:
    ConvertingSerializedTweener(TweenOpsOf<Destination> ops, Extract extract, Mutator mutator, Source defaultValue = {})
        : _start(defaultValue), _end(defaultValue), _ops(ops), _extract(extract), _mutator(std::move(mutator)) {}

    virtual Destination convert(const Source& value) const = 0;

private:
    Mode _mode = Mode::RelativeFromCreation;
    Source _start;
    Source _end;
    float _duration = 1;
    SerializedEase _ease;
    std::vector<Handle<Target>> _targets{Handle<Target>()};

    TweenOpsOf<Destination> _ops;
    Extract _extract;
    Mutator _mutator;
};

/// The same for a value that is tweened as it is authored.
///
///     struct Fade : SerializedTweener<float, CanvasGroup> {
///         Fade() : SerializedTweener(TweenOps::float_, ObjectProperties::canvasGroupAlpha.get,
///                                    TweenMutatorsU::canvasGroupAlpha) {}
///     };
template <class Value, class Target>
class SerializedTweener : public ConvertingSerializedTweener<Value, Value, Target> {
protected:
    using ConvertingSerializedTweener<Value, Value, Target>::ConvertingSerializedTweener;

    Value convert(const Value& value) const final { return value; }
};

} // namespace dv::kit
