/*
 * Settles where each visitor of the patients file is, by holding the file's entries against the
 * objects registered in the location, and keeps that picture current as the location changes.
 * `CharactersState::Create` builds the first state from a `SaveFile`, and `ResolveNewState`
 * derives each next one from the state before it and the registry. Both place the visitor first
 * and her things after, since whether she is gone decides, in `relatedOnBuild` and
 * `relatedOnChange`, whether her things go too. The entries' own methods return changed copies,
 * but destroying, moving and spawning act on the location at once. The resolver must hold the
 * location's objects before either runs, since an object it does not find counts as absent.
 */
#include "game/patients/patients_state.h"

#include "core/collections/sequences.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/patients/character_handling.h"
#include "game/saving/object_location.h"
#include "game/saving/object_resolver.h"
#include "kit/calendar/calendar.h"
#include "services/bundles/bundle_cache.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game::Patients {
namespace {

using Related = ICharacterRelatedObjectResult;
using Entry = ICharacterEntryResult;
using FileKind = Whereabouts::Kind;
using RelatedMap = OrderedMap<SpawnableObjectId, Related>;

// The current UTC time on the scale of `spawnedInTimestamp`, counted from `FIRST_MOMENT`.
// `ResolveNewState` stamps a visitor with it when she turns up here after having been nowhere.
std::int64_t nowTicks() {
    return (kit::DateTime(clocks().utcNow()) - kit::FIRST_MOMENT).count();
}

// Does nothing for an object that is already destroyed, so the rules below may call it without
// asking first. The object is unsnapped as part of this, and the purpose is always `ForceDestroy`.
void destroy(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs) {
    if (!init.wasDestroyed()) {
        PatientCharacters().UnsnapAndDestroy(init, commonArgs, Spawning::DeletePurpose::ForceDestroy);
    }
}

/// Gives a visitor that stays where it is the look of its record.
void refresh(const Entry& entry, InteractableObjectBaseInit& init, SpineCharacter& sc,
             const PostLoadInitCommonArgs& commonArgs) {
    if (entry.data) {
        PatientCharacters().UpdateCharacterInSceneOrCharSelectMenu(
            sc, *entry.data, IObjectLocation(SpawnableLocation{entry.id}), commonArgs.clothesSettings(),
            &init.sceneObject(), commonArgs.templatesCache(), false);
    }
}

// Turns the raw record of the file into the resolved one that the state holds, with the visitor's
// template for reference. Null means that she cannot be shown at all: the error has been logged
// here, and `Create` leaves her out.
CharacterData resolveRecord(const ICharacterEntryAccordingToPatientsSaveFile& entry,
                            const PostLoadInitCommonArgs& commonArgs, const CharactersState::LogError& logError) {
    // The cast gives null for a record of another kind as well as for none.
    const auto raw = std::dynamic_pointer_cast<const CharacterSaveData>(entry.data);
    const Handle<SpineCharacter> character =
        entry.characterTemplate
            ? GetProperty<SpineCharacter>(entry.characterTemplate->interactableObject().properties())
            : Handle<SpineCharacter>();
    // `SaveFile::All` has already dropped entries without a record or without a character's
    // template. What is still caught here is a record that is not a character's, or a template
    // whose character is no `SpineCharacter`.
    if (!raw || !character) {
        logError(format("The patients file has no character record for `{}`.", entry.id.v),
                 ErrorCategory::Critical_SaveError);
        return nullptr;
    }
    const CharacterResolveArgs args{.bundlesCache = commonArgs.bundleCache(),
                                    .templatesCache = commonArgs.templatesCache(),
                                    .logError = logError,
                                    .characterIdForDebug = IObjectLocation(SpawnableLocation{entry.id}),
                                    .limitToDefaults = false,
                                    // What a lost record lacked was told of once, as the file was read.
                                    .logErrorIfValueWereNotSet = !entry.recordLost,
                                    .addCustomizableEnums = true};
    return std::make_shared<const CharacterSaveDataResolved>(raw->Resolve(*character, args));
}

/// Her raw record; where it was lost, with the baby whom the file ties to her and has somewhere, since the record named
/// the baby: a record written without the baby would have the next location that is built take her for nobody's and
/// destroy her. Of the things tied to the visitor, one that is no thing of her luggage and is of a character's template
/// is her baby, who is born with what the baby's template gives.
PropertySaveDataPtr withTheBabyTiedToHer(const ICharacterEntryAccordingToPatientsSaveFile& entry,
                                         const PostLoadInitCommonArgs& commonArgs) {
    const auto raw = std::dynamic_pointer_cast<const CharacterSaveData>(entry.data);
    // A baby is looked for only where one can have been lost: the record was damaged, it names no
    // baby now, and the luggage was read whole. With unread luggage, a tied character could not be
    // told from a piece of it. In the other cases the record goes through unchanged.
    if (!entry.recordLost || !entry.luggageAsWritten.isNull() || !raw || raw->maybeBaby) {
        return entry.data;
    }
    // Empty character data is passed, so the list has the ids of the luggage alone and no baby.
    const std::vector<SpawnableObjectId> luggage = CharactersState::GetNeededRelatedObjects(entry.maybeLuggage, {});
    for (const auto& [id, related] : entry.relatedObjects) {
        // Something that is nowhere needs no rescue, and the visitor's own id or a piece of her
        // luggage cannot be her baby.
        if (related.where.kind == FileKind::NotSpawnedIn || id == entry.id || Contains(luggage, id)) {
            continue;
        }
        const auto holder = commonArgs.bundleCache().Load<InteractableObjectHolder>(id.templateAddress, false);
        if (!holder || !GetProperty<ICharacterProperty>(holder->interactableObject().properties())) {
            continue;
        }
        // The record is shared and const, so the baby is added to a copy. The first tied character
        // that fits is taken, in the order of the file.
        auto withHer = makeShared<CharacterSaveData>(*raw);
        withHer->maybeBaby = BabySaveData{id.instanceId, id.templateAddress.v, makeShared<CharacterSaveData>()};
        return withHer;
    }
    return entry.data;
}

/// The object tied to a visitor, when a location is built: rule by rule, what it was saved as against what the
/// registry holds. None drops it from the visitor.
Option<Related> relatedOnBuild(const SpawnableObjectId& id, const Whereabouts& saved, bool stillRelated, bool deleted,
                               const PostLoadInitCommonArgs& commonArgs) {
    // Null when the registry has no such object or it is already destroyed, so each rule below
    // treats both as absent. `deleted` speaks of the visitor, not of this object: it says that she
    // is not to be found where her things could stay with her.
    const Handle<InteractableObjectBaseInit> init =
        CharactersState::GetSceneStateForObjectRelatedToCharacter(id, *commonArgs.resolver);
    const bool inDrawer = init && init->isInCharacterSelection();
    // An object that is still needed is remembered as being nowhere, so the tie survives without
    // an object; one that is no longer needed is forgotten.
    const auto nowhereIfRelated = [&]() -> Option<Related> {
        return stillRelated ? Some(Related::notSpawned(id)) : None;
    };
    switch (saved.kind) {
    case FileKind::InTransporter:
        // The transporter and the character selection exclude each other, so the object is
        // destroyed. In `Create`, a visitor with the same contradiction is kept where she stands.
        if (init && inDrawer) {
            Log::Error("Related object saved in transporter cannot be also in character selection!",
                       &init->sceneObject());
            destroy(*init, commonArgs);
            return nowhereIfRelated();
        }
        // Outside the character selection, a thing from the transporter follows the same rules as
        // one saved in this scene.
        [[fallthrough]];
    case FileKind::InThisScene:
        if (!init) {
            return nowhereIfRelated();
        }
        // All three must hold for the object to stay. A suitcase saved in this scene, still in her
        // luggage, stays if she is here; if `deleted` is true it is destroyed below and kept as
        // not spawned.
        if (!inDrawer && stillRelated && !deleted) {
            return Related::inObjectResolver(id, init);
        }
        destroy(*init, commonArgs);
        return nowhereIfRelated();
    case FileKind::InCharacterSelection:
        if (!init) {
            return nowhereIfRelated();
        }
        if (stillRelated && !deleted) {
            // The file says character selection but the object lies in the scene, so it is moved
            // there and not made anew.
            if (!inDrawer) {
                PatientCharacters().MoveToCharSelectionMenu(*init, commonArgs);
            }
            return Related::inObjectResolver(id, init);
        }
        destroy(*init, commonArgs);
        return nowhereIfRelated();
    case FileKind::InOtherScene:
        // The file places the object elsewhere, so one found here under the same id is a second
        // copy and goes. The tie is kept even if she no longer needs the object, since the other
        // location has it.
        if (init) {
            destroy(*init, commonArgs);
        }
        return Related::inOtherScene(id, saved.currentSceneAddress.value);
    case FileKind::NotSpawnedIn:
        // The file has it nowhere, and the file wins over the registry. This is also the path of a
        // needed thing that the file does not list, as `matchRelated` hands it in with a default
        // `Whereabouts`.
        if (init) {
            destroy(*init, commonArgs);
        }
        return nowhereIfRelated();
    }
    throw UnmatchedCase(saved.kind);
}

/// The object tied to a visitor, after the location has changed.
Option<Related> relatedOnChange(const Related& before, bool stillRelated, bool deleted,
                                const PostLoadInitCommonArgs& commonArgs) {
    // Unlike `relatedOnBuild`, this starts from the previous state and not from the file, and
    // takes the registry as the truth about what has happened since.
    const Handle<InteractableObjectBaseInit> init =
        CharactersState::GetSceneStateForObjectRelatedToCharacter(before.id, *commonArgs.resolver);
    const bool inDrawer = init && init->isInCharacterSelection();
    switch (before.kind) {
    case Related::Kind::InObjectResolver:
        if (!init) {
            return stillRelated ? Some(Related::notSpawned(before.id)) : None;
        }
        if (stillRelated && !deleted) {
            return Related::inObjectResolver(before.id, init);
        }
        // When she is gone, her thing goes too, even one she no longer needs, unless that one lies
        // in the character selection. An unneeded one is still returned as not spawned here, and
        // the next update drops it, since by then no object is found for it.
        if (deleted && (stillRelated || !inDrawer)) {
            destroy(*init, commonArgs);
            return Related::notSpawned(before.id);
        }
        // The object itself is left where it is and only its tie to her ends, as for a thing she
        // no longer needs while she is still present.
        return None;
    case Related::Kind::InOtherScene:
        // The thing has arrived from the other location. If she is gone it is destroyed, and the
        // entry keeps pointing to the other scene.
        if (init && stillRelated) {
            if (!deleted) {
                return Related::inObjectResolver(before.id, init);
            }
            destroy(*init, commonArgs);
        }
        return before;
    case Related::Kind::NotSpawned:
        if (!init) {
            return stillRelated ? Some(before) : None;
        }
        // An object that is no longer needed is released and not destroyed, even when she is gone.
        if (!stillRelated) {
            return None;
        }
        if (!deleted) {
            return Related::inObjectResolver(before.id, init);
        }
        destroy(*init, commonArgs);
        return Related::notSpawned(before.id);
    }
    throw std::out_of_range(format("Patients: cannot update {}.", before.AsString()));
}

/// What a visitor needs, and also every other thing that `saved` ties to her while which of them are hers cannot be
/// known: those would be destroyed as nobody's else.
template <class Saved>
std::vector<SpawnableObjectId> neededOrSaved(std::vector<SpawnableObjectId> needed,
                                             const OrderedMap<SpawnableObjectId, Saved>& saved, bool knowsHerThings) {
    // Putting the saved ids on the list makes `matchRelated` pass `stillRelated` as true for each
    // of them. Ids already listed are not repeated: needed [a, b] and saved {b, c} give [a, b, c].
    if (!knowsHerThings) {
        for (const auto& [id, before] : saved) {
            if (std::ranges::find(needed, id) == needed.end()) {
                needed.push_back(id);
            }
        }
    }
    return needed;
}

/// Those that are needed and were not listed come last, as if they had been nowhere.
template <class Saved, class Resolve>
RelatedMap matchRelated(const OrderedMap<SpawnableObjectId, Saved>& saved, const std::vector<SpawnableObjectId>& needed,
                        const Resolve& resolve, const std::function<Saved(const SpawnableObjectId&)>& nowhere) {
    // With saved {a, b} and needed [b, c], `resolve` gets a as no longer related, b as related,
    // and c as related with the value from `nowhere`. The result has them in the order a, b, c,
    // without those for which it gave None. `resolve` may destroy or move objects, so this is more
    // than a lookup.
    RelatedMap result;
    const auto keep = [&](const SpawnableObjectId& id, const Option<Related>& related) {
        if (related) {
            result.set(id, *related);
        }
    };
    for (const auto& [id, before] : saved) {
        keep(id, resolve(id, before, std::ranges::find(needed, id) != needed.end()));
    }
    for (const SpawnableObjectId& id : needed) {
        if (!saved.contains(id)) {
            keep(id, resolve(id, nowhere(id), true));
        }
    }
    return result;
}

// Order does not count. Keys are unique, so equal sizes and a match in `b` for each key of `a` are
// enough, and `b` need not be walked as well.
template <class K, class V>
bool sameMaps(const OrderedMap<K, V>& a, const OrderedMap<K, V>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [key, value] : a) {
        const V* other = b.find(key);
        if (!other || !(*other == value)) {
            return false;
        }
    }
    return true;
}

} // namespace

