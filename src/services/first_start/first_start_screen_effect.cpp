/*
 * Gives chosen objects a different look during the first showing of the start screen in the very
 * first session. Each toggle checks the session count and whether the configuration lists its
 * marker, then puts its object under a wrapper and follows the controller's flag. The controller,
 * one for the application, is the state that all toggles share. When a check fails, the scene is
 * left as it was.
 */
#include "services/first_start/first_start_screen_effect.h"

#include "engine/assets/asset_catalogue.h"
#include "engine/loop/application.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/analytics/app_session_tracker.h"

namespace dv::services {

void FirstStartScreenEffectConfig::describe(TypeBuilder<FirstStartScreenEffectConfig>& type) {
    type.field("_firstStartScreenEffectMarkers", &FirstStartScreenEffectConfig::_firstStartScreenEffectMarkers)
        .notNull();
}

bool FirstStartScreenEffectConfig::Contains(const Handle<FirstStartScreenEffectMarker>& marker) const {
    return marker && std::ranges::count(_firstStartScreenEffectMarkers, marker) > 0;
}

FirstStartScreenEffectController& FirstStartScreenEffectController::instance() {
    return app().local<FirstStartScreenEffectController>();
}

bool FirstStartScreenEffectController::Contains(const Handle<FirstStartScreenEffectMarker>& marker) {
    // The outer option records that the lookup was made, the handle inside whether it found
    // anything. A missing resource is therefore not looked up again.
    if (!_firstStartScreenEffectConfig) {
        _firstStartScreenEffectConfig.emplace(
            assets().loadResource<FirstStartScreenEffectConfig>("FirstStartScreenEffectConfig"));
    }
    const Handle<FirstStartScreenEffectConfig>& config = *_firstStartScreenEffectConfig;
    return config && config->Contains(marker);
}

void FirstStartScreenEffectToggle::describe(TypeBuilder<FirstStartScreenEffectToggle>& type) {
    using Self = FirstStartScreenEffectToggle;
    type.base<Component>();
    type.field("_firstStartScreenEffectMarker", &Self::_firstStartScreenEffectMarker).notNull();
    type.field("_firstStartScreenEffectToggle", &Self::_firstStartScreenEffectToggle);
    type.field("_disableSceneObjectIfFirstStartScreenConditionSatisfied",
               &Self::_disableSceneObjectIfFirstStartScreenConditionSatisfied);
}

void FirstStartScreenEffectToggle::onStart() {
    FirstStartScreenEffectController& controller = FirstStartScreenEffectController::instance();
    // Returns before any wrapping, so on later runs the object keeps its original parent.
    if (AppSessionTracker::instance().sessionCountTotal() != 1 || !controller.Contains(_firstStartScreenEffectMarker)) {
        return;
    }
    // Must come before the subscription, because `show` moves the wrapper.
    wrapObject();
    controller.isFirstStartScreen().Subscribe(kit::AsDisposableTracker(*this), [self = Handle(this)](bool isFirst) {
        if (self) {
            self->show(isFirst);
        }
    });
}

void FirstStartScreenEffectToggle::wrapObject() {
    SceneObject& object = sceneObject();
    const std::string name = format("FirstStartScreenEffectToggle ({})", object.name());
    SceneObject* parent = object.parent();
    SceneObject& wrapper = parent ? parent->createChild(name) : SceneObject::create(name);
    if (!parent) {
        // A root object has no parent to place the wrapper, so it is moved to the object's scene
        // explicitly.
        wrapper.moveToScene(*object.scene());
    } else {
        // The wrapper takes the object's place among its siblings while the object is still there.
        // Once the object moves into the wrapper, the order of the others is as before.
        wrapper.setSiblingIndex(object.siblingIndex());
        if (const UiRect* outer = parent->component<UiRect>()) {
            // The object's anchors must go on meaning the same rectangle.
            UiRect& rect = UiRect::of(wrapper);
            // Sharing the parent's pivot and filling it puts the wrapper's origin on the parent's,
            // in keeping with the zero position that `show` returns to.
            rect.setPivot(outer->pivot());
            rect.setAnchors(Anchors::fill());
            rect.setAnchoredPosition({});
        }
    }
    object.setParent(&wrapper);
    _newParent = wrapper.transform();
}

void FirstStartScreenEffectToggle::show(bool isFirstStartScreen) {
    // The flag governs only the move out of sight; the toggle below is switched either way.
    if (_disableSceneObjectIfFirstStartScreenConditionSatisfied && _newParent) {
        _newParent->setLocalPosition(isFirstStartScreen ? Vector3(10000, 10000, 0) : Vector3(0));
    }
    _firstStartScreenEffectToggle.SetInstant(isFirstStartScreen);
}

} // namespace dv::services
