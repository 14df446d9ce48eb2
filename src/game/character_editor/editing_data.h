#pragma once

// What one opening of the character editor works with, and what its callers hand over.

#include "core/async/future.h"
#include "core/reactive/subject.h"
#include "core/values/unmatched_case.h"
#include "game/character_editor/form_data.h"
#include "game/character_editor/slots.h"
#include "game/drawer/drawer_settings.h"

namespace dv::game {

/// A form ready for editing: its asset, the look of a new character of it, and its loaded template.
struct CharacterFormDataResolved {
    Handle<CharacterEditorFormData> formData;
    std::shared_ptr<const CharacterSaveDataResolved> defaultCharacterSaveData;
    /// The skeletal character of the template.
    Handle<SpineCharacter> characterTemplateMesh;

    std::string ToString() const;
    bool operator==(const CharacterFormDataResolved& other) const;
};

/// Which character is being edited, and where the result goes.
class ICurrentlyEditedCharacter {
public:
    /// The character of a slot, as the slot was when editing began.
    struct CharacterEditorEntry {
        int idx = 0;
        ICharacterSlotResultNonEmpty entry;

        std::string ToString() const;
        bool operator==(const CharacterEditorEntry&) const = default;
    };

    /// A character of the location, handed over by the caller.
    struct InSceneRegularCharacter {
        Option<SpawnableObjectId> maybeExistingInstanceInScene;

        std::string ToString() const;
        bool operator==(const InSceneRegularCharacter&) const = default;
    };

    ICurrentlyEditedCharacter(CharacterEditorEntry value) : _value(std::move(value)) {}
    ICurrentlyEditedCharacter(InSceneRegularCharacter value) : _value(std::move(value)) {}

    const CharacterEditorEntry* AsCharacterEditorEntry() const { return std::get_if<CharacterEditorEntry>(&_value); }
    const InSceneRegularCharacter* AsInSceneRegularCharacter() const {
        return std::get_if<InSceneRegularCharacter>(&_value);
    }

    std::string ToString() const;
    bool operator==(const ICurrentlyEditedCharacter&) const = default;

private:
    std::variant<CharacterEditorEntry, InSceneRegularCharacter> _value;
};

/// How a caller in a location takes an edited character back.
struct CharacterToEditData {
    using Apply = std::function<void(const Option<SpawnableObjectId>& maybeId, const CharacterSaveDataResolved& data,
                                     const TemplateAddress& templateAddress)>;

    /// Puts the record on the character with that id. One of another template is replaced, and without an id a new
    /// character is spawned.
    Apply applySaveDataToSceneObject;
    /// A character of the location to edit directly.
    Option<std::pair<Handle<SpineCharacter>, SpawnableObjectId>> toEdit;

    /// The apply operation waits for the location's common arguments.
    static CharacterToEditData RegularSceneEdit(Option<std::pair<Handle<SpineCharacter>, SpawnableObjectId>> toEdit,
                                                Future<CommonArgs> commonArgsFtr);
};

/// A character put back into a location may find nothing to stand on at once, and keeps depth 0 then. This tries
/// `fall` again every `FALL_RETRY_SECONDS` while it is at depth 0, and stops once it stands, once it or its location is
/// gone, or after `FALL_RETRIES` tries, with an error in the log.
inline constexpr int FALL_RETRIES = 25;
inline constexpr float FALL_RETRY_SECONDS = 0.2f;
void FallUntilItStands(Handle<InteractableObjectBaseInit> init, CommonArgs commonArgs,
                       std::function<void(InteractableObjectBaseInit&)> fall);

/// What the HUD gives the drawer, once for each location that has the tab of edited characters, so that the drawer
/// can open the editor.
struct CharacterSelectionData {
    /// A slot that the tab scrolls to: the first empty one, or a given one.
    class OpenCharacterEditorTabInCharacterSelectionMenuTarget {
    public:
        struct EmptySlot {
            bool operator==(const EmptySlot&) const = default;
        };
        struct CharacterIdx {
            int idx = 0;
            bool operator==(const CharacterIdx&) const = default;
        };

        OpenCharacterEditorTabInCharacterSelectionMenuTarget(EmptySlot value) : _value(value) {}
        OpenCharacterEditorTabInCharacterSelectionMenuTarget(CharacterIdx value) : _value(value) {}

        bool isEmptySlot() const { return std::holds_alternative<EmptySlot>(_value); }
        Option<int> AsCharacterIdx() const;

        std::string ToString() const;
        bool operator==(const OpenCharacterEditorTabInCharacterSelectionMenuTarget&) const = default;

