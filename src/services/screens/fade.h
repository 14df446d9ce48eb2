#pragma once

namespace dv::services {

/// The alpha of something that covers the screen, on its way in or out.
class Fade {
public:
    enum class Direction { Out = -1, Idle = 0, In = 1 };

    /// Replaces the running fade and its action. It stands still for the first `waitFrames` steps.
    void start(Direction direction, int waitFrames, std::function<void()> action);

    /// One frame. The end comes in the frame after the alpha has arrived: `fadedOut` runs if that is where it went,
    /// and then the action, which may start another fade.
    void step(float speed, const std::function<void(float)>& apply, const std::function<void()>& fadedOut = {});

    /// Overshoots a little just before the end.
    float alpha = 0;

private:
    Direction _direction = Direction::Idle;
    int _wait = 0;
    std::function<void()> _action;
};

} // namespace dv::services
