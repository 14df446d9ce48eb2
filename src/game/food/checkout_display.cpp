#include "game/food/checkout_display.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/text/text_mesh.h"
#include "game/snapping/snap_references.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

void CheckoutMachineDisplay::describe(TypeBuilder<CheckoutMachineDisplay>& type) {
    type.field("_textField", &CheckoutMachineDisplay::_textField).notNull();
    type.field("_checkoutSnapperForwarder", &CheckoutMachineDisplay::_checkoutSnapperForwarder).notNull();
    type.field("_scanAnimation", &CheckoutMachineDisplay::_scanAnimation).notNull();
}

void CheckoutMachineDisplay::PostLoadInit(const PostLoadInitCommonArgs&) {
    _checkoutSnapperForwarder->GetProperty()->onSnap().Subscribe(
        owner().sceneObjectTracker(),
        [this](const SnappedState& state) { OnNewObjectSnapped(state.holderData.snapperObject).forget(); });
}

Task<> CheckoutMachineDisplay::OnNewObjectSnapped(Handle<InteractableObjectBaseInit> item) {
    constexpr float SCAN_SECONDS = 0.5f;
    if (!item) {
        co_return;
    }
    Random price(item->hashCode());
    co_await delay(SCAN_SECONDS, owner().sceneObject().lifetime());
    const int whole = price.range(0, 9);
    _textField->setText(format("{}.{}9", whole, price.range(0, 9)));
    _scanAnimation->manager().play();
}

} // namespace dv::game
