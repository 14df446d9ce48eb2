#pragma once

#include "engine/loop/application.h"

namespace dv::engine {

class Canvas;

/// Keeps the list of enabled canvases, and fits and lays them out in every frame.
class UiSystem {
public:
    explicit UiSystem(Application& application);

    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    /// The enabled canvases that lie in no other, in the order they were enabled.
    std::vector<Handle<Canvas>> rootCanvases() const;

private:
    void layOut() const;

    std::vector<Handle<Canvas>> _canvases;
    FrameHook _hook;
};

} // namespace dv::engine