// One object tied to a visitor

std::string ICharacterRelatedObjectResult::AsString() const {
    switch (kind) {
    case Kind::InObjectResolver:
        return "InObjectResolver(" + (init ? init->name() : std::string("gone")) + ")";
    case Kind::InOtherScene:
        return "InOtherScene(" + sceneAddress + ")";
    case Kind::NotSpawned:
        return "NotSpawned()";
    }
    throw UnmatchedCase(kind);
}

// One visitor

Entry ICharacterEntryResult::WithOrder(int value) const {
    Entry copy = *this;
    copy.order = value;
    return copy;
}

// The ties in `relatedObjects` are left as they were; the next `ResolveNewState` matches them
// against the new luggage.
Entry ICharacterEntryResult::WithMaybeLuggage(std::vector<SaveDataPtr> value) const {
    Entry copy = *this;
    copy.maybeLuggage = std::move(value);
    // The unread original must go, since `SaveEntry::toJson` writes it in place of `maybeLuggage`
    // and the new luggage would not reach the file. Clearing it also lets `ResolveNewState` drop
    // ties again that she does not need.
    copy.luggageAsWritten = Json();
    return copy;
}

// Ignored for a visitor who is nowhere, whose timestamp stays as it is. For the others None is
// stored as 0.
Entry ICharacterEntryResult::WithMaybeSpawnedInTimestamp(Option<std::int64_t> value) const {
    Entry copy = *this;
    if (kind != Kind::NotSpawned) {
        copy.spawnedInTimestamp = value.GetOrElse(0);
    }
    return copy;
}

