#pragma once

// Where each visitor of the house is while a location runs. A visitor is one object at a time: in this location's
// scene or drawer, in another location, in the transporter, or nowhere. The two rules here match the patients file,
// and then every change of the location, with what the location really holds, and put right what disagrees.

#include "core/values/option_queries.h"
#include "game/patients/patients_save_file.h"
#include "game/saving/spawning.h"

namespace dv::game {
struct CharacterSaveDataResolved;
class SpineCharacter;
} // namespace dv::game

namespace dv::game::Patients {

using CharacterData = std::shared_ptr<const CharacterSaveDataResolved>;

/// The live state of one object tied to a visitor: a piece of its luggage, or its baby.
struct ICharacterRelatedObjectResult {
    enum class Kind { InObjectResolver = 0, InOtherScene = 1, NotSpawned = 2 };

    Kind kind = Kind::NotSpawned;
    SpawnableObjectId id;
    /// Only for `InObjectResolver`.
    Handle<InteractableObjectBaseInit> init;
    /// Only for `InOtherScene`.
    std::string sceneAddress;

    static ICharacterRelatedObjectResult inObjectResolver(const SpawnableObjectId& id,
                                                          Handle<InteractableObjectBaseInit> init) {
        return {Kind::InObjectResolver, id, std::move(init), {}};
    }
    static ICharacterRelatedObjectResult inOtherScene(const SpawnableObjectId& id, std::string sceneAddress) {
        return {Kind::InOtherScene, id, {}, std::move(sceneAddress)};
    }
    static ICharacterRelatedObjectResult notSpawned(const SpawnableObjectId& id) { return {Kind::NotSpawned, id}; }

    std::string AsString() const;
    bool operator==(const ICharacterRelatedObjectResult&) const = default;
};

/// The live state of one visitor. Every case keeps what the file said of it: where it belongs, its record, its place
/// in the queue and its luggage.
struct ICharacterEntryResult {
    enum class Kind { InObjectResolver = 0, InOtherScene = 1, NotSpawned = 2 };

    Kind kind = Kind::NotSpawned;
    /// None for a visitor that belongs nowhere.
    Option<SceneAddress> initialSceneAddress;
    /// Kept also for an object that has gone, so that the visitor is always known by it.
    SpawnableObjectId id;
    /// Only for `InObjectResolver`: its object in this location, in the scene or in the drawer.
    Handle<InteractableObjectBaseInit> init;
    Handle<SpineCharacter> sc;
    /// Only for `InOtherScene`.
    std::string sceneAddress;
    CharacterData data;
    int order = 0;
    std::vector<SaveDataPtr> maybeLuggage;
    /// Null unless a part of her luggage could not be read: then what the file had, which is written back as it stood,
    /// and every thing tied to her stays hers.
    Json luggageAsWritten;
    /// UTC ticks; it counts only for the cases that are somewhere.
    std::int64_t spawnedInTimestamp = 0;
    OrderedMap<SpawnableObjectId, ICharacterRelatedObjectResult> relatedObjects;

    Option<std::int64_t> maybeSpawnedInTimestamp() const { return Opt(kind != Kind::NotSpawned, spawnedInTimestamp); }
    ICharacterEntryResult WithOrder(int value) const;
    ICharacterEntryResult WithMaybeLuggage(std::vector<SaveDataPtr> value) const;
    /// One that is nowhere has no time, and stays as it is.
    ICharacterEntryResult WithMaybeSpawnedInTimestamp(Option<std::int64_t> value) const;
    /// The same visitor with `InObjectResolver` for `found`, or `InOtherScene`, or nowhere.
    ICharacterEntryResult AsInObjectResolver(Handle<InteractableObjectBaseInit> found, Handle<SpineCharacter> character,
                                             std::int64_t timestamp) const;
    ICharacterEntryResult AsInOtherScene(std::string address, std::int64_t timestamp) const;
    ICharacterEntryResult AsNotSpawned() const;

    /// Spawns its luggage at `worldPosition`, without falling. Under a user-interface parent it gets new ids; else it
    /// keeps those of its records, and whatever lives under them now is destroyed first. None without luggage.
    Option<Spawning::SpawnedGroup> TrySpawnLuggage(Vector3 worldPosition, const PostLoadInitCommonArgs& commonArgs,
                                                   Handle<Transform> uiParent = {}) const;
    /// The same visitor with another record. A visitor of this location takes the look where it is, or is replaced by
    /// one of the other template; without common arguments it stays as it was, after an error.
    ICharacterEntryResult WithSaveData_editorOnly(const CharacterData& saveData,
                                                  const PostLoadInitCommonArgs* commonArgs,
                                                  const TemplateAddress& templateAddress) const;

    /// "InObjectResolver(name)", "InOtherScene(address)" or "NotSpawned()".
    std::string AsString() const;
    std::string ToString() const;
    bool operator==(const ICharacterEntryResult& other) const;
};

/// Every visitor of the file, by its id. A new state is made for every change.
class CharactersState {
public:
    using LogError = SaveFile::LogError;

    OrderedMap<SpawnableObjectId, ICharacterEntryResult> patients;

    std::size_t spawnedCount() const;
    std::size_t notSpawnedCount() const { return patients.size() - spawnedCount(); }
    CharactersState WithPatients(OrderedMap<SpawnableObjectId, ICharacterEntryResult> value) const {
        return {std::move(value)};
    }
    CharactersState Copy(Option<OrderedMap<SpawnableObjectId, ICharacterEntryResult>> value = None) const {
        return {value ? std::move(*value) : patients};
    }

    /// When a location is built: the file against what the location holds. What stands where the file says it must
    /// not is destroyed, and what the file has in the drawer but the location lacks is spawned there.
    static CharactersState Create(const PostLoadInitCommonArgs& postLoadArgs, const SaveFile& saveFile,
                                  const LogError& logError);
    /// After objects have come or gone.
    CharactersState ResolveNewState(const PostLoadInitCommonArgs& commonArgs) const;

    /// What the registry holds under a visitor's id; not found unless that object is a character.
    static Option<std::pair<Handle<InteractableObjectBaseInit>, Handle<SpineCharacter>>>
    GetSceneStateForCharacter(const SpawnableObjectId& id, const ObjectResolver& objectResolver);
    static Handle<InteractableObjectBaseInit> GetSceneStateForObjectRelatedToCharacter(const SpawnableObjectId& id,
                                                                                       const ObjectResolver& resolver);
    /// Its luggage's objects in the order of their records, then its baby.
    static std::vector<SpawnableObjectId> GetNeededRelatedObjects(std::span<const SaveDataPtr> maybeLuggage,
                                                                  const CharacterData& data);

    std::string ToString() const;
    bool operator==(const CharactersState& other) const;
};

} // namespace dv::game::Patients
