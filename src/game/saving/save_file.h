#pragma once

#include "core/async/future.h"
#include "core/collections/ordered_map.h"
#include "core/json/json.h"
#include "game/patients/patients_save_file.h"
#include "game/saving/save_data.h"

#include <functional>

namespace dv::game {

class TimerControllerSaveFile;

/// What a reader of records does with one that it cannot read.
enum class DamagedRecords {
    /// The whole read fails, as for a file of the game's own that must be sound.
    FailTheRead,
    /// It alone is left out, after an error, when it says whose record it is: the object comes back as it would
    /// without a record, and the rest of the file as it was. One that does not say so fails the read: nothing tells
    /// what it cost, nor that the rest is sound. The player's files are read so.
    AreLeftOut,
};

/// A file of object records: {"saveDatas": [...]}. The readers throw for a text that is not one complete object, and
/// for a record that they cannot read unless `damaged` says otherwise. An object without "saveDatas" has no records.
struct SaveFile {
    std::vector<SaveDataPtr> saveDatas;

    /// The records of a bare array.
    static std::vector<SaveDataPtr> readRecords(const Json& array,
                                                DamagedRecords damaged = DamagedRecords::FailTheRead);
    static SaveFile fromJson(const Json& json, DamagedRecords damaged = DamagedRecords::FailTheRead);

    static SaveFile ReadFromJsonSync(const std::string& text, const std::string& debugName,
                                     JsonSyntax syntax = JsonSyntax::Strict,
                                     DamagedRecords damaged = DamagedRecords::FailTheRead);
    /// On workers.
    static Task<SaveFile> ReadFromJsonAsync(std::string text, std::string debugName,
                                            JsonSyntax syntax = JsonSyntax::Strict,
                                            DamagedRecords damaged = DamagedRecords::FailTheRead);
    /// On the main thread, a hundred records a frame. After a failure, which is logged, the future stays pending.
    static Future<SaveFile> ReadFromJsonUsingRoutineToReduceStackCount(std::string json);

    /// Hands the file's text to `write` record by record, so that it is never held whole.
    void WriteToJson(const std::function<void(std::string_view piece)>& write, bool indent) const;
    std::string WriteToJsonString(bool indent) const;
};

/// One save of a location. It is plain values throughout, so that a worker can write it while play goes on.
struct SaveFiles {
    /// The location's own. The other four are shared by all locations.
    SaveFile mainSave;
    SaveFile characterSelection;
    SaveFile transporter;
    std::shared_ptr<const TimerControllerSaveFile> timers;
    Patients::SaveFile patients;
    /// The records that these ones took the place of as the objects' last good ones. They go with the files, so
    /// that freeing them is the writer's work and not the frame's.
    std::vector<SaveDataPtr> replaced;
    /// Which of the first three still have their records to be put in the order of their ids. A file that is written
    /// back as it was loaded keeps its order.
    struct Unsorted {
        bool mainSave = false;
        bool characterSelection = false;
        bool transporter = false;
    } unsorted;

    /// Orders the records of the files that `unsorted` names by id, keeping the order of equal ones, and clears it.
    void SortRecords();

    /// The records of the first three, in that order.
    std::vector<SaveDataPtr> all() const;
    std::vector<SpawnableObjectId> allSpawnableIds() const;
    std::vector<TemplateAddress> allSpawnableTemplateAdresses() const;
};

/// Whether a spawned object may have a record both in the location's file and in the drawer's, because a later step
/// of setting up the location settles where it is (a character of the character editor's slots, brought back to the
/// drawer while she stood in another location). The editor registers it when the game starts; without it every such
/// pair is an error. Such a character may be in the location's file and the transporter's too, and the load then keeps
/// the transporter's record of her.
using SettledWhenLocationIsSetUp = std::function<bool(const SpawnableObjectId&)>;
void RegisterSettledWhenLocationIsSetUp(SettledWhenLocationIsSetUp settled);
/// False until one is registered.
bool IsSettledWhenLocationIsSetUp(const SpawnableObjectId& id);

/// The records of a save, grouped as the loader needs them.
struct PartitionedSaveFiles {
    explicit PartitionedSaveFiles(std::uint32_t spawnedCount = 0) : spawnedCount(spawnedCount) {}
    /// Of several records of one scene object or one spawned object, the first is kept and the others are logged,
    /// except a drawer's record of an object that the location's file holds too and that is settled later.
    explicit PartitionedSaveFiles(const SaveFiles& sf);

    OrderedMap<SceneObjectId, SaveDataPtr> statics;
    OrderedMap<TemplateAddress, std::vector<SaveDataPtr>> allDynamicsGrouped;
    /// By their parent.
    OrderedMap<SpawnableInstanceId, std::vector<SaveDataPtr>> allNestedGrouped;
    /// The loader enters the nested objects that have no record.
    OrderedMap<Handle<InteractableObjectHolder>, NestedObjectLocation> newNestedObjectsFound;
    /// The loader's progress. It starts at the number of scene records.
    std::uint32_t spawnedCount = 0;
};

} // namespace dv::game
