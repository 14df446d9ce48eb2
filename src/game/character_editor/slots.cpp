/*
 * Reconciles what the character editor's save file says of a slot with the character that a
 * location holds under that slot's ids, and carries the outcome back into the file. On load, each
 * slot of the file becomes one live result; in a location this can destroy, move or spawn
 * characters, in the menu it does not touch the world. Later changes of the registry or edits in
 * the editor give new results, which stand at the same index as their slot. Copies of a spawned
 * result share one record of the look, which has to be taken before the character is destroyed.
 * Slots that the file could not tell of are tracked apart, so that saving does not turn them into
 * empty ones.
 */
#include "game/character_editor/slots.h"

#include "core/values/unmatched_case.h"
#include "engine/storage/data_folder.h"
#include "game/camera/camera_controller.h"
#include "game/character_editor/form_data.h"
#include "game/characters/character.h"
#include "game/clothing/clothes_settings.h"
#include "game/dragging/hand_held_interface.h"
#include "game/drawer/character_selection.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_location.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/re_snap_union.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {
namespace {

using FileSays = ICharacterSlotAccordingToCharEditorSaveFile;
using SceneHolds = ICharacterSlotAccordingToThisScene;
using Result = ICharacterSlotResult;
using Tab = CharacterEditorTabData::Instance;

constexpr auto FORCE_DESTROY = Spawning::DeletePurpose::ForceDestroy;

// The id is built from the slot and the template together, so a slot has to be looked up once for
// each form to find whoever stands under it.
SpawnableLocation slotLocation(int idx, const TemplateAddress& templateAddress) {
    return {CharacterEditorSaveFile::CharacterId(idx, templateAddress)};
}

std::string sceneAddressOf(const PostLoadInitCommonArgs& commonArgs) {
    return commonArgs.gameSceneSettings().sceneAddress().value;
}

/// Gives a character found or spawned for slot `idx` the look of the slot.
void applyLook(const SceneHolds::InObjectResolver& found, const CharacterEditorSaveDataResolved& entry, int idx,
               const PostLoadInitCommonArgs& commonArgs) {
    // Both handles of `found` are dereferenced here, so a caller must have a character at hand.
    // The template in the location comes from the entry, not from `found`; callers make sure
    // beforehand that the two agree.
    Tab::UpdateCharacterInSceneOrCharSelectMenu(
        *found.sc, *entry.data, IObjectLocation(slotLocation(idx, entry.template_.address())),
        commonArgs.clothesSettings(), &found.init->sceneObject(), commonArgs.templatesCache(), true);
}

/// The record that a slot keeps of a character in the world: its look, without what it holds or stands on there.
std::shared_ptr<const CharacterSaveDataResolved> lookOf(const SpineCharacter& character) {
    return std::make_shared<const CharacterSaveDataResolved>(character.CreateSaveData2(false, true).standingAlone());
}

// The scene knows nothing of the date, so the caller brings it. Making the result also takes the
// first record of the look, which is why `applyLook` has to come before this call: in the other
// order the record would hold the look from before the change.
Result foundResult(const SceneHolds::InObjectResolver& found, std::int64_t lastModificationAt) {
    return Result::InObjectResolver(found.init, found.sc, found.templateAddress, lastModificationAt);
}

/// Spawns the slot's character under its id, gives it its look and puts it into the drawer.
Result spawnIntoDrawer(const CharacterEditorSaveDataResolved& entry, int idx,
                       const PostLoadInitCommonArgs& commonArgs) {
    const TemplateAddress address = entry.template_.address();
    const auto spawned = Tab::SpawnInScene(address, CharacterEditorSaveFile::CharacterId(idx, address), commonArgs);
    if (!spawned) {
        // The entry travels on in the result, so a character that cannot be spawned keeps her look
        // and is saved as not placed, instead of leaving the slot empty.
        return Result::NotSpawned{entry};
    }
    applyLook(*spawned, entry, idx, commonArgs);
    Tab::MoveToCharSelectionMenu(*spawned->init, commonArgs);
    return foundResult(*spawned, entry.lastModificationAt);
}

void destroy(const SceneHolds::InObjectResolver& found, const PostLoadInitCommonArgs& commonArgs) {
    if (found.init) {
        Tab::UnsnapAndDestroy(*found.init, commonArgs, FORCE_DESTROY);
    }
}

/// What the file and the scene say together, when a location is set up.
Result resolveInLocation(const FileSays& file, const SceneHolds& scene, int idx,
                         const PostLoadInitCommonArgs& commonArgs) {
    const SceneHolds::InObjectResolver* found = scene.AsInObjectResolver();
    // After this check a null `found` can mean just one thing, that nobody of this slot is here.
    // The branches below rely on that.
    if (!found && !std::holds_alternative<SceneHolds::NotFound>(scene.value())) {
        throw UnmatchedCase(scene.value().index());
    }
    // True only together with a `found`, so the branches that test it may dereference `found`
    // without testing it again.
    const bool inDrawer = found && found->init->isInCharacterSelection();
    const auto sameTemplate = [&](const CharacterEditorSaveDataResolved& entry) {
        return found && found->templateAddress == entry.template_.address();
    };
    // In the scene, where it may stay with the same template.
    const auto standing = [&](const CharacterEditorSaveDataResolved& entry) -> Result {
        // Nobody is spawned for a slot that the file places in the scene or the transporter. The
        // entry is kept and waits, and `update` turns it into a spawned result once the registry
        // has her.
        if (!found) {
            return Result::NotSpawned{entry};
        }
        if (!inDrawer && sameTemplate(entry)) {
            applyLook(*found, entry, idx, commonArgs);
            return foundResult(*found, entry.lastModificationAt);
        }
        // She lies in the drawer although the file puts her elsewhere, or she has another
        // template. If the file says template B and template A stands here, A is destroyed and the
        // slot goes on with B's entry, not spawned.
        destroy(*found, commonArgs);
        return Result::NotSpawned{entry};
    };

    if (const auto* here = file.as<FileSays::InThisScene>()) {
        return standing(here->entry);
    }
    if (const auto* riding = file.as<FileSays::InTransporter>()) {
        if (inDrawer) {
            Log::Error("This should not happen, character cannot be in transporter and in char selection at the same "
                       "time.");
            destroy(*found, commonArgs);
            return Result::NotSpawned{riding->entry};
        }
        return standing(riding->entry);
    }
    // The file wins over the scene: an empty slot means that whoever still stands here under its
    // id is to go. That is why `Create` must not bring a slot here that merely could not be read.
    if (file.as<FileSays::Empty>()) {
        if (found) {
            destroy(*found, commonArgs);
        }
        return Result::Empty{};
    }
    // The one case that spawns. A character with the file's template is kept and, if she stands in
    // the location, moved into the drawer; one with another template is destroyed first, so that
    // the slot does not end up with two characters.
    if (const auto* lying = file.as<FileSays::InCharacterSelection>()) {
        if (found && sameTemplate(lying->entry)) {
            applyLook(*found, lying->entry, idx, commonArgs);
            if (!inDrawer) {
                Tab::MoveToCharSelectionMenu(*found->init, commonArgs);
            }
            return foundResult(*found, lying->entry.lastModificationAt);
        }
        if (found) {
            destroy(*found, commonArgs);
        }
        return spawnIntoDrawer(lying->entry, idx, commonArgs);
    }
    // She belongs to another scene now. A character left here would be a second one of the same
    // slot, so it goes, and the result keeps the other scene's address for the next save.
    if (const auto* elsewhere = file.as<FileSays::InOtherScene>()) {
        if (found) {
            destroy(*found, commonArgs);
        }
        return Result::InOtherScene{elsewhere->entry, elsewhere->otherSceneAddress};
    }
    if (const auto* nowhere = file.as<FileSays::NotPlaced>()) {
        if (found) {
            destroy(*found, commonArgs);
        }
        return Result::NotSpawned{nowhere->entry};
    }
    throw UnmatchedCase(file.value().index());
}

/// The template of the slot's character by the file; None for an empty slot.
Option<TemplateAddress> templateInFile(const FileSays& file) {
    // The cases are told apart by whether they have a member `entry`, not by their type. A new
    // case that carries a character has to call it `entry` too, or its slot counts as empty here.
    return std::visit(
        [](const auto& slot) -> Option<TemplateAddress> {
            if constexpr (requires { slot.entry; }) {
                return Some(slot.entry.template_.address());
            } else {
                return None;
            }
        },
        file.value());
}

/// Every character in the registry under one of the slot's ids, one for each form that has one, in the forms' order.
std::vector<SceneHolds::InObjectResolver> everyCharacterOfSlot(int idx, const ObjectResolver& resolver,
                                                               const ClothesSettingsInit& clothesSettings) {
    std::vector<SceneHolds::InObjectResolver> all;
    for (const CharacterEditorFormDataWithCharacterRef& form : clothesSettings.backing->characterForms) {
        const TemplateAddress address = form.characterTemplateMesh().address();
        const Handle<InteractableObjectBaseInit> found =
            resolver.TryGetObjectById(CharacterEditorSaveFile::CharacterId(idx, address));
        const Handle<SpineCharacter> character = found ? found->GetProperty<SpineCharacter>() : nullptr;
        // The lookups of two forms may end at the same object, for instance when the forms share a
        // template. It is listed once, so that the number of elements is the number of characters.
        const bool listed = std::ranges::any_of(all, [&](const auto& other) { return other.init == found; });
        // The order of the tests matters: `character` is null whenever `found` is, so `found` is
        // not dereferenced for a form that has nobody.
        if (character && !listed && found->objectId().AsSpawnableObjectId()) {
            // The template is taken from the object's own id rather than from the form that led to
            // it, so later comparisons with the file's template speak of what really stands here.
            all.push_back({found, character, found->objectId().AsSpawnableObjectId()->templateAddress});
        }
    }
    return all;
}

/// What a location holds of a slot when it is set up. A slot has one character at a time, but a location's file can
/// still hold her under another form's template, as she was when she left it: she was made anew since, and now lies
/// in the drawer or stands here under the new one. The character of the file's template is the slot's, and only when
/// there is none, the one of the earliest form; every other goes now. Otherwise the slot would take the stale one,
/// and the drawer's would be left as a second character that no slot knows of, and one spawned for the slot would
/// find her id taken.
SceneHolds findInLocation(int idx, const FileSays& file, const PostLoadInitCommonArgs& commonArgs) {
    std::vector<SceneHolds::InObjectResolver> all =
        everyCharacterOfSlot(idx, *commonArgs.resolver, commonArgs.clothesSettings());
    if (all.empty()) {
        return SceneHolds::NotFound{};
    }
    // None for an empty slot. Then no character can match, the earliest form's is returned, and
    // `resolveInLocation` destroys her too, as the file says that the slot is empty.
    const Option<TemplateAddress> wanted = templateInFile(file);
    const auto own = std::ranges::find_if(
        all, [&](const SceneHolds::InObjectResolver& found) { return wanted && found.templateAddress == *wanted; });
    // `front` is valid because the empty list has returned above. With characters of the forms A
    // and B here and B in the file, `own` points at B, B is kept and A is destroyed below. If the
    // file names a form C that is not here, A is kept and B goes.
    const SceneHolds::InObjectResolver kept = own != all.end() ? *own : all.front();
    for (const SceneHolds::InObjectResolver& found : all) {
        if (found.init != kept.init) {
            destroy(found, commonArgs);
        }
    }
    return kept;
}

/// What a slot becomes when the registry has changed.
Result update(const Result& previous, const SceneHolds& scene) {
    const SceneHolds::InObjectResolver* found = scene.AsInObjectResolver();
    switch (previous.kind()) {
    case Result::Case::Empty:
        // An empty slot has no date to carry over, so a character who turns up in it counts as
        // modified now.
        return found ? foundResult(*found, CharacterEditorSaveEntry::now()) : previous;
    case Result::Case::InOtherScene:
    case Result::Case::NotSpawned:
        // Being found is no edit, so the date of the entry stays. Her look is from now on read
        // from the character in the scene, not from the entry that the slot held.
        return found ? foundResult(*found, previous.asNonEmpty()->entry().lastModificationAt) : previous;
    case Result::Case::InObjectResolver: {
        const auto& spawned = *previous.as<Result::InObjectResolver>();
        if (found) {
            return foundResult(*found, spawned.lastModificationAt());
        }
        // She has left the registry. If her object is already gone, `entry` can give only what was
        // recorded before, so `KeepRecordsOfLeavingCharacters` has to be subscribed for changes
        // made since the last record to survive.
        return Result::NotSpawned{spawned.entry()};
    }
    case Result::Case::InTransporterNotSpawned:
        if (found) {
            Log::Error("Character was in transporter, but now found in scene. Moving to scene.");
            return foundResult(*found, previous.asNonEmpty()->entry().lastModificationAt);
        }
        return previous;
    // `InCharacterEditorMenuNotSpawned` ends here. It comes from the menu's `Create`, and a state
    // made there is not meant to be updated against a registry.
    default:
        throw std::out_of_range(format("CharactersState: cannot update {}.", previous.AsString()));
    }
}

} // namespace

