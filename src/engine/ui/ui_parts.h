#pragma once

namespace dv::engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class RayCaster;
class SceneObject;

/// The components of one object that decide how it is drawn and hit, found in one pass. An object has at most one of
/// each kind. Graphic, group and mask count only while enabled; a disabled canvas or ray caster has an effect too.
struct UiParts {
    explicit UiParts(const SceneObject& object);

    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    Canvas* canvas = nullptr;
    RayCaster* rayCaster = nullptr;
};

} // namespace dv::engine
