/*
 * Actions that repaint props through the props' own controllers: start or kill a colour change on
 * a list of colour changers, or set the speed of a moving texture. Both colour actions reach the
 * changer through the same forwarder property, so the second can end a change that the first
 * began. Nothing is awaited.
 */
#include "game/actions/action_kinds.h"
#include "game/props/color_changer.h"
#include "game/props/texture_moving_uv.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {
namespace {

/// Starts the change of colour, and does not wait for it.
class DoColorChangerTween final : public TriggeredAction {
public:
    static void describe(TypeBuilder<DoColorChangerTween>& type) {
        type.base<TriggeredAction>();
        type.field("_colorChangers", &DoColorChangerTween::_colorChangers).notNull();
        type.field("_color", &DoColorChangerTween::_color);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        for (const auto& changer : _colorChangers) {
            // Dropping the task lets the changers start one right after another, without waiting
            // for the earlier ones to finish. An immediate run is not skipped: the flag goes to
            // ApplyColor, which still gets the colour. The token is handed over because the change
            // can outlast this call.
            changer->GetProperty()->ApplyColor(_color, run.isImmediate, run.args, run.token).forget();
        }
        return {};
    }

    std::vector<Handle<ColorChangerForwarder>> _colorChangers;
    Color _color = Color::white();
};

class KillColorChangerTween final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<KillColorChangerTween>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_colorChangers", &KillColorChangerTween::_colorChangers).notNull();
    }

private:
    // The target and the run are ignored; the serialized list alone decides what is stopped.
    Task<> PlayAction_CallFromBaseOnly(ActionTarget, ActionRun) override {
        for (const auto& changer : _colorChangers) {
            changer->GetProperty()->KillTween();
        }
        return {};
    }

    std::vector<Handle<ColorChangerForwarder>> _colorChangers;
};

class SetTextureMovingUVSpeed final : public TriggeredAction {
public:
    static void describe(TypeBuilder<SetTextureMovingUVSpeed>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &SetTextureMovingUVSpeed::_target).notNull();
        type.field("_speed", &SetTextureMovingUVSpeed::_speed);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // The tracker is made from the moving texture itself, not from this action or its run. The
        // speed is then set on what GetInit returns.
        _target->GetInit(AsDisposableTracker(*_target)).SetSpeed(_speed);
        return {};
    }

    Handle<TextureMovingUV> _target;
    float _speed = 0;
};

} // namespace

void registerPaintActions(TypeRegistry& types) {
    addActions<DoColorChangerTween, KillColorChangerTween, SetTextureMovingUVSpeed>(types);
}

} // namespace dv::game