// What the file and the scene say

std::string ICharacterSlotAccordingToCharEditorSaveFile::ToString() const {
    return std::visit(
        [](const auto& slot) -> std::string {
            using Case = std::decay_t<decltype(slot)>;
            if constexpr (std::is_same_v<Case, Empty>) {
                return "Empty";
            } else if constexpr (std::is_same_v<Case, InOtherScene>) {
                return format("InOtherScene({}, {})", slot.entry, slot.otherSceneAddress);
            } else {
                // Reached by the cases that are neither `Empty` nor `InOtherScene`; a case added
                // to the variant needs an `entry` that can be formatted, or this does not compile.
                return format("{}({})", shortTypeName(typeid(Case)), slot.entry);
            }
        },
        _value);
}

std::string ICharacterSlotAccordingToThisScene::ToString() const {
    const InObjectResolver* found = AsInObjectResolver();
    return found ? format("InObjectResolver({})", found->init ? found->init->debugName() : "null")
                 : std::string("NotFound");
}

// A character of this location

ICharacterSlotResult::InObjectResolver::InObjectResolver(Handle<InteractableObjectBaseInit> init,
                                                         Handle<SpineCharacter> sc, TemplateAddress templateAddress,
                                                         std::int64_t lastModificationAt)
    : _init(std::move(init)),
      _sc(std::move(sc)),
      _templateAddress(std::move(templateAddress)),
      _lastModificationAt(lastModificationAt),
      _record(std::make_shared<Record>()) {
    // `_record` is a shared pointer, so copies of this result see the same record. One taken
    // through the current state therefore also reaches the copies in older states.
    TakeRecordNow();
}

