/*
 * Lets the player scroll a display of objects with two arrows and spawn the one it currently shows
 * with a spawn button. The constructor builds the display and the buttons and connects the arrows;
 * PostLoad connects the spawn buttons, whose sequence needs the common args. A click on one starts
 * the sound, runs the actions before, spawns the choice and runs the actions after. The display's
 * index and the configured list are tied together by position alone.
 */
#include "game/spawners/select_and_spawn.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects_display/objects_display.h"
#include "game/saving/spawning.h"
#include "game/sorting/sorting_manager.h"

namespace dv::game {

void SelectAndSpawnObjectPair::describe(TypeBuilder<SelectAndSpawnObjectPair>& type) {
    type.field("_spawnObject", &SelectAndSpawnObjectPair::_spawnObject);
    type.field("_objectSprite", &SelectAndSpawnObjectPair::_objectSprite).notNull();
}

void SelectAndSpawn::describe(TypeBuilder<SelectAndSpawn>& type) {
    type.field("_leftButton", &SelectAndSpawn::_leftButton).notNull();
    type.field("_rightButton", &SelectAndSpawn::_rightButton).notNull();
    type.field("_spawnButton", &SelectAndSpawn::_spawnButton).notNull();
    type.field("_display", &SelectAndSpawn::_display).notNull();
    type.field("_maybeSpawnSound", &SelectAndSpawn::_maybeSpawnSound);
    type.field("_soundTransform", &SelectAndSpawn::_soundTransform).notNull();
    type.field("_beforeSpawnActions", &SelectAndSpawn::_beforeSpawnActions);
    type.field("_afterSpawnActions", &SelectAndSpawn::_afterSpawnActions);
    type.field("_spawnObjects", &SelectAndSpawn::_spawnObjects).nonEmpty();
}

Owned<SpawnerBehaviourBaseInit> SelectAndSpawn::Initialize(Handle<IObjectSpawner> objectSpawner,
                                                           InteractableObjectBaseInit& init) {
    return makeOwned<SelectAndSpawnInit>(*this, std::move(objectSpawner), init);
}

// The sound transform is used only to place the sound, so without a sound it is named here as
// exempt from validation.
std::vector<std::string> SelectAndSpawn::BlacklistedValidationFields() const {
    if (_maybeSpawnSound && *_maybeSpawnSound) {
        return {};
    }
    return {"_soundTransform"};
}

SelectAndSpawnInit::SelectAndSpawnInit(SelectAndSpawn& backing, Handle<IObjectSpawner> objectSpawner,
                                       InteractableObjectBaseInit& init)
    : SpawnerBehaviourBaseInit(std::move(objectSpawner), init), tracker(init.sceneObjectTracker()), _backing(backing) {
    // These are dereferenced below, so a missing one stops the set-up before anything is built.
    if (!backing._display || !backing._leftButton || !backing._rightButton) {
        throw std::runtime_error("SelectAndSpawn: its display or one of its arrows is missing.");
    }
    // One entry per configured pair, in the same order. GetSpawnObject uses the display's index on
    // the configured list, so skipping or reordering a pair here would spawn something other than
    // what is shown.
    std::vector<ObjectsDisplaySpawnObject> shown;
    for (const SelectAndSpawnObjectPair& pair : backing._spawnObjects) {
        shown.push_back({pair.spawnObject().addressStr(), pair.objectSprite()});
    }
    _display = makeOwned<ObjectsDisplayInit>(*backing._display, shown, init.sceneObjectTracker());
    _leftButton = makeOwned<ClickablePartInit>(*backing._leftButton, init);
    _rightButton = makeOwned<ClickablePartInit>(*backing._rightButton, init);
    for (const Handle<ClickablePart>& button : backing._spawnButton) {
        if (!button) {
            throw std::runtime_error("SelectAndSpawn: a spawn button is missing.");
        }
        _spawnButton.push_back(makeOwned<ClickablePartInit>(*button, init));
    }
    backing._beforeSpawnActions.Initialize(init);
    backing._afterSpawnActions.Initialize(init);

    // The callbacks hold a handle and test it, so a click that arrives after the display is gone
    // does nothing.
    const Handle<ObjectsDisplayInit> display = _display.handle();
    _leftButton->onClick().Subscribe(tracker, [display](const Handle<ClickablePartInit>&) {
        if (display) {
            display->ScrollToTheLeft().forget();
        }
    });
    _rightButton->onClick().Subscribe(tracker, [display](const Handle<ClickablePartInit>&) {
        if (display) {
            display->ScrollToTheRight().forget();
        }
    });
}

SelectAndSpawnInit::~SelectAndSpawnInit() = default;

// Each call adds another subscription to every spawn button, so it must run once per init: after
// two calls, one click would start two sequences. The args are copied into the callback because
// clicks come long after this call has returned.
void SelectAndSpawnInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    const Handle<SelectAndSpawnInit> self(*this);
    const CommonArgs args(commonArgs);
    for (const Owned<ClickablePartInit>& button : _spawnButton) {
        button->onClick().Subscribe(tracker, [self, args](const Handle<ClickablePartInit>&) {
            if (self) {
                self->SpawnSequence(args).forget();
            }
        });
    }
}

