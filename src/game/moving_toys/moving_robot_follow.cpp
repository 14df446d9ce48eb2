/*
 * Drives a robot along waypoint paths, one for each surface, towards an x derived from the main
 * camera. Initialize turns the described _paths into entries keyed by surface and linked to their
 * neighbours; PostLoad, which needs them, subscribes to dragging, snapping and the enabled flag.
 * While the robot is enabled, not dragged and on a surface with a path, a tracked callback runs
 * follow() every frame, and follow() hands each step to setMovePosition(). At the end of a path
 * changeOver() snaps the robot to the neighbouring surface, so that the subscription can pick that
 * surface's entry.
 */
#include "game/moving_toys/moving_robot_follow.h"

#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/async.h"

#include <cmath>

namespace dv::game {

using Follow = MovingRobot::Follow;

void Follow::PathSegment::describe(TypeBuilder<PathSegment>& type) {
    type.field("_path", &PathSegment::_path);
    type.field("_previousSegment", &PathSegment::_previousSegment);
    type.field("_nextSegment", &PathSegment::_nextSegment);
}

Follow::PathSegment::Init::Init(const PathSegment& backing, Handle<ISurface> surface)
    : backing(backing), surface(surface), path(backing._path) {
    // Null waypoints go first because the sort below dereferences each one. follow() relies on the
    // resulting order: waypoint k is the left end of a piece and k + 1 its right end.
    std::erase_if(path, [](const Handle<Transform>& waypoint) { return !waypoint; });
    std::ranges::stable_sort(path, {}, [](const Handle<Transform>& waypoint) { return waypoint->position().x; });
}

void Follow::describe(TypeBuilder<Follow>& type) {
    type.base<MovingRobotFunction>();
    type.field("_paths", &Follow::_paths);
    type.field("_bottomTransform", &Follow::_bottomTransform).notNull();
    type.field("_moveTransform", &Follow::_moveTransform).notNull();
    type.field("_followSpeed", &Follow::_followSpeed);
    type.field("_moveDirection", &Follow::_moveDirection);
    type.field("_wheelsMesh1", &Follow::_wheelsMesh1);
    type.field("_wheelsMesh2", &Follow::_wheelsMesh2);
    type.field("_rotateBody", &Follow::_rotateBody);
}

Follow::Follow() = default;
Follow::~Follow() {
    // The per-frame callback holds a bare this, so it has to end before the members go.
    _followTracker.Dispose();
}

namespace {

Handle<ISurface> surfaceOf(const Handle<SurfaceForwarder>& forwarder) {
    if (!forwarder) {
        return {};
    }
    const Handle<Surface> surface = forwarder->GetProperty();
    return surface ? Handle<ISurface>(*surface) : Handle<ISurface>();
}

} // namespace

void Follow::Initialize(InteractableObjectBaseInit& robot) {
    init = robot;
    // Entries without a surface are skipped, and of two entries for one surface the first stays.
    // Each Init keeps a reference into _paths, so _paths must not change after this.
    for (const auto& [forwarder, segment] : _paths) {
        if (const Handle<ISurface> surface = surfaceOf(forwarder)) {
            paths.try_emplace(surface, std::make_unique<PathSegment::Init>(segment, surface));
        }
    }
    const auto find = [this](const Handle<SurfaceForwarder>& forwarder) -> Option<const PathSegment::Init*> {
        const Handle<ISurface> surface = surfaceOf(forwarder);
        const auto found = surface ? paths.find(surface) : paths.end();
        return found == paths.end() ? Option<const PathSegment::Init*>()
                                    : Some<const PathSegment::Init*>(found->second.get());
    };
    // Linking needs a second pass, since a neighbour may come later in the dictionary. A neighbour
    // that has no path of its own gives an empty Option, and the robot then treats that end as
    // final.
    for (auto& [surface, segment] : paths) {
        segment->next = find(segment->backing._nextSegment);
        segment->previous = find(segment->backing._previousSegment);
    }
}

void Follow::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _sortingEventHandler = commonArgs.sortingEventHandler;
    _commonArgs = CommonArgs(commonArgs);
    MovingRobotFunction::PostLoad(commonArgs);
    const Handle<IDraggable> draggable = init->GetProperty<IDraggable>();
    if (!draggable) {
        return;
    }
    const Handle<InteractableObjectBaseInit> robot = init;
    init->sceneObjectTracker().Track([this] { _followTracker.Dispose(); });
    ZipSubscribe(draggable->draggedCondition(), init->surfaceSnapData(), RxVal<bool>(_isEnabled),
                 init->sceneObjectTracker(),
                 [this, robot](const DraggedCondition& dragged, const Handle<ISurface>& surface, bool isEnabled) {
                     // Dropping the earlier callback first keeps at most one running, and none
                     // after a drag, a disable or a move to a surface without a path.
                     _followTracker.Dispose();
                     _isFollowing = false;
                     const auto segment = surface ? paths.find(surface) : paths.end();
                     if (!robot || !isEnabled || dragged.isDragged || segment == paths.end()) {
                         _moveDirection.SetInstant(MoveDirection::Stationary);
                         return;
                     }
                     _isFollowing = true;
                     // The bare pointer stays good between frames because paths owns each entry
                     // through a unique_ptr and is filled only in Initialize.
                     const PathSegment::Init* path = segment->second.get();
                     _followTracker.Track(kit::ASync::EveryFrame([this, robot, path] {
                         if (robot) {
                             follow(*path);
                         }
                         return true;
                     }));
                 });
}

