#pragma once

// What a mouth needs of the things that go into it. Both are looked for among an object's properties.

#include "game/forward.h"
#include "services/bundles/addresses.h"

namespace dv::game {

class LiquidContainerType;

class IEdible {
public:
    virtual ~IEdible() = default;

    virtual InteractableObjectBaseInit& GetInit() const = 0;
    virtual bool preventFromEating() const = 0;
    /// That of its crumbs.
    virtual Color GetColor() const = 0;
};

/// Speeds are shares of a full container, a second.
class IDrinkable {
public:
    virtual ~IDrinkable() = default;

    /// The only collider that it pours through; empty for any.
    virtual Handle<TriggerForwarder> specificGivingTriggerForwarder() const = 0;
    virtual bool CanGiveTo(const Handle<LiquidContainerType>& type) const = 0;
    virtual float GetMaxTransferSpeed() const = 0;
    /// The food settings' `defaultLiquidPourSpeedPerSecond`.
    virtual float defaultPourSpeed() const = 0;

    /// One frame of pouring into a mouth: `TransferLiquids` into an empty state, then `LiquidOutUpdate` if that
    /// received anything. False while nothing flows, which includes the delay before pouring starts.
    virtual bool pourInto(InteractableObjectBaseInit& drinker, float speed) = 0;
    virtual void StopPouring() = 0;

    virtual bool hasAnyLiquids() const = 0;
    virtual Color color1ForShaderOrWhenEmpty() const = 0;
    /// One frame of drinking from the hand: `TransferLiquids` into an empty state, not allowing the same liquid again,
    /// and then the new state is stored. There is no delay and no stream. False when nothing came out.
    virtual bool drain(float speed) = 0;
};

class IFoodSource {
public:
    virtual ~IFoodSource() = default;

    /// What may come out of it.
    virtual std::vector<TemplateAddress> itemTemplates() const = 0;
};

} // namespace dv::game