// The three `As...` methods change the place of a visitor and keep her record, order, luggage and
// ties. Each resets the fields that belong to the other kinds.
Entry ICharacterEntryResult::AsInObjectResolver(Handle<InteractableObjectBaseInit> found,
                                                Handle<SpineCharacter> character, std::int64_t timestamp) const {
    Entry copy = *this;
    copy.kind = Kind::InObjectResolver;
    copy.init = std::move(found);
    copy.sc = std::move(character);
    // `operator==` compares the address whatever the kind is, so one left over from another scene
    // would make two equal entries differ.
    copy.sceneAddress.clear();
    copy.spawnedInTimestamp = timestamp;
    return copy;
}

Entry ICharacterEntryResult::AsInOtherScene(std::string address, std::int64_t timestamp) const {
    Entry copy = *this;
    copy.kind = Kind::InOtherScene;
    // She is not in this location, so no handle to an object of it may stay behind in the entry.
    copy.init = {};
    copy.sc = {};
    copy.sceneAddress = std::move(address);
    copy.spawnedInTimestamp = timestamp;
    return copy;
}

Entry ICharacterEntryResult::AsNotSpawned() const {
    Entry copy = *this;
    copy.kind = Kind::NotSpawned;
    copy.init = {};
    copy.sc = {};
    copy.sceneAddress.clear();
    // Nowhere means no time of arrival. `ResolveNewState` gives a new one when she is next found
    // here.
    copy.spawnedInTimestamp = 0;
    return copy;
}

