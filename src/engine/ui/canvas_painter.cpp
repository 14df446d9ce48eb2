/*
 * Paints the tree of one canvas depth first, each graphic before the children of its object, with
 * the alpha of the groups multiplied on the way down. Where an object has a mask, its children are
 * painted between a push and a pop on the draw list, so these must stay paired. Nested canvases
 * that are sorted by themselves are left to their own turn.
 */
#include "engine/ui/canvas_painter.h"

#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_parts.h"

namespace dv::engine {

namespace {

class CanvasPainter {
public:
    CanvasPainter(const Canvas& canvas, DrawList& list) : _canvas(canvas), _list(list) {}

    void paint(const SceneObject& object, float alpha) {
        const UiParts parts(object);
        // The canvas being painted is exempt, or it would skip its own root object. A disabled
        // canvas inside it hides everything below.
        if (parts.canvas && parts.canvas != &_canvas && (!parts.canvas->isEnabled() || parts.canvas->isSortedAlone())) {
            return;
        }
        alpha *= parts.group ? parts.group->alpha() : 1;
        // Alpha only gets multiplied further down, so nothing below could show again.
        if (alpha <= 0) {
            return;
        }
        if (parts.graphic && (!parts.mask || parts.mask->showsGraphic())) {
            paintGraphic(*parts.graphic, parts.graphic->tint() * Color(1, 1, 1, alpha));
        }

        if (!parts.mask) {
            // A mask with a graphic cuts by what that graphic draws, in plain white so that tint
            // and fading do not count. Without one, or with a touch area, the mask's rectangle
            // cuts instead.
            paintChildren(object, alpha);
        } else if (parts.graphic && !dynamic_cast<const TouchArea*>(parts.graphic)) {
            _list.pushMask([&] { paintGraphic(*parts.graphic, Color::white()); });
            paintChildren(object, alpha);
            _list.popMask();
        } else {
            paintChildrenInside(parts.mask->uiRect(), alpha);
        }
    }

private:
    // A graphic that throws is logged and passed over, so the rest is still painted and every
    // pushed mask or clip is popped.
    void paintGraphic(const Graphic& graphic, const Color& shade) {
        try {
            graphic.draw(_list, shade);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }

    void paintChildren(const SceneObject& object, float alpha) {
        for (int index = 0; index < object.childCount(); ++index) {
            if (object.child(index).isActiveSelf()) {
                paint(object.child(index), alpha);
            }
        }
    }

    void paintChildrenInside(const UiRect& area, float alpha) {
        const std::array<Vector3, 4> corners = area.worldCorners();
        const Vector2 first(corners[0]);
        const Vector2 opposite(corners[2]);
        // Only a rectangle with its sides along the axes can be a clip; a turned one is drawn as a
        // quad into a mask. The minimum and maximum allow for mirrored corners.
        const bool isUpright = corners[0].x == corners[1].x && corners[0].y == corners[3].y;
        if (isUpright) {
            _list.pushClip(Rect::fromMinMax(glm::min(first, opposite), glm::max(first, opposite)));
            paintChildren(area.sceneObject(), alpha);
            _list.popClip();
        } else {
            _list.pushMask([&] { _list.addQuad({}, {{{corners[0]}, {corners[1]}, {corners[2]}, {corners[3]}}}); });
            paintChildren(area.sceneObject(), alpha);
            _list.popMask();
        }
    }

    const Canvas& _canvas;
    DrawList& _list;
};

} // namespace

void paintCanvas(const Canvas& canvas, DrawList& list) {
    float alpha = 1;
    // Starts at the parent, because `paint` applies the group on the canvas's own object and it
    // would otherwise count twice. This way a canvas sorted by itself still fades with the groups
    // around it.
    if (const SceneObject* parent = canvas.sceneObject().parent()) {
        for (const CanvasGroup* group : parent->componentsInParents<CanvasGroup>()) {
            alpha *= group->isEnabled() ? group->alpha() : 1;
        }
    }
    CanvasPainter(canvas, list).paint(canvas.sceneObject(), alpha);
}

} // namespace dv::engine
