/*
 * Simulates a hanging wire between two transforms and draws it as a line. `build` lays out points
 * joined by sticks, `FixedUpdate` moves the inner points, and `Update` pins the two ends to their
 * transforms and redraws. The simulation is flat: depth is added from the transforms when the line
 * is drawn. `build` must come first, and an empty `_points` makes `Update` and `FixedUpdate` do
 * nothing.
 */
#include "game/props/wire_element.h"

#include "core/collections/random_choice.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/sorting/sorting_event_handler.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

// Compared with squared distances, so it stands for a movement of about 0.001 units.
constexpr float MIN_DELTA_THRESHOLD_SQR = 1.0000001e-6f;
constexpr int SOLVE_ITERATIONS = 5;
constexpr float JUMP_DISTANCE = 3;
constexpr float SETTLING_STEP = 0.016667f;
constexpr float TOUCH_SECONDS = 0.5f;

float distanceSquared(Vector2 a, Vector2 b) {
    return glm::dot(a - b, a - b);
}

} // namespace

void WireElement::describe(TypeBuilder<WireElement>& type) {
    type.field("_dragTransform", &WireElement::_dragTransform).notNull();
    type.field("_endTransform", &WireElement::_endTransform).notNull();
    type.field("_zValueCalculation", &WireElement::_zValueCalculation);
    type.field("_lineRendererBack", &WireElement::_lineRendererBack).notNull();
    type.field("_segments", &WireElement::_segments).nonZero();
    type.field("_constrainStickLength", &WireElement::_constrainStickLength);
    type.field("_segmentLength", &WireElement::_segmentLength);
    type.field("_gravity", &WireElement::_gravity);
    type.field("_dampen", &WireElement::_dampen);
}

WireElement::WireElement() = default;
WireElement::~WireElement() = default;

void WireElement::build() {
    // One entry per stick, so there is one more point than entries: 3 sticks join 4 points. The
    // shuffled order keeps the solver from always pulling from one end to the other.
    _order.resize(std::clamp(_segments, 3, 50));
    std::iota(_order.begin(), _order.end(), 0);
    Shuffle(_order);
    _points.resize(_order.size() + 1);
    straighten();
    _lineRendererBack->setPointCount(_points.size());
    _lineRendererBack->setInWorldSpace(true);
}

void WireElement::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    build();
    // The step waits a frame, by which time the wire may be gone, hence the handle and the test.
    // The lambda is generic because the two steps passed to it differ in type.
    const auto nextFrame = [self = Handle(this)](auto step) {
        ASync::NextFrame([self, step] {
            if (self) {
                std::invoke(step, *self);
            }
        });
    };
    nextFrame(&WireElement::SetInitialPositions);
    // Each of these may change the depth of its ends.
    const SortingEventHandler& sorting = *commonArgs.sortingEventHandler;
    sorting.onSort.JoinDiscard(sorting.onPickUp)
        .JoinDiscard(sorting.onEndInteraction)
        .Subscribe(owner().sceneObjectTracker(), [nextFrame] { nextFrame(&WireElement::SetLinePositions); });
}

void WireElement::straighten() {
    const Vector2 start(_dragTransform->position());
    const Vector2 end(_endTransform->position());
    for (std::size_t i = 0; i < _points.size(); ++i) {
        // Dividing by the number of sticks puts the last point exactly on the end: 3 sticks from 0
        // to 6 give 0, 2, 4 and 6.
        const Vector2 place = start + (end - start) * static_cast<float>(i) / static_cast<float>(_order.size());
        // Equal current and previous positions mean no velocity, so the wire starts from rest.
        _points[i] = {place, place};
    }
}

void WireElement::SetInitialPositions() {
    straighten();
    Simulate(SETTLING_STEP);
    SetLinePositions();
}

void WireElement::Simulate(float deltaTime) {
    const std::size_t last = _order.size();
    // Leaves out the first and last points, which belong to the transforms. With 3 sticks, points
    // 1 and 2 move.
    for (Point& point : std::span(_points).subspan(1, last - 1)) {
        // Velocity is not stored: it is the distance covered since the last step, less the
        // damping. Whatever the solver does to a position below therefore also affects the next
        // step's velocity.
        const Vector2 velocity = (point.position - point.previous) * (1 - _dampen);
        point.previous = point.position;
        point.position += velocity + Vector2(0, -_gravity * deltaTime * deltaTime);
    }
    // Correcting one stick disturbs its neighbours, so the passes are repeated to bring all of
    // them closer to length.
    for (int pass = 0; pass < SOLVE_ITERATIONS; ++pass) {
        for (const std::size_t stick : _order) {
            Vector2& a = _points[stick].position;
            Vector2& b = _points[stick + 1].position;
            const float length = glm::distance(a, b);
            // Unless the length is constrained, a stick may be shorter than its segment, which
            // lets the wire go slack; only stretched sticks are pulled in.
            if (length <= _segmentLength && !_constrainStickLength) {
                continue;
            }
            const Vector2 middle = (a + b) * 0.5f;
            // Points that nearly coincide give no direction and would divide by almost zero, so
            // they are put together at the middle. Otherwise, with a segment length of 2, points
            // at 0 and 4 move to 1 and 3.
            const Vector2 half = length < 1e-5f ? Vector2(0) : (a - b) / length * (_segmentLength / 2);
            // A pinned end stays put and its neighbour makes only its own half of the correction,
            // so an end stick needs several passes: with the end at 0 and a length of 2, a
            // neighbour at 4 goes to 3, then 2.5.
            if (stick != 0) {
                a = middle + half;
            }
            if (stick + 1 != last) {
                b = middle - half;
            }
        }
    }
}

