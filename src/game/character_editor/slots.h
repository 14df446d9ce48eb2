#pragma once

// Where the character of each slot is now. A character made in the editor is one object of the world at a time: it
// stands in a location, lies in the drawer, rides in the transporter, or is only a slot.

#include "game/character_editor/save_file.h"
#include "game/saving/spawning.h"

#include <functional>
#include <limits>
#include <map>
#include <set>

namespace dv::game {

/// What the file says of a slot, relative to the current scene.
class ICharacterSlotAccordingToCharEditorSaveFile {
public:
    struct InThisScene {
        CharacterEditorSaveDataResolved entry;
        bool operator==(const InThisScene&) const = default;
    };
    struct InOtherScene {
        CharacterEditorSaveDataResolved entry;
        std::string otherSceneAddress;
        bool operator==(const InOtherScene&) const = default;
    };
    struct InCharacterSelection {
        CharacterEditorSaveDataResolved entry;
        bool operator==(const InCharacterSelection&) const = default;
    };
    struct InTransporter {
        CharacterEditorSaveDataResolved entry;
        bool operator==(const InTransporter&) const = default;
    };
    struct NotPlaced {
        CharacterEditorSaveDataResolved entry;
        bool operator==(const NotPlaced&) const = default;
    };
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    using Value = std::variant<InThisScene, InOtherScene, InCharacterSelection, InTransporter, NotPlaced, Empty>;

    ICharacterSlotAccordingToCharEditorSaveFile(Value value) : _value(std::move(value)) {}
    template <class Kind>
        requires std::is_constructible_v<Value, Kind&&> && (!std::is_same_v<std::decay_t<Kind>, Value>)
    ICharacterSlotAccordingToCharEditorSaveFile(Kind&& kind) : _value(std::forward<Kind>(kind)) {}

    const Value& value() const { return _value; }
    template <class Case>
    const Case* as() const {
        return std::get_if<Case>(&_value);
    }

    std::string ToString() const;
    bool operator==(const ICharacterSlotAccordingToCharEditorSaveFile&) const = default;

private:
    Value _value;
};

/// What the current scene holds for a slot.
class ICharacterSlotAccordingToThisScene {
public:
    struct InObjectResolver {
        Handle<InteractableObjectBaseInit> init;
        Handle<SpineCharacter> sc;
        /// From the object's id.
        TemplateAddress templateAddress;
        bool operator==(const InObjectResolver&) const = default;
    };
    struct NotFound {
        bool operator==(const NotFound&) const = default;
    };
    using Value = std::variant<InObjectResolver, NotFound>;

    ICharacterSlotAccordingToThisScene(Value value) : _value(std::move(value)) {}
    template <class Kind>
        requires std::is_constructible_v<Value, Kind&&> && (!std::is_same_v<std::decay_t<Kind>, Value>)
    ICharacterSlotAccordingToThisScene(Kind&& kind) : _value(std::forward<Kind>(kind)) {}

    const Value& value() const { return _value; }
    const InObjectResolver* AsInObjectResolver() const { return std::get_if<InObjectResolver>(&_value); }

    std::string ToString() const;
    bool operator==(const ICharacterSlotAccordingToThisScene&) const = default;

private:
    Value _value;
};

class ICharacterSlotResultNonEmpty;

/// The live state of a slot.
class ICharacterSlotResult {
public:
    /// Outside a location: the file says that the character lies in the drawer.
    struct InCharacterEditorMenuNotSpawned {
        CharacterEditorSaveDataResolved entry;
        bool operator==(const InCharacterEditorMenuNotSpawned&) const = default;
    };
    /// The file says that it rides in the transporter, and it is no object of this scene.
    struct InTransporterNotSpawned {
        CharacterEditorSaveDataResolved entry;
        bool operator==(const InTransporterNotSpawned&) const = default;
    };
    /// An object of this location: in its scene, in the drawer or in the transporter.
    class InObjectResolver {
    public:
        InObjectResolver(Handle<InteractableObjectBaseInit> init, Handle<SpineCharacter> sc,
                         TemplateAddress templateAddress, std::int64_t lastModificationAt);

        const Handle<InteractableObjectBaseInit>& init() const { return _init; }
        const Handle<SpineCharacter>& sc() const { return _sc; }
        const TemplateAddress& templateAddress() const { return _templateAddress; }
        std::int64_t lastModificationAt() const { return _lastModificationAt; }
        InObjectResolver WithLastModificationAt(std::int64_t value) const;

        /// The character's look now, without what it holds or carries but with its disease. Once it is gone, the look
        /// that it had when it went.
        CharacterEditorSaveDataResolved entry() const;
        /// Keeps the look for when the character is gone. Its owner calls this before the character is destroyed.
        void TakeRecordNow() const;
        void DeleteFromScene(const PostLoadInitCommonArgs& commonArgs) const;

        bool operator==(const InObjectResolver& other) const;

    private:
        struct Record {
            Option<CharacterEditorSaveDataResolved> lastTaken;
        };