    private:
        std::variant<EmptySlot, CharacterIdx> _value;
    };
    using Target = OpenCharacterEditorTabInCharacterSelectionMenuTarget;

    static constexpr auto NEW_CHARACTER_WAS_CREATED_KEY = "CharacterEditorUI.newCharacterWasCreated";

    TabData tabData;
    Handle<PatientsInit> patients;
    Handle<SpineMaterialsCache> spineMaterialsCache;
    Handle<ClothesSettingsInit> clothesSettings;
    Handle<AudioManagerInit> audio;
    /// Something went into the drawer or out of it.
    Observable<Unit> characterSelectionChanged;
    /// Both complete when the window is gone.
    std::function<Future<Unit>(const ShowWindowArgs& args, const CharacterToEditData& toEdit)> editCharacter;
    std::function<Future<Unit>(const ShowWindowArgs& args, const Target& target, const CharacterToEditData& toEdit)>
        openPopup;
    Handle<GameSceneSettings> gameSceneSettings;
    /// Pushing it opens the drawer's tab of edited characters.
    Subject2<Unit> openCharacterEditorTabInCharacterSelectionMenu;
    /// Pushed when the location saves its other files; the tab then writes the character editor's file.
    Subject2<Unit> saveCharactersToDisk;
    /// Where test items appear: the location's full-screen world canvas.
    Handle<Transform> placeToSpawnTestItemsAtThisPosition;
    Handle<ITemplatesCache> templatesCache;
    /// How many slots there are.
    RxVal<std::uint32_t> currentCharactersCountRx;

    /// When the editor has just made a new character, opens the tab a quarter of a second later, once.
    void OpenCharacterEditorTabInCharacterSelectionMenuIfNeeded() const;
};

/// A single-slot garment as the support that wears it.
struct ClothesEntrySimple {
    Handle<ClothingLibrarySingleSpineAsset> asset;
    Handle<ClothingSupport> entry;

    std::string ToString() const;
    std::int32_t GetHashCode() const { return HashFields(asset, entry); }
    bool operator==(const ClothesEntrySimple&) const = default;
};

/// A multi-slot garment as the supports that wear its parts.
struct ClothesEntryMultiSlot {
    Handle<ClothingLibrarySpineMultiSlotAsset> asset;
    std::vector<Handle<ClothingSupport>> entries;

    std::string ToString() const;
    std::int32_t GetHashCode() const;
    bool operator==(const ClothesEntryMultiSlot&) const = default;
};

/// The item whose colours the colour bar edits.
class SelectedItemUnion {
public:
    enum class Case { Skin = 0, Simple = 1, MultiSlot = 2, Voice = 3 };

    SelectedItemUnion(Handle<BodyPart> skin) : _case(Case::Skin), _skin(std::move(skin)) {}
    SelectedItemUnion(ClothesEntrySimple simple) : _case(Case::Simple), _simple(std::move(simple)) {}
    SelectedItemUnion(ClothesEntryMultiSlot multiSlot) : _case(Case::MultiSlot), _multiSlot(std::move(multiSlot)) {}
    SelectedItemUnion(Handle<SpineCharacterVoicesAsset> voice) : _case(Case::Voice), _voice(std::move(voice)) {}

    Case itemCase() const { return _case; }
    Option<Handle<BodyPart>> AsSkin() const;
    Option<ClothesEntrySimple> AsSimple() const;
    Option<ClothesEntryMultiSlot> AsMultiSlot() const;
    Option<Handle<SpineCharacterVoicesAsset>> AsVoice() const;

    template <class R, class D>
    R Fold(const D& data, auto onSkin, auto onSimple, auto onMultiSlot, auto onVoice) const {
        switch (_case) {
        case Case::Skin:
            return onSkin(data, _skin);
        case Case::Simple:
            return onSimple(data, *_simple);
        case Case::MultiSlot:
            return onMultiSlot(data, *_multiSlot);
        case Case::Voice:
            return onVoice(data, _voice);
        }
        throw UnmatchedCase(_case);
    }

    std::string ToString() const;
    std::int32_t GetHashCode() const;
    bool operator==(const SelectedItemUnion& other) const;

private:
    Case _case;
    Handle<BodyPart> _skin;
    Option<ClothesEntrySimple> _simple;
    Option<ClothesEntryMultiSlot> _multiSlot;
    Handle<SpineCharacterVoicesAsset> _voice;
};

struct SelectedItem {
    SelectedItemUnion union_;
    /// Shared palettes that the colour bar must not offer for it.
    std::vector<Handle<TovoAnimationColorsPalette>> sharedPaletteBlacklist;

    std::string ToString() const;
    bool operator==(const SelectedItem&) const = default;
};

/// A float variable of the shown character and what its slider does.
struct SliderData {
    using Action = std::function<void(float value, const std::string& sliderId)>;