// The copy shares the record, whose own date stays as it was. `entry` makes up for that by putting
// the copy's date over the recorded one.
ICharacterSlotResult::InObjectResolver
ICharacterSlotResult::InObjectResolver::WithLastModificationAt(std::int64_t value) const {
    InObjectResolver copy = *this;
    copy._lastModificationAt = value;
    return copy;
}

// Const, because it writes through the shared pointer and leaves the result itself alone. Without
// a character it does nothing, so the last good record is not overwritten once she is gone.
void ICharacterSlotResult::InObjectResolver::TakeRecordNow() const {
    if (_sc) {
        _record->lastTaken = CharacterEditorSaveDataResolved{SpineCharacterAddressableRef(_templateAddress.v),
                                                             lookOf(*_sc), _lastModificationAt};
    }
}

// Built anew at each call while the character lives, so it shows her present look and not the one
// at the time when this result was made. Once she is gone, the last record stands in for her.
CharacterEditorSaveDataResolved ICharacterSlotResult::InObjectResolver::entry() const {
    if (_sc) {
        return {SpineCharacterAddressableRef(_templateAddress.v), lookOf(*_sc), _lastModificationAt};
    }
    if (_record->lastTaken) {
        return _record->lastTaken->WithLastModificationAt(_lastModificationAt);
    }
    Log::Error(format("InObjectResolver: the character of `{}` is gone, and nothing was kept of its look.",
                      _templateAddress.v));
    // The last resort, so that callers get a complete entry: the template and the date are right,
    // the look is that of default save data.
    return {SpineCharacterAddressableRef(_templateAddress.v), std::make_shared<const CharacterSaveDataResolved>(),
            _lastModificationAt};
}

void ICharacterSlotResult::InObjectResolver::DeleteFromScene(const PostLoadInitCommonArgs& commonArgs) const {
    if (_init) {
        Tab::UnsnapAndDestroy(*_init, commonArgs, FORCE_DESTROY);
    }
}

// Compares who the character is and when she was modified, not how she looks. Two results with
// different records are equal if the rest agrees, so a changed look shows up here only through the
// date.
bool ICharacterSlotResult::InObjectResolver::operator==(const InObjectResolver& other) const {
    return _init == other._init && _sc == other._sc && _templateAddress == other._templateAddress &&
           _lastModificationAt == other._lastModificationAt;
}

// The live state of a slot

