#pragma once

#include <functional>
#include <span>

namespace dv::game {

/// What two objects do with each other: a set of flags.
enum class InteractionType {
    None = 0,
    AddClothing = 1,
    HoldInHands = 2,
    Weighting = 4,
    Snapping = 8,
    LiquidPouring = 16,
    Trashcan = 32,
    ZoneInteraction = 64,
    CharacterClothing = 128,
    Eating = 256,
    OverlaySprite = 512,
    ObjectStateController = 1024,
    FallOnSurface = 2048,
};

constexpr InteractionType operator|(InteractionType a, InteractionType b) {
    return static_cast<InteractionType>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool hasFlag(InteractionType types, InteractionType type) {
    return (static_cast<int>(types) & static_cast<int>(type)) != 0;
}

/// "Snapping, ZoneInteraction"
std::string textOf(InteractionType types);

enum class OnReleaseResult {
    /// The interaction has placed or used up the object.
    Handled = 0,
    ShouldDrop = 1,
};

/// What a contact between two objects would do. Any handler may be empty. They are kept while the interaction runs and
/// either object may be destroyed meanwhile, so they capture handles.
///
///     return ResolvedInteractions{.type = InteractionType::Eating, .onRelease = [food] { ... }};
struct ResolvedInteractions {
    InteractionType type = InteractionType::None;
    /// The finger lets go.
    std::function<OnReleaseResult()> onRelease = nullptr;
    /// Every frame in which the finger holds on.
    std::function<void()> onTriggerStay = nullptr;
    /// The two have parted, another contact has won, or the drag is over. It also follows `onRelease`.
    std::function<void()> onTriggerExit = nullptr;
    std::function<void()> onTriggerEnter = nullptr;

    static ResolvedInteractions ofType(InteractionType type) { return {.type = type}; }
    /// Runs the handlers of all, in order. The object drops only if every release says so.
    static ResolvedInteractions Combine(std::span<const ResolvedInteractions> resolvedInteractions);

    std::string ToString() const;
};

} // namespace dv::game
