#pragma once

#include <cstddef>
#include <cstdint>

namespace dv::engine {

/// The points of a frame, in order. At each come first the components' callbacks named below, then the hooks of engine
/// systems (`Application::addHook`), then step routines and waiting tasks.
enum class Phase : std::uint8_t {
    /// Window events and fingers; then the results of workers. The only phase that runs while paused.
    Input,
    /// The user interface's pointer events.
    Interface,
    /// `onFixedStep`. This and the next run once for each fixed step that is due: perhaps never, perhaps several times.
    FixedStep,
    /// Trigger events.
    Collision,
    /// `onUpdate`. Most waits end here.
    Update,
    /// Tweens, clips and animators.
    Animation,
    /// `onAfterUpdate`; particles and sound.
    AfterUpdate,
    /// After all other game code. What was destroyed during the frame goes when this ends, so it is not drawn.
    LastUpdate,
    /// The user interface's layout.
    Layout,
    Draw,
    /// `onEndOfFrame`. Afterwards the rest of the destruction is carried out and memory is freed.
    EndOfFrame,
};

inline constexpr std::size_t PHASE_COUNT = static_cast<std::size_t>(Phase::EndOfFrame) + 1;

} // namespace dv::engine