std::string ICharacterSlotResult::AsString() const {
    switch (kind()) {
    case Case::Empty:
        return "Empty";
    case Case::InObjectResolver: {
        const auto& init = as<InObjectResolver>()->init();
        return format("InObjectResolver({})", init ? init->debugName() : "destroyed");
    }
    case Case::InOtherScene:
        return format("InOtherScene({})", as<InOtherScene>()->otherSceneAddress);
    case Case::InCharacterEditorMenuNotSpawned:
        return format("InCharacterEditorMenuNotSpawned({})", as<InCharacterEditorMenuNotSpawned>()->entry);
    case Case::InTransporterNotSpawned:
        return format("InTransporterNotSpawned({})", as<InTransporterNotSpawned>()->entry);
    case Case::NotSpawned:
        return format("NotSpawned({})", as<NotSpawned>()->entry);
    }
    throw UnmatchedCase(kind());
}

Option<ICharacterSlotResultNonEmpty> ICharacterSlotResult::asNonEmpty() const {
    return isEmpty() ? None : Some(ICharacterSlotResultNonEmpty(*this));
}

// Gives the slot an edited entry and returns its new state; this object does not change. Where
// nobody is spawned, the entry alone is replaced and the place is kept, and an empty slot becomes
// `NotSpawned`. `commonArgs` may be null for these cases. For a spawned character the world has to
// follow, and she is either changed in place or replaced by a new one.
ICharacterSlotResult ICharacterSlotResult::WithSaveData(const CharacterEditorSaveDataResolved& saveData,
                                                        const PostLoadInitCommonArgs* commonArgs, int idx) const {
    switch (kind()) {
    case Case::Empty:
    case Case::NotSpawned:
        return NotSpawned{saveData};
    case Case::InOtherScene:
        return InOtherScene{saveData, as<InOtherScene>()->otherSceneAddress};
    case Case::InTransporterNotSpawned:
        return InTransporterNotSpawned{saveData};
    case Case::InCharacterEditorMenuNotSpawned:
        return InCharacterEditorMenuNotSpawned{saveData};
    case Case::InObjectResolver:
        break;
    default:
        throw UnmatchedCase(kind());
    }

    const InObjectResolver& spawned = *as<InObjectResolver>();
    if (!commonArgs) {
        Log::Error("commonArgs not provided, cannot update character in scene. This should not happen!");
        // The world cannot be changed without `commonArgs`, so the old state is returned and the
        // new entry is not taken over.
        return *this;
    }
    const TemplateAddress address = saveData.template_.address();
    // With the same template a new look is enough, and she keeps her object, her id and her place.
    // Another template needs another object. The test of `sc` sends a result whose character is
    // gone the second way too.
    if (spawned.templateAddress() == address && spawned.sc()) {
        applyLook({spawned.init(), spawned.sc(), address}, saveData, idx, *commonArgs);
        return spawned.WithLastModificationAt(saveData.lastModificationAt);
    }

    const SpawnableObjectId id = CharacterEditorSaveFile::CharacterId(idx, address);
    const Handle<InteractableObjectBaseInit> old = spawned.init();
    // None both for a character who stands in no special location and for one whose object is
    // gone. Both go on past the branches below to the spawn.
    const Option<ItemPositionRuntime> place = old ? old->maybeSpecialLocationRx().value() : None;
    // She lies in a drawer tab, so the new one goes into the drawer as well. The old one is
    // destroyed first, which leaves no moment with two characters of one slot.
    if (place && place->AsLocationInTab()) {
        Tab::UnsnapAndDestroy(*old, *commonArgs, FORCE_DESTROY);
        return spawnIntoDrawer(saveData, idx, *commonArgs);
    }
    // Inside another item there is no spot of its own to put a new one on. The entry is kept
    // without a character, and the next save writes it as not placed.
    if (place && place->isNestedItem()) {
        Tab::UnsnapAndDestroy(*old, *commonArgs, FORCE_DESTROY);
        return NotSpawned{saveData};
    }
    if (place && !place->AsGravityChamberId()) {
        throw UnmatchedCase(place->specialLocationEnum());
    }
    // In the scene, the transporter or a gravity chamber: the new one stands where the old one stood, and on what it
    // stood on, sat in or was held by. Where that does not take the new form, it falls from there.
    const Option<Vector3> position = old ? Some(old->position3D()) : None;
    // The position and the attachment are both read from the old object, so they have to be taken
    // before it is destroyed below.
    const Option<ReSnapUnion> attachment = old ? ReSnapUnion::Create(*old, false) : None;
    if (old) {
        Tab::UnsnapAndDestroy(*old, *commonArgs, FORCE_DESTROY);
    }
    const auto fresh = Tab::SpawnInScene(address, id, *commonArgs);
    // The old one is gone by now, so the entry is all that is left of the character; returning it
    // as `NotSpawned` keeps the edit.
    if (!fresh) {
        return NotSpawned{saveData};
    }
    // `SpawnInScene` puts a new character at the origin and does not let her fall, so without this
    // she would stay there. With no old object there is no position to copy.
    if (position) {
        fresh->init->getTransform().SetPosition3D(*position);
    }
    applyLook(*fresh, saveData, idx, *commonArgs);
    if (attachment) {
        attachment->Resnap(*fresh->init, *commonArgs, false);
        // The new form may not fit where the old one was held, and then she is in mid-air at the
        // old position. Falling is tried only if there was an attachment; a character who had none
        // just stays where the old one stood.
        if (!IsSnappedToSomething(*fresh->init)) {
            fresh->init->TryFalling({.fallIfNoDraggable = true, .immediately = true, .ignoreCharacterSelection = true});
        }
    }
    return foundResult(*fresh, saveData.lastModificationAt);
}