Task<> Follow::Enable(CommonArgs commonArgs) {
    SetFollowingEnabled(true);
    return MovingRobotFunction::Enable(commonArgs);
}

Task<> Follow::Disable(CommonArgs commonArgs) {
    SetFollowingEnabled(false);
    return MovingRobotFunction::Disable(commonArgs);
}

void Follow::Update() {
    if (init && init->getTransform().sceneObject().isActiveInHierarchy()) {
        _moveDirection.Update();
    }
}

float Follow::TargetX(float cameraX) {
    // 5.7 is cut to 5, halved to 2.5, cut to 2 and doubled to 4; -3.9 gives -2. The target thus
    // jumps in steps of two instead of creeping with the camera.
    return 2 * std::trunc(std::trunc(cameraX) / 2);
}

Vector2 Follow::movePosition() const {
    return XY(_bottomTransform->position());
}

void Follow::follow(const PathSegment::Init& segment) {
    // The camera stands where the scene has it until the location has loaded its save, and only then goes to where the
    // child comes in; a robot that drove after it before that would not be where it was left.
    if (init->isLoadingSave()) {
        return;
    }
    const Vector2 p = movePosition();
    const std::vector<Handle<Transform>>& waypoints = segment.path;

    // The piece of the path nearest to the robot, and the point of it closest to it.
    Option<std::size_t> nearest;
    Vector2 closest{};
    float best = 99999;
    // Writing k + 1 < size() avoids the unsigned wrap that size() - 1 would have on an empty list.
    // With fewer than two waypoints nearest stays empty and the robot stands.
    for (std::size_t k = 0; k + 1 < waypoints.size(); ++k) {
        const Vector2 a = XY(waypoints[k]->position());
        const Vector2 b = XY(waypoints[k + 1]->position());
        const Vector2 ab = b - a;
        const float length2 = glm::dot(ab, ab);
        // t is how far along the piece the projection of p falls, held to the piece's ends. For a
        // = (0, 0), b = (4, 0) and p = (1, 1) it is 4 / 16 = 0.25, so c = (1, 0). A piece of zero
        // length uses a, which avoids dividing by zero.
        const float t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const Vector2 c = a + ab * t;
        const float distance2 = glm::dot(p - c, p - c);
        // At a waypoint shared by two pieces the distances tie, and the strict comparison keeps
        // the left piece. Aiming OVERSHOOT beyond the waypoint breaks that tie when driving right.
        if (distance2 < best) {
            best = distance2;
            nearest = Some(k);
            closest = c;
        }
    }
    if (!nearest) {
        _moveDirection.DoTransitionManualUpdate(MoveDirection::Stationary);
        return;
    }
    const std::size_t k = *nearest;

    const float target = TargetX(_commonArgs->cameraController().MainCamera().transform().position().x);
    if (std::abs(target - p.x) < ARRIVED_DISTANCE) {
        // Sorting happens once on arrival: after the transition below, moveDirection() is already
        // Stationary on the next frame.
        if (moveDirection() != MoveDirection::Stationary) {
            if (_sortingEventHandler) {
                _sortingEventHandler->Sort();
            }
            _moveDirection.DoTransitionManualUpdate(MoveDirection::Stationary);
        }
        return;
    }

    Vector2 goal;
    if (p.x < target) {
        const Vector2 w = XY(waypoints[k + 1]->position());
        // Once it has come to the last waypoint, or gone past it, it goes on along the next surface's path.
        if (k + 2 == waypoints.size() && segment.next && p.x >= w.x - REACHED_DISTANCE) {
            changeOver(**segment.next, w);
            return;
        }
        goal = {w.x + OVERSHOOT, w.y};
    } else {
        const Vector2 w = XY(waypoints[k]->position());
        if (k == 0 && segment.previous && p.x <= w.x + REACHED_DISTANCE) {
            changeOver(**segment.previous, w);
            return;
        }
        goal = {w.x - OVERSHOOT, w.y};
    }

    const float d = _followSpeed * clocks().deltaTime();
    // More than about 0.71 units off the path (squared, 0.5), the robot heads for the closest
    // point of the path first; nearer than that it goes straight for the goal.
    const Vector2 q = best > OFF_PATH_SQUARED_DISTANCE ? closest : goal;
    const Vector2 toQ = q - p;
    const float distance2 = glm::dot(toQ, toQ);
    // A step that would reach or pass q lands exactly on it, so the robot does not swing around
    // its goal. Otherwise it covers d along the line: from (0, 0) to (3, 4) with d = 1 it gets to
    // (0.6, 0.8).
    const Vector2 next = (p == q || (d >= 0 && distance2 <= d * d)) ? q : p + toQ / std::sqrt(distance2) * d;
    setMovePosition(next);
}

