/*
 * Finds the touchable graphics under a screen point. `HitSearch` walks each canvas tree from the
 * root down, carrying along the ray caster, draw order and masking that objects take over from
 * their ancestors. What it finds gathers in one list across canvases, which `hits` sorts and
 * returns from front to back. `castAll` searches every root canvas, while `cast` searches one and
 * keeps a single caster's finds.
 */
#include "engine/ui/ray_caster.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_parts.h"
#include "engine/ui/ui_system.h"

namespace dv::engine {

namespace {

/// Walks canvases in the order they are painted in, and notes each graphic under a point.
class HitSearch {
public:
    explicit HitSearch(Vector2 screenPoint) : _point(screenPoint) {}

    void search(const Canvas& root) {
        _camera = root.eventCamera();
        if (!root.isShown() || (!root.isOverlay() && !_camera)) {
            return;
        }
        // The walk starts at the root, so groups above it have to be checked here.
        const auto groups = root.sceneObject().componentsInParents<CanvasGroup>();
        if (std::ranges::none_of(groups, [](auto* group) { return group->isEnabled() && !group->takesTouches(); })) {
            visit(root.sceneObject(), {});
        }
    }

    /// The foremost first: all of them, or those of one ray caster.
    std::vector<UiHit> hits(const RayCaster* only = nullptr) {
        // Stable, so graphics of equal order stay as painted; reading backwards then puts the one
        // painted last in front.
        std::ranges::stable_sort(_found, isBehind);
        std::vector<UiHit> hits;
        for (auto found = _found.rbegin(); found != _found.rend(); ++found) {
            if (!only || found->caster == only) {
                hits.push_back(found->hit);
            }
        }
        return hits;
    }

private:
    struct Found {
        UiHit hit;
        const RayCaster* caster;
        DrawOrder order;
    };
    /// What an object takes over from its ancestors.
    struct Surroundings {
        const RayCaster* caster = nullptr;
        DrawOrder order;
        bool isMaskedOut = false;
    };

    static bool isBehind(const Found& a, const Found& b) {
        const auto pass = [](const Found& found) {
            // An overlay has no camera and counts as infinitely late, which puts it before
            // whatever a camera shows. Two overlays tie, and their draw order decides.
            return found.hit.camera ? found.hit.camera->order() : std::numeric_limits<float>::infinity();
        };
        return pass(a) != pass(b) ? pass(a) < pass(b) : a.order.isBehind(b.order);
    }

    // `around` is a copy, so changes made for one object reach its descendants but not its
    // siblings.
    void visit(const SceneObject& object, Surroundings around) {
        const UiParts parts(object);
        if ((parts.canvas && !parts.canvas->isEnabled()) || (parts.group && !parts.group->takesTouches())) {
            return;
        }
        if (parts.canvas && parts.canvas->isSortedAlone()) {
            around.order = parts.canvas->drawOrder();
            // A canvas that is sorted alone escapes the masks above it.
            around.isMaskedOut = false;
        }
        if (parts.rayCaster) {
            // A disabled caster leaves its part without any, rather than handing it to the caster
            // above.
            around.caster = parts.rayCaster->isEnabled() ? parts.rayCaster : nullptr;
        }
        if (parts.graphic && parts.graphic->isTouchTarget() && around.caster && !around.isMaskedOut &&
            parts.graphic->hitTest(_point, _camera)) {
            _found.push_back({{parts.graphic, _camera}, around.caster, around.order});
        }

        // Comes after the object's own graphic, which its mask therefore doesn't cut off. Nested
        // masks add up: being outside one is enough.
        around.isMaskedOut |= parts.mask && !parts.mask->uiRect().containsScreenPoint(_point, _camera);
        for (const SceneObject* child : object.children()) {
            if (child->isActiveSelf()) {
                visit(*child, around);
            }
        }
    }

    Vector2 _point;
    Camera* _camera = nullptr;
    std::vector<Found> _found;
};

} // namespace

void RayCaster::describe(TypeBuilder<RayCaster>& type) {
    type.base<Component>();
}

std::vector<UiHit> RayCaster::cast(Vector2 screenPoint) const {
    const Canvas* canvas = Canvas::around(sceneObject());
    if (!canvas || !isActiveAndEnabled()) {
        return {};
    }
    HitSearch search(screenPoint);
    // Starts at the root rather than here, so that masks, groups and sorting from further up count
    // too.
    search.search(canvas->root());
    return search.hits(this);
}

std::vector<UiHit> RayCaster::castAll(Vector2 screenPoint) {
    HitSearch search(screenPoint);
    for (const Handle<Canvas>& canvas : app().local<UiSystem>().rootCanvases()) {
        search.search(*canvas);
    }
    return search.hits();
}

} // namespace dv::engine