// Turns the live state into what the file keeps, None for an empty slot. `currentSceneAddress` is
// written only for a spawned character; one in another scene keeps that scene's address.
// `transporterInits` has to list who is in the transporter at this moment, as nothing in the
// result itself tells it.
Option<CharacterEditorSaveEntry>
ICharacterSlotResult::ToSaveEntry(const std::string& currentSceneAddress,
                                  std::span<const Handle<InteractableObjectBaseInit>> transporterInits) const {
    using Type = CharacterEditorSaveEntry::LocationType;
    const auto entryOf = [](const CharacterEditorSaveDataResolved& entry, Type type, std::string address) {
        return Some(CharacterEditorSaveEntry{entry.ToSaveData(), type, std::move(address)});
    };
    switch (kind()) {
    case Case::Empty:
        return None;
    case Case::NotSpawned:
        return entryOf(as<NotSpawned>()->entry, Type::NotPlaced, "");
    case Case::InTransporterNotSpawned:
        return entryOf(as<InTransporterNotSpawned>()->entry, Type::InTransporter, "");
    case Case::InCharacterEditorMenuNotSpawned:
        return entryOf(as<InCharacterEditorMenuNotSpawned>()->entry, Type::InCharacterSelection, "");
    case Case::InOtherScene: {
        const auto& elsewhere = *as<InOtherScene>();
        return entryOf(elsewhere.entry, Type::InScene, elsewhere.otherSceneAddress);
    }
    case Case::InObjectResolver: {
        const auto& spawned = *as<InObjectResolver>();
        const Handle<InteractableObjectBaseInit>& init = spawned.init();
        const Option<ItemPositionRuntime> place = init ? init->maybeSpecialLocationRx().value() : None;
        // A character inside another item is written as lying in the drawer, just like one in a
        // tab. On the next load `resolveInLocation` therefore puts her into the drawer or spawns
        // her there.
        if (place && (place->AsLocationInTab() || place->isNestedItem())) {
            return entryOf(spawned.entry(), Type::InCharacterSelection, currentSceneAddress);
        }
        // A gravity chamber is part of the location, so she is written as standing in the scene.
        if (place && place->AsGravityChamberId()) {
            return entryOf(spawned.entry(), Type::InScene, currentSceneAddress);
        }
        if (place) {
            throw UnmatchedCase(place->specialLocationEnum());
        }
        // The transporter is no special location, so a character in it looks the same as one on
        // the floor up to here. Being in the list makes the difference: if it holds her, she is
        // written as `InTransporter`, otherwise as `InScene`.
        const bool riding = init && std::ranges::find(transporterInits, init) != transporterInits.end();
        return entryOf(spawned.entry(), riding ? Type::InTransporter : Type::InScene, currentSceneAddress);
    }
    }
    // The cases above all return or throw, so this is reached only by a kind that has no case
    // there.
    throw UnmatchedCase(kind());
}

// A slot with a character

ICharacterSlotResultNonEmpty::ICharacterSlotResultNonEmpty(ICharacterSlotResult result) : _result(std::move(result)) {
    // The check upholds the rule that the class lives by: there is a character, so `entry` always
    // has something to give and need not return an option.
    if (_result.isEmpty()) {
        throw std::invalid_argument("An empty slot has no character.");
    }
}

// Returned by value, since for a spawned character the entry is put together from her present look
// at each call. A caller who needs it more than once should keep it.
CharacterEditorSaveDataResolved ICharacterSlotResultNonEmpty::entry() const {
    using Case = ICharacterSlotResult::Case;
    switch (_result.kind()) {
    case Case::InCharacterEditorMenuNotSpawned:
        return _result.as<ICharacterSlotResult::InCharacterEditorMenuNotSpawned>()->entry;
    case Case::InTransporterNotSpawned:
        return _result.as<ICharacterSlotResult::InTransporterNotSpawned>()->entry;
    case Case::InObjectResolver:
        return _result.as<ICharacterSlotResult::InObjectResolver>()->entry();
    case Case::InOtherScene:
        return _result.as<ICharacterSlotResult::InOtherScene>()->entry;
    case Case::NotSpawned:
        return _result.as<ICharacterSlotResult::NotSpawned>()->entry;
    default:
        throw UnmatchedCase(_result.kind());
    }
}

// Only a spawned character has something in the world to delete; the other kinds just lose their
// entry. The slot is emptied by storing the returned state, as neither this object nor the list of
// slots changes here.
ICharacterSlotResult ICharacterSlotResultNonEmpty::AsEmptySlot(const PostLoadInitCommonArgs* commonArgs) const {
    if (const ICharacterSlotResultSpawned* spawned = asSpawned()) {
        if (commonArgs) {
            spawned->DeleteFromScene(*commonArgs);
        } else {
            Log::Error("commonArgs not provided, cannot delete character from scene.");
        }
    }
    return ICharacterSlotResult::Empty{};
}

// All the slots

CharactersState CharactersState::Create(const CharacterEditorSaveFile& saveFile, IBundleCache& bundlesCache,
                                        const LogError& logError, ITemplatesCache& templatesCache) {
    // The menu has no characters of a location to compare with, so the file's word is taken over
    // as it is and nobody is spawned. Each slot adds exactly one result, empty ones included,
    // because the position in the list is the slot's number.
    CharactersState state;
    for (const FileSays& slot :
         saveFile.All(CharacterEditorSaveFile::NON_GAME_SCENE, bundlesCache, logError, templatesCache)) {
        if (const auto* here = slot.as<FileSays::InThisScene>()) {
            // The file is read for `NON_GAME_SCENE`, an address at which no character is expected
            // to stand. Should one do so all the same, her entry is kept as not placed, so she is
            // reported but not lost.
            logError(format("This should not happen, character should not be in scene: {}", here->entry),
                     ErrorCategory::Critical_NotSupported);
            state.characters.emplace_back(Result::NotSpawned{here->entry});
        } else if (const auto* riding = slot.as<FileSays::InTransporter>()) {
            state.characters.emplace_back(Result::InTransporterNotSpawned{riding->entry});
        } else if (slot.as<FileSays::Empty>()) {
            state.characters.emplace_back(Result::Empty{});
        } else if (const auto* lying = slot.as<FileSays::InCharacterSelection>()) {
            state.characters.emplace_back(Result::InCharacterEditorMenuNotSpawned{lying->entry});
        } else if (const auto* elsewhere = slot.as<FileSays::InOtherScene>()) {
            state.characters.emplace_back(Result::InOtherScene{elsewhere->entry, elsewhere->otherSceneAddress});
        } else if (const auto* nowhere = slot.as<FileSays::NotPlaced>()) {
            state.characters.emplace_back(Result::NotSpawned{nowhere->entry});
        } else {
            throw UnmatchedCase(slot.value().index());
        }
    }
    return state;
}