    RxVal<float> value;
    /// Sets the variable and records the change.
    std::shared_ptr<const Action> action;

    std::string ToString() const;
    /// The same value and the same action.
    bool operator==(const SliderData& other) const;
};

struct SliderShowData {
    float min = 0;
    float max = 0;
    SliderData data;
    /// The variable's name.
    std::string sliderId;

    std::string ToString() const;
    bool operator==(const SliderShowData&) const = default;
};

using CharacterEditorBools = OrderedSet<Handle<TovoSpineBoolAsset>>;
using CharacterEditorEnums = OrderedMap<Handle<TovoSpineEnumTypeAsset>, Handle<TovoSpineEnumCaseAsset>>;

/// The editing view of the character that the editor shows. It stays the same, field for field, for as long as that
/// character is shown, so that an edit does not rebuild the lists that hold it: two compare equal when their fields are
/// the same objects.
class CharacterEditorInstance {
public:
    using Sliders = OrderedMap<TovoSpineFloat, SliderData>;

    /// Reads the character as it is now. The reactive values follow it from then on, while `tracker` lasts.
    /// `sliderAction` is the slider's action of each float variable of its figure.
    static CharacterEditorInstance Create(Handle<SpineCharacter> instance, CharacterFormDataResolved formData,
                                          const std::function<SliderData::Action(const TovoSpineFloat&)>& sliderAction,
                                          const ITracker& tracker);

    /// The shown character.
    Handle<SpineCharacter> instance;
    CharacterFormDataResolved formData;
    /// In the order in which they are shown.
    CharacterEditorFormData::Categories categories;
    Sliders sliders;
    ActiveClothing activeClothing;
    ActiveBodyParts activeSkins;
    RxRef<PaletteChoices> activeSharedColorPalettes;
    RxVal<CharacterEditorBools> bools;
    RxVal<CharacterEditorEnums> enums;

    std::string ToString() const;
    bool operator==(const CharacterEditorInstance& other) const;
};

/// All that one shown item list needs.
struct MainData {
    RxVal<std::vector<std::shared_ptr<const ItemButtonData>>> items;
    CharacterEditorInstance instance;
    /// For the phone or the tablet.
    int itemsPerRow = 3;
    RxVal<Option<std::shared_ptr<const CharacterEditorPaletteData>>> maybePaletteRx;
    Option<SelectedItem> initialSelectedItem;
    /// None when the sub-category has no slider.
    Option<SliderShowData> showSlider;
};

/// The colours that were last chosen in one opening of the editor: for a body-part group, a garment or a skin. A
/// palette that has none yet gets its default, or else a random entry, which is kept.
class CharacterEditorColorMemory {
public:
    using ByGroup = OrderedMap<Handle<TovoSpineAnimationSkinPartsGroup>, PaletteChoices, ByAssetName, ByAssetName>;

    TovoAnimationColorsPaletteIndex get(const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                                        const Handle<TovoAnimationColorsPalette>& palette);
    /// A single-slot garment shares the memory of its skin. Another takes its default colour when that is of the
    /// palette.
    TovoAnimationColorsPaletteIndex get(const Handle<ClothingLibraryAssetSpineBase>& clothingAsset,
                                        const Handle<TovoAnimationColorsPalette>& palette);
    TovoAnimationColorsPaletteIndex get(const Handle<TovoSpineAnimationSkinAssetBase>& skinAsset,
                                        const Handle<TovoAnimationColorsPalette>& palette);

    void set(const Handle<TovoSpineAnimationSkinPartsGroup>& group, const Handle<TovoAnimationColorsPalette>& palette,
             const TovoAnimationColorsPaletteIndex& index);
    void set(const Handle<ClothingLibraryAssetSpineBase>& clothingAsset,
             const Handle<TovoAnimationColorsPalette>& palette, const TovoAnimationColorsPaletteIndex& index);
    void set(const Handle<TovoSpineAnimationSkinAssetBase>& skinAsset,
             const Handle<TovoAnimationColorsPalette>& palette, const TovoAnimationColorsPaletteIndex& index);

    /// Randomizing starts from fresh colours for the groups. Those of garments and skins stay.
    void ClearPerGroup() { commonColorsPerGroup.clear(); }

    ByGroup commonColorsPerGroup;
    OrderedMap<Handle<ClothingLibraryAssetSpineBase>, PaletteChoices> commonColorsPerClothingAsset;
    OrderedMap<Handle<TovoSpineAnimationSkinAssetBase>, PaletteChoices> commonColorsPerSkinAsset;
};

} // namespace dv::game
