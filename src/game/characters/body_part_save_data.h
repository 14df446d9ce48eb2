#pragma once

#include "core/validation/error_category.h"
#include "game/clothing/clothing_support.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::game {

/// From one asset's address to that of another, or to the id of a palette's entry.
using TextMap = OrderedMap<std::string, std::string>;

Json toJson(const TextMap& map);
/// Empty when the member is missing.
TextMap readTextMap(const Json& obj, std::string_view key);
TextMap toTexts(const PaletteChoices& choices);

/// How a character's record is resolved. It lasts for the call.
struct CharacterResolveArgs {
    IBundleCache& bundlesCache;
    ITemplatesCache& templatesCache;
    /// Told of each repair.
    std::function<void(const std::string& text, ErrorCategory category)> logError;
    Option<IObjectLocation> characterIdForDebug = None;
    /// Only the cases that a new character could get are kept.
    bool limitToDefaults = false;
    /// Also tells of the variables that the record lacks.
    bool logErrorIfValueWereNotSet = true;
    /// Gives an enum that the record lacks a random case.
    bool addCustomizableEnums = true;

    void repaired(const std::string& text) const {
        logError(text, ErrorCategory::Warning_BadReferenceByIdWillWorkButSaveWillRegenIds);
    }
    /// Loads the saved choices. One of a palette that is gone is dropped, and one of an entry that is gone is drawn
    /// anew; the two functions tell of that.
    PaletteChoices
    resolvePalettes(const TextMap& saved, const std::function<void(const std::string& palette)>& onMissingPalette,
                    const std::function<void(const std::string& palette, const std::string& id)>& onMissingEntry) const;
};

/// What a character of a location needs to get back what it holds and carries.
struct SaveDataArgsForGameplay : RestoreArgs {};

/// What a body part wears.
struct ClothingSaveData {
    std::string equippedSkin;
    int equippedSkinIndex = 0;
    TextMap palettes;

    static ClothingSaveData of(const EquipState& state);
    static ClothingSaveData read(const Json& obj);
    Json toJson() const;

    /// None, after a message, for a garment or a skin of it that is gone.
    Option<EquipState> Resolve(const std::string& bodyPartTag, const CharacterResolveArgs& args) const;
};

struct BodyPartSaveData {
    using Resolved = BodyPartSaveDataResolved;

    std::string skin;
    Option<TextMap> palettes;
    Option<ClothingSaveData> clothing;
    Option<SnapperHolderSaveData> snappingHolder;

    static BodyPartSaveData read(const Json& obj);
    Json toJson() const;

    /// Without a skin that loads, or without clothing, it gets one of the body part's default ones.
    Resolved Resolve(const BodyPart& bodyPart, const CharacterResolveArgs& args) const;
};

struct BodyPartSaveDataResolved {
    Handle<TovoSpineAnimationSkinAssetBase> skin;
    PaletteChoices palettes;
    Option<SnapperHolderSaveData> snappingHolderData;
    Option<EquipState> clothingData;

    static BodyPartSaveDataResolved of(const BodyPart& bodyPart, bool saveSnapperHolder);
    BodyPartSaveData ToSaveData() const;
    /// Without gameplay arguments nothing is snapped onto it.
    void applyTo(BodyPart& bodyPart, const SaveDataArgsForGameplay* gameplayArgs) const;

    std::string ToString() const;
    bool operator==(const BodyPartSaveDataResolved& other) const;
};

} // namespace dv::game
