/*
 * Shows a random question in a sliding panel and runs one of two stored actions, depending on
 * whether the right digits are typed or the gate is left. Callers store the actions and then call
 * InitLock, which needs the labels that onStart looks up. A keypad press goes through AddNumber to
 * CheckAnswer; a right answer and OnBack both close with EnableDialog and then call conclude.
 * _state runs from Hidden through Showing to Show, and through Hiding back to Hidden, and
 * visibility is derived from it.
 */
#include "services/parental_gate/kid_lock.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "kit/links/rich_text_links.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/adaptive/adaptive_entities.h"
#include "kit/tweening/adaptive/tween_adaptive.h"
#include "services/back_button/back_manager.h"
#include "services/screen_elements/gui_elements_manager.h"
#include "services/settings/links.h"
#include "services/sound/sound_manager.h"

namespace dv::services {
namespace {

constexpr std::size_t ANSWER_LENGTH = 2;

// Names are relative to the panel, so "Back" means `Panel/Back`. A missing child throws with its
// path during onStart, before a click could depend on it.
template <class T>
T& part(SceneObject& gate, const std::string& name) {
    const SceneObject* object = gate.find("Panel/" + name);
    if (!object) {
        throw std::runtime_error("KidLock: There is no `Panel/" + name + "`.");
    }
    return object->requireComponent<T>();
}

} // namespace

void KidLock::describe(TypeBuilder<KidLock>& type) {
    type.base<Component>();
    type.field("m_Panel", &KidLock::m_Panel).notNull();
    type.field("m_Questions", &KidLock::m_Questions).nonEmpty();
    type.field("m_Answers", &KidLock::m_Answers).nonEmpty();
    type.field("m_DeniedAnimation", &KidLock::m_DeniedAnimation);
}

ValidationErrors KidLock::Validate() const {
    ValidationErrors errors;
    // Questions and answers are paired by index, so a missing answer would make the lookup in
    // CheckAnswer throw.
    if (m_Answers.size() != m_Questions.size()) {
        errors.emplace_back("Each question needs one answer.", ErrorCategory::Critical_BadSetup);
    }
    for (const std::string& answer : m_Answers) {
        // Zero is refused because the keypad has buttons for 1 to 9 only: an answer such as "10"
        // could not be typed.
        if (answer.size() != ANSWER_LENGTH || answer.find_first_not_of("123456789") != std::string::npos) {
            errors.emplace_back("The answer `" + answer + "` is not two digits from 1 to 9.",
                                ErrorCategory::Critical_BadSetup);
        }
    }
    return errors;
}

void KidLock::RegisterInstance() {
    InstanceComponent::RegisterInstance();
    // Holds a handle, not a bare pointer, so a link followed after the gate is destroyed does
    // nothing.
    setLinkGate([self = Handle(this)](const std::string& address) {
        if (KidLock* gate = self.get()) {
            openLinkBehindGate(*gate, address);
        }
    });
}

void KidLock::UnregisterInstance() {
    setLinkGate(nullptr);
    InstanceComponent::UnregisterInstance();
}

void KidLock::onStart() {
    const ITracker tracker = AsDisposableTracker(*this);
    for (int digit = 1; digit <= 9; ++digit) {
        const std::string name = std::to_string(digit);
        part<Button>(sceneObject(), name).onClick().Subscribe(tracker, [this, name] { AddNumber(name); });
    }
    m_QuestionText = part<Label>(sceneObject(), "QuestionText");
    m_AnswerText = part<Label>(sceneObject(), "AnswerText");
    part<Button>(sceneObject(), "BackgroundBack").onClick().Subscribe(tracker, [this] { OnBack(); });
    part<Button>(sceneObject(), "Back").onClick().Subscribe(tracker, [this] { OnBackButton(); });
    putPanelAway();
    MoveToUITop();
}

RxVal<bool> KidLock::isVisibleRx() const {
    return _state.Map([](States state) { return state != States::Hidden; });
}

// Clearing the input matters because closing does not: a digit left from an earlier opening would
// count towards the new answer. If the gate is still sliding in, the question changes and the
// slide goes on.
void KidLock::InitLock() {
    m_QuestionID = static_cast<std::size_t>(rng().range(0, static_cast<int>(m_Questions.size())));
    m_QuestionText->setText(m_Questions.at(m_QuestionID));
    m_CurrentAnswer.clear();
    RedrawInput();
    EnableDialog(true);
}

void KidLock::AddNumber(const std::string& value) {
    playSound("ButtonClick");
    m_CurrentAnswer += value;
    RedrawInput();
    CheckAnswer();
}

// With the answer "42", "4" just waits and "42" unlocks. A wrong "43" empties the input and leaves
// the same question open for another try.
void KidLock::CheckAnswer() {
    if (m_CurrentAnswer.size() != ANSWER_LENGTH) {
        return;
    }
    if (m_CurrentAnswer == m_Answers.at(m_QuestionID)) {
        EnableDialog(false);
        playSound("KidLockAccept");
        conclude(m_DelegateUnlock);
        return;
    }
    m_CurrentAnswer.clear();
    RedrawInput();
    playSound("KidLockDenied");
    if (m_DeniedAnimation) {
        m_DeniedAnimation->play();
    }
}

// The early return covers only a repeat during the same transition. Opening again in the Show
// state passes it, registers the back action afresh and begins the slide anew.
void KidLock::EnableDialog(bool value) {
    const States passing = value ? States::Showing : States::Hiding;
    if (_state.value() == passing) {
        return;
    }
    _state.setValue(passing);
    GuiElementsManager::Instance()->SetElementStatus(GuiElementsManager::DOCK, "KidLock", value);

    // Also when opening, since it may be open already.
    m_Back = BackManager::Instance()->Unregister(m_Back);
    if (!value) {
        // The slide is stopped before the panel is moved, or it could go on pulling the panel
        // towards the centre. Hidden is set last, once the panel is away.
        TweenAdaptive::Begin(*m_Panel).Stop();
        putPanelAway();
        _state.setValue(States::Hidden);
        return;
    }
    m_Panel->setActive(true);
    m_Back = BackManager::Instance()->Register([self = Handle(this)] { self->OnBack(); });
    // Slides from where putPanelAway left the panel to the centre. Show is set only when the slide
    // finishes; until then the state is Showing.
    TweenAdaptive::Begin(*m_Panel)
        .DelayUpdateFrames(2)
        .New<LocalPositionTA>()
        .Set({0, 0, 0}, 0.15f)
        .SmoothOut(0.06f)
        .SmoothIn(10)
        .Next()
        .FinishMethod([state = _state] { state.setValue(States::Show); })
        .Go();
}

// Half the gate's height plus the panel's extra size: 1000 and 200 give y = 700. This is also the
// starting point of the next slide.
void KidLock::putPanelAway() {
    const float above = UiRect::of(sceneObject()).height() * 0.5f + UiRect::of(*m_Panel).extraSize().y;
    m_Panel->setActive(false);
    m_Panel->transform().setLocalPosition({0, above, 0});
}

// Leaving drops the unlock action as well, so it cannot run after a later opening.
void KidLock::OnBack() {
    EnableDialog(false);
    conclude(m_DelegateDenied);
}

void KidLock::OnBackButton() {
    playSound("ButtonClick");
    OnBack();
}

// Clearing comes first so that the action may store new delegates and open the gate again;
// clearing afterwards would wipe them.
void KidLock::conclude(std::function<void()> action) {
    Clear();
    if (action) {
        action();
    }
}

void KidLock::Clear() {
    m_DelegateUnlock = nullptr;
    m_DelegateDenied = nullptr;
}

void KidLock::RedrawInput() {
    m_AnswerText->setText(m_CurrentAnswer);
}

void KidLock::MoveToUITop() {
    // The largest int asks for the last place among the siblings, however many there are.
    sceneObject().setSiblingIndex(std::numeric_limits<int>::max());
}

void KidLock::playSound(const char* name) {
    SoundManager::Instance()->CreateAudioElement(name, transform());
}

} // namespace dv::services