std::vector<ClickableData> SelectAndSpawnInit::GetActiveClickableParts() {
    std::vector<ClickableData> parts{ClickableData(*_leftButton, true), ClickableData(*_rightButton, true)};
    for (const Owned<ClickablePartInit>& button : _spawnButton) {
        parts.emplace_back(*button, true);
    }
    return parts;
}

Option<SpawnableItemBundleAssetRef> SelectAndSpawnInit::GetSpawnObject() const {
    const auto objects = _backing->spawnObjects();
    const int index = _display->currentIndex().value();
    // With three objects the indexes 0 to 2 pass, while -1 and 3 give None. std::ssize is signed,
    // so a negative index is compared as it is.
    if (index < 0 || index >= std::ssize(objects)) {
        return None;
    }
    return objects[static_cast<std::size_t>(index)].spawnObject();
}

// The track is made on first use and kept for later clicks. An empty track, from a missing sound,
// transform or audio manager, is kept too, so the creation is not tried again.
AudioTrack SelectAndSpawnInit::audioTrack() {
    if (!_audioTrack) {
        const auto& sound = _backing->_maybeSpawnSound;
        _audioTrack = sound && *sound && _backing->_soundTransform && audio
                          ? audio->CreateAudio(*_backing->_soundTransform, **sound)
                          : AudioTrack();
    }
    return *_audioTrack;
}

// Copies the list up front, leaving out null entries, so that playInOrder does not walk the
// backing's own list while it is suspended between actions.
std::vector<Pin<TriggeredAction>> SelectAndSpawnInit::pinned(const TriggeredActions& actions) {
    std::vector<Pin<TriggeredAction>> pins;
    for (const Owned<TriggeredAction>& action : actions.actions_()) {
        if (action) {
            pins.emplace_back(action.handle());
        }
    }
    return pins;
}

// Each action finishes before the next one starts. The pin is tested just before its turn, because
// earlier actions may have taken a long time.
Task<> SelectAndSpawnInit::playInOrder(std::vector<Pin<TriggeredAction>> actions, CommonArgs commonArgs) {
    for (const Pin<TriggeredAction>& action : actions) {
        if (action) {
            co_await action->OnTrigger(ActionRun{.args = TriggerActionsParams(commonArgs), .isImmediate = false});
        }
    }
}

Task<> SelectAndSpawnInit::SpawnSequence(CommonArgs commonArgs) {
    // The sound is not awaited, so it plays alongside the actions.
    if (const AudioTrack sound = audioTrack()) {
        sound->PlayOnce().forget();
    }
    co_await playInOrder(pinned(_backing->_beforeSpawnActions), commonArgs);
    // The choice is read now, so a scroll during the actions before changes what comes out.
    if (!owner || owner->wasDestroyed() || !objectSpawner) {
        co_return;
    }
    // An index out of range or a refused spawn, as when the limit is reached, yields no object,
    // yet the actions after still run.
    if (const auto chosen = GetSpawnObject()) {
        if (const Handle<InteractableObjectBaseInit> spawned = objectSpawner->SpawnObject(*chosen)) {
            // The behaviour, not the spawner, makes the object fall; SpawnObject only leaves it at
            // the spawn point.
            LetFallFromSpawnPoint(*spawned);
        }
    }
    co_await playInOrder(pinned(_backing->_afterSpawnActions), commonArgs);
}

} // namespace dv::game