// Sets the slots up for a location and brings the world in line with the file on the way, so it
// may destroy, move and spawn characters. The location's own objects have to be in the resolver
// before: whoever is missing from it counts as not there.
CharactersState CharactersState::Create(const PostLoadInitCommonArgs& postLoadArgs,
                                        const CharacterEditorSaveFile& saveFile, const LogError& logError) {
    const std::vector<FileSays> slots =
        saveFile.All(sceneAddressOf(postLoadArgs), postLoadArgs.bundleCache(), logError, postLoadArgs.templatesCache());
    CharactersState state;
    for (std::size_t idx = 0; idx < slots.size(); ++idx) {
        const int slot = static_cast<int>(idx);
        // A slot that could not be read is no order to destroy the one who stands here under its id, as an empty
        // slot is: the slot stays empty, and the first re-evaluation gives it the character it finds, as it does for
        // the slots past the end of a short or unreadable file. She would be lost with the world's next save else.
        if (saveFile.unreadable.contains(idx)) {
            state.characters.emplace_back(Result::Empty{});
            continue;
        }
        const SceneHolds scene = findInLocation(slot, slots[idx], postLoadArgs);
        state.characters.push_back(resolveInLocation(slots[idx], scene, slot, postLoadArgs));
    }
    return state;
}

// Reads the registry and makes a new state, without changing the world. This is why it asks
// `GetSceneState` and not `findInLocation`, which destroys the surplus characters of a slot.
CharactersState CharactersState::Update(const ObjectResolver& resolver,
                                        const ClothesSettingsInit& clothesSettings) const {
    CharactersState next;
    for (std::size_t idx = 0; idx < characters.size(); ++idx) {
        next.characters.push_back(
            update(characters[idx], GetSceneState(static_cast<int>(idx), resolver, clothesSettings)));
    }
    return next;
}

// The first form in the list that has a character wins. An object under the slot's id that is no
// `SpineCharacter`, or has no spawnable id, is passed over and the search goes on with the next
// form.
ICharacterSlotAccordingToThisScene CharactersState::GetSceneState(int idx, const ObjectResolver& objectResolver,
                                                                  const ClothesSettingsInit& clothesSettings) {
    for (const CharacterEditorFormDataWithCharacterRef& form : clothesSettings.backing->characterForms) {
        const SpawnableObjectId id = CharacterEditorSaveFile::CharacterId(idx, form.characterTemplateMesh().address());
        const Handle<InteractableObjectBaseInit> found = objectResolver.TryGetObjectById(id);
        if (!found) {
            continue;
        }
        const Handle<SpineCharacter> character = found->GetProperty<SpineCharacter>();
        const Option<SpawnableObjectId> itsId = found->objectId().AsSpawnableObjectId();
        if (character && itsId) {
            return SceneHolds::InObjectResolver{found, character, itsId->templateAddress};
        }
    }
    return SceneHolds::NotFound{};
}

// Starts with what the file alone can tell. With three values in the file, the slots from 3 on are
// unknown, because `_end` is 3; if the file vouches that the slots past its end are free, `_end`
// is the largest index and none of them is. Entries that were read are kept in their raw form, for
// `markIn` to write back.
UnknownSlots::UnknownSlots(const CharacterEditorSaveFile& file)
    : _unreadable(file.unreadable),
      _end(file.slotsPastTheEndAreFree ? std::numeric_limits<std::size_t>::max() : file.values.size()) {
    for (std::size_t idx = 0; idx < file.values.size(); ++idx) {
        if (file.values[idx]) {
            _read.emplace(idx, *file.values[idx]);
        }
    }
}

// A slot is unknown if it lies past the end, could not be read, or has an entry that has not yet
// shown up as a character. Being in `_known` overrules all three.
bool UnknownSlots::contains(std::size_t idx) const {
    return !_known.contains(idx) && (idx >= _end || _unreadable.contains(idx) || _read.contains(idx));
}

// A slot that has shown a character is known from then on, even when it is empty again later. So
// if slot 1 had a character and the editor deletes her, `markIn` leaves the slot empty and does
// not bring the old entry back. For this to work, a state has to be learned before the deletion,
// not just after it.
void UnknownSlots::learn(const CharactersState& state) {
    for (std::size_t idx = 0; idx < state.characters.size(); ++idx) {
        if (!state.characters[idx].isEmpty() && contains(idx)) {
            _known.insert(idx);
        }
    }
}

void UnknownSlots::learnFree(const std::set<std::size_t>& heldByNobody) {
    for (const std::size_t idx : heldByNobody) {
        // The character of an entry that could not be resolved is nowhere in the saves while she lies in the drawer or
        // in no place, and is there again in a build that has her template.
        if (contains(idx) && !_read.contains(idx)) {
            _known.insert(idx);
        }
    }
}

