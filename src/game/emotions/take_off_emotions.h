#pragma once

// What the emotions menu offers for undressing a character. These are made at run time from what it wears, and only
// name the choice: the menu and the body part take the garment off.

#include "game/clothing/clothing_support.h"
#include "game/emotions/emotion.h"

namespace dv::game {

class CharacterEditorFormData;
class SpineCharacterScreenshotMaker;

/// The slots that come off together, with the kind of thing that is worn on them.
struct TakeOffGroup {
    enum class Kind { SingleSpineAsset, MultiSlotAsset, SkinAsset };

    Kind kind = Kind::SingleSpineAsset;
    /// Only a multi-slot group has more than one.
    std::vector<Handle<TovoSpineAnimationSkinPartsGroup>> groups;

    /// "top, bottom"
    std::string ToString() const;
    bool operator==(const TakeOffGroup&) const = default;
};

/// One thing that is worn.
struct AllSupportedIconGroupsDorDeEquippingClothing {
    /// A garment or a skin, as the group's kind says.
    Handle<Asset> item;
    TakeOffGroup group;

    std::string ToString() const;
    bool operator==(const AllSupportedIconGroupsDorDeEquippingClothing&) const = default;
};

class TovoSpineCharacterTakeOffClothingEmotion final : public Object, public virtual ITovoSpineCharacterEmotion {
public:
    TovoSpineCharacterTakeOffClothingEmotion(AllSupportedIconGroupsDorDeEquippingClothing item,
                                             Handle<ClothingSupport> cs, EquipState equipState);

    const AllSupportedIconGroupsDorDeEquippingClothing item;
    const Handle<ClothingSupport> cs;
    const EquipState equipState;

    const std::string& name() const override { return _name; }
    bool isTemporary() const override { return true; }
    bool Equals(const ITovoSpineCharacterEmotion& other) const override;
    std::int32_t GetHashCode() const { return HashOf(cs); }

private:
    std::string _name;
};

/// A heading of the menu, and no emotion.
struct TovoSpineCharacterTakeOffClothingGroupEmotion {
    TakeOffGroup clothingGroup;

    std::string name() const { return "Take off " + clothingGroup.ToString() + " groups"; }
    bool operator==(const TovoSpineCharacterTakeOffClothingGroupEmotion&) const = default;
};

class TovoSpineCharacterTakeOffClothingEmotionSet final
    : public Object,
      public ITovoSpineCharacterEmotionSetOf<TovoSpineCharacterTakeOffClothingEmotion> {
public:
    using Emotion = TovoSpineCharacterTakeOffClothingEmotion;

    /// What the menu draws its icons from: a preview model of the character's form, dressed as the character is.
    struct IconSource {
        /// The menu's, which may end before the set.
        std::weak_ptr<SpineCharacterScreenshotMaker> screenshotMaker;
        Handle<SpineCharacter> templateMesh;
        Handle<TovoSpineAnimationControllerBase> controllerForScreenshots;
        Handle<CharacterEditorFormData> form;
        std::shared_ptr<const CharacterSaveDataResolved> saveData;
        Handle<SpineCharacter> character;
    };

    TovoSpineCharacterTakeOffClothingEmotionSet(std::vector<Owned<Emotion>> emotions, Handle<Sprite> icon,
                                                IconSource iconSource);

    const IconSource iconSource;

    std::vector<Handle<Emotion>> emotionsInSerializedOrder() const override {
        return {_emotions.begin(), _emotions.end()};
    }
    const std::string& name() const override { return _name; }
    Handle<Sprite> icon() const override { return _icon; }
    bool Equals(const ITovoSpineCharacterEmotionSet& other) const override;

private:
    std::vector<Owned<Emotion>> _emotions;
    Handle<Sprite> _icon;
    std::string _name;
};

} // namespace dv::game
