#pragma once

#include "game/character_editor/forward.h"
#include "game/figures/names.h"
#include "kit/preferences/stored_value.h"

namespace dv::game {

/// One thing that the character editor can list: a bool, a garment, a skin, a voice, an enum case, another form or a
/// slider. It names the asset behind it, and is the identity of an item button.
class CharacterEditorItemId {
public:
    enum class Case {
        BoolAsset = 0,
        SingleClothing = 1,
        MultiSlotAsset = 2,
        Emotion = 3,
        EnumCase = 4,
        FormData = 5,
        Skin = 6,
        Slider = 7
    };

    CharacterEditorItemId(Handle<TovoSpineBoolAsset> boolAsset);
    CharacterEditorItemId(Handle<ClothingLibrarySingleSpineAsset> singleClothing);
    CharacterEditorItemId(Handle<ClothingLibrarySpineMultiSlotAsset> multiSlotAsset);
    /// A voice: the editor's voices groups list them.
    CharacterEditorItemId(Handle<SpineCharacterVoicesAsset> emotion);
    CharacterEditorItemId(Handle<TovoSpineEnumCaseAsset> enumCase);
    CharacterEditorItemId(Handle<CharacterEditorFormData> formData);
    CharacterEditorItemId(Handle<TovoSpineAnimationSkinAssetBase> skin);
    CharacterEditorItemId(TovoSpineFloat slider);
    /// Only the field of `itemCase` counts.
    CharacterEditorItemId(Case itemCase, Handle<TovoSpineBoolAsset> boolAsset,
                          Handle<ClothingLibrarySingleSpineAsset> singleClothing,
                          Handle<ClothingLibrarySpineMultiSlotAsset> multiSlotAsset,
                          Handle<SpineCharacterVoicesAsset> emotion, Handle<TovoSpineEnumCaseAsset> enumCase,
                          Handle<CharacterEditorFormData> formData, Handle<TovoSpineAnimationSkinAssetBase> skin,
                          Option<TovoSpineFloat> slider);

    Case itemCase() const { return _case; }

    Option<Handle<TovoSpineBoolAsset>> AsBoolAsset() const;
    Option<Handle<ClothingLibrarySingleSpineAsset>> AsSingleClothing() const;
    Option<Handle<ClothingLibrarySpineMultiSlotAsset>> AsMultiSlotAsset() const;
    Option<Handle<SpineCharacterVoicesAsset>> AsEmotion() const;
    Option<Handle<TovoSpineEnumCaseAsset>> AsEnumCase() const;
    Option<Handle<CharacterEditorFormData>> AsFormData() const;
    Option<Handle<TovoSpineAnimationSkinAssetBase>> AsSkin() const;
    Option<TovoSpineFloat> AsSlider() const;

    /// Calls the function of its case with `data` and the case's asset.
    template <class R, class D>
    R Fold(const D& data, auto onBoolAsset, auto onSingleClothing, auto onMultiSlotAsset, auto onEmotion,
           auto onEnumCase, auto onFormData, auto onSkin, auto onSlider) const {
        switch (_case) {
        case Case::BoolAsset:
            return onBoolAsset(data, _boolAsset);
        case Case::SingleClothing:
            return onSingleClothing(data, _singleClothing);
        case Case::MultiSlotAsset:
            return onMultiSlotAsset(data, _multiSlotAsset);
        case Case::Emotion:
            return onEmotion(data, _emotion);
        case Case::EnumCase:
            return onEnumCase(data, _enumCase);
        case Case::FormData:
            return onFormData(data, _formData);
        case Case::Skin:
            return onSkin(data, _skin);
        case Case::Slider:
            return onSlider(data, *_slider);
        }
        throwUnknownCase();
    }

    /// The authored place of a garment, a voice or a skin; none for the others.
    Option<int> orderInCharacterEditor() const;
    /// The order is the asset's, and this does nothing.
    void SetOrderInCharacterEditor(int) const {}

    /// Its key in the seen items: the asset's address, a form's name or a variable's name.
    std::string ToPrefStr() const;

    std::string ToString() const;
    std::int32_t GetHashCode() const;
    bool operator==(const CharacterEditorItemId& other) const;

private:
    [[noreturn]] void throwUnknownCase() const;

    Handle<TovoSpineBoolAsset> _boolAsset;
    Handle<ClothingLibrarySingleSpineAsset> _singleClothing;
    Handle<ClothingLibrarySpineMultiSlotAsset> _multiSlotAsset;
    Handle<SpineCharacterVoicesAsset> _emotion;
    Handle<TovoSpineEnumCaseAsset> _enumCase;
    Handle<CharacterEditorFormData> _formData;
    Handle<TovoSpineAnimationSkinAssetBase> _skin;
    Option<TovoSpineFloat> _slider;
    Case _case;
};

/// The items that the player has seen, by `ToPrefStr`. It only grows. An item whose key is missing shows as new.
namespace SeenItems {

constexpr auto PREF_KEY = "character-editor-seen-items-2";

StoredValue<OrderedSet<std::string>> Create();
/// Adds the key unless it is there already, and only then stores the set.
void SetAsSeen(const StoredValue<OrderedSet<std::string>>& seenItems, const CharacterEditorItemId& id);
bool IsNew(const OrderedSet<std::string>& seenItems, const CharacterEditorItemId& id);
/// On a first start every item of the form counts as seen, so that nothing shows as new. Does nothing unless the set
/// is empty.
void SeedIfEmpty(const StoredValue<OrderedSet<std::string>>& seenItems, std::span<const CharacterEditorItemId> ids);

} // namespace SeenItems

} // namespace dv::game
