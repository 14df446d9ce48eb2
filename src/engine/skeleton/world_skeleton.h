#pragma once

#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_player.h"

namespace dv::engine {

class PictureAttachment;
class Skeleton;
class SkeletonSegment;
class Texture;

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

    /// The frontmost of those slots whose picture is seen at this point of the world, or just beside it, as a finger on
    /// it should find, by the triangles of the slots and where their pictures are not blank; with `solid`, only where
    /// the picture is all but opaque. None where none of them is.
    Option<int> slotSeenAt(Vector2 worldPoint, SkeletonMesh::Slots slots, bool solid) const;
    /// Has a worker read where the pictures of those slots are seen, and solid, on their pages, unless that is read
    /// already (`Texture::prepareSeenMap`), so that the first finger that asks `slotSeenAt` need not wait for it.
    void prepareSeenMaps(SkeletonMesh::Slots slots);
    /// What draws the slot: this, or the segment that has it.
    const Renderer& drawerOf(int slot) const;
    bool hidesAt(Vector2 worldPoint) const override;
    void prepareHiding() override;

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

    /// The texture that a piece's picture is drawn from, null where its page has none, and the picture.
    struct PieceTexture {
        Handle<Texture> texture;
        const PictureAttachment* picture = nullptr;
    };
    static PieceTexture textureOf(const Skeleton& posed, const SkeletonMesh::Piece& piece);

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
    bool hidesAt(Vector2 worldPoint) const override;
    void prepareHiding() override;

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
