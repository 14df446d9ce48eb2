#pragma once

#include "core/values/hash.h"
#include "kit/meshes/graphic_object.h"

namespace dv::engine {
class Sprite;
}

namespace dv::kit {

/// Which two coordinates of a vertex become u and v.
enum class ColorPolygonGenUvType { XY, XZ, YZ };

/// Fills the polygon of its input points with a colour or a gradient, inside a band that fades to nothing.
/// Its vertices are three rings: the fill, and the inner and outer edge of the band.
class ColorPolygonEx : public GraphicMeshObjectBase {
public:
    static void describe(TypeBuilder<ColorPolygonEx>& type);

    /// While the game runs, they show only if it rebuilds on `ColorUpdate`.
    void SetColors(const Color& from, const Color& to);
    /// At a point of its own space.
    virtual Color32 GetColor(Vector3 position) const;

    void Refresh() override;
    /// Throws if there are fewer than three input points.
    void BuildData(RebuildParts parts) override;

private:
    void onWake() override;

    void refreshWhileEditing();
    void readGradientEnds();
    /// From a corner to the outer edge of the band.
    Vector3 mitreAt(std::size_t corner) const;
    void buildVertices();
    void buildUvs();
    void buildColors();
    void buildTriangles();
    void applyMaterial();

    Color m_Color;
    /// Must match the winding of the points, or the band lies inside.
    bool m_CCW = false;
    float m_Width = 0;
    bool m_GemerateUvs = false;
    Vector2 m_UvOffset;
    Vector2 m_UvScale{1, 1};
    ColorPolygonGenUvType m_UvType = ColorPolygonGenUvType::XY;
    bool m_UseGradient = false;
    Color m_ColorTo;
    Handle<Transform> m_From;
    Handle<Transform> m_To;
    /// The whole mesh shows the middle pixel of `m_Sprite`.
    bool m_UseSpriteImitation = false;
    Handle<Sprite> m_Sprite;

    Vector2 m_FromVector;
    Vector2 m_ToVector;
    HashDifs m_VDifs;
    HashDifs m_ColorDifs;
    HashDifs m_UvDifs;
    HashDifs m_MaterialDifs;
    HashDifs m_FromToDifs;
};

/// A tool for the outline of a polygon, whose corners are the children of its object.
class TransformPolygonRounderEx final : public Component {
public:
    static void describe(TypeBuilder<TransformPolygonRounderEx>& type);

    /// Replaces the corners by twice as many, named by their numbers: each old one, then a rounded midpoint.
    void Round();
};

} // namespace dv::kit
