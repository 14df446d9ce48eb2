/*
 * Passes each frame from Fader to the fade object it owns, whose Fade sends the alpha on to
 * SetAlpha. The object stays in place after a fade-out, until the next FadeIn replaces it.
 */
#include "services/screens/fader.h"

namespace dv::services {
namespace {

constexpr int WAIT_FRAMES = 5;

} // namespace

void FaderObjectBase::StartOut(Transform&, Handle<Camera>) {
    _fade.alpha = 0;
    SetAlpha(0);
}

void FaderObjectBase::FadeIn(std::function<void()> action) {
    _fade.start(Fade::Direction::In, WAIT_FRAMES, std::move(action));
}

void FaderObjectBase::FadeOut(std::function<void()> action) {
    _fade.start(Fade::Direction::Out, WAIT_FRAMES, std::move(action));
}

void FaderObjectBase::Update() {
    _fade.step(m_Speed, [this](float alpha) { SetAlpha(alpha); }, [this] { EndOfFader(); });
}

void Fader::FadeIn(Owned<FaderObjectBase> fader, std::function<void()> action) {
    if (m_Fader) {
        m_Fader->Destroy();
    }
    // The old object's waiting action is dropped with it and does not run.
    m_Fader = std::move(fader);
    // StartOut resets the alpha to 0 first, so the fade covers the full range.
    m_Fader->StartOut(transform(), _uiCamera);
    m_Fader->FadeIn(std::move(action));
}

void Fader::FadeOut(std::function<void()> action) {
    if (m_Fader) {
        m_Fader->FadeOut(std::move(action));
    }
}

void Fader::onUpdate() {
    if (m_Fader) {
        m_Fader->Update();
    }
}

} // namespace dv::services
