#pragma once

#include "core/values/percentage.h"
#include "engine/scene/component.h"
#include "kit/tweening/authored/serialized_timeline.h"
#include "kit/tweening/tween_manager.h"

namespace dv::kit {

/// An authored animation of a scene object (docs/authoring/tweens.md).
///
///     _wobble->manager().play();
///     _fill->timeline()->setTimePassedPercentage(level);
///     _door->Run(FlowTweenManagerV2::Action::PlayBackwards);
///
/// It all works before the component has woken, too.
class FlowTweenManagerV2 final : public Component {
public:
    enum class AutoPlayMode {
        None,
        /// It starts afresh each time it is enabled, and is left in its end state when it is disabled.
        WhenEnabled,
    };

    /// Most are the `TweenManager` operation of that name.
    enum class Action : std::uint8_t {
        PlayForwards,
        PlayBackwards,
        ResumeForwards,
        ResumeBackwards,
        Resume,
        Stop,
        Reverse,
        Rewind,
        RewindWithEffectsForRelative,
        /// These two reach only the tweeners that lie at that end of the timeline, and no callbacks.
        ApplyZeroState,
        ApplyMaxDurationState,
        StopAndRewind,
        StopAndResetToStart,
        StopAndResetToEnd,
        NotUsed,
        ResetToStartAndPlayForwards,
    };

    static void describe(TypeBuilder<FlowTweenManagerV2>& type);

    /// Both are made on first use.
    TweenManager manager();
    std::shared_ptr<TweenTimeline> timeline() { return _timeline.timeline(this); }
    SerializedTweenTimelineV2& serializedTimeline() { return _timeline; }
    TweenManager::Loop looping() const { return _looping; }

    // None of these three does anything once the component is destroyed.
    void Run(Action action);
    /// Shows the end that the action leads to, without playing.
    void RunEditMode(Action action);
    /// `Run` in a scene, and `RunEditMode` in a template, where nothing plays.
    void RunOrPreview(Action action);

    /// Stops, and builds the timeline and the manager anew when they are next used.
    void recreate();
    void Dispose();

    // For tools.
    std::string title() const { return getSceneObjectPath(transform()); }
    /// "Leaf < Door < House".
    static std::string getSceneObjectPath(const Transform& transform);
    Percentage percentageEditor() { return Percentage(_timeline.timeline()->timePassedPercentage()); }
    void setPercentageEditor(Percentage place) { _timeline.timeline()->setTimePassedPercentage(place.value()); }

private:
    void onWake() override { _awakeCalled = true; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { Dispose(); }

    bool isInScene() const;

    TweenTime _time = TweenTime::OnUpdate;
    TweenManager::Loop _looping;
    AutoPlayMode _autoPlayMode = AutoPlayMode::None;
    SerializedTweenTimelineV2 _timeline;

    /// Whether something is sure to dispose the manager.
    bool _awakeCalled = false;
    Option<TweenManager> _manager;
};

} // namespace dv::kit
