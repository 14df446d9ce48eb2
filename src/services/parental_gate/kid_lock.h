#pragma once

#include "core/reactive/rx_ref.h"
#include "core/validation/validation.h"
#include "kit/components/instance_component.h"

namespace dv::engine {
class ClipPlayer;
class Label;
} // namespace dv::engine

namespace dv::services {

class BackEntity;

/// The parental gate, as its callers see it. Set the actions and then open it; closing forgets them both.
class IKidLock {
public:
    /// Runs after a right answer.
    virtual void SetAccessGrantedDelegate(std::function<void()> del) = 0;
    /// Runs when the gate is left in any other way.
    virtual void SetAccessDeniedDelegate(std::function<void()> del) = 0;
    virtual void InitLock() = 0;
    virtual RxVal<bool> isVisibleRx() const = 0;

protected:
    ~IKidLock() = default;
};

/// Asks a question that a small child cannot answer. The answer is two digits from 1 to 9, typed on a keypad.
class KidLock final : public InstanceComponent<KidLock>, public IKidLock, public ICustomValidation {
public:
    enum class States { Hidden, Showing, Show, Hiding };

    static void describe(TypeBuilder<KidLock>& type);

    void SetAccessGrantedDelegate(std::function<void()> del) override { m_DelegateUnlock = std::move(del); }
    void SetAccessDeniedDelegate(std::function<void()> del) override { m_DelegateDenied = std::move(del); }
    void InitLock() override;
    RxVal<bool> isVisibleRx() const override;

    RxVal<States> stateRx() const { return _state; }
    /// Only while it is sliding in.
    bool IsOpened() const { return _state.value() == States::Showing; }

    void AddNumber(const std::string& value);
    void CheckAnswer();
    void EnableDialog(bool value);
    void OnBack();
    void OnBackButton();
    /// Forgets both actions.
    void Clear();
    void RedrawInput();
    void MoveToUITop();

    ValidationErrors Validate() const override;

protected:
    /// It is also the gate of the web links in labels, for as long as it lives.
    void RegisterInstance() override;
    void UnregisterInstance() override;

private:
    void onStart() override;
    void putPanelAway();
    void playSound(const char* name);
    /// By value, since it clears the actions before it runs this one.
    void conclude(std::function<void()> action);

    Handle<SceneObject> m_Panel;
    std::vector<std::string> m_Questions;
    std::vector<std::string> m_Answers;
    Handle<ClipPlayer> m_DeniedAnimation;

    RxRef<States> _state{States::Hidden};
    Handle<Label> m_QuestionText;
    Handle<Label> m_AnswerText;
    std::function<void()> m_DelegateUnlock;
    std::function<void()> m_DelegateDenied;
    std::size_t m_QuestionID = 0;
    std::string m_CurrentAnswer;
    std::shared_ptr<BackEntity> m_Back;
};

} // namespace dv::services