// Spawns either the whole luggage or nothing: None means that there is none, or that one of its
// records was refused. All records are checked before anything is destroyed or spawned, so a
// refusal leaves the location untouched.
Option<Spawning::SpawnedGroup> ICharacterEntryResult::TrySpawnLuggage(Vector3 worldPosition,
                                                                      const PostLoadInitCommonArgs& commonArgs,
                                                                      Handle<Transform> uiParent) const {
    if (maybeLuggage.empty()) {
        return None;
    }
    // Luggage is spawned things of its own. A record that names a piece of the location's scene, or the visitor
    // herself, as a damaged file may, would be laid over that piece, or take her place: nothing of it is spawned.
    for (const SaveDataPtr& record : maybeLuggage) {
        const IObjectId& luggageId = record->GetLocation().GetObjectId();
        if (!luggageId.AsSpawnableObjectId() || luggageId == IObjectId(id)) {
            Log::Error(format("The luggage of `{}` names `{}`, which is no thing of its own.", id.v, luggageId));
            return None;
        }
    }
    Spawning::GroupOptions options;
    // Under a UI parent the luggage gets new ids, so it can exist beside the objects that hold the
    // real ones, and none of those has to be destroyed.
    if (uiParent) {
        options.uiSettingsOpt = Spawning::UiSettings{uiParent, true};
        options.generateNewIds = true;
    } else {
        // The luggage keeps its ids, so whatever still lives under them, such as the luggage of an earlier visit,
        // goes first: the registry would refuse the new objects, and unregistered copies would stay behind.
        for (const SaveDataPtr& record : maybeLuggage) {
            if (const auto found = commonArgs.resolver->TryGetObjectById(record->GetLocation().GetObjectId())) {
                destroy(*found, commonArgs);
            }
        }
    }
    return Spawning::SpawnObjectWithSnappedObjects(maybeLuggage, worldPosition, commonArgs, options);
}

