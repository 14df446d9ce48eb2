#pragma once

// What a property, or a whole object, implements to have things weighed on it, poured into it or thrown into it.

#include "game/touch/interaction_resolution.h"

namespace dv::game {

class IWeighable;
class LiquidContainerType;

/// The weighing scale, on which a weighable thing is let go.
class IWeighingScale {
public:
    virtual ~IWeighingScale() = default;
    virtual void AddWeight(IWeighable& weighable) = 0;
};

/// A container of liquid, as far as the choice of who pours into whom needs it.
class IPourable {
public:
    virtual ~IPourable() = default;

    /// Its spout; empty when it pours from anywhere.
    virtual Handle<TriggerForwarder> specificGivingTriggerForwarder() const = 0;
    virtual Handle<LiquidContainerType> ContainerType() const = 0;
    virtual bool CanGiveTo(const Handle<LiquidContainerType>& receiver) const = 0;
    virtual bool CanPourToIfNotDragged(Handle<LiquidContainerType> receiver) const = 0;
    virtual bool CanReceiveFrom(Handle<LiquidContainerType> giver) const = 0;
    virtual bool isInfinite() const = 0;
    virtual float fillAmount() const = 0;

    virtual bool IsPouringAvailable() const = 0;
    /// One frame's transfer, at the lower of the two speeds and without filling the same liquid again. The giver's
    /// `LiquidOutUpdate` comes first, and may hold back the receiver's `LiquidInUpdate`. False, with nothing done, when
    /// the receiver would stay as it is.
    virtual bool pourStepInto(IPourable& receiver, InteractableObjectBaseInit& dragged,
                              InteractableObjectBaseInit& other) = 0;
    virtual void StopPouring() = 0;
};

/// Something that swallows what is dropped on it, as a bin does.
class IObjectConsumer {
public:
    virtual ~IObjectConsumer() = default;

    /// Asked only of a whole object, not of a property.
    virtual bool isBusy() const = 0;
    /// A whole object offers nothing while it is busy.
    virtual bool isWholeObject() const { return false; }
    /// Its mouth; empty for any collider.
    virtual Handle<TriggerForwarder> specificTriggerForwarder() const = 0;
    /// For one that can drink from the dragged container in place of swallowing it.
    virtual Option<ResolvedInteractions> ResolveDrinking(const InteractionQuery& query, IPourable& container) {
        return None;
    }

    virtual bool CanDestroy(InteractableObjectBaseInit& init) const = 0;
    virtual void Open(InteractableObjectBaseInit& init) = 0;
    /// It may come twice, and for an object that is gone.
    virtual void Close(Handle<InteractableObjectBaseInit> init) = 0;
    virtual void Destroy(InteractableObjectBaseInit& init) = 0;
};

} // namespace dv::game
