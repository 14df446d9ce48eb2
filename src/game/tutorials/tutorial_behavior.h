#pragma once

#include "engine/scene/component.h"
#include "game/tutorials/step.h"

namespace dv::game {
class TutorialId;
}

namespace dv::game::tutorials {

class TutorialManager;

/// One tutorial of a scene: its identity, how often it may be shown, and its steps in the order they are tried.
class TutorialBehavior final : public Component {
public:
    static void describe(TypeBuilder<TutorialBehavior>& type);

    TutorialBehavior();
    ~TutorialBehavior() override;

    /// The stored count of completions; -1 without an id.
    int timesTutorialWasShown() const;
    void setTimesTutorialWasShown(int times) const;
    bool ShouldBeShown() const;
    void CompleteTutorialOnce();
    /// The name sent with analytics.
    std::string name() const;
    std::vector<Handle<RayCaster>> raycasters() const;
    std::string ToString() const;

    const std::vector<TutorialState>& states() const { return _states; }
    bool ignoreRemoteConfigDisableFlag() const { return _ignoreRemoteConfigDisableFlag; }
    const Option<int>& limitTimesToShow() const { return _limitTimesToShow; }

    Handle<TutorialManager> registeredManager;

    Handle<TutorialId> _tutorialIdentifier;
    bool _ignoreRemoteConfigDisableFlag = false;
    SerializedOption<int> _limitTimesToShow = Some(1);
    std::vector<TutorialState> _states;

private:
    void onDestroy() override;
};

} // namespace dv::game::tutorials