// Gives a visitor another record, and another template if `templateAddress` differs from that of
// her id. With the same template she is changed in place; with another one her object is destroyed
// and spawned again under the same id, in the same place.
Entry ICharacterEntryResult::WithSaveData_editorOnly(const CharacterData& saveData,
                                                     const PostLoadInitCommonArgs* commonArgs,
                                                     const TemplateAddress& templateAddress) const {
    Entry copy = *this;
    copy.data = saveData;
    // She has no object here to change, so the new record in the copy is enough.
    if (kind != Kind::InObjectResolver) {
        return copy;
    }
    if (!commonArgs) {
        Log::Error("commonArgs not provided, cannot update character in scene. This should not happen!");
        // Returns the old entry and not the copy, so that the state does not claim a look that her
        // object in the scene does not have.
        return *this;
    }
    if (id.templateAddress == templateAddress) {
        if (init && sc && saveData) {
            PatientCharacters().UpdateCharacterInSceneOrCharSelectMenu(
                *sc, *saveData, IObjectLocation(SpawnableLocation{id}), commonArgs->clothesSettings(),
                &init->sceneObject(), commonArgs->templatesCache(), true);
        }
        return copy;
    }
    // Her place must be read before the object is destroyed, since the new one is put there.
    // Without an old object the position is a default `Vector3`.
    const bool wasInDrawer = init && init->isInCharacterSelection();
    const Vector3 position = init ? init->position3D() : Vector3();
    if (init) {
        destroy(*init, *commonArgs);
    }
    const auto spawned = PatientCharacters().SpawnInScene(templateAddress, id, *commonArgs);
    if (!spawned) {
        // The old object is already gone at this point, so after a failed spawn she is nowhere.
        return copy.AsNotSpawned();
    }
    if (wasInDrawer) {
        PatientCharacters().MoveToCharSelectionMenu(*spawned->init, *commonArgs);
    } else {
        spawned->init->getTransform().SetPosition3D(position);
    }
    // The timestamp is kept, since an exchange of her object is no new arrival.
    return copy.AsInObjectResolver(spawned->init, spawned->sc, spawnedInTimestamp);
}

std::string ICharacterEntryResult::AsString() const {
    switch (kind) {
    case Kind::InObjectResolver:
        return "InObjectResolver(" + (init ? init->name() : std::string("gone")) + ")";
    case Kind::InOtherScene:
        return "InOtherScene(" + sceneAddress + ")";
    case Kind::NotSpawned:
        return "NotSpawned()";
    }
    throw UnmatchedCase(kind);
}

