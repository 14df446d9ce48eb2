#pragma once

#include "core/reactive/rx_ref.h"
#include "core/types/type_fwd.h"
#include "engine/scene/component.h"
#include "game/forward.h"

namespace dv::engine {
class Canvas;
class RayCaster;
class UiRect;
} // namespace dv::engine

namespace dv::game {

class FullScreenWorldCanvasInit;

/// A canvas in the world that always covers exactly what its camera sees.
class FullScreenWorldCanvas final : public Component {
public:
    using Init = FullScreenWorldCanvasInit;

    static void describe(TypeBuilder<FullScreenWorldCanvas>& type);

    /// The authored ones, or else those on its own scene object.
    UiRect& rt() const;
    Canvas& canvas() const;
    const std::vector<Handle<RayCaster>>& graphicRaycasters() const { return _graphicRaycasters; }

private:
    Handle<UiRect> _rt;
    std::vector<Handle<RayCaster>> _graphicRaycasters;
    Handle<Canvas> _canvas;
};

/// Keeps the canvas the size of the view, for as long as the canvas exists.
class FullScreenWorldCanvasInit final : public Object {
public:
    FullScreenWorldCanvasInit(FullScreenWorldCanvas& backing, Camera& mainCamera);

    FullScreenWorldCanvas& backing() const { return *_backing; }
    UiRect& rt() const { return _backing->rt(); }
    /// In world units. It follows a change of the screen within a second.
    RxVal<Vector2> rectSizeRx() const { return _rectSizeRx; }

private:
    Handle<FullScreenWorldCanvas> _backing;
    RxRef<Vector2> _rectSizeRx;
};

} // namespace dv::game
