// How the location's objects become the files of a save.

#include "game/room_editor/room_editor_state.h"
#include "game/saving/object_resolver.h"

#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/patients/patients_init.h"
#include "game/saving/save_file.h"
#include "game/timers/timer_controller.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {
namespace {

const IObjectId& idOf(const SaveDataPtr& record) {
    return record->GetLocation().GetObjectId();
}

/// Says for each registered object which file takes its record. An object is known here by its entry in the
/// registry, so that the one look-up for each object of a save hashes a pointer and no id.
class Destinations {
public:
    using Entry = ObjectResolver::Registered;
    using Registered = OrderedMap<IObjectId, Entry>;

    Destinations(SaveFile& byDefault, const Registered& registered) : _byDefault(byDefault), _registered(registered) {}

    /// Null for none. The first call for an object holds. An object that is not registered makes no record anyway.
    void send(const IObjectId& id, SaveFile* file) {
        if (const Entry* entry = _registered.find(id)) {
            _files.emplace(entry, file);
        }
    }
    void send(const Entry& entry, SaveFile* file) { _files.emplace(&entry, file); }

    /// For a file that is written back as it is: its objects go nowhere else, nor do nested ones that they have gained.
    void leaveOut(const SaveFile& file, const SaveFile& mainSave) {
        std::unordered_set<IObjectId> inRoom;
        std::ranges::transform(mainSave.saveDatas, std::inserter(inRoom, inRoom.end()), idOf);
        for (const SaveDataPtr& record : file.saveDatas) {
            if (!inRoom.contains(idOf(record))) {
                send(idOf(record), nullptr);
                if (const auto* spawnable = idOf(record).as<SpawnableObjectId>()) {
                    _parentsLeftOut.insert(spawnable->instanceId);
                }
            }
        }
    }

    /// `entry` is the object's entry in the registry.
    SaveFile* of(const IObjectId& id, const Entry& entry) const {
        // Most saves send nothing anywhere else: then nothing needs hashing.
        if (const auto found = _files.empty() ? _files.end() : _files.find(&entry); found != _files.end()) {
            return found->second;
        }
        const auto* nested = id.as<NestedObjectId>();
        return nested && !_parentsLeftOut.empty() && _parentsLeftOut.contains(nested->parentInstanceId) ? nullptr
                                                                                                        : &_byDefault;
    }

private:
    SaveFile& _byDefault;
    const Registered& _registered;
    std::unordered_map<const Entry*, SaveFile*> _files;
    std::unordered_set<SpawnableInstanceId> _parentsLeftOut;
};

} // namespace

SaveFiles ObjectResolver::CreateSaveFiles() {
    SaveFiles files = CreateUnsortedSaveFiles();
    files.SortRecords();
    return files;
}