// The long form for logs, with record and luggage as JSON; `AsString` gives just the kind and the
// place. A missing object or record is printed as null.
std::string ICharacterEntryResult::ToString() const {
    std::string related;
    for (const auto& [relatedId, object] : relatedObjects) {
        related += (related.empty() ? "" : ", ") + relatedId.v + ": " + object.AsString();
    }
    const std::string initialScene = initialSceneAddress ? initialSceneAddress->value : "null";
    const std::string record = data ? SerializedInteractableConverter::WriteJson(data->ToSaveData()).write() : "null";
    const std::string luggage =
        maybeLuggage.empty() ? "None" : Json::array(ToVector(maybeLuggage, [](const SaveDataPtr& item) {
                                            return SaveDataConverter::WriteJson(*item);
                                        })).write();
    switch (kind) {
    case Kind::InObjectResolver:
        return format("InObjectResolver(initialSceneAddress: {}, init: {}, sc: {}, order: {}, maybeLuggage: {}, "
                      "spawnedInTimestamp: {}, data: {}, relatedObjects: {{{}}})",
                      initialScene, init ? init->name() : "null", sc ? "SpineCharacter" : "null", order, luggage,
                      spawnedInTimestamp, record, related);
    case Kind::InOtherScene:
        return format("InOtherScene(initialSceneAddress: {}, sceneAddress: {}, id: {}, data: {}, order: {}, "
                      "maybeLuggage: {}, spawnedInTimestamp: {}, relatedObjects: {{{}}})",
                      initialScene, sceneAddress, id.v, record, order, luggage, spawnedInTimestamp, related);
    case Kind::NotSpawned:
        return format("NotSpawned(initialSceneAddress: {}, id: {}, data: {}, order: {}, maybeLuggage: {}, "
                      "relatedObjects: {{{}}})",
                      initialScene, id.v, record, order, luggage, related);
    }
    throw UnmatchedCase(kind);
}

// Records are compared by content when the pointers differ, so one that was resolved anew with the
// same values counts as equal. A null record equals only another null one.
bool ICharacterEntryResult::operator==(const ICharacterEntryResult& other) const {
    return kind == other.kind && initialSceneAddress == other.initialSceneAddress && id == other.id &&
           init == other.init && sc == other.sc && sceneAddress == other.sceneAddress &&
           (data == other.data || (data && other.data && *data == *other.data)) && order == other.order &&
           maybeLuggage == other.maybeLuggage && luggageAsWritten == other.luggageAsWritten &&
           spawnedInTimestamp == other.spawnedInTimestamp && sameMaps(relatedObjects, other.relatedObjects);
}

// All of them

std::size_t CharactersState::spawnedCount() const {
    std::size_t count = 0;
    for (const auto& [id, entry] : patients) {
        count += entry.maybeSpawnedInTimestamp().isSome() ? 1 : 0;
    }
    return count;
}

