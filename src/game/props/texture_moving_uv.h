#pragma once

#include "core/reactive/tracker.h"
#include "engine/scene/component.h"

namespace dv::engine {
class Material;
class Renderer;
} // namespace dv::engine

namespace dv::game {

class TextureMovingUVInit;

/// Scrolls a renderer's main texture, like a belt.
class TextureMovingUV final : public Component {
public:
    using Init = TextureMovingUVInit;
    enum class Direction { U = 0, V = 1 };

    static void describe(TypeBuilder<TextureMovingUV>& type);

    /// Made on the first call, and running for as long as that call's tracker.
    TextureMovingUVInit& GetInit(const ITracker& tracker);

private:
    void onWake() override;

    Direction _moveDirection = Direction::U;
    Handle<Renderer> _renderer;
    /// It starts by itself, at `_speed`.
    bool _isAutonomous = false;
    float _speed = 0;
    Owned<TextureMovingUVInit> _init;
};

class TextureMovingUVInit final : public Object {
public:
    TextureMovingUVInit(Material& material, TextureMovingUV::Direction direction);

    /// In texture lengths a second, towards smaller offsets.
    void SetSpeed(float newSpeed) { _speed = newSpeed; }
    float speed() const { return _speed; }
    void CustomUpdate();

private:
    Handle<Material> _material;
    TextureMovingUV::Direction _direction;
    float _speed = 0;
    float _currentOffset = 0;
};

} // namespace dv::game
