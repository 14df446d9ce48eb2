#pragma once

#include "core/async/task.h"
#include "game/objects/property.h"

namespace dv::engine {
class TextMesh;
}

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

class SnapperHolderForwarder;

/// Makes up a price for whatever is put on the till. An object keeps its price for as long as it exists.
class CheckoutMachineDisplay final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<CheckoutMachineDisplay>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

private:
    Task<> OnNewObjectSnapped(Handle<InteractableObjectBaseInit> item);

    Handle<TextMesh> _textField;
    Handle<SnapperHolderForwarder> _checkoutSnapperForwarder;
    Handle<FlowTweenManagerV2> _scanAnimation;
};

} // namespace dv::game
