/*
 * Registers the types behind neighbours by name, and gives the save converter a reader for the
 * saved data of clothing, headgear and characters. Types that stand in for a base, such as the
 * kinds of headgear and of emotion, are added under that base, so one name can be entered again
 * for another base. Clothing, headgear and characters therefore need both a type entry and a
 * reader entry here.
 */
#include "core/types/type_registry.h"
#include "game/neighbours/character.h"

namespace dv::game {

void registerNeighbourTypes(TypeRegistry& types) {
    types.add<ClothingLibraryAsset>("ClothingLibraryAsset");
    types.add<ClothingLibraryResolver>("ClothingLibraryResolver");
    types.add<Clothing>("Clothing");
    SaveDataConverter::add(SaveDataType::Clothing, Clothing::SaveData::ReadFromJObject);
    types.add<Headgear>("Headgear");
    SaveDataConverter::add(SaveDataType::Headgear, Headgear::SaveData::ReadFromJObject);
    types.addKind<Headgear::IHeadgear, Headgear::Hat>("Hat");
    types.addKind<Headgear::IHeadgear, Headgear::Glasses>("Glasses");
    types.addKind<Headgear::IHeadgear, Headgear::Mask>("Mask");
    types.addKind<Headgear::IHeadgear, Headgear::Earphones>("Earphones");
    types.add<CharacterHead>("CharacterHead");
    types.addKind<EmotionData, EmotionData>("EmotionData");
    // TalkEmotionData is entered under EmotionData here and under itself below, giving a lookup by
    // either base an entry of the same name.
    types.addKind<EmotionData, TalkEmotionData>("TalkEmotionData");
    types.addKind<TalkEmotionData, TalkEmotionData>("TalkEmotionData");
    types.addKind<IEmotion, EmotionSimple>("EmotionSimple");
    types.addKind<IEmotion, EmotionMultipleMouths>("EmotionMultipleMouths");
    types.add<RigAnimator>("RigAnimator");
    types.add<AnimationData>("AnimationData");
    types.add<Character>("Character");
    types.add<CharacterForwarder>("CharacterForwarder");
    SaveDataConverter::add(SaveDataType::Character, Character::SaveData::ReadFromJObject);
}

} // namespace dv::game
