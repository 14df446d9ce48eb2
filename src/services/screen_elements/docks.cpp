/*
 * Shows and hides screen elements by switching whether they take touches, through a button, a
 * collider or a graphic; the sliding docks move a transform as well. Their SetVisible follows one
 * order: when hiding, touches are cut first, then the slide starts, and its finish callback
 * settles the final state. Showing therefore gives touches back only at the end. resetToHidden
 * skips the slide and puts the element straight into its hidden state.
 */
#include "services/screen_elements/docks.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "kit/tweening/adaptive/adaptive_entities.h"
#include "kit/tweening/adaptive/tween_adaptive.h"

namespace dv::services {
namespace {

// The authored m_Time counts in these units: 10 means a slide of 0.5 seconds.
constexpr float SECONDS_PER_TIME_UNIT = 0.05f;
constexpr float PHYSICS_SHOW_DELAY = 0.6f;

/// Takes over from a slide that is under way.
LocalPositionTA& slide(Transform& moved, Vector3 target, float time, std::function<void()> onFinish) {
    // The position tween is returned so that a caller can add to the chain, as
    // GuiPhysicsBasedTweenDock does with its delay.
    return TweenAdaptive::Begin(moved)
        .DelayUpdateFrames(2)
        .FinishMethod(std::move(onFinish))
        .Go()
        .New<LocalPositionTA>()
        .Set(target, time * SECONDS_PER_TIME_UNIT)
        .SmoothOut(0.03f)
        .SmoothIn(6);
}

// Does nothing unless the option is on and an object is set, so callers can pass both fields
// unchecked.
void setActiveIf(bool isWanted, const Handle<Transform>& object, bool active) {
    if (isWanted && object) {
        object->sceneObject().setActive(active);
    }
}

} // namespace

void GuiButtonBaseDock::describe(TypeBuilder<GuiButtonBaseDock>& type) {
    type.base<GuiFilterElementBase>();
    type.field("m_Button", &GuiButtonBaseDock::m_Button);
}

// A dock without a button is allowed and simply ignores the call; the collider and graphic docks
// treat their handles the same way.
void GuiButtonBaseDock::SetVisible(bool visible) {
    if (m_Button) {
        m_Button->setInteractable(visible);
    }
}

void GuiColliderBasedDock::describe(TypeBuilder<GuiColliderBasedDock>& type) {
    type.base<GuiFilterElementBase>();
    type.field("m_Collider", &GuiColliderBasedDock::m_Collider);
}

void GuiColliderBasedDock::SetVisible(bool visible) {
    if (m_Collider) {
        m_Collider->setEnabled(visible);
    }
}

void GuiImageBasedDock::describe(TypeBuilder<GuiImageBasedDock>& type) {
    type.base<GuiFilterElementBase>();
    type.field("m_PhysicsImage", &GuiImageBasedDock::m_PhysicsImage);
}

void GuiImageBasedDock::SetVisible(bool visible) {
    if (m_PhysicsImage) {
        m_PhysicsImage->setTouchTarget(visible);
    }
}

void GuiButtonBasedTweenDock::describe(TypeBuilder<GuiButtonBasedTweenDock>& type) {
    type.base<GuiButtonBaseDock>();
    // Must be set, because resetToHidden and SetVisible use it without a check. The button, by
    // contrast, may be empty.
    type.field("m_Transform", &GuiButtonBasedTweenDock::m_Transform).notNull();
    type.field("m_Hidden", &GuiButtonBasedTweenDock::m_Hidden);
    type.field("m_Visible", &GuiButtonBasedTweenDock::m_Visible);
    type.field("m_Time", &GuiButtonBasedTweenDock::m_Time);
}

void GuiButtonBasedTweenDock::resetToHidden() {
    m_Transform->setLocalPosition(m_Hidden);
    GuiButtonBaseDock::SetVisible(false);
}

void GuiButtonBasedTweenDock::SetVisible(bool visible) {
    if (!visible) {
        GuiButtonBaseDock::SetVisible(false);
    }
    // The callback holds a handle rather than a bare pointer, since the dock may be destroyed
    // before the slide finishes.
    slide(*m_Transform, visible ? m_Visible : m_Hidden, m_Time, [self = Handle(this), visible] {
        if (self) {
            // The base class is named on purpose. A plain SetVisible would be the virtual one,
            // which would start another slide at every finish.
            self->GuiButtonBaseDock::SetVisible(visible);
        }
    });
}

void GuiImageBasedTweenDock::describe(TypeBuilder<GuiImageBasedTweenDock>& type) {
    type.base<GuiImageBasedDock>();
    type.field("m_Transform", &GuiImageBasedTweenDock::m_Transform).notNull();
    type.field("m_DisableTransformIfHidden", &GuiImageBasedTweenDock::m_DisableTransformIfHidden);
    // Has an effect only together with m_DisableTransformIfHidden, and may be a different object
    // from the one that slides.
    type.field("m_DisableTransform", &GuiImageBasedTweenDock::m_DisableTransform);
    type.field("m_Hidden", &GuiImageBasedTweenDock::m_Hidden);
    type.field("m_Visible", &GuiImageBasedTweenDock::m_Visible);
    type.field("m_Time", &GuiImageBasedTweenDock::m_Time);
}

void GuiImageBasedTweenDock::resetToHidden() {
    // Goes through the accessor, so a position given by SetHiddenPos wins over the authored one.
    m_Transform->setLocalPosition(currentHiddenPosition());
    GuiImageBasedDock::SetVisible(false);
    setActiveIf(m_DisableTransformIfHidden, m_DisableTransform, false);
}

void GuiImageBasedTweenDock::SetVisible(bool visible) {
    if (visible) {
        // Switched on before the slide starts, so that the object is active while it moves in.
        // Switching it off waits for the end of the slide out.
        setActiveIf(m_DisableTransformIfHidden, m_DisableTransform, true);
    } else {
        GuiImageBasedDock::SetVisible(false);
    }
    // Read once, as the slide begins. A position set later counts from the next call on.
    const Vector3 target = visible ? currentVisiblePosition() : currentHiddenPosition();
    slide(*m_Transform, target, m_Time, [self = Handle(this), visible] {
        if (self) {
            self->GuiImageBasedDock::SetVisible(visible);
            // Only a finished hide switches the object off; after a show the condition is false
            // and nothing is touched.
            setActiveIf(self->m_DisableTransformIfHidden && !visible, self->m_DisableTransform, false);
        }
    });
}

void GuiImageBasedTweenDockWithResize::describe(TypeBuilder<GuiImageBasedTweenDockWithResize>& type) {
    using Dock = GuiImageBasedTweenDockWithResize;
    type.base<GuiImageBasedTweenDock>();
    type.field("_minMaxPopupScale", &Dock::_minMaxPopupScale);
    type.field("_verticalMultiplier", &Dock::_verticalMultiplier);
    type.field("_transformToScale", &Dock::_transformToScale).notNull();
    type.field("_minMaxAspectRatio", &Dock::_minMaxAspectRatio);
}

void GuiImageBasedTweenDockWithResize::onWake() {
    const Vector2 size(screen().size());
    // The longer side over the shorter gives the same ratio in both orientations, so 1920x1080 and
    // 1080x1920 both yield 1.778. With the default range of 1.3333 to 2.3333, t is about 0.444.
    const float t = _minMaxAspectRatio.InverseLerp(std::max(size.x, size.y) / std::min(size.x, size.y));
    // With that t and the default ranges, the popup scale is 1 + 0.35 * 0.444, about 1.156.
    // Landscape and square screens use it as it is. Portrait multiplies it by 1.1 - 0.15 * 0.444,
    // about 1.033, which gives roughly 1.194.
    const float scale = _minMaxPopupScale.Lerp(t) * (size.x < size.y ? _verticalMultiplier.Lerp(t) : 1);
    _transformToScale->setLocalScale({scale, scale, 1});
}

void GuiPhysicsBasedTweenDock::describe(TypeBuilder<GuiPhysicsBasedTweenDock>& type) {
    type.base<GuiFilterElementBase>();
    type.field("m_Transform", &GuiPhysicsBasedTweenDock::m_Transform).notNull();
    type.field("m_Hidden", &GuiPhysicsBasedTweenDock::m_Hidden);
    type.field("m_Visible", &GuiPhysicsBasedTweenDock::m_Visible);
    type.field("m_Time", &GuiPhysicsBasedTweenDock::m_Time);
    type.field("m_Collider", &GuiPhysicsBasedTweenDock::m_Collider);
}

void GuiPhysicsBasedTweenDock::resetToHidden() {
    m_Transform->setLocalPosition(m_Hidden);
    if (m_Collider) {
        m_Collider->setEnabled(false);
    }
}

void GuiPhysicsBasedTweenDock::SetVisible(bool visible) {
    // The collider goes off before the slide out begins. When showing, it is left alone here and
    // comes on in OnFinish.
    if (!visible && m_Collider) {
        m_Collider->setEnabled(false);
    }
    // Calls the virtual OnFinish, so a derived dock can add its own work at the end of a slide.
    const auto onFinish = [self = Handle(this), visible] {
        if (self) {
            self->OnFinish(visible);
        }
    };
    // Showing asks for a delay of 0.6, hiding for none.
    slide(*m_Transform, visible ? m_Visible : m_Hidden, m_Time, onFinish)
        .DontUseAdaptivity()
        .Next()
        .Delay(visible ? PHYSICS_SHOW_DELAY : 0);
}

// A finished hide needs nothing, as SetVisible has already disabled the collider. An override has
// to call this version to get the collider back on, because m_Collider is private.
void GuiPhysicsBasedTweenDock::OnFinish(bool visible) {
    if (visible && m_Collider) {
        m_Collider->setEnabled(true);
    }
}

void GuiImageBasedAnchoredPositionDock::describe(TypeBuilder<GuiImageBasedAnchoredPositionDock>& type) {
    using Dock = GuiImageBasedAnchoredPositionDock;
    type.base<GuiImageBasedDock>();
    type.field("_transform", &Dock::_transform).notNull();
    type.field("_disableTransformIfHidden", &Dock::_disableTransformIfHidden);
    type.field("_disableTransform", &Dock::_disableTransform);
    type.field("_hidden", &Dock::_hidden);
    type.field("_visible", &Dock::_visible);
    type.field("_duration", &Dock::_duration);
}

void GuiImageBasedAnchoredPositionDock::resetToHidden() {
    // Works on the anchored position, not the local one that the other sliding docks set, so the
    // authored values of the two kinds are not interchangeable.
    _transform->setAnchoredPosition(currentHiddenPosition());
    GuiImageBasedDock::SetVisible(false);
    setActiveIf(_disableTransformIfHidden, _disableTransform, false);
}

void GuiImageBasedAnchoredPositionDock::SetVisible(bool visible) {
    if (visible) {
        setActiveIf(_disableTransformIfHidden, _disableTransform, true);
    } else {
        GuiImageBasedDock::SetVisible(false);
    }
    // An overtaken slide must not finish: it would make a hiding element touchable again.
    _slide.kill();
    // _duration is passed on as it stands, without the 0.05 factor that m_Time gets in slide.
    _slide = tweenValue<Vector2>([rect = _transform] { return rect->anchoredPosition(); },
                                 [rect = _transform](Vector2 position) { rect->setAnchoredPosition(position); },
                                 visible ? currentVisiblePosition() : currentHiddenPosition(), _duration)
                 .ease(EaseKind::InOutQuad)
                 .linkTo(*this)
                 .linkTo(*_transform)
                 .onComplete([self = Handle(this), visible] {
                     // Names the base class so that only the touch switch runs; the virtual
                     // SetVisible would kill this slide and start a new one.
                     self->GuiImageBasedDock::SetVisible(visible);
                     setActiveIf(self->_disableTransformIfHidden && !visible, self->_disableTransform, false);
                 });
}

} // namespace dv::services
