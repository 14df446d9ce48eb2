/*
 * Tells whether the room editor is open, and keeps canvases' ray casters in the location's shared
 * list for as long as their trackers last.
 */
#include "game/objects/init_parameters.h"

#include "core/reactive/zip.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/room_editor/room_editor_state.h"

namespace dv::game {

RxVal<bool> PostLoadInitCommonArgs::roomEditorIsOpenRx() const {
    const auto& editor = initParameters->roomEditorStateForThisLocation;
    // Without an editor the caller still gets a value that it can read like the other.
    return editor ? editor->isOpen() : _neverOpen;
}

void AddGraphicRaycasterForUI(const PostLoadInitCommonArgs& commonArgs, const Handle<RayCaster>& caster,
                              const ITracker& tracker) {
    if (!caster) {
        return;
    }
    const RxRef<std::vector<Handle<RayCaster>>>& list = commonArgs.initParameters->graphicRaycastersForUI;
    auto casters = list.value();
    casters.push_back(caster);
    list.setValue(std::move(casters));
    // The list is captured as an `RxRef` of its own and read afresh at the end, since others may
    // have joined or left by then. The caster may be gone too, hence the second test.
    tracker.Track([caster, list] {
        if (caster) {
            auto casters = list.value();
            // One registration, one removal: the same caster may be listed by another set-up as well.
            if (const auto found = std::ranges::find(casters, caster); found != casters.end()) {
                casters.erase(found);
                list.setValue(std::move(casters));
            }
        }
    });
}

} // namespace dv::game
