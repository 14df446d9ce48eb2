/*
 * Keeps one 32-bit mask of partner layers per layer, and allow writes both sides of a pair.
 */
#include "engine/collision/layer_matrix.h"

namespace dv::engine {

LayerMatrix LayerMatrix::everythingMeets() {
    LayerMatrix matrix;
    matrix._partners.fill(ALL_LAYERS);
    return matrix;
}

LayerMatrix& LayerMatrix::allow(int layer, int otherLayer) {
    std::uint32_t& partners = _partners.at(static_cast<std::size_t>(layer));
    std::uint32_t& otherPartners = _partners.at(static_cast<std::size_t>(otherLayer));
    // allow(2, 5) sets bit 5 in row 2 and bit 2 in row 5.
    partners |= 1u << otherLayer;
    otherPartners |= 1u << layer;
    return *this;
}

std::uint32_t LayerMatrix::partnersOf(int layer) const {
    return _partners.at(static_cast<std::size_t>(layer));
}

} // namespace dv::engine
