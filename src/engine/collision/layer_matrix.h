#pragma once

#include <array>
#include <cstdint>

namespace dv::engine {

/// Says which of the 32 layers have trigger contacts with which. It is always symmetric.
class LayerMatrix {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFF;

    /// No layer meets any other, or itself.
    LayerMatrix() = default;
    static LayerMatrix everythingMeets();

    /// Throws for a layer outside 0 to 31.
    LayerMatrix& allow(int layer, int otherLayer);
    /// The mask of the layers that this one meets.
    std::uint32_t partnersOf(int layer) const;

private:
    std::array<std::uint32_t, 32> _partners{};
};

} // namespace dv::engine
