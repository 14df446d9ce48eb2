#pragma once

// The characters that the player has made, one for each slot, in their own file beside the location saves. All
// locations and the menu share it.

#include "core/validation/error_category.h"
#include "game/character_editor/forward.h"
#include "game/characters/character_save_data.h"

#include <set>

namespace dv::game {

/// Told of each repair of a record and of each slot that cannot be read.
using LogError = std::function<void(const std::string& text, ErrorCategory category)>;

/// The character of a slot as the file stores it.
struct CharacterEditorSaveData {
    /// Its only stored content is the template's address.
    SpineCharacterAddressableRef template_;
    std::shared_ptr<const CharacterSaveData> data;
    /// UTC ticks of its last save from the editor.
    std::int64_t lastModificationAt = 0;

    /// {"prefab": {"_address": ...}, "data": {"t": 22, ...}, "lastModificationAt": ...}
    Json toJson() const;
    /// Throws for an object that is not one.
    static CharacterEditorSaveData read(const Json& obj);

    /// None, after an error, when its template cannot be loaded.
    Option<CharacterEditorSaveDataResolved> Resolve(IBundleCache& bundlesCache, bool limitToDefaults,
                                                    const IObjectLocation& characterIdForDebug,
                                                    const LogError& logError, ITemplatesCache& templatesCache,
                                                    bool logErrorIfValueWereNotSet, bool addCustomizableEnums) const;

    CharacterEditorSaveData WithTemplate(SpineCharacterAddressableRef value) const;
    CharacterEditorSaveData WithData(std::shared_ptr<const CharacterSaveData> value) const;
    CharacterEditorSaveData WithLastModificationAt(std::int64_t value) const;

    std::string ToString() const;
    /// The records by their JSON.
    bool operator==(const CharacterEditorSaveData& other) const;
};

/// The same, with its assets looked up and the record fitted to the template.
struct CharacterEditorSaveDataResolved {
    SpineCharacterAddressableRef template_;
    std::shared_ptr<const CharacterSaveDataResolved> data;
    std::int64_t lastModificationAt = 0;

    CharacterEditorSaveData ToSaveData() const;

    CharacterEditorSaveDataResolved WithTemplate(SpineCharacterAddressableRef value) const;
    CharacterEditorSaveDataResolved WithData(std::shared_ptr<const CharacterSaveDataResolved> value) const;
    CharacterEditorSaveDataResolved WithLastModificationAt(std::int64_t value) const;
    CharacterEditorSaveDataResolved Copy(Option<SpineCharacterAddressableRef> template_ = None,
                                         std::shared_ptr<const CharacterSaveDataResolved> data = nullptr,
                                         Option<std::int64_t> lastModificationAt = None) const;

    std::string ToString() const;
    bool operator==(const CharacterEditorSaveDataResolved& other) const;
};

/// A slot of the file: its character and where that was last seen.
struct CharacterEditorSaveEntry {
    /// Stored by name.
    enum class LocationType { NotPlaced = 0, InScene = 1, InCharacterSelection = 2, InTransporter = 3 };

    CharacterEditorSaveData data;
    LocationType locationType = LocationType::NotPlaced;
    /// The scene that goes with the location type; empty when there is none.
    std::string placedInSceneAddress;

    /// The present moment in UTC ticks.
    static std::int64_t now();

    /// {"data": ..., "locationType": "InScene", "placedInSceneAddress": ...}
    Json toJson() const;
    /// Keys are matched exactly, or else without regard to case. A location type may also be its number; one that is
    /// neither a known name nor a number from 0 to 3 is logged, and the character counts as placed nowhere. None for an
    /// object without a usable "data". Throws for what is not an object.
    static Option<CharacterEditorSaveEntry> read(const Json& obj);
    /// The same, and without a message when `logProblems` is false.
    static Option<CharacterEditorSaveEntry> readEntry(const Json& obj, bool logProblems);

    CharacterEditorSaveEntry WithData(CharacterEditorSaveData value) const;
    CharacterEditorSaveEntry WithLocationType(LocationType value) const;
    CharacterEditorSaveEntry WithPlacedInSceneAddress(std::string value) const;

    std::string ToString() const;
    bool operator==(const CharacterEditorSaveEntry&) const = default;
};

/// The file "CharacterEditorV2": an array with one element for each slot, null for an empty one.
class CharacterEditorSaveFile {
public:
    static constexpr auto NON_GAME_SCENE = "non-game-scene";

    /// Slot `i` is at index `i`.
    std::vector<Option<CharacterEditorSaveEntry>> values;
    /// The empty slots whose element was there and not null, but said nothing that could be read: they tell nothing
    /// of where the slot's character is, unlike a null, which says that there is none. Such a slot is written so
    /// again, as an object without "data", for as long as it is not known.
    std::set<std::size_t> unreadable;
    /// There was no file, and nothing of a save either, as on a fresh install or after a reset: nobody stands anywhere
    /// under the ids of a slot, and every slot past the end is free, where otherwise it would not be known.
    bool slotsPastTheEndAreFree = false;

    /// No slots when there is no file or it cannot be read; such a file is kept aside at the next write. With no file
    /// and nothing saved, every slot is free.
    static CharacterEditorSaveFile LoadCharacterEditorSaveFile();
    /// Replaces the whole file, now. Throws when it cannot be written.
    void SaveCharacterEditorSaveFile() const;
    /// Inside a location: the whole file goes in with the location's save that is starting, in the same step.
    void SaveCharacterEditorSaveFileWithNextSave() const;

    /// The id that the character of slot `idx` always carries: the template's address and "character-editor-{idx}".
    static SpawnableObjectId CharacterId(int idx, const TemplateAddress& templateAddress);
    /// Whether the id is one that `CharacterId` gives, of any slot.
    static bool IsCharacterId(const SpawnableObjectId& id);
    /// Each slot as the file describes it, relative to the scene `currentScene` (`NON_GAME_SCENE` outside a location).
    /// A slot whose template or record cannot be resolved is empty, after an error.
    std::vector<ICharacterSlotAccordingToCharEditorSaveFile> All(const std::string& currentScene,
                                                                 IBundleCache& bundlesCache, const LogError& logError,
                                                                 ITemplatesCache& templatesCache) const;

    std::string ToString() const;
    bool operator==(const CharacterEditorSaveFile&) const = default;
};

} // namespace dv::game