// Run it on a file made from the current state, before that file is written. Values that are there
// stay as they are, and so do empty ones of known slots. An unknown empty slot gets its old entry
// back if one was read; otherwise it is marked unreadable, so that the next load does not take it
// for empty and destroy whoever stands under its id.
void UnknownSlots::markIn(CharacterEditorSaveFile& file) const {
    for (std::size_t idx = 0; idx < file.values.size(); ++idx) {
        if (file.values[idx] || !contains(idx)) {
            continue;
        }
        // A slot whose entry was read is empty only when it could not be resolved: one that could is known from the
        // first state on, and empties only as the editor deletes her.
        if (const auto read = _read.find(idx); read != _read.end()) {
            file.values[idx] = read->second;
        } else {
            file.unreadable.insert(idx);
        }
    }
}

// Writes one value for each slot, None for the empty ones, so the positions stay the slots'
// numbers. Unknown slots look empty in this file until `UnknownSlots::markIn` has gone over it.
CharacterEditorSaveFile
CharactersState::ToSaveFile(const std::string& currentSceneAddress,
                            std::span<const Handle<InteractableObjectBaseInit>> transporterInits) const {
    CharacterEditorSaveFile file;
    for (const Result& slot : characters) {
        file.values.push_back(slot.ToSaveEntry(currentSceneAddress, transporterInits));
    }
    return file;
}

// To be called while the character still exists. It is const and makes no new state, but the
// shared record brings the look to each copy of the result. Objects that belong to no slot are
// ignored.
void CharactersState::TakeRecordOf(const InteractableObjectBaseInit& init) const {
    for (const Result& slot : characters) {
        if (const auto* spawned = slot.as<Result::InObjectResolver>(); spawned && spawned->init() == &init) {
            spawned->TakeRecordNow();
        }
    }
}

std::string CharactersState::ToString() const {
    std::string text = "CharactersState(";
    for (std::size_t i = 0; i < characters.size(); ++i) {
        text += (i ? ", " : "") + characters[i].AsString();
    }
    return text + ")";
}

// In the world

namespace CharacterEditorTabData {

void Instance::UnsnapAndDestroy(InteractableObjectBaseInit& interactableInit, const PostLoadInitCommonArgs& commonArgs,
                                Spawning::DeletePurpose purpose) {
    Spawning::UnsnapEverythingAndDestroy(interactableInit, commonArgs, purpose, true);
}

void Instance::MoveToCharSelectionMenu(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs) {
    // Whatever she lay, sat or stood on lets go of her, as when a child picks her up; else it would go on naming her
    // in its location's file, and her record in the drawer's would name it, wherever she was taken next. She keeps
    // what she holds and wears.
    if (const auto snapper = init.GetProperty<ICustomSnapper>()) {
        snapper->TryUnsnap(true);
    }
    if (const auto handHeld = init.GetProperty<IHandHeld>()) {
        handHeld->TryUnsnap(true, false, false);
    }
    init.TrySurfaceUnsnap();
    // With a user interface the drawer's regular tab takes her. Without one she is handed to the
    // collider of the drawer's strip, as if she had landed on it. She has to be free of her former
    // place before either.
    if (commonArgs.uiManager) {
        commonArgs.uiManager->characterSelection().TakeIntoRegularTab(init);
        return;
    }
    const auto& strip = commonArgs.cameraController().characterSelectionWorldCanvasPart();
    if (strip && strip->surfaceCollider) {
        strip->surfaceCollider->onLand(init);
    } else {
        Log::Error(format("CharacterEditorTabData: there is no drawer to put `{}` in.", init.debugName()));
    }
}

// Makes a character under exactly the given id, so that later lookups of the slot find her. She
// appears at the origin and does not fall; giving her a look and a place is up to the caller. None
// means that nothing was spawned or that the template is no `SpineCharacter`.
Option<ICharacterSlotAccordingToThisScene::InObjectResolver>
Instance::SpawnInScene(const TemplateAddress& templateAddress, const SpawnableObjectId& id,
                       const PostLoadInitCommonArgs& commonArgs) {
    const Handle<InteractableObjectHolderInit> holder = Spawning::Spawn(
        Vector3(0, 0, 0), templateAddress, commonArgs, {.locationOverride = SpawnableLocation{id}, .fall = false});
    if (!holder) {
        return None;
    }
    InteractableObjectBaseInit& init = holder->interactableInit();
    const Handle<SpineCharacter> character = init.GetProperty<SpineCharacter>();
    if (!character) {
        return None;
    }
    return SceneHolds::InObjectResolver{init, character, templateAddress};
}

void Instance::UpdateCharacterInSceneOrCharSelectMenu(SpineCharacter& sc, const CharacterSaveDataResolved& data,
                                                      const IObjectLocation& characterIdForDebug,
                                                      const ClothesSettingsInit& clothesSettings,
                                                      const Object* logContext, ITemplatesCache& templatesCache,
                                                      bool setPregnancy) {
    // Only the appearance is taken from the data, and no gameplay arguments are passed. What she
    // holds and where she is stay as they are, which lets the same call serve for a character in
    // the scene and for one in the drawer.
    sc.SetStateFromSave(data, {.gameplayArgs = nullptr,
                               .applyJustAppearanceProperties = true,
                               .addCustomizableEnums = true,
                               .setPregnancy = setPregnancy});
    sc.skinsAreDirty = true;
}

// Keeps the number of slots equal to the allowed count whenever that changes. The callback holds
// its own copy of the reference and reads the state when it runs, so it works on the slots of that
// moment.
void PrepareCharactersStateRx(const RxVal<std::uint32_t>& maxCharactersCountNowRx, const ITracker& tracker,
                              const RxRef<CharactersState>& charsStateRx) {
    maxCharactersCountNowRx.Subscribe(tracker, [charsStateRx](std::uint32_t count) {
        std::vector<Result> slots = charsStateRx.value().characters;
        // Slots are cut from the end, and a character cut off moves to the last empty slot that
        // remains. With a count of 2, the slots A, empty, C become A, C. With empty, empty, C, D,
        // first D goes to slot 1, then C to slot 0, which gives C, D. If no slot is empty, the
        // character is dropped from the list.
        while (slots.size() > count) {
            Result last = std::move(slots.back());
            slots.pop_back();
            // An empty slot can go without a replacement; only a character needs a new place.
            if (last.isEmpty()) {
                continue;
            }
            const auto lastEmpty = std::ranges::find_if(slots.rbegin(), slots.rend(), &Result::isEmpty);
            if (lastEmpty != slots.rend()) {
                *lastEmpty = std::move(last);
            }
        }
        while (slots.size() < count) {
            slots.emplace_back(Result::Empty{});
        }
        charsStateRx.setValue(charsStateRx.value().WithCharacters(std::move(slots)));
    });
}

// Takes a last record of a slot's character just before her object is destroyed, while her look
// can still be read. Without it, `update` would afterwards turn her slot into `NotSpawned` with
// the look of an earlier record. The state is read when the event comes, so results set after the
// subscription are covered as well.
void KeepRecordsOfLeavingCharacters(const RxVal<CharactersState>& charsStateRx, const ObjectResolver& resolver,
                                    const ITracker& tracker) {
    resolver.preObjectDestroy().Subscribe(tracker, [charsStateRx](const Handle<InteractableObjectBaseInit>& init) {
        if (init) {
            charsStateRx.value().TakeRecordOf(*init);
        }
    });
}

} // namespace CharacterEditorTabData

