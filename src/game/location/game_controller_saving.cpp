#include "core/async/scope_hold.h"
#include "core/collections/sequences.h"
#include "core/types/enum_names.h"
#include "engine/loop/application.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/falling_draggables.h"
#include "game/hud/character_editor_hooks.h"
#include "game/hud/ui_manager.h"
#include "game/location/game_controller.h"
#include "game/objects/interactable_object.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/spawning.h"
#include "game/snapping/arriving_snaps.h"
#include "game/touch/interactions_manager.h"

namespace dv::game {
namespace {

/// A falling object belongs to its surface already, and would be found hanging in the air above it.
void landFallingObjects(const ObjectResolver& resolver) {
    // Most saves find nothing falling, and asking each object would cost more than the rest of this step.
    FallingDraggables& falling = app().local<FallingDraggables>();
    if (!falling.prune()) {
        return;
    }
    // A copy, since a landing may spawn or destroy.
    for (const auto& init : ToVector(resolver.initToHolder() | std::views::keys)) {
        if (!falling.mayFall(init)) {
            continue;
        }
        try {
            // Most lie still: completing their ended tweens would only cost time.
            if (const auto draggable = init ? init->GetProperty<IDraggable>() : nullptr;
                draggable && draggable->isFalling()) {
                draggable->TryCompleteFall();
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

} // namespace

Task<> GameControllerInit::TrySave(SaveReason reason) {
    if (_isSaving) {
        return {};
    }
    _runningSave = save(reason);
    return _runningSave;
}

Task<> GameControllerInit::save(SaveReason reason) {
    const LogTimeScope timing(
        format("Saving... {} lastSaveAt={} time={}", enumName(reason), _lastSaveAt, clocks().gameTime()), true);
    if (!interactionManager()) {
        Log::Error("Trying to save but interactionManager is null.");
        co_return;
    }
    const Option<CommonArgs> commonArgs = commonArgsFtr().value();
    if (!commonArgs) {
        Log::Error("Trying to save but commonArgsFtr is not ready.");
        co_return;
    }

    _isSaving = true;
    const Finally done([this] { _isSaving = false; });
    _interactionManager->DropAllDraggedObjects(true);
    landFallingObjects(*(*commonArgs)->resolver);
    // What a holder still brings to its place is saved where it comes to rest, as what falls is.
    app().local<ArrivingSnaps>().completeAll();
    SaveFiles saveFiles = (*commonArgs)->resolver->CreateUnsortedSaveFiles();
    SaveOtherSaveFiles(**commonArgs);
    if (co_await GamePlaySaving::SaveASync(std::move(saveFiles), _backing->gameSceneSettings())) {
        _lastSaveAt = clocks().gameTime();
    }
}

void GameControllerInit::SaveOtherSaveFiles(const PostLoadInitCommonArgs&) const {
    if (HudCharacterEditor* characterEditor = _uiManagerInit ? _uiManagerInit->characterSelectionData() : nullptr) {
        characterEditor->SaveCharactersToDisk();
    }
}

void GameControllerInit::saveIfDue() {
    // A location that is being left saves once more on its way out, after any save under way. A recurring save after
    // that would write the same world again while the scene is taken down.
    const float now = clocks().gameTime();
    if (now > _lastRecurringSaveAt + RECURRING_SAVE_SECONDS && _interactionManager->draggedObjects().count() == 0 &&
        allowRecurringSave && !_args.isLoadingSave.value() && !_isExiting.value()) {
        _lastRecurringSaveAt = now;
        TrySave(SaveReason::RecurringSave).forget();
    }
}

void GameControllerInit::saveAndWait(SaveReason reason) {
    // No more frames may come. The end of one write can start the leaving save, so there are always two to wait for.
    GamePlaySaving::FinishPendingWrite();
    if (loadingIsCompleteFuture().isCompleted() && !_isExiting.value()) {
        TrySave(reason).forget();
    }
    GamePlaySaving::FinishPendingWrite();
}

void GameControllerInit::leave() {
    if (_isExiting.value()) {
        return;
    }
    Spawning::setAllowSpawning(false);
    // What the location and its objects planned on a clock or for a later frame waits from now on, until the scene is
    // unloaded and drops it: none of it may ask for a new thing, which would be refused. The leaving save does not
    // wait on a clock, and the check for the recurring save runs after every frame's update all the same.
    ScopeHold::set(scene().tasks(), true);
    BeforeExit();
    _args.loadMenu.Push(saveForLeaving());
}

Task<> GameControllerInit::saveForLeaving() {
    co_await TaskEnd{_runningSave};
    co_await TrySave(SaveReason::LeaveGame);
}

} // namespace dv::game
