#include "game/patients/patients_init.h"

#include "core/objects/shared_arena.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/patients/character_handling.h"
#include "game/saving/object_resolver.h"
#include "game/saving/off_every_floor.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_manager.h"
#include "game/transporter/transporter.h"
#include "kit/calendar/calendar.h"
#include "kit/scheduling/async.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {
namespace {

using Patients::SaveEntry;
using Patients::Whereabouts;
using Entry = Patients::ICharacterEntryResult;

std::int64_t nowTicks() {
    return (kit::DateTime(clocks().utcNow()) - kit::FIRST_MOMENT).count();
}

/// Before the location is matched with the file: a visitor that the file has here counts as here, so that the queue
/// is the same as it will be.
Patients::CharactersState fromFileAlone(const Patients::SaveFile& file, const PostLoadInitCommonArgs& commonArgs) {
    const SceneAddress& here = commonArgs.gameSceneSettings().sceneAddress();
    Patients::CharactersState state;
    for (const auto& [id, saved] : file.values) {
        Entry entry;
        entry.id = id;
        entry.initialSceneAddress = saved.initialScene.Map([](const std::string& text) { return SceneAddress{text}; });
        entry.order = saved.order;
        entry.maybeLuggage = saved.maybeLuggage.GetOrElse({});
        entry.luggageAsWritten = saved.luggageAsWritten;
        const Whereabouts where = Whereabouts::of(saved.currentScene, here);
        if (where.kind == Whereabouts::Kind::InOtherScene) {
            entry = entry.AsInOtherScene(where.currentSceneAddress.value, saved.spawnedInTimestamp);
        } else if (where.kind != Whereabouts::Kind::NotSpawnedIn) {
            entry = entry.AsInObjectResolver({}, {}, saved.spawnedInTimestamp);
        }
        state.patients.set(id, std::move(entry));
    }
    return state;
}

Option<std::string> placeOf(const Option<SaveEntry::ObjectSaveLocation>& location, const SceneAddress& here) {
    return SaveEntry::placeText(location, here);
}

} // namespace

std::string PatientsInit::IEvent::ToString() const {
    const auto newDataText = [&] { return newData ? newData->ToString() : std::string("None"); };
    switch (kind) {
    case Kind::AnyCharacterRemoved:
        return "AnyCharacterRemoved()";
    case Kind::AnyCharacterSpawned:
        return "AnyCharacterSpawned()";
    case Kind::CharacterSelectionChanged:
        return "CharacterSelectionChanged()";
    case Kind::DeleteCharacter:
        return format("DeleteCharacter(id: {})", id.v);
    case Kind::EditorSpawnNewChar:
        return format("EditorSpawnNewChar(id: {}, newData: {})", id.v, newDataText());
    case Kind::UpdateCharacter:
        return format("UpdateCharacter(id: {}, newData: {})", id.v, newDataText());
    case Kind::OrderChanged:
        return format("OrderChanged(data: {})", data ? data->ToString() : "None");
    }
    throw UnmatchedCase(kind);
}

PatientsInit::PatientsInit(InitArgs args, const PostLoadInitCommonArgs& commonArgs)
    : _args(std::move(args)),
      _commonArgs(commonArgs),
      _sceneAddress(commonArgs.gameSceneSettings().sceneAddress()),
      _savedCharsRx(fromFileAlone(_args.initialSaveFile, commonArgs)) {
    const Handle<PatientsInit> self(*this);
    _savedCharsRx.Subscribe(_args.mainTracker, [self](const Patients::CharactersState& state) {
        if (self) {
            self->chooseNextVisitor(state);
        }
    });
    _args.mainTracker.Track([self] {
        if (self) {
            self->_availablePatientsState.setValue({.serial = ++self->_serial});
        }
    });
}

void PatientsInit::ApplyToLocation() {
    if (_applied || !_commonArgs) {
        return;
    }
    _applied = true;
    const Patients::SaveFile::LogError logError = [](const std::string& text, ErrorCategory) { Log::Error(text); };
    _savedCharsRx.setValue(Patients::CharactersState::Create(*_commonArgs, _args.initialSaveFile, logError));
    for (const auto& [id, saved] : _args.initialSaveFile.values) {
        if (!_savedCharsRx.value().patients.contains(id)) {
            _unmatched.insert(id);
        }
    }

    // Objects come and go, and the drawer takes them in and gives them out: the visitors follow once a frame.
    const Handle<PatientsInit> self(*this);
    const auto ask = [self] {
        if (self) {
            self->_changePending = true;
        }
    };
    const ObjectResolver& resolver = *_commonArgs->resolver;
    resolver.objectWasAdded().Subscribe(_args.mainTracker, ask);
    resolver.objectWasRemoved().Subscribe(_args.mainTracker, ask);
    _args.characterSelectionChanged.Subscribe(_args.mainTracker, ask);
    ASync::onUpdate().Subscribe(_args.mainTracker, [self] {
        if (self && std::exchange(self->_changePending, false)) {
            self->_eventsSubj.Push({.kind = IEvent::Kind::AnyCharacterRemoved});
        }
    });
    _eventsSubj.Subscribe(_args.mainTracker, [self](const IEvent& event) {
        if (self) {
            self->onEvent(event);
        }
    });
}

