/*
 * Puts an instance of the fader prefab under the destination and passes alpha values on to its
 * canvas group. Until StartOut has run, SetAlpha and Destroy do nothing.
 */
#include "game/location/project_fader.h"

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace dv::game {

void ProjectFader::StartOut(Transform& destination, Handle<Camera> uiCamera) {
    m_Speed = 2;
    m_Object = instantiate(*assets().loadResource<SceneObject>("Fader_Prefab"), {.parent = &destination.sceneObject()});
    _cachedCanvasGroup = m_Object->component<CanvasGroup>();
    if (auto* canvas = m_Object->componentInChildren<Canvas>(); canvas && uiCamera) {
        canvas->setCamera(uiCamera);
    }
    // Comes last, so that the canvas group is in place should the base set an alpha at once.
    FaderObjectBase::StartOut(destination, uiCamera);
}

void ProjectFader::SetAlpha(float alpha) {
    if (_cachedCanvasGroup) {
        _cachedCanvasGroup->setAlpha(alpha);
    }
}

void ProjectFader::Destroy() {
    // The member is emptied first, so a repeated call finds nothing to destroy.
    if (const Handle<SceneObject> object = std::exchange(m_Object, {})) {
        object->destroy();
    }
}

} // namespace dv::game
