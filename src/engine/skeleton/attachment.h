#pragma once

#include "core/math/color.h"
#include "core/values/option.h"
#include "engine/render/property_block.h"
#include "engine/skeleton/atlas_region.h"
#include "engine/skeleton/pose.h"
#include "engine/skeleton/skeleton_fwd.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dv::engine {

/// Values for coordinate channels 1 to 3.
using ExtraChannels = std::array<Vector4, 3>;

/// What a slot can show.
class Attachment {
public:
    enum class Kind { Region, Mesh, Point };

    virtual ~Attachment() = default;

    Kind kind() const { return _kind; }
    const std::string& name() const { return _name; }
    std::string ToString() const { return _name; }

    virtual AttachmentRef copy() const = 0;

protected:
    Attachment(Kind kind, std::string name) : _kind(kind), _name(std::move(name)) {}
    Attachment(const Attachment&) = default;

private:
    Kind _kind;
    std::string _name;
};

/// Draws nothing. In a skeleton's skin it hides what the default skin has under the same name.
class PointAttachment final : public Attachment {
public:
    explicit PointAttachment(std::string name) : Attachment(Kind::Point, std::move(name)) {}

    AttachmentRef copy() const override { return std::make_shared<PointAttachment>(*this); }
};

/// The attachments that show a picture.
class PictureAttachment : public Attachment {
public:
    Color color = Color::white();
    /// None for a placeholder, which draws nothing until a skin puts a copy with a picture in its place.
    Option<AtlasRegion> region;

    /// What every vertex carries in place of the slot's dark colour, or null.
    virtual const ExtraChannels* extraChannels() const { return nullptr; }
    /// Where on its page the picture is seen at a texture coordinate of its vertices: there, unless the shader that
    /// draws it finds the picture on the page by its extra channels.
    virtual Vector2 onPage(Vector2 uv) const { return uv; }
    /// The texture of the page's material that holds the picture, where the page names no texture of its own.
    virtual PropertyId pageTexture() const { return MAIN_TEXTURE; }

protected:
    using Attachment::Attachment;
};

/// A stiff rectangle on the slot's bone.
class RegionAttachment : public PictureAttachment {
public:
    explicit RegionAttachment(std::string name) : PictureAttachment(Kind::Region, std::move(name)) {}

    /// Where the middle of the region's canvas is on the bone.
    BonePose placement;
    /// The size of that canvas in world units.
    Vector2 size{0, 0};

    /// On the bone: bottom right, bottom left, top left, top right.
    std::array<Vector2, 4> corners{};
    std::array<Vector2, 4> textureCoordinates{};

    /// Derives the corners and their coordinates from the fields above them. It needs a region.
    void fitToRegion();

    AttachmentRef copy() const override { return std::make_shared<RegionAttachment>(*this); }
};

/// The shape of a mesh, apart from its picture.
struct MeshGeometry {
    /// One bone's pull on a vertex.
    struct Influence {
        int bone = 0;
        /// Where the vertex would be on that bone alone.
        Vector2 position;
        float weight = 1;
    };

    /// For each vertex. Its weights add up to 1.
    std::vector<std::vector<Influence>> vertices;
    /// For each vertex, from (0, 0) at the picture's top left to (1, 1) at its bottom right.
    std::vector<Vector2> regionCoordinates;
    std::vector<int> triangles;
};

/// A picture that bends with several bones. Copies are linked: they share the original's geometry and keep it alive.
class MeshAttachment : public PictureAttachment {
public:
    MeshAttachment(std::string name, std::shared_ptr<const MeshGeometry> geometry)
        : PictureAttachment(Kind::Mesh, std::move(name)), _geometry(std::move(geometry)) {}

    const MeshGeometry& geometry() const { return *_geometry; }

    /// One for each vertex.
    std::vector<Vector2> textureCoordinates;

    /// Stretches the region over the mesh.
    void fitToRegion();

    AttachmentRef copy() const override { return std::make_shared<MeshAttachment>(*this); }

private:
    std::shared_ptr<const MeshGeometry> _geometry;
};

} // namespace dv::engine
