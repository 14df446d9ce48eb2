#pragma once

#include "game/saving/save_loader.h"

namespace dv::game {

class TutorialId;

/// The save on the device: five files for a location, and the character editor's own.
///
/// A file that is missing is replaced by its shipped default. So is one that cannot be read, which is logged and kept
/// under another name. The five are replaced together or not at all (see `SaveStore`), and nothing here ever meets a
/// write that is under way.
namespace GamePlaySaving {

constexpr auto FILE_NAME_CHAR_SELECTION = "CharacterSelection";
constexpr auto FILE_NAME_TRANSPORTER = "Transporter";
constexpr auto FILE_NAME_TIMERS = "Timers";
constexpr auto PATIENTS = "Patients";
constexpr auto FILE_NAME_CHARACTER_EDITOR = "CharacterEditorV2";
constexpr auto PATH_TO_SAVE_FILES = "DefaultSaveFiles";
constexpr auto GAME_SAVE_EXISTS_KEY = "GameSaveExists";
constexpr int RIZIRIZID_CODE_SAVE_FILE_VERSION = 1;

/// The file's name in the data folder. A key is one of the names above, or a location's scene address.
std::string GetPath(std::string_view key);
/// The name of its default among the resources.
std::string GetDefaultPath(std::string_view key);

// Version stamps. A save is stale, and is not used, when a stamp exists and is not the present version. The files
// carry stamps of their own, which go in with them; those in the preferences count only for a save without them.

int requiredAssetsSaveFileVersion();
Option<int> currentAssetsSaveFileVersion();
Option<int> currentCodeSaveFileVersion();
void setCurrentAssetsSaveFileVersion(Option<int> version);
void setCurrentCodeSaveFileVersion(Option<int> version);
bool isStale();

// Loading

/// Loads the save, or with `default_` the shipped one, and instantiates its spawned objects. It fails when a default
/// that is needed is missing or unreadable.
Task<SaveLoader::LoadAndSpawnDynamicSavedObjectsResults>
LoadSaveFileAndSpawnDynamics(Handle<GameSceneSettings> gameSceneSettings, Handle<TimerController> timerController,
                             Handle<ILoadingScreen> loadingScreen, Handle<IBundleCache> bundleCache,
                             Handle<SceneObject> disabledSceneObject, bool default_);
/// A floor that is built of wall pieces keeps them in the save. A save written before one of its floors was built so
/// has no record of that floor, and would open it bare; the shipped file's record of such a floor is added to the
/// save, with every piece it holds that the save does not know. So is it in place of a record of the floor that names
/// no walls, which is broken and logged. Gives the names of the floors added.
std::vector<std::string> AddShippedFloorsMissingFrom(SaveFile& saved, const SaveFile& shipped);
/// Furniture that once stood in a floor's template is now spawned, each piece under an instance id that is its old
/// scene id ("Sofa"), so the save's records of such a piece and of its parts ("Sofa/Cushions") are given the spawned
/// piece's id and its nested parts' ids, and so is every mention of them in what holds or lists them. A save that
/// knew the pieces as fixed furniture, or knew no floors at all, and lacks a record of such a piece is given the
/// shipped one, with its parts' records when nothing they hold is already in the save. Gives the old ids renamed.
std::vector<std::string> MoveFixedFurnitureToSpawnedIn(SaveFile& saved, const SaveFile& shipped, bool knewNoFloors);
/// Reads the records of scene objects that a newer Home replaced as records of their successors, and drops those that
/// have none; answers the old names it met.
std::vector<std::string> RenameReplacedSceneObjects(SaveFile& saved);

/// What hung on Home's coat hooks was once a thing to look at, and is now a garment that people wear, of the loose
/// garments' template under its own instance id, wearing the colours that Home ships it in. Every record of such a
/// thing becomes the garment's, and so does every mention of it in what holds or lists it; one that the thing's
/// template, a garment itself since, made as a garment stays as it is. Gives the old ids renamed.
std::vector<std::string> DressThingsThatBecameClothes(SaveFile& saved);

/// The pieces of floor in front of Home's rooms once all wore the oak boards that every new floor starts with. Each
/// room's own boards are now a floor paint, and Home's pieces of floor are of a template of their own, chosen by the
/// shipped file. A piece of the former template, on a floor whose shipped record holds pieces of Home's, becomes one
/// of Home's under its own instance id; while it still wears the untouched oak boards, it wears the paint of the
/// shipped piece nearest to it. A piece that a child painted keeps its paint. Gives the floors changed.
std::vector<std::string> GiveFloorsTheirOwnBoards(SaveFile& saved, const SaveFile& shipped);

/// Home's floors once ran from wall to wall with nothing at either end, so they made no room and their light switches
/// darkened nothing. Each now ends in a narrow edge wall beside a side wall of no width, in the shipped file. A saved
/// floor whose shipped record has such ends and whose own record has none gets the shipped ends and the pieces of
/// floor before them, and its outermost straight walls give up the ends' width, so that the floor keeps its span.
/// Gives the floors changed.
std::vector<std::string> GiveFloorsTheirEnds(SaveFile& saved, const SaveFile& shipped);

/// The ends of Home's storeys, its lift's wall and the thin walls between two rooms upstairs once had no floor paint
/// group, so that the picture of the floor in front of each started afresh beside the room's own, and a line showed
/// along the seam. Each now carries the group of a room beside it in the shipped file. Such a wall that the save has
/// with no group takes the shipped wall's group; one with a group keeps it. Gives the walls changed.
std::vector<std::string> GiveWallsTheirFloorGroups(SaveFile& saved, const SaveFile& shipped);

/// The Clinic's ambulance once parked in the nursery, and parks now at the ward's outer end, where an older save may
/// have somebody or something standing on the ground, to be hidden behind the ambulance once it is back. Whatever a
/// save of such a location has standing there on the ground opens where the shipped file has it when that is clear of
/// the ambulance, and else just past its bonnet, with the rest of its record as it was; a piece that was shipped there
/// then, of which the shipped file keeps no record, opens where it is shipped now. Gives the ids moved.
///
/// Only an older save is changed: one whose record of a piece that stood there then still has it there, or where an
/// earlier build's opening of the save lined it up beside the ambulance, which also leaves that piece where it is
/// shipped now. A save made since has it where it stands now, and what a child left where the ambulance parks stays;
/// and a save with a record of the ambulance's mask hook, which came later, is made since wherever that piece stands.
std::vector<std::string> MoveOutOfPlacesTakenSince(SaveFile& saved, const SaveFile& shipped,
                                                   std::string_view sceneAddress);

/// The Clinic's ambulance kept its mask and its defibrillator on its shelf at the patient's head, where her head hid
/// them, and now hangs each on a hook of its own, which the shipped file has holding it. A save made before the hooks
/// has no record of them, and each tool that it has on that shelf hangs on its hook instead, as shipped; one that a
/// child carried elsewhere stays there. Every save made since has a record of each hook, whatever it holds, and is not
/// changed: a tool that a child has carried onto the shelf since stays on it. Gives the ids hung.
std::vector<std::string> HangOnHoldersAddedSince(SaveFile& saved, const SaveFile& shipped,
                                                 std::string_view sceneAddress);

/// A piece of a location that cannot be dragged and that a later version stands elsewhere on its ground, as the
/// Clinic's reception bin, which stood behind the scales' readout: a save whose record has it lying on that ground
/// where it stood then has it where it stands now, with the rest of its record as it was. A save made since has it
/// there already. Gives the ids moved.
std::vector<std::string> MoveFixedPiecesShippedElsewhereSince(SaveFile& saved, std::string_view sceneAddress);

/// A wall or side wall whose record had a size that no wall can have, or one that was no number, loses it alone and
/// keeps the size of its template. A wall that the shipped file has takes the shipped size instead, as the room it
/// stood in opens. Gives the ids of the walls given a shipped size.
std::vector<std::string> GiveWallsTheirShippedSizesWhereLost(SaveFile& saved, const SaveFile& shipped);

/// The swing, the towel rail and the coat hooks hang on their walls as groups that no floor keeps. A save made while
/// letting go of one away from every wall could still lay it on a floor, where the location would leave it lying on
/// nothing, and one made after its wall was taken away in the room editor could have it hanging on nothing. Either
/// hangs on the saved wall that spans its shipped place instead, or on the nearest. Gives the ids hung.
std::vector<std::string> HangWallGroupsLeftOnSurfaces(SaveFile& saved, const SaveFile& shipped);

/// The timers are those of the running controller.
Task<SaveFiles> Load(Handle<GameSceneSettings> gameSceneSettings, Handle<TimerController> timerController);
Task<SaveFiles> LoadDefaultSavesAsync(Handle<GameSceneSettings> gameSceneSettings);
SaveFiles LoadDefaultSavesSync(const GameSceneSettings& gameSceneSettings);

/// For the timer controller, when it is made.
TimerControllerSaveFile LoadTimersSync();
Task<TimerControllerSaveFile> LoadTimersAsync();

// Saving

constexpr bool ShouldIndentSaveFiles() {
    return false;
}

/// Writes on a worker, then stamps the save. It never fails: it logs, and gives whether the files were written.
Task<bool> SaveASync(SaveFiles saveFiles, const GameSceneSettings& gameSceneSettings);
/// Blocks until the save that is under way, if any, is written and stamped and its task has ended. This is for pausing
/// and quitting, when no more frames may come.
void FinishPendingWrite();

/// True until the first reset, and again after the next save.
bool GameSaveExists();
/// Resets the game. The timer controller may be empty. Throws when a file cannot be deleted.
void Delete(std::span<const std::string> allSceneAddresses, std::span<const Handle<TutorialId>> tutorialIds,
            Handle<TimerController> maybeTimerController);

// The character editor's file: an array with an entry, or null, for each slot.

/// Replaces the file now, through the journal, once the write that is under way has ended. Throws when it cannot be
/// written.
void SaveCharacterEditorSaveFile(std::span<const Option<Json>> values);
/// For a location: the file goes in with the next `SaveASync`, in the same step as the location's files.
void SaveCharacterEditorSaveFileWithNextSave(std::span<const Option<Json>> values);
/// Gives no slots when there is no file, or it is unreadable. `checkEntry` throws for an entry that is.
std::vector<Option<Json>> LoadCharacterEditorSaveFile(const std::function<void(const Json&)>& checkEntry = {});
/// Whether the data folder holds nothing of a save: no file of one, nor one kept aside or half written, nor its stamps.
/// So it is on a fresh install and after a reset, and nobody then stands anywhere under any id. False when the folder
/// cannot be listed.
bool NothingIsSaved();

} // namespace GamePlaySaving
} // namespace dv::game
