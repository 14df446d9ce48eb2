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

namespace {

std::string PriceOf(const InteractableObjectBaseInit& item) {
    Random price(item.hashCode());
    const int whole = price.range(0, 9);
    return format("{}.{}9", whole, price.range(0, 9));
}

} // namespace

void CheckoutMachineDisplay::PostLoadInit(const PostLoadInitCommonArgs&) {
    SnapperHolder& scanner = *_checkoutSnapperForwarder->GetProperty();
    scanner.onSnap().Subscribe(owner().sceneObjectTracker(), [this](const SnappedState& state) {
        OnNewObjectSnapped(state.holderData.snapperObject).forget();
    });
    // What a save has put back on the scanner lay there before the till listened: its price shows at once, the one
    // that a scan of it gives, rather than the screen standing blank over it.
    const std::vector<Handle<InteractableObjectBaseInit>> lying = scanner.TryGetSnappedInits();
    if (!lying.empty() && lying.back()) {
        _textField->setText(PriceOf(*lying.back()));
    }
}

Task<> CheckoutMachineDisplay::OnNewObjectSnapped(Handle<InteractableObjectBaseInit> item) {
    constexpr float SCAN_SECONDS = 0.5f;
    if (!item) {
        co_return;
    }
    const std::string price = PriceOf(*item);
    co_await delay(SCAN_SECONDS, owner().sceneObject().lifetime());
    _textField->setText(price);
    _scanAnimation->manager().play();
}

} // namespace dv::game
