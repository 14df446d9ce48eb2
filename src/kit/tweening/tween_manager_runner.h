#pragma once

#include "core/collections/ordered_set.h"
#include "engine/scene/component.h"
#include "kit/tweening/tween_manager.h"

namespace dv::kit {

enum class EnginePhase : std::uint8_t { FrameUpdate, AfterFrameUpdate, FixedStep };

/// Owns and advances every playing `TweenManager`. It comes into being with the first, and outlives scenes.
///
/// A manager that is started during a pass first moves in the next; one that is stopped during a pass still has its
/// turn in it. One that fails is logged and dropped, and the others go on.
class TweenManagerRunner final : public Component {
public:
    /// Throws when there is no application.
    static TweenManagerRunner& instance();
    static bool hasActiveInstance();

    /// While set, as it is while a location loads, the managers of the frame update stand still.
    static bool pauseUpdates();
    static void setPauseUpdates(bool pause);

    /// The one that it began last.
    EnginePhase phase() const { return _phase; }

    /// A manager that has missed this frame's pass shows its present state at once.
    void add(const TweenManager& manager);
    void remove(const TweenManager& manager);

private:
    /// The managers of one `TweenTime`.
    class Tweens {
    public:
        bool contains(const TweenManager& manager) const;
        void add(const TweenManager& manager);
        void remove(const TweenManager& manager);
        void runOn(float deltaTime);

    private:
        static bool advance(const TweenManager& manager, float deltaTime);

        OrderedSet<TweenManager> _current;
        OrderedSet<TweenManager> _toAdd;
        OrderedSet<TweenManager> _toRemove;
        bool _running = false;
    };

    void onUpdate() override;
    void onAfterUpdate() override;
    void onFixedStep() override;

    Tweens& tweensOf(TweenTime time);

    EnginePhase _phase = EnginePhase::FrameUpdate;
    std::array<Tweens, static_cast<std::size_t>(TweenTime::OnFixedUpdate) + 1> _tweens;
};

} // namespace dv::kit
