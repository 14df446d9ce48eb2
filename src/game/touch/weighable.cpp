/*
 * Answers with a fixed weight, or with one drawn at random at the first call and kept.
 */
#include "game/touch/weighable.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"

namespace dv::game {

void Weighable::describe(TypeBuilder<Weighable>& type) {
    type.field("_weight", &Weighable::_weight).nonZero();
    type.field("_maxWeight", &Weighable::_maxWeight);
}

float Weighable::GetWeight() const {
    if (!_maxWeight || *_maxWeight <= _weight) {
        return _weight;
    }
    if (!_drawnWeight) {
        // Keeps the maximum itself out: a draw that reaches it becomes the next float below.
        _drawnWeight = std::min(rng().range(_weight, *_maxWeight), std::nextafter(*_maxWeight, _weight));
    }
    return *_drawnWeight;
}

} // namespace dv::game
