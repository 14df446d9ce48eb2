/*
 * Turns clicks on a floor's buttons into the index of the floor asked for. Init ties the buttons
 * to their floor, and nothing here checks that the index exists.
 */
#include "game/floors/floor_buttons.h"

#include "core/reactive/join_all.h"
#include "core/types/type_builder.h"
#include "core/values/option_queries.h"
#include "game/floors/floor.h"
#include "kit/buttons/ui_button.h"

namespace dv::game {

void UpAndDownFloorButtons::describe(TypeBuilder<UpAndDownFloorButtons>& type) {
    type.field("_floorButtonUp", &UpAndDownFloorButtons::_floorButtonUp).notNull();
    type.field("_floorButtonDown", &UpAndDownFloorButtons::_floorButtonDown).notNull();
}

void UpAndDownFloorButtons::Init(const FloorInit& floorInit) {
    _floorButtonUp->RemoveStateOverride(true);
    _floorButtonDown->RemoveStateOverride(true);
    _thisFloorIdx = floorInit.thisFloorIdx;
}

Observable<int> UpAndDownFloorButtons::onFloorButtonClick() const {
    // The index is read at the click, so Init must have run by then. On floor 0 the down button
    // asks for -1, which the receiver has to reject.
    const auto asking = [self = Handle(this)](UIButton& button, int step) {
        return button.onClick().Map([self, step] { return self->_thisFloorIdx + step; });
    };
    return asking(*_floorButtonUp, 1).Join(asking(*_floorButtonDown, -1));
}

void AllFloorButtons::describe(TypeBuilder<AllFloorButtons>& type) {
    type.field("_floorButtons", &AllFloorButtons::_floorButtons).notNull();
}

void AllFloorButtons::Init(const FloorInit& floorInit) {
    using Override = UIButton::StateOverride;
    // If floor 2 is active, only button 2 gets an override: the alternative look, or the disabled
    // one where the floor owning these buttons is not enabled.
    const Override whenActive = floorInit.isFloorEnabled() ? Override::Alternative : Override::Disabled;
    for (int floor = 0; floor < std::ssize(_floorButtons); ++floor) {
        _floorButtons[floor]->SetStateOverride(
            floorInit.activeFloorIdxRx.Map([=](int active) { return Opt(active == floor, whenActive); }), true);
    }
}

Observable<int> AllFloorButtons::onFloorButtonClick() const {
    std::vector<Observable<int>> clicks;
    for (int floor = 0; floor < std::ssize(_floorButtons); ++floor) {
        // A button's place in the list is the floor index it asks for, so the order matters.
        clicks.push_back(_floorButtons[floor]->onClick().Map([floor] { return floor; }));
    }
    return JoinAll(clicks);
}

} // namespace dv::game
