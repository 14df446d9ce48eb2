/*
 * Ties a tutorial placed in a scene to its stored identity and to the manager that runs it. The
 * completion count and the name live in the TutorialId, so these methods forward to it and fall
 * back to fixed values without one. The manager link is only read here, on completion and on
 * destruction.
 */
#include "game/tutorials/tutorial_behavior.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_rect.h"
#include "game/objects/type_assets.h"
#include "game/tutorials/manager.h"

namespace dv::game::tutorials {

void TutorialBehavior::describe(TypeBuilder<TutorialBehavior>& type) {
    type.base<Component>();
    type.field("_tutorialIdentifier", &TutorialBehavior::_tutorialIdentifier).notNull();
    type.field("_ignoreRemoteConfigDisableFlag", &TutorialBehavior::_ignoreRemoteConfigDisableFlag);
    type.field("_limitTimesToShow", &TutorialBehavior::_limitTimesToShow);
    type.field("_states", &TutorialBehavior::_states);
}

TutorialBehavior::TutorialBehavior() = default;
TutorialBehavior::~TutorialBehavior() = default;

int TutorialBehavior::timesTutorialWasShown() const {
    return _tutorialIdentifier ? _tutorialIdentifier->timesTutorialWasShown() : -1;
}

void TutorialBehavior::setTimesTutorialWasShown(int times) const {
    if (_tutorialIdentifier) {
        _tutorialIdentifier->setTimesTutorialWasShown(times);
    }
}

bool TutorialBehavior::ShouldBeShown() const {
    // No limit means it may be shown regardless of the count. With the default limit of 1, a count
    // of 0 passes and a count of 1 does not; without an id the count is -1, which also passes.
    return !_limitTimesToShow || timesTutorialWasShown() < *_limitTimesToShow;
}

void TutorialBehavior::CompleteTutorialOnce() {
    if (_tutorialIdentifier) {
        _tutorialIdentifier->CompleteTutorialOnce();
    }
    // The id has been told by now, so the manager's work comes after it; without a manager the
    // id's part still stands.
    if (const Handle<TutorialManager> manager = registeredManager) {
        manager->CompleteTutorialOnce_FromTutorialBehaviorOnly(*this);
    }
}

std::string TutorialBehavior::name() const {
    return _tutorialIdentifier ? _tutorialIdentifier->prefValName() : std::string();
}

std::vector<Handle<RayCaster>> TutorialBehavior::raycasters() const {
    std::vector<Handle<RayCaster>> all;
    for (const TutorialState& state : _states) {
        const auto some = state.raycasters();
        // Keeps the order of the states, and a ray caster that several states return appears
        // several times.
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

std::string TutorialBehavior::ToString() const {
    return format("TutorialBehavior({})", name());
}

void TutorialBehavior::onDestroy() {
    // Unregisters so that the manager does not keep a destroyed tutorial.
    if (const Handle<TutorialManager> manager = registeredManager) {
        manager->Remove(*this);
    }
}

} // namespace dv::game::tutorials