// Searches the saved locations for the ids of those slots below `count` that are unknown. A slot
// lands in `held` if a save names it, in `heldByNobody` if all saves were read and none does, and
// in neither if it was not found but some save could not be read. Callers have to treat the last
// kind as undecided.
SlotsInTheSaves SlotsHeldInTheSaves(const UnknownSlots& unknown, std::size_t count) {
    std::vector<std::size_t> slots;
    for (std::size_t idx = 0; idx < count; ++idx) {
        if (unknown.contains(idx)) {
            slots.push_back(idx);
        }
    }
    SlotsInTheSaves found;
    // With no unknown slot there is nothing to look for, so the saves are neither listed nor read.
    if (slots.empty()) {
        return found;
    }
    std::vector<std::string> names;
    try {
        names = engine::dataFolder().list();
    } catch (const std::exception& error) {
        // Nothing can be vouched for: every slot that the file did not tell of may be somebody's.
        Log::Warning(format("OpenCharacterEditor: the saves cannot be listed: {}", error.what()));
        found.held = {slots.begin(), slots.end()};
        return found;
    }
    bool everySaveWasRead = true;
    for (const std::string& name : names) {
        if (!name.starts_with("Save_") || !name.ends_with(".dat") || name == "Save_CharacterEditorV2.dat") {
            continue;
        }
        std::string text;
        try {
            // A file that is not there any more gives an empty text, in which no id is found, and
            // does not count as a failed read.
            text = engine::dataFolder().read(name).GetOrElse("");
        } catch (const std::exception& error) {
            // One that cannot be read holds nobody whom its location would find now; it may be read another time.
            Log::Warning(format("OpenCharacterEditor: `{}` cannot be read: {}", name, error.what()));
            everySaveWasRead = false;
        }
        for (const std::size_t idx : slots) {
            // An id ends its text, and within a list that is held as text its quote is escaped.
            const std::string id = format("%character-editor-{}", idx);
            // The quote after the id keeps the numbers apart: `%character-editor-1` alone would
            // also be found inside `%character-editor-12`. The second pattern is the same ending
            // with the backslash that stands before the quote in nested text.
            if (text.find(id + "\"") != std::string::npos || text.find(id + "\\\"") != std::string::npos) {
                found.held.insert(idx);
            }
        }
    }
    for (const std::size_t idx : slots) {
        // One failed read is enough to leave `heldByNobody` empty. With the slots 4 and 6 unknown
        // and 4 named in a save, the result is 4 held and 6 held by nobody; if another save could
        // not be read, 4 is still held but 6 is in neither set.
        if (everySaveWasRead && !found.held.contains(idx)) {
            found.heldByNobody.insert(idx);
        }
    }
    return found;
}

// Returns `idx` itself unless the saves hold it, and does so without checking that the slot is
// empty or exists. Otherwise the first slot that is both empty and not held takes its place. With
// A, empty, empty and slot 1 held, a character made in slot 1 goes to slot 2; if slot 2 is held
// too, the answer is None.
Option<int> SlotForANewCharacter(const CharactersState& state, int idx, const std::set<std::size_t>& heldInTheSaves) {
    if (idx < 0 || !heldInTheSaves.contains(static_cast<std::size_t>(idx))) {
        return idx;
    }
    for (std::size_t slot = 0; slot < state.characters.size(); ++slot) {
        if (state.characters[slot].isEmpty() && !heldInTheSaves.contains(slot)) {
            return static_cast<int>(slot);
        }
    }
    return None;
}

// Only a character made in an empty slot may be sent elsewhere; an edit or a deletion has to reach
// the slot that it was meant for. `heldInTheSaves` is a function so that its work is done for a
// new character alone. None tells the caller that there is no slot to store the result in.
Option<int> SlotForWhatTheEditorGives(const CharactersState& state, int idx, const ICharacterSlotResult& result,
                                      const std::function<std::set<std::size_t>()>& heldInTheSaves) {
    // A slot past the end of the list counts as empty. The bounds are tested first, so the list is
    // not read at a negative index or beyond its end.
    const bool made = !result.isEmpty() && idx >= 0 &&
                      (idx >= static_cast<int>(state.characters.size()) || state.characters[idx].isEmpty());
    const Option<int> slot = made ? SlotForANewCharacter(state, idx, heldInTheSaves()) : Some(idx);
    if (!slot) {
        Log::Error("OpenCharacterEditor: every empty slot may be somebody's in a location; the new character is not "
                   "kept.");
    }
    return slot;
}

} // namespace dv::game
