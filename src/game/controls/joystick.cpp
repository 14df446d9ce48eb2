/*
 * Turns pointer positions over a bounds rectangle into a direction and shows it with a knob and an
 * optional bar. Drags, releases and saves all write _direction, and its subscribers do the rest:
 * the one from onWake places the knob, the one from PostLoadInit runs the actions for rest or for
 * being pushed away. A saved direction should be set before PostLoadInit, or the actions first run
 * for the old one.
 */
#include "game/controls/joystick.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/objects/init_parameters.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {

void Joystick::VisualToStretchData::describe(TypeBuilder<VisualToStretchData>& type) {
    type.field("_visual", &VisualToStretchData::visual).notNull();
    type.field("_endPoint", &VisualToStretchData::endPoint).notNull();
}

void Joystick::describe(TypeBuilder<Joystick>& type) {
    type.base<Component>();
    type.field("_joystick", &Joystick::_joystick).notNull();
    type.field("_bounds", &Joystick::_bounds).notNull();
    type.field("_visualToStretch", &Joystick::_visualToStretch);
    type.field("_clampVisualTo1", &Joystick::_clampVisualTo1);
    type.field("_returnToCenterMaxDistance", &Joystick::_returnToCenterMaxDistance);
    type.field("_onDrag", &Joystick::_onDrag);
    type.field("_dragActionsThreshold", &Joystick::_dragActionsThreshold);
    type.field("_onDragActions", &Joystick::_onDragActions);
    type.field("_onStartDragActions", &Joystick::_onStartDragActions);
    type.field("_onEndDragActions", &Joystick::_onEndDragActions);
    type.field("_onNonDefaultDirection", &Joystick::_onNonDefaultDirection);
    type.field("_onDefaultDirection", &Joystick::_onDefaultDirection);
}

void Joystick::onWake() {
    _direction.Subscribe(AsDisposableTracker(*this), [this](Vector2 offset) {
        // Shortens only what is drawn: at (1, 1) the knob sits at about (0.71, 0.71), while
        // direction() still gives (1, 1).
        if (_clampVisualTo1 && glm::length(offset) > 1) {
            offset = glm::normalize(offset);
        }
        // An unset pivot follows the anchors, which would shift the knob by its own size.
        _joystick->setPivot(_joystick->pivot());
        // Maps -1..1 to anchors of 0..1: (0, 0) becomes (0.5, 0.5), and (1, -1) becomes (1, 0).
        _joystick->setAnchors(Anchors::at((offset + Vector2(1)) * 0.5f));
    });
}

void Joystick::PostLoadInit(const PostLoadInitCommonArgs& postLoadInitCommonArgs) {
    _postLoadInitCommonArgs = postLoadInitCommonArgs;
    // All lists need their audio before the subscription below, which can run one of them at once.
    for (auto* actions :
         {&_onDragActions, &_onStartDragActions, &_onEndDragActions, &_onNonDefaultDirection, &_onDefaultDirection}) {
        actions->InitializeWithAudio(postLoadInitCommonArgs.audioManager());
    }
    // The lists of a stick at rest and of one pushed away first run here, for the direction that the save has put
    // back, and not when the stick wakes: until now they have no location to act in, and a stick restored away from
    // its rest must show so.
    _direction.Map([](Vector2 direction) { return glm::dot(direction, direction) < 9.9999994e-11f; })
        .Subscribe(AsDisposableTracker(*this),
                   [this](bool isZero) { run(isZero ? _onDefaultDirection : _onNonDefaultDirection); });
}

Camera& Joystick::camera() {
    if (!_camera) {
        _camera = Camera::main();
    }
    return *_camera;
}

void Joystick::run(TriggeredActionsWithTarget& actions) {
    if (_postLoadInitCommonArgs) {
        actions.InvokeAction(MovableAbstraction(transform()), _postLoadInitCommonArgs).forget();
    }
}

// A press counts as a first drag, so the stick goes to the pointer before it has moved.
void Joystick::onPointerDown(const PointerEvent& event) {
    run(_onStartDragActions);
    onDrag(event);
}

void Joystick::onPointerClick(const PointerEvent& event) {
    run(_onEndDragActions);
    onDragEnd(event);
}

void Joystick::onDrag(const PointerEvent& event) {
    const Vector2 local(_bounds->transform().inverseTransformPoint(camera().screenToWorld(event.position)));
    // Each component is clamped by itself, so corners can be reached. In bounds of 200 by 100, a
    // local (50, -80) gives (0.5, -1.6) and then (0.5, -1).
    const Vector2 direction = glm::clamp(local / (_bounds->size() * 0.5f), -1.f, 1.f);
    _direction.setValue(direction);
    // Measured from the previous drag event. With a threshold of 0.1, going from (0, 0) to (0.2,
    // 0) runs the actions and a further step to (0.25, 0) does not.
    if (_previousDragPosition && glm::distance(direction, *_previousDragPosition) > _dragActionsThreshold) {
        run(_onDragActions);
    }
    _previousDragPosition = direction;
    _onDrag.DoTransitionManualUpdate(true);
}

void Joystick::onDragEnd(const PointerEvent& event) {
    // With a distance of 0.3, a release at (0.2, 0.1) springs back and one at (0.5, 0) stays.
    // Unset, the stick stays where it was left.
    if (_returnToCenterMaxDistance && *_returnToCenterMaxDistance > glm::length(_direction.value())) {
        _direction.setValue(Vector2(0));
    }
    _onDrag.DoTransitionManualUpdate(false);
    run(_onEndDragActions);
}

void Joystick::onUpdate() {
    _onDrag.Update();
    if (!_visualToStretch) {
        return;
    }
    UiRect& bar = *_visualToStretch->visual;
    const Vector2 end(_bounds->transform().inverseTransformPoint(_visualToStretch->endPoint->transform().position()));
    // The extra height lets the bar reach half its height past both ends. For an end of (30, 40)
    // and a height of 10 it is 60 long, centred on (15, 20); with the knob in the middle it is a
    // square.
    bar.setSize({glm::length(end) + bar.height(), bar.height()});
    bar.transform().setLocalPosition(Vector3(end * 0.5f, bar.transform().localPosition().z));
    bar.transform().setLocalEulerAngles({0, 0, glm::degrees(std::atan2(-end.y, -end.x))});
}

} // namespace dv::game