void PatientsInit::onEvent(const IEvent& event) {
    Patients::CharactersState state = _savedCharsRx.value();
    switch (event.kind) {
    case IEvent::Kind::AnyCharacterRemoved:
    case IEvent::Kind::AnyCharacterSpawned:
    case IEvent::Kind::CharacterSelectionChanged:
        break;
    case IEvent::Kind::DeleteCharacter:
        state.patients.erase(event.id);
        _unmatched.erase(event.id);
        break;
    case IEvent::Kind::EditorSpawnNewChar:
        if (event.newData) {
            state.patients.set(event.id, *event.newData);
        }
        break;
    case IEvent::Kind::UpdateCharacter:
        if (event.newData) {
            state.patients.set(event.newData->id, *event.newData);
        }
        break;
    case IEvent::Kind::OrderChanged:
        if (event.data) {
            _savedCharsRx.setValue(*event.data);
        }
        return;
    default:
        throw UnmatchedCase(event.kind);
    }
    _savedCharsRx.setValue(_applied ? state.ResolveNewState(*_commonArgs) : state);
}

void PatientsInit::chooseNextVisitor(const Patients::CharactersState& state) {
    const Entry* next = nullptr;
    const auto key = [](const Entry& entry) {
        return std::pair(entry.maybeSpawnedInTimestamp().GetOrElse(0), entry.order);
    };
    for (const auto& [id, entry] : state.patients) {
        if (entry.initialSceneAddress == _sceneAddress && (!next || key(entry) < key(*next))) {
            next = &entry;
        }
    }
    AvailablePatientsState available{.serial = ++_serial};
    if (next) {
        // The action holds the visitor as it is now, and brings it with the record of this moment.
        const Handle<PatientsInit> self(*this);
        available.nextCharacter = next->id;
        available.actionToSpawnNextCharacter = ActionToSpawn(
            [self, id = next->id, entry = *next](Vector3 worldPosition, Handle<ICustomSnapperHolder> luggagePlace) {
                return self ? self->spawn(id, entry, worldPosition, std::move(luggagePlace))
                            : Handle<InteractableObjectBaseInit>();
            });
    }
    _availablePatientsState.setValue(std::move(available));
}

Handle<InteractableObjectBaseInit> PatientsInit::spawn(const SpawnableObjectId& id, const Entry& entry,
                                                       Vector3 worldPosition,
                                                       Handle<ICustomSnapperHolder> luggagePlace) {
    if (!_commonArgs) {
        return {};
    }
    // The visitor present here is only taken away when the new one can take her place: otherwise she would be lost.
    if (!Spawning::allowSpawning()) {
        Log::Error(format("Failed spawning character: `{}`", id.templateAddress.v));
        return {};
    }
    const PostLoadInitCommonArgs& commonArgs = *_commonArgs;
    // Whatever has the visitor's id now goes, not the object that it had when the action was made: that one may be
    // gone, and another may have taken its id since.
    if (const Handle<InteractableObjectBaseInit> present = commonArgs.resolver->TryGetObjectById(id);
        present && !present->wasDestroyed()) {
        // Off every floor she leaves from where she is brought, so that her things lie there.
        Spawning::BringIntoSightIfOffEveryFloor(*present, commonArgs, Vector2(worldPosition));
        PatientCharacters().UnsnapAndDestroy(*present, commonArgs, Spawning::DeletePurpose::ForceDestroy);
    }
    const Handle<InteractableObjectHolderInit> holder = Spawning::Spawn(
        worldPosition, id.templateAddress, commonArgs, {.locationOverride = SpawnableLocation{id}, .fall = false});
    if (!holder) {
        Log::Error(format("Failed spawning character: `{}`", id.templateAddress.v));
        return {};
    }
    InteractableObjectBaseInit& init = holder->interactableInit();
    if (const Handle<SpineCharacter> character = init.GetProperty<SpineCharacter>()) {
        if (entry.data) {
            character->SetStateFromSave(*entry.data, {.gameplayArgs = nullptr,
                                                      .applyJustAppearanceProperties = false,
                                                      .addCustomizableEnums = true,
                                                      .setPregnancy = true});
            character->skinsAreDirty = true;
        }
        Patients::CharactersState state = _savedCharsRx.value();
        if (const Entry* present = state.patients.find(id)) {
            state.patients.set(id, present->WithMaybeSpawnedInTimestamp(nowTicks()));
            _savedCharsRx.setValue(std::move(state));
        }
        spawnLuggage(entry, worldPosition, std::move(luggagePlace));
        // One who was nowhere, and her luggage, count as here only once the state is matched with the location again,
        // which is otherwise done in the next frame: a save made before it (on leaving, say) would write her nowhere
        // while the location's own file holds her, and the next visit would take her away as a stray copy.
        if (_applied) {
            _savedCharsRx.setValue(_savedCharsRx.value().ResolveNewState(commonArgs));
        }
    }
    return init;
}