SaveFiles ObjectResolver::CreateUnsortedSaveFiles() {
    const LogTimeScope scope("ObjectResolver.CreateSaveFiles", true);
    // A save's records are many and small, and mostly go together: to the writer, and from there when the next save
    // takes their place. Made in blocks of their own they cost the frame little, and letting them go gives the heap
    // whole blocks back, with nothing for the frames after to sort out.
    const SharedArenaScope recordsTogether;
    SaveFiles files;
    Destinations destinations(files.mainSave, _idToHolder);
    const auto passOnUnbuilt = [&](SaveFile SaveFiles::* file) {
        std::ranges::copy_if(((*_loadedFiles).*file).saveDatas, std::back_inserter((files.*file).saveDatas),
                             [&](const SaveDataPtr& record) { return _unbuilt.contains(idOf(record)); });
    };
    const auto writeBack = [&](SaveFile SaveFiles::* file) {
        files.*file = (*_loadedFiles).*file;
        if (!(files.*file).saveDatas.empty()) {
            destinations.leaveOut(files.*file, _loadedFiles->mainSave);
        }
    };

    passOnUnbuilt(&SaveFiles::mainSave);
    if (_drawer) {
        passOnUnbuilt(&SaveFiles::characterSelection);
        for (const IObjectDrawer::Item& item : _drawer->AllItemsInside()) {
            if (item.init) {
                destinations.send(item.init->objectId(), item.isInRegularTab ? &files.characterSelection : nullptr);
            }
        }
    } else {
        writeBack(&SaveFiles::characterSelection);
    }
    const auto cargo = transporterContents();
    if (cargo) {
        passOnUnbuilt(&SaveFiles::transporter);
        for (const IObjectLocation& location : *cargo) {
            destinations.send(location.GetObjectId(), &files.transporter);
        }
    } else {
        writeBack(&SaveFiles::transporter);
    }
    // The open editor's trash can is gone when the editor closes, so it is saved nowhere.
    if (const auto& editor = _initParameters ? _initParameters->roomEditorStateForThisLocation : nullptr) {
        if (const Handle<Transform> trashCan = editor->trashCanTr()) {
            for (const auto& [id, entry] : _idToHolder) {
                if (entry.holder && &entry.holder->interactableInit().sceneObject().transform() == trashCan.get()) {
                    destinations.send(entry, nullptr);
                }
            }
        }
    }

    files.mainSave.saveDatas.reserve(files.mainSave.saveDatas.size() + _idToHolder.size());
    files.replaced.reserve(_idToHolder.size());
    const auto sayGone = [&](const SceneObjectId& id) {
        files.mainSave.saveDatas.push_back(makeShared<DestroyedSceneObjectSaveData>(SceneLocation{id}));
    };
    for (auto& [id, entry] : _idToHolder) {
        const bool doomed = !_announcedForDestruction.empty() && _announcedForDestruction.contains(id);
        SaveFile* file = doomed ? nullptr : destinations.of(id, entry);
        if (SaveDataPtr record = file ? recordOf(id, entry, files.replaced) : nullptr) {
            file->saveDatas.push_back(std::move(record));
        } else if (const auto* scene = doomed ? id.as<SceneObjectId>() : nullptr) {
            // Shrinking away: a save made now is loaded without it.
            sayGone(*scene);
        }
    }
    std::ranges::for_each(_destroyedSceneObjects, sayGone);
    files.unsorted = {.mainSave = true, .characterSelection = bool(_drawer), .transporter = bool(cargo)};

    const Handle<TimerController>& timers = initParameters().timerController;
    files.timers = timers ? std::make_shared<TimerControllerSaveFile>(timers->CreateSaveFile()) : _loadedFiles->timers;
    const Handle<PatientsInit>& patients = _commonArgs ? _commonArgs->patientsInit : Handle<PatientsInit>();
    files.patients =
        patients ? patients->PrepareSaveFile(_commonArgs->gameSceneSettings().sceneAddress()) : _loadedFiles->patients;
    return files;
}

SaveDataPtr ObjectResolver::recordOf(const IObjectId& id, Registered& entry, std::vector<SaveDataPtr>& replaced) {
    const HolderInitHandle& holderInit = entry.holder;
    // The holder is looked at only for a message: reaching it for every object would cost the save's walk its time.
    const auto holder = [&] { return holderInit ? Handle<InteractableObjectHolder>(&holderInit->backing()) : nullptr; };
    const auto name = [&] {
        const Handle<InteractableObjectHolder> found = holder();
        return found ? found->sceneObject().name() : "NULL";
    };
    if (const auto* spawnable = id.as<SpawnableObjectId>(); spawnable && spawnable->templateAddress.v.empty()) {
        Log::Error("Error trying to save the object, address is empty for object " + name() + ".");
        return nullptr;
    }
    try {
        // The holder owns the runtime object, which is asked directly: reaching it through the holder would cost one
        // more scattered read for each object of the save.
        InteractableObjectBaseInit* const init = holderInit ? entry.init.remains() : nullptr;
        if (!init) {
            dv::detail::throwDeadHandle(holderInit.serial());
        }
        SaveDataPtr record = init->CreateSaveData();
        if (SaveDataPtr last = std::exchange(entry.lastRecord, record)) {
            replaced.push_back(std::move(last));
        }
        return record;
    } catch (...) {
        Log::Error(
            format("Exception while creating save data for `{}` ({}), skipping it.", name(), id.ToObjectLocation()),
            holder());
        Log::Exception(std::current_exception());
        return entry.lastRecord;
    }
}

void ObjectResolver::keepLoadedRecord(const IObjectId& id, SaveDataPtr record) {
    if (Registered* entry = _idToHolder.find(id); entry && !entry->lastRecord) {
        entry->lastRecord = std::move(record);
    }
}

std::unordered_map<IObjectId, SaveDataPtr> ObjectResolver::lastRecords() const {
    std::unordered_map<IObjectId, SaveDataPtr> records;
    records.reserve(_idToHolder.size());
    for (const auto& [id, entry] : _idToHolder) {
        if (entry.lastRecord) {
            records.emplace(id, entry.lastRecord);
        }
    }
    return records;
}

Option<std::vector<IObjectLocation>> ObjectResolver::transporterContents() const {
    const AnyHandle& configuration = commonArgs().transporter;
    if (configuration.isEmpty()) {
        return None;
    }
    const auto transporter =
        TryGetObjectInit(configuration.as<InteractableObjectBase>(), true).as<IObjectTransporter>();
    return transporter ? Some(transporter->AllItemsInside()) : None;
}

} // namespace dv::game
