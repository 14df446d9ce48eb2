#pragma once

#include "game/dragging/drag_traits.h"
#include "game/objects/property.h"
#include "game/snapping/initial_look.h"

namespace dv::engine {
class LineRenderer;
class Mesh;
} // namespace dv::engine

namespace dv::game {

class ObjectResolver;

/// A cord that hangs between a dragged end and a far end: a chain of points under gravity. At rest it costs nothing.
class WireElement final : public ISerializedInteractable,
                          public IWireElement,
                          public ITouchListener,
                          public IUpdatable,
                          public IFixedUpdatable,
                          public IInitialLook {
public:
    /// Where the drawn points get their depth.
    enum class ZValue {
        EndTransform = 0,
        DragTransform = 1,
        MinOfBoth = 2,
        LerpFromEndToDrag = 3,
        LerpFromDragToEnd = 4
    };

    static void describe(TypeBuilder<WireElement>& type);

    WireElement();
    ~WireElement() override;

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    void Touching(bool touchHeld) override;
    void Update() override;
    void FixedUpdate() override;
    bool ShouldSimulate() const;

    /// Off, the cord neither sags nor swings: it is carried along with its dragged end as it hangs. Vehicles switch
    /// their cords off while they drive.
    bool isEnabled() const { return _isEnabled; }
    void setIsEnabled(bool enabled) { _isEnabled = enabled; }

    /// The cords of every registered custom object below `root`, inactive ones included.
    static std::vector<Handle<WireElement>> AllBelow(SceneObject& root, const ObjectResolver& resolver);

    InitialLookStep initialLookStep() const override { return InitialLookStep::Wire; }
    /// Lets it hang for a second. Screenshots leave lines out, so for one it becomes a mesh.
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;

private:
    struct Point {
        Vector2 position;
        Vector2 previous;
    };

    void build();
    /// Straight from end to end, and still.
    void straighten();
    void SetInitialPositions();
    void Simulate(float deltaTime);
    void SetLinePositions() const;
    /// Moves every point with the dragged end, keeping the shape.
    void Carry();
    float depthAt(float fraction) const;

    Handle<Transform> _dragTransform;
    Handle<Transform> _endTransform;
    ZValue _zValueCalculation = ZValue::EndTransform;
    Handle<LineRenderer> _lineRendererBack;
    int _segments = 12;
    /// Otherwise a segment only pulls, and never pushes.
    bool _constrainStickLength = false;
    float _segmentLength = 0.1f;
    float _gravity = 5;
    float _dampen = 0.03f;

    /// From the dragged end on. Empty until the post-load.
    std::vector<Point> _points;
    /// The segments in the random order in which they are solved.
    std::vector<std::size_t> _order;
    float _isTouchedUntilSeconds = 0;
    bool _isEnabled = true;
    Owned<Mesh> _screenshotMesh;
};

} // namespace dv::game