// Beyond building the state, this brings the location in line with the file: it destroys second
// copies, moves objects to the character selection and spawns a visitor who is missing there. For
// each visitor the record comes first, then her place, then her things.
CharactersState CharactersState::Create(const PostLoadInitCommonArgs& postLoadArgs, const SaveFile& saveFile,
                                        const LogError& logError) {
    const SceneAddress& here = postLoadArgs.gameSceneSettings().sceneAddress();
    CharactersState state;
    for (ICharacterEntryAccordingToPatientsSaveFile file : saveFile.All(postLoadArgs.bundleCache(), logError, here)) {
        // Must come before the record is resolved, because `GetNeededRelatedObjects` finds the
        // baby through the resolved record.
        file.data = withTheBabyTiedToHer(file, postLoadArgs);
        Entry entry;
        entry.initialSceneAddress = file.initialSceneAddress;
        entry.id = file.id;
        entry.data = resolveRecord(file, postLoadArgs, logError);
        // She is left out of the state, and neither she nor her things in the location are
        // touched.
        if (!entry.data) {
            continue;
        }
        entry.order = file.order;
        entry.maybeLuggage = file.maybeLuggage;
        entry.luggageAsWritten = file.luggageAsWritten;

        // None also for an object under her id that is no `SpineCharacter` or is already
        // destroyed.
        const auto found = GetSceneStateForCharacter(file.id, *postLoadArgs.resolver);
        const bool inDrawer = found && found->first->isInCharacterSelection();
        // May be called only when `found` has a value. It copies `entry`, so the fields above must
        // be set before.
        const auto standing = [&] {
            return entry.AsInObjectResolver(found->first, found->second, file.spawnedInTicks);
        };
        // Assumed until a case below places her. If she is not found where the file has her, it
        // stays true, and `relatedOnBuild` then destroys the things of hers saved in this scene.
        bool deleted = true;
        switch (file.where.kind) {
        // A visitor who is here already was restored from her own record, as she was left: the record of the file,
        // which play never changes, would dress her again in what was taken off her, which lies here too, and take
        // off what she was given, which would be lost. Only a visitor who is made anew takes the file's look.
        case FileKind::InThisScene:
            if (found && !inDrawer) {
                entry = standing();
                deleted = false;
            } else if (found) {
                // The file has her in the scene, but her object is in the character selection. It
                // is destroyed and not moved, and `deleted` stays true, so her things here go with
                // it.
                destroy(*found->first, postLoadArgs);
            }
            break;
        case FileKind::InCharacterSelection:
            if (found) {
                if (!inDrawer) {
                    PatientCharacters().MoveToCharSelectionMenu(*found->first, postLoadArgs);
                }
                entry = standing();
                deleted = false;
            } else if (const auto spawned =
                           PatientCharacters().SpawnInScene(file.id.templateAddress, file.id, postLoadArgs)) {
                // The drawer's own file lost it: it comes back as the patients file has it.
                refresh(entry, *spawned->init, *spawned->sc, postLoadArgs);
                // If the spawn fails, this branch is not entered and she counts as deleted.
                PatientCharacters().MoveToCharSelectionMenu(*spawned->init, postLoadArgs);
                entry = entry.AsInObjectResolver(spawned->init, spawned->sc, file.spawnedInTicks);
                deleted = false;
            }
            break;
        case FileKind::InTransporter:
            if (found && inDrawer) {
                Log::Error("Character saved in transporter cannot be also in character selection!",
                           &found->first->sceneObject());
                // The contradiction is logged, but she is kept where she stands, and her things
                // with her.
                entry = standing();
                deleted = false;
            } else if (found) {
                entry = standing();
                deleted = false;
            }
            break;
        case FileKind::InOtherScene:
            if (found) {
                destroy(*found->first, postLoadArgs);
            }
            entry = entry.AsInOtherScene(file.where.currentSceneAddress.value, file.spawnedInTicks);
            // Being elsewhere is not being gone. If no copy of her was here, `deleted` is false,
            // and a suitcase she left in this scene stays and remains tied to her. If a copy was
            // found and destroyed, the things that go with it are removed too.
            deleted = found.isSome();
            break;
        case FileKind::NotSpawnedIn:
            if (found) {
                destroy(*found->first, postLoadArgs);
            }
            break;
        default:
            throw UnmatchedCase(file.where.kind);
        }

        // Runs after the switch, since the rules for her things need the final `deleted`. If her
        // record or luggage was damaged, `neededOrSaved` treats each thing that the file ties to
        // her as needed.
        entry.relatedObjects = matchRelated<ICharacterRelatedObjectAccordingToPatientsSaveFile>(
            file.relatedObjects,
            neededOrSaved(GetNeededRelatedObjects(entry.maybeLuggage, entry.data), file.relatedObjects,
                          file.knowsHerThings()),
            [&](const SpawnableObjectId& id, const ICharacterRelatedObjectAccordingToPatientsSaveFile& saved,
                bool stillRelated) { return relatedOnBuild(id, saved.where, stillRelated, deleted, postLoadArgs); },
            [](const SpawnableObjectId& id) { return ICharacterRelatedObjectAccordingToPatientsSaveFile{id, {}}; });
        state.patients.set(file.id, std::move(entry));
    }
    return state;
}