void Follow::changeOver(const PathSegment::Init& to, Vector2 waypoint) {
    // The old surface is let go before the new one is taken, and the waypoint is applied last,
    // after the snap has had its effect.
    init->TrySurfaceUnsnap();
    to.surface->SnapSomethingToIt(*init, true);
    setMovePosition(waypoint);
}

void Follow::setMovePosition(Vector2 v) {
    const Vector3 m = _moveTransform->position();
    _moveDirection.DoTransitionManualUpdate(m.x < v.x   ? MoveDirection::Right
                                            : m.x > v.x ? MoveDirection::Left
                                                        : MoveDirection::Stationary);
    if (v.x == m.x && v.y == m.y) {
        return;
    }
    // While moving, a full sort on every twentieth frame is enough; follow() adds one on arrival.
    if (clocks().frame() % 20 == 0 && _moveTransform->sceneObject().isActiveInHierarchy() && _sortingEventHandler) {
        _sortingEventHandler->Sort();
    }
    const Vector3 b = _bottomTransform->position();
    // The moved transform shifts by what the contact point still lacks, which keeps the offset
    // between the two: contact at x 3, transform at 3.5 and v.x = 4 give 4.5. Its z is left alone.
    _moveTransform->setPosition({v.x + m.x - b.x, v.y + m.y - b.y, m.z});
    init->SetLocalSortingPosition(SortingPosition::InferFromWp(
        _bottomTransform->parent() ? Handle<Transform>(*_bottomTransform->parent()) : Handle<Transform>(),
        {v.x, v.y, 0}));
}

} // namespace dv::game
