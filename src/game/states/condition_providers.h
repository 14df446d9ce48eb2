#pragma once

// What a property implements so that object states can ask about it, or switch it.

#include "core/reactive/rx_val.h"
#include "game/states/condition_records.h"
#include "services/bundles/addresses.h"

namespace dv::game {

/// A lockable door answers it, through the zone that it is to the touch.
class ILockConditions {
public:
    virtual ~ILockConditions() = default;
    virtual RxVal<DoorIsLockedCondition> isLocked() const = 0;
};

class IFoodConditions {
public:
    virtual ~IFoodConditions() = default;
    virtual RxVal<bool> isSlicedRx() const = 0;
};

class ILiquidConditions {
public:
    virtual ~ILiquidConditions() = default;
    virtual RxVal<IsPouringLiquidCondition> isPouring() const = 0;
    virtual RxVal<float> fillAmountRx() const = 0;
    /// While false, it neither gives nor receives.
    virtual void setShouldPerformInteraction(bool should) = 0;
};

/// The runtime object of a seed bag.
class IGardenSeedBag {
public:
    virtual ~IGardenSeedBag() = default;
    /// One seed, as the template of the plant that it grows into; None once the bag is empty.
    virtual Option<TemplateAddress> TakeSingleSeedFromBag() = 0;
};

} // namespace dv::game