bool WireElement::ShouldSimulate() const {
    // A recent touch or a point that has moved since its last step keeps the simulation going.
    // `Update` moves an end without touching its previous position, so dragging an end wakes a
    // resting wire.
    return _isEnabled && !_points.empty() &&
           (_isTouchedUntilSeconds > clocks().gameTime() || std::ranges::any_of(_points, [](const Point& point) {
                return distanceSquared(point.position, point.previous) > MIN_DELTA_THRESHOLD_SQR;
            }));
}

void WireElement::Touching(bool touchHeld) {
    // The touch lapses unless this is called again within the half second. Letting go ends it at
    // once, though points still in motion keep the simulation running.
    _isTouchedUntilSeconds = touchHeld ? clocks().gameTime() + TOUCH_SECONDS : 0;
}

void WireElement::FixedUpdate() {
    if (ShouldSimulate()) {
        Simulate(clocks().fixedDeltaTime());
    }
}

void WireElement::Update() {
    if (_points.empty()) {
        return;
    }
    if (!_isEnabled) {
        // A disabled wire is not simulated but must still follow its transforms.
        return Carry();
    }
    const Vector2 start(_dragTransform->position());
    const Vector2 end(_endTransform->position());
    const bool hasJumped = glm::distance(start, _points.front().position) > JUMP_DISTANCE ||
                           glm::distance(end, _points.back().position) > JUMP_DISTANCE;
    if (hasJumped) {
        // The first step sets it moving again: a straight wire at rest would neither be drawn nor sag.
        return SetInitialPositions();
    }
    // The ends are moved before the question below, so that their movement counts in it.
    _points.front().position = start;
    _points.back().position = end;
    if (ShouldSimulate()) {
        SetLinePositions();
    }
}

// Moves the whole wire by the shift of its drag end, keeping its shape, then puts the last point
// on its own transform in case that moved differently.
void WireElement::Carry() {
    const Vector2 by = Vector2(_dragTransform->position()) - _points.front().position;
    const Vector2 endBy = Vector2(_endTransform->position()) - _points.back().position;
    if (distanceSquared(by, Vector2(0)) <= MIN_DELTA_THRESHOLD_SQR &&
        distanceSquared(endBy, Vector2(0)) <= MIN_DELTA_THRESHOLD_SQR) {
        return;
    }
    for (Point& point : _points) {
        point.position += by;
        // Shifted along with the position, so that being carried adds no velocity for when the
        // simulation resumes.
        point.previous += by;
    }
    _points.back().position = Vector2(_endTransform->position());
    SetLinePositions();
}

std::vector<Handle<WireElement>> WireElement::AllBelow(SceneObject& root, const ObjectResolver& resolver) {
    std::vector<Handle<WireElement>> wires;
    // Inactive objects are searched too, so hidden wires are found as well.
    for (InteractableObjectHolder* holder : root.componentsInChildren<InteractableObjectHolder>(Inactive::Include)) {
        if (!holder->hasInteractableObject()) {
            continue;
        }
        const auto init = resolver.TryGetObjectInit(Handle(&holder->interactableObject()), true);
        if (const auto custom = init.as<CustomInteractableInit>()) {
            for (const Handle<WireElement>& wire : custom->HasProperties<WireElement>()) {
                wires.push_back(wire);
            }
        }
    }
    return wires;
}

// The fraction is 0 at the drag transform's point. With the drag at depth 2 and the end at 6, a
// fraction of 0.25 gives 5 for `LerpFromEndToDrag` and 3 for `LerpFromDragToEnd`.
float WireElement::depthAt(float fraction) const {
    const float drag = _dragTransform->position().z;
    const float end = _endTransform->position().z;
    switch (_zValueCalculation) {
    case ZValue::EndTransform:
        return end;
    case ZValue::DragTransform:
        return drag;
    case ZValue::MinOfBoth:
        return std::min(drag, end);
    case ZValue::LerpFromEndToDrag:
        return end + (drag - end) * fraction;
    case ZValue::LerpFromDragToEnd:
        return drag + (end - drag) * fraction;
    }
    throw UnmatchedCase(_zValueCalculation);
}

// Depths are read from the transforms on each call, so a change of depth shows only once this runs
// again.
void WireElement::SetLinePositions() const {
    for (std::size_t i = 0; i < _points.size(); ++i) {
        const float fraction = static_cast<float>(i) / static_cast<float>(_points.size());
        _lineRendererBack->setPoint(i, Vector3(_points[i].position, depthAt(fraction)));
    }
}

void WireElement::showInitialLook(Transform& tr, const InitialLookArgs& args) {
    build();
    SetInitialPositions();
    // Sixty steps are about one second of simulated time, run at once so that the wire is shown
    // hanging instead of straight.
    for (int step = 0; step < 60; ++step) {
        Simulate(SETTLING_STEP);
    }
    SetLinePositions();
    // The line has its points by now; without these, later updates leave it as it is.
    _points.clear();
    if (!args.forScreenshot) {
        return;
    }
    // Kept in a member because the renderer below is given only a handle to it.
    _screenshotMesh = makeOwned<Mesh>();
    _lineRendererBack->bake(*_screenshotMesh);
    SceneObject& still = args.rootTr.sceneObject().createChild("Mesh for screenshot");
    // Its vertices are world positions.
    still.transform().setPosition(Vector3(0));
    auto& renderer = still.addComponent<MeshRenderer>();
    renderer.setMesh(_screenshotMesh.handle());
    renderer.setSharedMaterial(_lineRendererBack->sharedMaterial());
    // The baked mesh takes the line's place, and showing both would draw the wire twice.
    _lineRendererBack->sceneObject().setActive(false);
}

} // namespace dv::game