void PatientsInit::spawnLuggage(const Entry& entry, Vector3 worldPosition,
                                Handle<ICustomSnapperHolder> luggagePlace) const {
    if (entry.maybeLuggage.empty()) {
        return;
    }
    const PostLoadInitCommonArgs& commonArgs = *_commonArgs;
    const Vector3 at = luggagePlace ? luggagePlace->GetSnapParent().position() : worldPosition;
    const Option<Spawning::SpawnedGroup> spawned = entry.TrySpawnLuggage(at, commonArgs);
    if (!spawned || !spawned->main) {
        Log::Error(format("Failed spawning luggage for character: `{}`", entry.id.v));
        return;
    }
    if (!luggagePlace) {
        // Nothing keeps it where it was made, so it drops onto what lies under it: left in the air it would be saved
        // on nothing, and land elsewhere at the next visit. It lands at once, since what it lands on may be part of
        // the vehicle that is still on its way in, and a fall aimed at where that stood would end beside it.
        SortingManager::NoteFloorLeft(*spawned->main, Vector2(at));
        spawned->main->TryFalling({.fallIfNoDraggable = true, .immediately = true});
    } else if (!SnappingExts::TrySnappingSomethingOnIt(
                   *luggagePlace, *spawned->main, commonArgs,
                   {.isUserAction = false, .isImmediate = true, .debugLog = false, .force = true})) {
        Log::Error(format("Failed snapping luggage for character: `{}`", entry.id.v));
    }
}

Patients::SaveFile PatientsInit::PrepareSaveFile(const SceneAddress& sceneAddress) const {
    if (!_applied || !_commonArgs) {
        return _args.initialSaveFile;
    }
    const PostLoadInitCommonArgs& commonArgs = *_commonArgs;
    std::set<Handle<InteractableObjectBaseInit>> inTransporter;
    if (const Handle<Transporter>& station = commonArgs.transporter) {
        if (const auto stationInit = commonArgs.resolver->TryGetObjectInit(station, true)) {
            RunActionOnThisAndAllSnappedObjectsRecursive(*stationInit, [&](InteractableObjectBaseInit& object) {
                inTransporter.insert(Handle(object));
                return VisitResult::Continue;
            });
        }
    }
    const auto placeOfObject = [&](const Handle<InteractableObjectBaseInit>& init) -> Option<std::string> {
        if (!init || init->wasDestroyed()) {
            return None;
        }
        return placeOf(SaveEntry::DetermineLocation(commonArgs, *init, inTransporter), sceneAddress);
    };

    // Only a look that is new since the last file makes its record here, in blocks of their own: in those of the save,
    // the record that outlives the save would keep all of its records.
    const SharedArenaScope ownBlocks;
    decltype(_recordsOfLooks) records;
    const auto recordOf = [&](const Patients::CharacterData& look) -> PropertySaveDataPtr {
        if (!look) {
            return nullptr;
        }
        const auto known = _recordsOfLooks.find(look.get());
        PropertySaveDataPtr record = known != _recordsOfLooks.end() ? known->second.second : look->ToSaveData();
        records.emplace(look.get(), std::pair(look, record));
        return record;
    };

    Patients::SaveFile file;
    const auto& patients = _savedCharsRx.value().patients;
    records.reserve(patients.size());
    file.values.reserve(patients.size());
    for (const auto& [id, entry] : patients) {
        SaveEntry saved;
        saved.initialScene = entry.initialSceneAddress.Map(&SceneAddress::value);
        switch (entry.kind) {
        case Entry::Kind::InObjectResolver:
            saved.currentScene = placeOfObject(entry.init);
            break;
        case Entry::Kind::InOtherScene:
            saved.currentScene = entry.sceneAddress;
            break;
        case Entry::Kind::NotSpawned:
            break;
        }
        saved.data = recordOf(entry.data);
        saved.spawnedInTimestamp = entry.maybeSpawnedInTimestamp().GetOrElse(0);
        saved.order = entry.order;
        saved.relatedObjects.emplace();
        saved.relatedObjects->reserve(entry.relatedObjects.size());
        for (const auto& [relatedId, related] : entry.relatedObjects) {
            Option<std::string> place;
            switch (related.kind) {
            case Patients::ICharacterRelatedObjectResult::Kind::InObjectResolver:
                place = placeOfObject(related.init);
                break;
            case Patients::ICharacterRelatedObjectResult::Kind::InOtherScene:
                place = related.sceneAddress;
                break;
            case Patients::ICharacterRelatedObjectResult::Kind::NotSpawned:
                break;
            }
            saved.relatedObjects->set(relatedId.v, {place});
        }
        if (!entry.maybeLuggage.empty()) {
            saved.maybeLuggage = entry.maybeLuggage;
        }
        saved.luggageAsWritten = entry.luggageAsWritten;
        file.values.set(id, std::move(saved));
    }
    // A visitor whose template is missing is still in the file, untouched, until the template is back; one that was
    // taken off the list is not.
    for (const auto& [id, saved] : _args.initialSaveFile.values) {
        if (_unmatched.contains(id) && !file.values.contains(id)) {
            file.values.set(id, saved);
        }
    }
    _recordsOfLooks = std::move(records);
    return file;
}

} // namespace dv::game
