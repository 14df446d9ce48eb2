#pragma once

#include "core/validation/validation.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/snapping/holder_data.h"

namespace dv::game {

class BasketballGameInit;
class SnapperHolder;

/// A basketball hoop. A ball let go over it does not stay: it flies in a high arc to the end point of the hoop's curve
/// animation, through the ring, and then falls to the ground below. The hoop saves nothing but itself.
class BasketballGame final : public InteractableObjectBase, public ICustomValidation {
public:
    using Init = BasketballGameInit;

    static void describe(TypeBuilder<BasketballGame>& type);

    BasketballGame();
    ~BasketballGame() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }
    ValidationErrors Validate() const override;

private:
    friend class BasketballGameInit;

    Handle<TriggerForwarder> _forwarder;
    /// The first is a `SnapperHolder` whose snap animation is a `MoveCurveAnimation`.
    std::vector<Owned<ISerializedInteractable>> _properties;
    TriggeredActions _actionsOnSnap;
};

class BasketballGameInit final : public InteractableObjectBaseInit {
public:
    /// How much higher than the ring the ball flies.
    static constexpr float ARC_HEIGHT = 3;

    BasketballGameInit(BasketballGame& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// Those of its properties, such as the ring of a `ClickableParts`.
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    SnapperHolder& hoop() const;

private:
    void shoot(const SnappedState& state);

    Handle<BasketballGame> _backing;
};

} // namespace dv::game
