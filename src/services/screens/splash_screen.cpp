/*
 * Fades a canvas group by stepping a Fade in each update and sending its alpha through SetAlpha.
 * That method also switches the group's object, and IsOn reads the switch.
 */
#include "services/screens/splash_screen.h"

#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace dv::services {
namespace {

constexpr int DELAY_FRAMES = 2;

} // namespace

void SplashScreen::describe(TypeBuilder<SplashScreen>& type) {
    type.base<Component>();
    type.field("_canvasGroup", &SplashScreen::_canvasGroup).notNull();
    type.field("_landscapeOnlyError", &SplashScreen::_landscapeOnlyError).notNull();
    // At zero speed the alpha would stand still, and a fade from 1 to 0 would never end. At 1.5 it
    // takes about two thirds of a second.
    type.field("_fadeSpeed", &SplashScreen::_fadeSpeed).nonZero();
}

void SplashScreen::StartSplash() {
    _fade.alpha = 1;
    SetAlpha(1);
}

void SplashScreen::FadeInSplash(std::function<void()> action) {
    _fade.start(Fade::Direction::In, DELAY_FRAMES, std::move(action));
}

void SplashScreen::FadeOutSplash(std::function<void()> action) {
    _fade.start(Fade::Direction::Out, DELAY_FRAMES, std::move(action));
}

bool SplashScreen::IsOn() const {
    return _canvasGroup->sceneObject().isActiveSelf();
}

void SplashScreen::RegisterInstance() {
    InstanceComponent::RegisterInstance();
    _landscapeOnlyError->setActive(false);
    // The fade takes over the alpha already on the group. Left at 0, a fade-out would hide a
    // visible splash in its first moving step.
    _fade.alpha = _canvasGroup->alpha();
}

void SplashScreen::onUpdate() {
    _fade.step(_fadeSpeed, [this](float alpha) { SetAlpha(alpha); });
}

void SplashScreen::SetAlpha(float alpha) {
    _canvasGroup->setAlpha(alpha);
    _canvasGroup->sceneObject().setActive(alpha > 0.0001f);
}

} // namespace dv::services
