#pragma once

#include "game/objects/property.h"

namespace dv::game {

class IWeighable {
public:
    virtual ~IWeighable() = default;
    virtual float GetWeight() const = 0;
};

/// What its object weighs on a scale.
class Weighable final : public ISerializedInteractable, public IWeighable {
public:
    static void describe(TypeBuilder<Weighable>& type);
    Weighable() = default;
    explicit Weighable(float weight, Option<float> maxWeight = None) : _weight(weight), _maxWeight(maxWeight) {}

    float GetWeight() const override;

private:
    float _weight = 0;
    /// With one, each copy has a weight of its own below this, which it keeps for as long as it exists.
    Option<float> _maxWeight;

    mutable Option<float> _drawnWeight;
};

} // namespace dv::game
