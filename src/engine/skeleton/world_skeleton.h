#pragma once

#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_player.h"

namespace dv::engine {

class SkeletonSegment;

/// Shows a skeleton in the world, with its origin at the object's position. It draws the slots that no
/// `SkeletonSegment` has taken; its bounds are always those of the whole figure.
class WorldSkeleton final : public Renderer, public SkeletonPlayer {
public:
    static void describe(TypeBuilder<WorldSkeleton>& type);

    Component& component() override { return *this; }
    float positionScale() const override { return 1; }

    /// Makes a child object that draws the slots from this one on; for an empty name, from the very first.
    SkeletonSegment& addSegment(const std::string& firstSlot);

    Bounds localBounds() const override { return mesh().bounds({}); }
    void draw(DrawList& list) override;

    /// Multiplies the colour of every slot, its segments' too: white leaves the figure as it is.
    const Color& shade() const { return _shade; }
    void setShade(const Color& shade) { _shade = shade; }

protected:
    void onDisable() override;

private:
    friend class SkeletonSegment;
    friend class SkeletonEcho;

    void onUpdate() override { advanceUnlessManual(); }
    void onAfterUpdate() override { lateStep(); }
    void onEndOfFrame() override { noteVisibility(isVisible()); }

    /// The slot at which the first segment that starts after `slot` starts.
    int nextCutAfter(int slot) const;

    std::vector<Handle<SkeletonSegment>> _segments;
    Color _shade = Color::white();
};

/// Draws a stretch of the slots of the skeleton above it, up to where the next segment starts. It has a transform of
/// its own, so by giving the segments different depths other things can be drawn between a figure's layers.
class SkeletonSegment final : public Renderer {
public:
    static void describe(TypeBuilder<SkeletonSegment>& type);

    SkeletonSegment() = default;
    explicit SkeletonSegment(std::string firstSlot) : _firstSlot(std::move(firstSlot)) {}

    Bounds localBounds() const override;
    Option<DrawOrder> placeIn(const View& view) override;
    void draw(DrawList& list) override;

protected:
    void onAttached() override;

private:
    friend class WorldSkeleton;

    SkeletonMesh::Slots slots() const { return {_firstIndex, _skeleton->nextCutAfter(_firstIndex)}; }

    /// Empty for the very first.
    std::string _firstSlot;

    Handle<WorldSkeleton> _skeleton;
    int _firstIndex = 0;
};

/// Draws the whole figure of a world skeleton again, every slot as it is posed now, from its own place and with its own
/// property block over the skeleton's material: the outline of a figure is a ring of these behind it.
class SkeletonEcho final : public Renderer {
public:
    static void describe(TypeBuilder<SkeletonEcho>& type);

    /// Takes the skeleton's material, masking and property block, which the echo's own may then override.
    void echo(WorldSkeleton& skeleton);
    const Handle<WorldSkeleton>& skeleton() const { return _skeleton; }

    Bounds localBounds() const override;
    Option<DrawOrder> placeIn(const View& view) override;
    void draw(DrawList& list) override;

private:
    Handle<WorldSkeleton> _skeleton;
};

} // namespace dv::engine