        Handle<InteractableObjectBaseInit> _init;
        Handle<SpineCharacter> _sc;
        TemplateAddress _templateAddress;
        std::int64_t _lastModificationAt = 0;
        /// Shared by the copies of one finding.
        std::shared_ptr<Record> _record;
    };
    /// It stands in another location.
    struct InOtherScene {
        CharacterEditorSaveDataResolved entry;
        std::string otherSceneAddress;
        bool operator==(const InOtherScene&) const = default;
    };
    /// It is placed nowhere; the drawer's tab offers it.
    struct NotSpawned {
        CharacterEditorSaveDataResolved entry;
        bool operator==(const NotSpawned&) const = default;
    };
    struct Empty {
        bool operator==(const Empty&) const = default;
    };

    enum class Case {
        InCharacterEditorMenuNotSpawned = 0,
        InTransporterNotSpawned = 1,
        InObjectResolver = 2,
        InOtherScene = 3,
        NotSpawned = 4,
        Empty = 5,
    };
    using Value = std::variant<InCharacterEditorMenuNotSpawned, InTransporterNotSpawned, InObjectResolver, InOtherScene,
                               NotSpawned, Empty>;

    ICharacterSlotResult() : _value(Empty{}) {}
    ICharacterSlotResult(Value value) : _value(std::move(value)) {}
    template <class Kind>
        requires std::is_constructible_v<Value, Kind&&> && (!std::is_same_v<std::decay_t<Kind>, Value>)
    ICharacterSlotResult(Kind&& kind) : _value(std::forward<Kind>(kind)) {}

    Case kind() const { return static_cast<Case>(_value.index()); }
    const Value& value() const { return _value; }
    template <class Kind>
    const Kind* as() const {
        return std::get_if<Kind>(&_value);
    }
    bool isEmpty() const { return kind() == Case::Empty; }

    /// "Empty", "NotSpawned(...)", "InObjectResolver(name)", "InOtherScene(address)".
    std::string AsString() const;
    Option<ICharacterSlotResultNonEmpty> asNonEmpty() const;
    /// The slot with a character that the editor saved into it. A character of this location takes the look where it
    /// is, or is replaced by one of the new template. Without common arguments, one of this location stays as it was,
    /// after an error.
    ICharacterSlotResult WithSaveData(const CharacterEditorSaveDataResolved& saveData,
                                      const PostLoadInitCommonArgs* commonArgs, int idx) const;
    /// None for an empty slot.
    Option<CharacterEditorSaveEntry>
    ToSaveEntry(const std::string& currentSceneAddress,
                std::span<const Handle<InteractableObjectBaseInit>> transporterInits) const;

    std::string ToString() const { return AsString(); }
    bool operator==(const ICharacterSlotResult&) const = default;

private:
    Value _value;
};

using ICharacterSlotResultSpawned = ICharacterSlotResult::InObjectResolver;

/// A slot that holds a character.
class ICharacterSlotResultNonEmpty {
public:
    /// Throws for an empty slot.
    explicit ICharacterSlotResultNonEmpty(ICharacterSlotResult result);

    const ICharacterSlotResult& result() const { return _result; }
    CharacterEditorSaveDataResolved entry() const;
    const ICharacterSlotResultSpawned* asSpawned() const {
        return _result.as<ICharacterSlotResult::InObjectResolver>();
    }
    /// Empties the slot, and destroys its character where that is an object of this location. Without common
    /// arguments such a character is left, after an error.
    ICharacterSlotResult AsEmptySlot(const PostLoadInitCommonArgs* commonArgs) const;

    std::string ToString() const { return _result.AsString(); }
    bool operator==(const ICharacterSlotResultNonEmpty&) const = default;

private:
    ICharacterSlotResult _result;
};

/// Every slot, slot `i` at index `i`. It is replaced whole on every change.
class CharactersState {
public:
    std::vector<ICharacterSlotResult> characters;

    /// Outside a location, for the menu.
    static CharactersState Create(const CharacterEditorSaveFile& saveFile, IBundleCache& bundlesCache,
                                  const LogError& logError, ITemplatesCache& templatesCache);
    /// When a location is set up. It also puts the world right: what stands where the file says it must not is
    /// destroyed, what lies in the drawer is spawned there, and every character found gets its stored look. Of several
    /// characters under one slot's ids, the one of the file's template is the slot's and the others go.
    static CharactersState Create(const PostLoadInitCommonArgs& postLoadArgs, const CharacterEditorSaveFile& saveFile,
                                  const LogError& logError);

    /// Each slot against what the registry holds now.
    CharactersState Update(const ObjectResolver& resolver, const ClothesSettingsInit& clothesSettings) const;
    /// The first object with the slot's id for a template of the forms, in their order.
    static ICharacterSlotAccordingToThisScene GetSceneState(int idx, const ObjectResolver& objectResolver,
                                                            const ClothesSettingsInit& clothesSettings);

    /// What the file is to hold.
    CharacterEditorSaveFile ToSaveFile(const std::string& currentSceneAddress,
                                       std::span<const Handle<InteractableObjectBaseInit>> transporterInits) const;
    /// Before the character of a slot is destroyed, its slot keeps its look.
    void TakeRecordOf(const InteractableObjectBaseInit& init) const;

