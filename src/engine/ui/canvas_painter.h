#pragma once

namespace dv::engine {

class Canvas;
class DrawList;

/// Adds the canvas's graphics, but for those of inner canvases that are sorted by themselves.
void paintCanvas(const Canvas& canvas, DrawList& list);

} // namespace dv::engine
