/*
 * Finds where on the screen a finger can reach things, by trying sample points and asking what
 * lies under them. `findTouchables` walks the hierarchy and hands colliders and graphics to their
 * own overload of `reach`. Both overloads take their candidates from `samplesIn` and look the
 * interface up through a `Casts` that lasts for one search. A collider's point must also pass
 * tests against the drawn shape and the things in front of it. A result holds for that moment, so
 * look again once something has moved.
 */
#include "drive/touchables.h"

#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/collision/drawn_shape.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ray_caster.h"

#include <algorithm>
#include <map>

namespace dv::drive {

using namespace engine;

namespace {

/// Whole pixels spread over the part of a box that is on the screen, its middle first.
std::vector<Vector2> samplesIn(std::span<const Vector2> corners) {
    // Starting from the opposite ends leaves a box that is wholly off the screen empty: on a
    // screen 1000 wide, corners at 1200 and 1300 give a min and a max of 1000.
    Vector2 min(screen().size());
    Vector2 max(0);
    for (const Vector2& corner : corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    min = glm::max(min, 0.f);
    max = glm::min(max, Vector2(screen().size()));
    if (min.x >= max.x || min.y >= max.y) {
        return {};
    }

    // The first fraction must stay the middle, since the sort below measures from the first
    // sample. A box from 100 to 200 is tried at 150, 130, 170, 108 and 192 on each axis.
    constexpr std::array FRACTIONS{0.5f, 0.3f, 0.7f, 0.08f, 0.92f};
    std::vector<Vector2> samples;
    for (const float y : FRACTIONS) {
        for (const float x : FRACTIONS) {
            samples.push_back(glm::round(min + (max - min) * Vector2(x, y)));
        }
    }
    // The middle is copied into the lambda because sorting moves the samples about. Being stable,
    // the sort keeps samples at equal distances in grid order, so the same box gives the same
    // order again.
    std::ranges::stable_sort(samples, {},
                             [middle = samples.front()](Vector2 sample) { return glm::distance(sample, middle); });
    return samples;
}

/// What the interface has under each point, cast at most once in a search: nothing moves while it looks.
class Casts {
public:
    // The reference stays good while more points are added, since a `std::map` does not move its
    // entries.
    const std::vector<UiHit>& at(Vector2 screenPoint) {
        const auto [known, isNew] = _hits.try_emplace({screenPoint.x, screenPoint.y});
        if (isNew) {
            known->second = RayCaster::castAll(screenPoint);
        }
        return known->second;
    }

private:
    std::map<std::pair<float, float>, std::vector<UiHit>> _hits;
};

SceneObject* receiverOf(const Graphic& graphic) {
    SceneObject* pressed = PointerRouter::pressTargetOf(&graphic.sceneObject());
    return pressed ? pressed : PointerRouter::dragTargetOf(&graphic.sceneObject());
}

// Looks at the front hit of each sample only. The hit may be another graphic than this one, as
// long as its presses or drags end at the receiver.
Option<Vector2> reach(const Graphic& graphic, const SceneObject& receiver, Casts& casts) {
    const Canvas* canvas = graphic.canvas();
    if (!canvas || !app().local<PointerRouter>().isOn()) {
        return None;
    }
    const Rect area = graphic.uiRect().rect();
    // All four corners are needed: once a rectangle is turned, two opposite ones no longer span it
    // on the screen.
    std::array corners{area.min(), area.max(), Vector2(area.xMin(), area.yMax()), Vector2(area.xMax(), area.yMin())};
    for (Vector2& corner : corners) {
        corner = graphic.uiRect().localToScreen(corner, canvas->eventCamera());
    }
    for (const Vector2& sample : samplesIn(corners)) {
        const std::vector<UiHit>& hits = casts.at(sample);
        SceneObject* hit = hits.empty() ? nullptr : &hits.front().graphic->sceneObject();
        // A list can be dragged by its buttons.
        if (PointerRouter::pressTargetOf(hit) == &receiver || PointerRouter::dragTargetOf(hit) == &receiver) {
            return sample;
        }
    }
    return None;
}

// A canvas that is not in the world hides things at any depth. One in the world hides only what
// has a greater z: a graphic at z 2 hides a thing at 5, but not one at 2.
bool isBehindInterface(Vector2 screenPoint, float z, Casts& casts) {
    return std::ranges::any_of(casts.at(screenPoint), [z](const UiHit& hit) {
        return hit.graphic->canvas()->mode() != CanvasMode::World || hit.graphic->transform().position().z < z;
    });
}

// Colliders that `thingOf` maps to null are passed over, so the thing behind them is found
// instead.
SceneObject* foremostThing(Vector2 worldPoint, const ThingOfCollider& thingOf) {
    for (const Handle<Collider>& collider : collisionWorld().overlapPoint(worldPoint)) {
        if (SceneObject* thing = thingOf(*collider)) {
            return thing;
        }
    }
    return nullptr;
}

/// The place on the screen, and whether something else lies in front there.
struct Reach {
    Vector2 point;
    bool isCovered = false;
};

Option<Reach> reach(const Collider& collider, const SceneObject& thing, const ThingOfCollider& thingOf, Casts& casts) {
    const Handle<Camera> camera = Camera::main();
    if (!camera) {
        return None;
    }
    const Bounds bounds = collider.bounds();
    const std::array corners{Vector2(camera->worldToScreen(bounds.min())),
                             Vector2(camera->worldToScreen(bounds.max()))};
    // What lies in front may let the touch through, so a covered point is better than none.
    Option<Reach> covered;
    for (const Vector2& sample : samplesIn(corners)) {
        const Vector2 world(camera->screenToWorld(sample));
        // The samples come from the bounding box, which a round or slanted collider does not fill,
        // so each must be tested against the collider itself.
        if (!collider.contains(world) || isBehindInterface(sample, bounds.center.z, casts)) {
            continue;
        }
        // A box laid over pictures takes a finger only where they are drawn: beside them the touch goes through.
        if (const auto* shape = collider.sceneObject().component<DrawnShape>(); shape && !shape->drawsAt(world)) {
            continue;
        }
        if (foremostThing(world, thingOf) == &thing) {
            return Reach{sample};
        }
        covered = covered | Some(Reach{sample, true});
    }
    return covered;
}

} // namespace

std::vector<Touchable> findTouchables(SceneObject& root, const ThingOfCollider& thingOf) {
    std::vector<Touchable> found;
    Casts casts;
    const auto note = [&](SceneObject* thing, auto findReach) {
        // A graphic's receiver may be an ancestor that lies above `root`; such an object is left
        // out.
        if (!thing || !thing->isWithin(root)) {
            return;
        }
        const auto known = std::ranges::find(found, Handle(thing), &Touchable::object);
        Touchable& touchable = known != found.end() ? *known : found.emplace_back(thing);
        // Several colliders or graphics may stand for one thing. The first point found is kept,
        // even a covered one, and a thing without any stays listed with no point. The reference
        // into `found` holds, since `findReach` adds nothing to it.
        if (!touchable.point) {
            if (const Option<Reach> reached = findReach(*thing)) {
                touchable.point = reached->point;
                touchable.isCovered = reached->isCovered;
            }
        }
    };

    for (Component* component : root.componentsInChildren<Component>()) {
        if (!component->isActiveAndEnabled()) {
            continue;
        }
        if (auto* collider = dynamic_cast<Collider*>(component)) {
            note(thingOf(*collider), [&](SceneObject& thing) { return reach(*collider, thing, thingOf, casts); });
        } else if (const auto* graphic = dynamic_cast<Graphic*>(component); graphic && graphic->isTouchTarget()) {
            note(receiverOf(*graphic), [&](SceneObject& receiver) {
                return reach(*graphic, receiver, casts).Map([](Vector2 point) { return Reach{point}; });
            });
        }
    }
    return found;
}

// A collider below `thing` may stand for another thing, hence the comparison. Unlike
// `findTouchables`, this goes on to the next collider when a point is covered.
Option<Vector2> clearPointOf(SceneObject& thing, const ThingOfCollider& thingOf) {
    Casts casts;
    for (Collider* collider : thing.componentsInChildren<Collider>()) {
        if (collider->isActiveAndEnabled() && thingOf(*collider) == &thing) {
            if (const Option<Reach> reached = reach(*collider, thing, thingOf, casts); reached && !reached->isCovered) {
                return reached->point;
            }
        }
    }
    return None;
}

bool isBehindInterface(Vector2 screenPoint, float z) {
    Casts casts;
    return isBehindInterface(screenPoint, z, casts);
}

Option<Vector2> screenPlaceOf(SceneObject& object) {
    const Canvas* canvas = Canvas::around(object);
    if (const auto* rect = object.component<UiRect>(); rect && canvas) {
        return rect->localToScreen(rect->rect().center(), canvas->eventCamera());
    }
    const Handle<Camera> camera = Camera::main();
    // A thing may have a collider for each of its shapes with only that of its shape now switched on: the collider of
    // an open door's closed shape is not where a finger finds it.
    const std::vector<Collider*> colliders = object.componentsInChildren<Collider>();
    const auto collider = std::ranges::find_if(colliders, [](const Collider* each) { return each->isEnabled(); });
    const Vector3 world = collider != colliders.end() ? (*collider)->bounds().center : object.transform().position();
    return camera ? Some(Vector2(camera->worldToScreen(world))) : None;
}

bool isBare(Vector2 screenPoint, const ThingOfCollider& thingOf) {
    if (!RayCaster::castAll(screenPoint).empty()) {
        return false;
    }
    const Handle<Camera> camera = Camera::main();
    // Without a camera no thing of the world can be met, so the interface alone decides.
    return !camera || !foremostThing(Vector2(camera->screenToWorld(screenPoint)), thingOf);
}

// The edges count as on the screen: at 800 by 600 the point (800, 600) passes and (801, 600) does
// not.
bool isOnScreen(Vector2 point) {
    return glm::clamp(point, Vector2(0), Vector2(screen().size())) == point;
}

} // namespace dv::drive
