#pragma once

// The one file that records every visiting character of the game: where it belongs, where it was at the last save,
// what it looks like and what it brings along. Each location rewrites it whole, and changes only what it sees.

#include "core/async/task.h"
#include "core/collections/ordered_map.h"
#include "core/json/json.h"
#include "game/saving/property_save_data.h"

#include <set>

namespace dv::game::Patients {

/// What a reader of the file does with a part of it that it cannot read.
enum class DamagedParts {
    /// The whole read fails, as for the shipped file, which must be sound.
    FailTheRead,
    /// It alone is lost, after a warning: a member of an entry, a thing of a visitor's luggage, or an entry that is
    /// no entry at all. The player's file is read so.
    AreLost,
};

/// Where the file has a character or one of its things, as seen from one location.
struct Whereabouts {
    enum class Kind { NotSpawnedIn, InThisScene, InOtherScene, InTransporter, InCharacterSelection };

    static Whereabouts of(const Option<std::string>& currentScene, const SceneAddress& currentSceneInGame);

    Kind kind = Kind::NotSpawnedIn;
    /// Only for `InOtherScene`.
    SceneAddress currentSceneAddress;

    bool operator==(const Whereabouts&) const = default;
};

struct ICharacterRelatedObjectAccordingToPatientsSaveFile {
    SpawnableObjectId id;
    Whereabouts where;

    bool operator==(const ICharacterRelatedObjectAccordingToPatientsSaveFile&) const = default;
};

/// What the file says about one character, for the location that is being built.
struct ICharacterEntryAccordingToPatientsSaveFile {
    SpawnableObjectId id;
    Whereabouts where;
    /// None for a character that belongs nowhere.
    Option<SceneAddress> initialSceneAddress;
    /// As written; the patients runtime resolves it against `characterTemplate`.
    PropertySaveDataPtr data;
    Handle<InteractableObjectHolder> characterTemplate;
    /// 0 for a character that is nowhere.
    std::int64_t spawnedInTicks = 0;
    int order = 0;
    /// Empty when it has none.
    std::vector<SaveDataPtr> maybeLuggage;
    /// Null unless a part of her luggage could not be read: then what the file has, to be written back as it stands.
    Json luggageAsWritten;
    /// Her record could not be read whole: what of it could is in `data`, and her template gives the rest.
    bool recordLost = false;
    OrderedMap<SpawnableObjectId, ICharacterRelatedObjectAccordingToPatientsSaveFile> relatedObjects;

    /// Whether the file says for certain which of the things tied to her are hers: her luggage and her record name
    /// them, and one of them that cannot be read leaves every thing that the file ties to her with her.
    bool knowsHerThings() const { return luggageAsWritten.isNull() && !recordLost; }
};

struct RelatedToCharacterObjectSaveEntry {
    Option<std::string> currentScene;

    ICharacterRelatedObjectAccordingToPatientsSaveFile Resolve(const SpawnableObjectId& id,
                                                               const SceneAddress& currentSceneInGame) const {
        return {id, Whereabouts::of(currentScene, currentSceneInGame)};
    }
    bool operator==(const RelatedToCharacterObjectSaveEntry&) const = default;
};

struct SaveEntry {
    static constexpr auto CHAR_MENU_SCENE_KEY = "CharacterMenu";
    static constexpr auto TRANSPORTER_KEY = "Transporter";

    enum class ObjectSaveLocation { ThisScene = 0, CharacterSelection = 1, Transporter = 2 };

    /// The location whose vehicles bring it.
    Option<std::string> initialScene;
    /// A scene address or one of the two keys above; None when it is nowhere.
    Option<std::string> currentScene;
    PropertySaveDataPtr data;
    /// When it was last brought in: UTC, in ticks of 100 ns from the year 1.
    std::int64_t spawnedInTimestamp = 0;
    /// Its place in the queue, among those with the same timestamp.
    int order = 0;
    /// By the text of their ids.
    Option<OrderedMap<std::string, RelatedToCharacterObjectSaveEntry>> relatedObjects;
    Option<std::vector<SaveDataPtr>> maybeLuggage;
    /// Her luggage as the file has it, when a part of it could not be read, and null else: it is written back in place
    /// of `maybeLuggage`, which holds what could be read of it, since what the rest was cannot be known. So every
    /// thing that the file ties to her stays hers, and none is taken for nobody's and destroyed.
    Json luggageAsWritten;
    /// Not written. Where the file had her, or a thing of hers, could not be read: the load places her, or it, where
    /// the saves hold them, as it does every visitor when the shipped file stands in.
    bool whereaboutsLost = false;
    /// Not written. Her record could not be read whole: `data` holds what of it could be read, and her template gives
    /// the rest. The next save writes her so.
    bool recordLost = false;

    using PlaceOf = std::function<Option<std::string>(const ICharacterRelatedObjectAccordingToPatientsSaveFile&)>;

    /// The entry to save for a character whose place text is now `locationString`.
    static SaveEntry of(const ICharacterEntryAccordingToPatientsSaveFile& character, Option<std::string> locationString,
                        const PlaceOf& determineRelatedObjectLocation);
    static SaveEntry fromJson(const Json& json);
    /// The same, except that a member that cannot be read is lost alone, and `lost` is told what it was and why.
    static SaveEntry fromJsonOrLose(const Json& json, std::vector<std::string>& lost);
    Json toJson() const;

    ICharacterEntryAccordingToPatientsSaveFile Resolve(const SpawnableObjectId& id,
                                                       Handle<InteractableObjectHolder> characterTemplate,
                                                       const SceneAddress& currentSceneInGame) const;

    /// None for an object that the location does not know.
    static Option<ObjectSaveLocation>
    DetermineLocation(const PostLoadInitCommonArgs& args, InteractableObjectBaseInit& init,
                      const std::set<Handle<InteractableObjectBaseInit>>& transporterInits);
    static Option<std::string> placeText(Option<ObjectSaveLocation> location, const SceneAddress& thisScene);

    std::string ToString() const;
    bool operator==(const SaveEntry& other) const { return toJson() == other.toJson(); }
};

struct SaveFile {
    using LogError = std::function<void(const std::string& message, ErrorCategory category)>;

    /// By the id that the character has wherever it is.
    OrderedMap<SpawnableObjectId, SaveEntry> values;

    /// Throws for what is not such a file, and as `damaged` says for a part of it that cannot be read.
    static SaveFile fromJson(const Json& json, DamagedParts damaged = DamagedParts::FailTheRead);
    /// The same, on workers.
    static Task<SaveFile> fromTextAsync(std::string text, JsonSyntax syntax = JsonSyntax::Strict,
                                        DamagedParts damaged = DamagedParts::FailTheRead);
    /// These two log that, and give None.
    static Option<SaveFile> ReadFromJsonSync(const std::string& text, JsonSyntax syntax = JsonSyntax::Strict);
    static Task<Option<SaveFile>> ReadFromJsonAsync(std::string text, JsonSyntax syntax = JsonSyntax::Strict);
    std::string WriteToJsonString(bool indent) const;

    /// An entry without a template, or without a record, as the shipped file may have one, is reported and left out.
    std::vector<ICharacterEntryAccordingToPatientsSaveFile>
    All(const IBundleCache& bundlesCache, const LogError& logError, const SceneAddress& currentScene) const;
};

} // namespace dv::game::Patients