    CharactersState WithCharacters(std::vector<ICharacterSlotResult> value) const { return {std::move(value)}; }
    CharactersState Copy(Option<std::vector<ICharacterSlotResult>> value = None) const {
        return {value ? std::move(*value) : characters};
    }

    std::string ToString() const;
    bool operator==(const CharactersState&) const = default;
};

/// The slots of which the editor's file told nothing for certain: its elements that could not be read, and all past
/// its end, as every slot of a file that could not be read at all. Until a character comes into one of them, the file
/// is written to say again that it is not known, since whoever stands in a location under its ids may be the slot's:
/// a slot written empty would have the location destroy her as one whom the editor deleted. A slot whose entry could
/// be read but not resolved, as one whose template this build lacks, is shown empty too; it is written back as it was
/// read until a character comes into it, so that she is there again once her template is.
class UnknownSlots {
public:
    /// None, as for a file that is sound and long enough.
    UnknownSlots() = default;
    explicit UnknownSlots(const CharacterEditorSaveFile& file);

    bool contains(std::size_t idx) const;
    /// The slots that hold a character now are known from now on.
    void learn(const CharactersState& state);
    /// Slots that nobody has in any of the saves are free, and known from now on. One whose entry was read keeps it.
    void learnFree(const std::set<std::size_t>& heldByNobody);
    /// Marks the empty slots that are still not known, to be written so.
    void markIn(CharacterEditorSaveFile& file) const;

private:
    std::set<std::size_t> _unreadable;
    /// The entries as the file had them, by their slots.
    std::map<std::size_t, CharacterEditorSaveEntry> _read;
    /// Where the file ended; the first slot past it.
    std::size_t _end = std::numeric_limits<std::size_t>::max();
    std::set<std::size_t> _known;
};

/// Of the first `count` slots that the editor's file did not tell of, those under whose ids somebody stands in one of
/// the saves, of a location, the drawer or the wagon: whoever opens the editor cannot tell who she is, and a character
/// made there would take her ids and have her location destroy her, or give her the new one's look.
struct SlotsInTheSaves {
    std::set<std::size_t> held;
    /// The others, once every save could be read: nobody has them anywhere.
    std::set<std::size_t> heldByNobody;
};
SlotsInTheSaves SlotsHeldInTheSaves(const UnknownSlots& unknown, std::size_t count);
/// The slot that a character made in slot `idx` goes into: that one, unless somebody stands under its ids in the saves,
/// and then the first empty slot under whose ids nobody does. None when there is no such slot.
Option<int> SlotForANewCharacter(const CharactersState& state, int idx, const std::set<std::size_t>& heldInTheSaves);
/// The slot that what the editor gives for slot `idx` goes into: a character made in an empty slot goes where
/// `SlotForANewCharacter` says, by the slots that `heldInTheSaves` gives, asked only then; all else stays in its slot.
/// None, with an error, for a new character that finds no slot: she is not kept.
Option<int> SlotForWhatTheEditorGives(const CharactersState& state, int idx, const ICharacterSlotResult& result,
                                      const std::function<std::set<std::size_t>()>& heldInTheSaves);

/// The tab of the drawer that holds the characters made in the editor.
namespace CharacterEditorTabData {

/// What happens to the characters of the slots in a location. The patients file uses these too.
struct Instance {
    static void UnsnapAndDestroy(InteractableObjectBaseInit& interactableInit, const PostLoadInitCommonArgs& commonArgs,
                                 Spawning::DeletePurpose purpose);
    /// The drawer takes it in as if it had been dropped there; while the tab of edited characters is selected, a
    /// regular tab does.
    static void MoveToCharSelectionMenu(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs);
    /// At the world's origin, under the slot's id, without falling. None unless a character came of it.
    static Option<ICharacterSlotAccordingToThisScene::InObjectResolver>
    SpawnInScene(const TemplateAddress& templateAddress, const SpawnableObjectId& id,
                 const PostLoadInitCommonArgs& commonArgs);
    /// Gives it the look of the record, and only its look.
    static void UpdateCharacterInSceneOrCharSelectMenu(SpineCharacter& sc, const CharacterSaveDataResolved& data,
                                                       const IObjectLocation& characterIdForDebug,
                                                       const ClothesSettingsInit& clothesSettings,
                                                       const Object* logContext, ITemplatesCache& templatesCache,
                                                       bool setPregnancy);
};

/// Keeps the number of slots at the count: the characters of the slots that go move into the last empty slots that
/// stay, if there are any, and new slots are empty.
void PrepareCharactersStateRx(const RxVal<std::uint32_t>& maxCharactersCountNowRx, const ITracker& tracker,
                              const RxRef<CharactersState>& charsStateRx);
/// While `tracker` lasts, the slot of a character that is about to be destroyed keeps its look.
void KeepRecordsOfLeavingCharacters(const RxVal<CharactersState>& charsStateRx, const ObjectResolver& resolver,
                                    const ITracker& tracker);

} // namespace CharacterEditorTabData

/// Lets the patients file move and dress its visitors the way the slots do theirs.
void RegisterSlotsAsPatientCharacters();

} // namespace dv::game