// Returns a new state and leaves this one as it is, though `relatedOnChange` may destroy objects
// in the location. The file is not read again.
CharactersState CharactersState::ResolveNewState(const PostLoadInitCommonArgs& commonArgs) const {
    CharactersState next;
    for (const auto& [id, before] : patients) {
        const auto found = GetSceneStateForCharacter(id, *commonArgs.resolver);
        Entry entry = before;
        // True when she ends up nowhere. A visitor in another scene is not deleted, so her things
        // here may stay.
        bool deleted = false;
        switch (before.kind) {
        case Entry::Kind::InObjectResolver:
            if (found) {
                // The handles are taken from the registry again, since another object may live
                // under her id by now. The timestamp stays.
                entry = before.AsInObjectResolver(found->first, found->second, before.spawnedInTimestamp);
            } else {
                entry = before.AsNotSpawned();
                deleted = true;
            }
            break;
        case Entry::Kind::InOtherScene:
            // She has come here from the other scene and keeps the timestamp of that visit. If she
            // is not found, the entry stays as it was.
            if (found) {
                entry = before.AsInObjectResolver(found->first, found->second, before.spawnedInTimestamp);
            }
            break;
        case Entry::Kind::NotSpawned:
            if (found) {
                // The one change that counts as a new arrival and gets the current time.
                entry = before.AsInObjectResolver(found->first, found->second, nowTicks());
            } else {
                deleted = true;
            }
            break;
        default:
            throw std::out_of_range(format("Patients: cannot update {}.", before.AsString()));
        }
        // While her luggage could not be read whole, each thing tied to her before counts as
        // needed, so none of them is let go.
        entry.relatedObjects = matchRelated<Related>(
            before.relatedObjects,
            neededOrSaved(GetNeededRelatedObjects(entry.maybeLuggage, entry.data), before.relatedObjects,
                          entry.luggageAsWritten.isNull()),
            [&](const SpawnableObjectId&, const Related& previous, bool stillRelated) {
                return relatedOnChange(previous, stillRelated, deleted, commonArgs);
            },
            [](const SpawnableObjectId& relatedId) { return Related::notSpawned(relatedId); });
        next.patients.set(id, std::move(entry));
    }
    return next;
}

// None if no object is registered under the id, if it is already destroyed, or if it has no
// `SpineCharacter`. When there is a value, both handles are set, so callers use them without a
// check.
Option<std::pair<Handle<InteractableObjectBaseInit>, Handle<SpineCharacter>>>
CharactersState::GetSceneStateForCharacter(const SpawnableObjectId& id, const ObjectResolver& objectResolver) {
    const Handle<InteractableObjectBaseInit> found = objectResolver.TryGetObjectById(id);
    if (!found || found->wasDestroyed()) {
        return None;
    }
    const Handle<SpineCharacter> character = found->GetProperty<SpineCharacter>();
    return character ? Some(std::pair(found, character)) : None;
}

Handle<InteractableObjectBaseInit>
CharactersState::GetSceneStateForObjectRelatedToCharacter(const SpawnableObjectId& id, const ObjectResolver& resolver) {
    const Handle<InteractableObjectBaseInit> found = resolver.TryGetObjectById(id);
    // The registry can still return an object that has been destroyed; it is treated as absent.
    return found && !found->wasDestroyed() ? found : Handle<InteractableObjectBaseInit>();
}

// The ids of the things that belong to her: the luggage in its order, then the baby. A record that
// names a piece of the scene has no spawnable id and is skipped. Null `data` simply adds no baby.
std::vector<SpawnableObjectId> CharactersState::GetNeededRelatedObjects(std::span<const SaveDataPtr> maybeLuggage,
                                                                        const CharacterData& data) {
    std::vector<SpawnableObjectId> needed;
    for (const SaveDataPtr& record : maybeLuggage) {
        if (const Option<SpawnableObjectId> id = record->GetLocation().GetObjectId().AsSpawnableObjectId()) {
            needed.push_back(*id);
        }
    }
    if (data && data->maybeBaby) {
        needed.emplace_back(data->maybeBaby->babyTemplate.address(), data->maybeBaby->instanceId);
    }
    return needed;
}

// The order in which the visitors are listed makes no difference.
bool CharactersState::operator==(const CharactersState& other) const {
    return sameMaps(patients, other.patients);
}

std::string CharactersState::ToString() const {
    std::string text = "CharactersState(";
    bool first = true;
    for (const auto& [id, entry] : patients) {
        // `std::exchange` gives true once and false afterwards, so the first entry gets no
        // separator: "a: NotSpawned(), b: InOtherScene(x)".
        text += (std::exchange(first, false) ? "" : ", ") + id.v + ": " + entry.AsString();
    }
    return text + ")";
}

} // namespace dv::game::Patients
