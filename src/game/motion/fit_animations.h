#pragma once

// The animations that move an item only as far as it takes to get it into a region or onto a line. One that is too wide
// is centred. They take no notice of other items.

#include "core/math/curve.h"
#include "engine/tween/easing.h"
#include "game/motion/item_animation.h"

namespace dv::game {

/// Into the box around a collider. An item that is too tall stands on its bottom.
class MoveToFitColliderAnimation final : public IAnimation {
public:
    enum class SnapperSize { AccordingToSortingData = 0, CenterPoint = 1 };
    enum class ScaleDownToFitInOptions { None = 0, ScaleX = 1, ScaleY = 2, ScaleBoth = 3 };
    static void describe(TypeBuilder<MoveToFitColliderAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }
    const Handle<Collider>& fitCollider() const { return _fitCollider; }
    bool playsDefaultSnapSound() const override { return true; }
    bool givesCollectionSnapSound() const override { return true; }

private:
    struct Finish {
        Vector3 position;
        Option<Vector3> scale;
    };

    Finish CalculateThings(Vector2 center, const MovableAbstraction& item, const SortingData& footprint) const;
    Vector2 sizeOf(const SortingData& footprint) const;
    Rect region() const;
    Option<float> scaleToFit(Vector2 size, Vector2 room) const;

    Handle<Collider> _fitCollider;
    SnapperSize _snapperSize = SnapperSize::AccordingToSortingData;
    float _duration = 0.2f;
    EaseKind _ease = EaseKind::Linear;
    Option<ScaleDownToFitInOptions> _maybeScaleDownToFitIn;
    /// Where the last search put the item's pivot. Only copies and comparisons look at it.
    mutable Vector3 _finishPosition{-1, -1, -1};
};

/// What the two kinds share whose line is given in the item's parent.
class MoveToFitLocalLineAnimation : public IAnimation {
public:
    static void describe(TypeBuilder<MoveToFitLocalLineAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }
    Vector2 lineCenter() const { return _lineCenter; }
    float lineWidth() const { return _lineWidth; }

private:
    /// How far above the line the item's pivot ends.
    virtual float pivotHeight(const SortingData& footprint, Vector3 snapOffset) const = 0;
    static float centerX(const MovableAbstraction& item, const SortingData& footprint, Vector3 snapOffset);
    Vector2 CalculateThings(float centerX, const MovableAbstraction& item, const SortingData& footprint,
                            Vector3 snapOffset) const;

    Vector2 _lineCenter;
    float _lineWidth = 0;
    float _duration = 0.01f;
    Curve _ease = Curve::linear();
};

/// Into a pocket below a line: a small item has its middle on the line, and a tall one stands on the pocket's floor.
class MoveToFitIntoPocketAnimation final : public MoveToFitLocalLineAnimation {
public:
    static void describe(TypeBuilder<MoveToFitIntoPocketAnimation>& type);
    float pocketDepth() const { return _pocketDepth; }

private:
    float pivotHeight(const SortingData& footprint, Vector3 snapOffset) const override;

    float _pocketDepth = 0;
};

/// With its pivot onto a line, raised by the snap offset.
class MoveToFitOntoLineAnimation final : public MoveToFitLocalLineAnimation {
public:
    bool playsDefaultSnapSound() const override { return true; }

private:
    float pivotHeight(const SortingData&, Vector3 snapOffset) const override { return snapOffset.y; }
};

/// Onto the line between two transforms, at the height of the left one. It fails for an item wider than the line.
class MoveToFitOntoLineAnimation2 final : public IAnimation {
public:
    static void describe(TypeBuilder<MoveToFitOntoLineAnimation2>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }
    bool playsDefaultSnapSound() const override { return true; }
    bool keepsRestoredPosition() const override { return true; }

private:
    static float centerX(const MovableAbstraction& item, const SortingData& footprint, Vector3 snapOffset);
    Vector2 CalculateThings(float centerX, const MovableAbstraction& item, const SortingData& footprint,
                            Vector3 snapOffset) const;

    Handle<Transform> _lineLeftXY;
    Handle<Transform> _lineRightX;
    float _duration = 0.01f;
    Curve _ease = Curve::linear();
};

} // namespace dv::game
