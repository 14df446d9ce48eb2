#pragma once

#include "engine/render/mesh.h"
#include "engine/scene/transform.h"

namespace dv::engine {
class Material;
class MeshRenderer;
} // namespace dv::engine

namespace dv::kit {

/// What a mesh object keeps up to date by itself while the game runs.
enum class AutoRebuildType { NoAuto, InputVertexPositionsUpdate, ColorUpdate };

/// The geometry that a mesh object builds, in its own space.
struct GraphicMeshContainer {
    std::vector<Vector3> Vectors;
    /// Never passed to the mesh.
    std::vector<Vector3> Normals;
    std::vector<int> Triangles;
    std::vector<Color32> Colors;
    std::vector<Vector2> Uvs;
    Handle<engine::Transform> Transform;
};

/// The parts of the geometry that are to be built again.
struct RebuildParts {
    bool doCount = false;
    bool doV = false;
    bool doUv = false;
    bool doColor = false;
    bool doTriangles = false;
    bool doMaterial = false;

    static RebuildParts all() { return {true, true, true, true, true, true}; }
};

/// The base of components whose shape is given by the positions of other objects: by default, their children.
class GraphicObjectBase : public Component {
public:
    static void describe(TypeBuilder<GraphicObjectBase>& type);

    virtual void BuildData(RebuildParts /*parts*/) {}

protected:
    static std::int32_t hashOf(const Color& color) { return HashFields(color.r, color.g, color.b, color.a); }

    virtual std::vector<Handle<Transform>> GetInputTransforms() const;
    /// Looks for the inputs again. True if their number has changed, which sets all points to zero.
    bool PrepareInputCount();
    /// Reads the inputs' positions. True if `dirty` was, or if any has moved.
    virtual bool PrepareInputChangedPositions(bool dirty);

    const std::vector<AutoRebuildType>& autoRebuilding() const { return m_AutoRebuilding; }
    const std::vector<Vector3>& inputPoints() const { return m_Input; }

private:
    std::vector<AutoRebuildType> m_AutoRebuilding;
    /// For inputs that are not its children.
    bool m_UseWorldPosition = false;

    std::vector<Handle<Transform>> m_Transforms;
    std::vector<Vector3> m_Input;
};

/// Such a component with a mesh of its own, which it builds on waking and shows through a `MeshRenderer`.
class GraphicMeshObjectBase : public GraphicObjectBase {
public:
    static void describe(TypeBuilder<GraphicMeshObjectBase>& type);

    void FullRebuild();
    /// Rebuilds what has changed. It is called every frame in the game, and by tools on a template being edited.
    virtual void Refresh() {}

    const Handle<Material>& GetMaterial() const { return m_Material; }
    void SetMaterial(Handle<Material> material);
    GraphicMeshContainer& GetMeshContainer() { return m_Container; }
    void PassFullContainerToMesh();

protected:
    void onWake() override { FullRebuild(); }

    /// Whether it is in no scene, like a template.
    bool isBeingEdited() const { return !sceneObject().scene(); }
    // These are made on first use.
    Mesh& mesh();
    MeshRenderer& meshRenderer();

private:
    void onUpdate() override;
    void onAfterUpdate() override;
    void onDestroy() override;
    void onExpire() override { m_Mesh.reset(); }

    bool m_UseLateUpdate = false;
    Handle<Material> m_Material;

    GraphicMeshContainer m_Container;
    Handle<MeshRenderer> m_MeshRenderer;
    Owned<Mesh> m_Mesh;
};

/// Makes a list `count` default values long, unless it has that length. True if it had not.
template <class T>
bool renewIfLengthDiffers(std::vector<T>& list, std::size_t count) {
    if (list.size() == count) {
        return false;
    }
    list.assign(count, T());
    return true;
}

} // namespace dv::kit
