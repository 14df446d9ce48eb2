#include "game/drawing/drawing_tool.h"

#include "core/types/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"

namespace dv::game {

void DrawingTool::describe(TypeBuilder<DrawingTool>& type) {
    type.field("_particleEmitter", &DrawingTool::_particleEmitter).notNull();
}

// TODO(drawing board): the board calls this as a tool enters its interaction zone and leaves it.
void DrawingTool::SetActive(bool active) const {
    if (_particleEmitter) {
        _particleEmitter->sceneObject().setActive(active);
    }
}

} // namespace dv::game
