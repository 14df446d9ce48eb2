/*
 * Reads the positions of input transforms as points, and owns the mesh and renderer that derived
 * classes fill from them. A full rebuild looks up the inputs, reads their positions and calls
 * `BuildData` with every part requested. Each frame, one of the two update hooks calls `Refresh`,
 * as `m_UseLateUpdate` decides.
 */
#include "kit/meshes/graphic_object.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "kit/transforms/hierarchy.h"

namespace dv::kit {

void GraphicObjectBase::describe(TypeBuilder<GraphicObjectBase>& type) {
    type.base<Component>();
    type.field("m_AutoRebuilding", &GraphicObjectBase::m_AutoRebuilding);
    type.field("m_UseWorldPosition", &GraphicObjectBase::m_UseWorldPosition);
}

std::vector<Handle<Transform>> GraphicObjectBase::GetInputTransforms() const {
    return GetChildTransforms(transform());
}

bool GraphicObjectBase::PrepareInputCount() {
    m_Transforms = GetInputTransforms();
    // Keeps `m_Input` as long as `m_Transforms`, since the position loop indexes both with one
    // counter.
    return renewIfLengthDiffers(m_Input, m_Transforms.size());
}

bool GraphicObjectBase::PrepareInputChangedPositions(bool dirty) {
    for (std::size_t index = 0; index < m_Transforms.size(); ++index) {
        const Transform& input = *m_Transforms[index];
        const Vector3 position =
            m_UseWorldPosition ? transform().inverseTransformPoint(input.position()) : input.localPosition();
        // The test is a negated less-than, so a NaN distance counts as movement. The limit is on
        // the squared distance, so a step of about 0.00001 units is enough. Once one point counts,
        // all later ones are copied too.
        dirty = dirty || !(SqrMagnitude(position - m_Input[index]) < 1e-10f);
        if (dirty) {
            m_Input[index] = position;
        }
    }
    return dirty;
}

void GraphicMeshObjectBase::describe(TypeBuilder<GraphicMeshObjectBase>& type) {
    type.base<GraphicObjectBase>();
    type.field("m_UseLateUpdate", &GraphicMeshObjectBase::m_UseLateUpdate);
    type.field("m_Material", &GraphicMeshObjectBase::m_Material);
}

MeshRenderer& GraphicMeshObjectBase::meshRenderer() {
    if (!m_MeshRenderer) {
        m_MeshRenderer = sceneObject().ensureComponent<MeshRenderer>();
        m_MeshRenderer->setSharedMaterial(m_Material);
    }
    return *m_MeshRenderer;
}

Mesh& GraphicMeshObjectBase::mesh() {
    if (!m_Mesh) {
        m_Mesh = makeOwned<Mesh>();
        meshRenderer().setMesh(m_Mesh);
    }
    return *m_Mesh;
}

void GraphicMeshObjectBase::FullRebuild() {
    mesh().clear();
    // The argument runs first, so the point list has its new length before positions are written
    // to it.
    PrepareInputChangedPositions(PrepareInputCount());
    BuildData(RebuildParts::all());
    m_Container.Transform = transform();
}

void GraphicMeshObjectBase::SetMaterial(Handle<Material> material) {
    m_Material = material;
    // No renderer is made just for this: `meshRenderer()` applies the stored material when it
    // first makes one.
    if (m_MeshRenderer) {
        m_MeshRenderer->setSharedMaterial(material);
    }
}

void GraphicMeshObjectBase::PassFullContainerToMesh() {
    mesh().setPositions(m_Container.Vectors);
    if (!m_Container.Uvs.empty()) {
        mesh().setChannel(0, m_Container.Uvs);
    }
    if (!m_Container.Colors.empty()) {
        mesh().setColors(m_Container.Colors);
    }
    // Triangles go last because their indices refer to the positions set above.
    mesh().setTriangles(m_Container.Triangles);
}

void GraphicMeshObjectBase::onUpdate() {
    if (!m_UseLateUpdate) {
        Refresh();
    }
}

void GraphicMeshObjectBase::onAfterUpdate() {
    if (m_UseLateUpdate) {
        Refresh();
    }
}

void GraphicMeshObjectBase::onDestroy() {
    // The renderer lets go of the mesh before its owner releases it.
    if (m_MeshRenderer) {
        m_MeshRenderer->setMesh({});
    }
    m_Mesh.reset();
    SetMaterial({});
}

} // namespace dv::kit
