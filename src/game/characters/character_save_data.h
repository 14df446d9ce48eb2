#pragma once

// A character's record has two forms. The raw one names assets by address, and is what is written; any thread may use
// it. The resolved one holds the assets, and fits one character: whatever was missing or stale has been repaired.

#include "game/characters/body_part_save_data.h"
#include "game/characters/character_variables.h"
#include "game/poses/emotions_save_data.h"

namespace dv::game {

class CharacterSaveData;

struct BabySaveData {
    /// The one that it will be born with.
    SpawnableInstanceId instanceId;
    std::string babyTemplate;
    std::shared_ptr<const CharacterSaveData> saveData;
};

struct CharacterSaveDataResolved : CharacterVariables {
    /// May be empty.
    Handle<DiseaseData> maybeDisease;
    /// By save tag.
    OrderedMap<std::string, BodyPartSaveDataResolved> bodyParts;
    Option<EmotionsSaveDataResolved> maybeEmotions;
    Baby maybeBaby;

    std::shared_ptr<CharacterSaveData> ToSaveData() const;
    /// Its look, voice and disease, holding nothing and on nothing, with nothing snapped onto it: the references to
    /// other objects are of the place that the character left.
    CharacterSaveDataResolved standingAlone() const;

    /// The colours in any order; a baby by its content.
    bool operator==(const CharacterSaveDataResolved& other) const;
};

struct BabySaveDataResolved {
    SpawnableInstanceId instanceId;
    SpineCharacterAddressableRef babyTemplate;
    CharacterSaveDataResolved saveData;

    BabySaveData ToSaveData() const;

    bool operator==(const BabySaveDataResolved& other) const;
};

class CharacterSaveData final : public ISerializedInteractableSaveData {
public:
    using Resolved = CharacterSaveDataResolved;

    /// Every member may be missing. Babies nest no deeper than the JSON reader allows.
    static std::shared_ptr<CharacterSaveData> ReadFromJObject(const Json& obj);

    TextMap enums;
    OrderedMap<std::string, bool> bools;
    OrderedMap<std::string, float> floats;
    TextMap sharedPalettes;
    OrderedMap<std::string, BodyPartSaveData> bodyParts;
    Option<std::string> maybeDisease;
    Option<EmotionsSaveData> maybeEmotions;
    Option<BabySaveData> maybeBaby;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::SpineCharacter; }
    void WriteToJObject(Json& obj) const override;
    /// These two leave the baby alone.
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    PropertySaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const PropertyRestore& restore) const override;

    /// Fits it to a character, which may be that of a template. It has one entry for each of that one's body parts.
    Resolved Resolve(const SpineCharacter& character, const CharacterResolveArgs& args) const;
};

} // namespace dv::game
