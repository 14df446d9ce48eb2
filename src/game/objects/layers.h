#pragma once

#include <cstdint>

/// The engine layers that the game gives a meaning.
namespace dv::game::Layers {

constexpr int DEFAULT = 0;
constexpr int UI = 5;
/// Colliders that take no part in the present drag. They still answer touches.
constexpr int NO_INTERACTION = 6;
constexpr int INTERACTABLE_SNAPPED = 7;
/// What falling objects land on.
constexpr int SURFACE = 8;
/// The colliders of what a finger holds.
constexpr int ACTIVE_INTERACTIONS = 9;
/// Paint, which only the cameras of drawing boards see.
constexpr int PAINT = 12;
/// Pictures that a camera draws live, which that camera must not see.
constexpr int LIVE_PICTURE = 13;
/// Colliders that can react to what is being dragged.
constexpr int RECEIVER_INTERACTIONS = 21;
/// Colliders that meet others whether or not anything is dragged.
constexpr int ALWAYS_INTERACTIONS = 23;

constexpr std::uint32_t maskOf(int layer) {
    return 1U << (layer & 31);
}

/// What a finger can hit. What can react to the thing that one finger holds still answers another finger, as it did
/// before the first finger picked that thing up.
constexpr std::uint32_t TOUCH_RAYCAST_MASK = maskOf(DEFAULT) | maskOf(NO_INTERACTION) | maskOf(INTERACTABLE_SNAPPED) |
                                             maskOf(SURFACE) | maskOf(ACTIVE_INTERACTIONS) |
                                             maskOf(RECEIVER_INTERACTIONS) | maskOf(ALWAYS_INTERACTIONS);

constexpr bool CheckLayer(int layer, std::uint32_t layerMask) {
    return (layerMask & maskOf(layer)) != 0;
}

} // namespace dv::game::Layers
