#pragma once

#include "core/math/running_average.h"
#include "core/reactive/tracker.h"
#include "engine/scene/component.h"

#include <deque>

namespace dv::engine {
class Label;
}

namespace dv::services {

namespace DevConsoleOptions {

/// Adds the switches of both overlays to the console, and shows each while its stored switch is on.
void SetupOnceQualityControls(const ITracker& tracker);

} // namespace DevConsoleOptions

/// What the process uses, in bytes.
struct MemoryUse {
    static MemoryUse now();

    std::size_t allocated;
    std::size_t reserved;
    /// Without the large blocks that have a mapping of their own.
    std::size_t heap;
};

/// A line of blue text over everything, refreshed at intervals of game time.
class TextOverlay : public Component {
public:
    std::string text() const;

protected:
    /// `topLeft` is in pixels from the top left of the screen.
    TextOverlay(Vector2 topLeft, float updateInterval) : _topLeft(topLeft), _updateInterval(updateInterval) {}
    /// None leaves the text as it is.
    virtual Option<std::string> sample() = 0;

private:
    void onStart() override;
    Routine refresh();

    Vector2 _topLeft;
    float _updateInterval;
    Handle<Label> _label;
};

class FpsCounter final : public TextOverlay {
public:
    /// The live one, made if need be.
    static FpsCounter& Instantiate();

    FpsCounter() : TextOverlay({70, 10}, 1) {}

private:
    static constexpr std::size_t FRAME_COUNT_TO_AVERAGE_FROM = 10;

    void onUpdate() override;
    Option<std::string> sample() override;

    std::deque<float> _frameTimes;
};

class MemoryCounter final : public TextOverlay {
public:
    static MemoryCounter& Instantiate();

    MemoryCounter() : TextOverlay({10, 100}, 0.5f) {}

private:
    static constexpr int COUNT_TO_AVERAGE_FROM = 3;

    Option<std::string> sample() override;

    AverageNumber _total{COUNT_TO_AVERAGE_FROM};
    AverageNumber _reserved{COUNT_TO_AVERAGE_FROM};
    AverageNumber _monoHeap{COUNT_TO_AVERAGE_FROM};
};

} // namespace dv::services
