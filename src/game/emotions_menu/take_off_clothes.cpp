/*
 * Works out which worn garments a character can take off, offers them as an emotions category and
 * removes the chosen one. TakeOffClothingDataSource builds the removable groups from the
 * character's editor form and remembers them by template address. CreateTakeOffClothesCategory
 * matches those groups with the clothes worn now, through FindItem, and
 * SelectTakeOffClothesEmotion matches again when an icon is chosen. The membership tests in those
 * two places must stay in step, or an icon would appear that removes nothing.
 */
#include "game/emotions_menu/take_off_clothes.h"

#include "core/values/unmatched_case.h"
#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/character_editor/form_data.h"
#include "game/character_editor/item_groups.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions_menu/menu_state.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_id.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

using Kind = TakeOffGroup::Kind;

GroupSet groupSetOf(std::span<const Handle<TovoSpineAnimationSkinPartsGroup>> groups) {
    GroupSet set;
    for (const auto& group : groups) {
        set.insert(group);
    }
    return set;
}

/// The skin that a single or multi-slot garment shows; none for a combo.
Handle<TovoSpineAnimationSkinAsset> wornSkin(const EquipState& state) {
    // A combo, or no asset at all, gives a null handle, which the callers take as not belonging to
    // a skin group.
    const auto& asset = state.clothingAsset;
    if (dynamic_cast<const ClothingLibrarySingleSpineAsset*>(asset.get()) ||
        dynamic_cast<const ClothingLibrarySpineMultiSlotAsset*>(asset.get())) {
        return state.skinAsset();
    }
    return {};
}

std::vector<Handle<ITovoSpineCharacterEmotion>> untyped(const TovoSpineCharacterTakeOffClothingEmotionSet& set) {
    std::vector<Handle<ITovoSpineCharacterEmotion>> emotions;
    for (const auto& emotion : set.emotionsInSerializedOrder()) {
        emotions.emplace_back(emotion);
    }
    return emotions;
}

/// Half the width of a garment lying on the floor, and the most that it comes down to either side of where it falls
/// from, in world units.
constexpr float GARMENT_HALF_WIDTH = 0.75f;

/// Where what comes off a character starts to fall: where she stands, unless the menu's strip covers that part of the
/// screen, where it would lie hidden behind the strip and a finger on it would only press the strip's icons. It then
/// falls just right of the strip, on the same floor, unless the strip reaches the screen's right edge.
SortingPosition fallPointClearOf(const SortingPosition& standing, const Camera& camera, const Option<Rect>& menu) {
    if (!menu || menu->width <= 0) {
        return standing;
    }
    const Vector2 world = standing.worldPos();
    const Vector3 onScreen = camera.worldToScreen(Vector3(world, 0));
    // The orthographic size is half the view's height in world units: 1080 pixels and a size of 5
    // give 108 pixels per unit, so half a garment is 81 pixels. The lower bound keeps a size of
    // zero from dividing by zero.
    const float pixelsPerUnit =
        static_cast<float>(camera.pixelSize().y) / (2 * std::max(camera.orthographicSize(), 1e-3f));
    const float half = GARMENT_HALF_WIDTH * pixelsPerUnit;
    // The whole width of the garment must miss the strip, not just its centre. With a strip from 0
    // to 300 and a half width of 81, a character at 400 keeps her place, since 400 - 81 is 319,
    // but one at 350 reaches back to 269 and the garment is moved.
    if (onScreen.x + half <= menu->xMin() || onScreen.x - half >= menu->xMax()) {
        return standing;
    }
    // In the same example the new centre is 381, which puts the garment's left edge exactly at 300
    // and its right edge at 462.
    const float clearX = menu->xMax() + half;
    // Without room for the full width on the right, the garment falls where she stands, even
    // though the strip covers it; the left side is not tried.
    if (clearX + half > static_cast<float>(camera.pixelSize().x)) {
        return standing;
    }
    // Only x is taken from the screen point. The height stays that of the standing position, so
    // the garment lands on the same floor.
    const Vector3 clear = camera.screenToWorld(Vector3(clearX, onScreen.y, onScreen.z));
    const Vector2 moved(clear.x, world.y);
    return standing.maybeParent ? SortingPosition::InferFromWp(standing.maybeParent, Vector3(moved, 0))
                                : SortingPosition(moved, nullptr);
}

} // namespace

// The groups come out in the order of the form's categories, subcategories and filters, and the
// icons later follow that order. Each entry refers to an item that the form owns instead of
// copying it.
std::vector<TakeOffClothingGroup> CollectRemovableClothingGroups(const CharacterEditorFormData& form) {
    std::vector<TakeOffClothingGroup> found;
    for (const CharacterEditorFormData::CategoryData* category : form.CreateCategoriesArray()) {
        for (const auto& subCategory : category->subCategories()) {
            for (const Owned<IItemsToShow>& item : subCategory.groupFilter()) {
                switch (item->kind()) {
                case IItemsToShow::Case::ClothingGroup: {
                    const auto& group = static_cast<const IItemsToShow::ClothingGroup&>(*item);
                    // A group that must always stay dressed gets no entry, so no icon can ever
                    // remove it.
                    if (!group.preventFromDeEquipping()) {
                        found.push_back({{{Kind::SingleSpineAsset, {group.group()}}}, item.handle()});
                    }
                    break;
                }
                case IItemsToShow::Case::ClothingMultiSlotGroup: {
                    const auto& group = static_cast<const IItemsToShow::ClothingMultiSlotGroup&>(*item);
                    // All the groups of a multi-slot item go into one entry, so a garment made of
                    // several parts gets one icon.
                    found.push_back(
                        {{{Kind::MultiSlotAsset, {group.groups().begin(), group.groups().end()}}}, item.handle()});
                    break;
                }
                case IItemsToShow::Case::SkinPartsGroup: {
                    const auto& group = static_cast<const IItemsToShow::SkinPartsGroup&>(*item);
                    // Both conditions are needed: a skin group with an empty asset of its own is
                    // still left out while its subcategory shows in the character editor.
                    if (group.dedicatedEmptyAsset() && subCategory.hideInCharacterEditor()) {
                        found.push_back({{{Kind::SkinAsset, {group.group()}}}, item.handle()});
                    }
                    break;
                }
                // These kinds give no removable garment. They are listed so that only a kind
                // unknown to this switch reaches the throw.
                case IItemsToShow::Case::BoolVariable:
                case IItemsToShow::Case::Emotions:
                case IItemsToShow::Case::EnumVariable:
                case IItemsToShow::Case::OtherCharacterForm:
                case IItemsToShow::Case::Slider:
                    break;
                default:
                    throw UnmatchedCase(item->kind());
                }
            }
        }
    }
    return found;
}

TakeOffClothingDataSource::TakeOffClothingDataSource(Handle<ClothesSettingsInit> clothesSettings,
                                                     Handle<services::IBundleCache> bundleCache)
    : _clothesSettings(clothesSettings), _bundleCache(bundleCache) {}

TakeOffClothingDataPtr TakeOffClothingDataSource::For(const SpineCharacter& character) {
    const auto* id = character.init().objectId().as<SpawnableObjectId>();
    // This null is not remembered, so a later call tries again.
    if (!id || !_clothesSettings || !_clothesSettings->backing || !_bundleCache) {
        return nullptr;
    }
    const std::string& address = id->templateAddress.v;
    if (const auto memo = _memo.find(address); memo != _memo.end()) {
        return memo->second;
    }
    // The entry is created as null before the work starts. Each early return below therefore
    // leaves a remembered null, and a form or model that failed to load is not asked for again by
    // this data source.
    TakeOffClothingDataPtr& data = _memo[address];
    const auto& forms = _clothesSettings->backing->characterForms;
    const auto entry = std::ranges::find_if(forms, [&](const CharacterEditorFormDataWithCharacterRef& form) {
        return form.characterTemplateMesh().addressStr() == address;
    });
    if (entry == forms.end()) {
        return data;
    }
    const Handle<CharacterEditorFormData> form = _bundleCache->Load(entry->formRef());
    if (!form) {
        return data;
    }
    const auto model = entry->characterTemplateMesh().LoadCustomInteractableTemplate(*_bundleCache);
    if (!model) {
        return data;
    }
    std::vector<TakeOffClothingGroup> groups = CollectRemovableClothingGroups(*form);
    // A form with nothing removable gives null and not an empty list, so a caller has one case to
    // test.
    if (groups.empty()) {
        return data;
    }
    // The form is kept beside the groups, whose handles refer to its items.
    data = std::make_shared<const TovoSpineCharacterTakeOffClothingData>(TovoSpineCharacterTakeOffClothingData{
        std::move(groups), model->first, form->animationControllerScreenshots(), form});
    return data;
}

// Stops at the first body part whose garment belongs to the group, so a garment worn on several
// parts gives one item. None means that nothing worn fits, or that the group's item is gone.
Option<FoundClothingItem> FindItem(const TakeOffClothingGroup& group, const SpineCharacter& currentCharacter) {
    if (!group.group) {
        return None;
    }
    for (const Owned<BodyPart>& bodyPart : currentCharacter.bodyParts()) {
        const Handle<ClothingSupport>& cs = bodyPart ? bodyPart->clothing() : Handle<ClothingSupport>();
        const Option<EquipState> equipped = cs ? cs->equippedClothing() : None;
        if (!equipped || !equipped->clothingAsset) {
            continue;
        }
        const auto& asset = equipped->clothingAsset;
        // Handles just the three kinds that CollectRemovableClothingGroups lets through. A new
        // kind must be added in both, or this throws as soon as a dressed body part is compared.
        switch (group.group->kind()) {
        case IItemsToShow::Case::ClothingGroup: {
            const auto single = asset.as<ClothingLibrarySingleSpineAsset>();
            if (single && static_cast<const IItemsToShow::ClothingGroup&>(*group.group)
                              .DoesThisItemBelongInThisGroup(*single, false)) {
                return FoundClothingItem{{single, group.emotion.clothingGroup}, cs, *equipped};
            }
            break;
        }
        case IItemsToShow::Case::ClothingMultiSlotGroup: {
            const auto& multi = static_cast<const IItemsToShow::ClothingMultiSlotGroup&>(*group.group);
            const auto asMulti = asset.as<ClothingLibrarySpineMultiSlotAsset>();
            if (asMulti && multi.DoesThisItemBelongInThisGroup(*asMulti, groupSetOf(multi.groups()), false)) {
                return FoundClothingItem{{asMulti, group.emotion.clothingGroup}, cs, *equipped};
            }
            break;
        }
        case IItemsToShow::Case::SkinPartsGroup: {
            // The skin comes through wornSkin, so a worn combo does not match a skin group.
            const Handle<TovoSpineAnimationSkinAsset> skin = wornSkin(*equipped);
            if (skin && static_cast<const IItemsToShow::SkinPartsGroup&>(*group.group)
                            .DoesThisItemBelongInThisGroup(*skin, false)) {
                return FoundClothingItem{{skin, group.emotion.clothingGroup}, cs, *equipped};
            }
            break;
        }
        default:
            throw UnmatchedCase(group.group->kind());
        }
    }
    return None;
}

// The parameter is moved from and hides the member of the same name, hence `this->set`. Members
// are initialised in the order of their declaration, so `set` must be declared before `_emotions`.
EmotionsCategoryTakeOffClothes::EmotionsCategoryTakeOffClothes(Owned<TovoSpineCharacterTakeOffClothingEmotionSet> set,
                                                               std::vector<Handle<IItemsToShow>> groups, int changesIdx)
    : set(std::move(set)), groups(std::move(groups)), changesIdx(changesIdx), _emotions(untyped(*this->set)) {}

// The change index counts as well as the emotions: with index 4 against 5 two categories differ
// even if their emotions match, so a category made after a change is not mistaken for the earlier
// one.
bool EmotionsCategoryTakeOffClothes::Equals(const EmotionsCategory& other) const {
    const auto* same = dynamic_cast<const EmotionsCategoryTakeOffClothes*>(&other);
    return same && same->changesIdx == changesIdx && sameEmotions(other);
}

// Returns null when nothing worn can come off. The emotions and the groups are filled together, so
// the same index in both lists means the same garment; skip an entry in one and it must be skipped
// in the other.
std::shared_ptr<EmotionsCategoryTakeOffClothes>
CreateTakeOffClothesCategory(SpineCharacter& character, const TovoSpineCharacterTakeOffClothingData& data,
                             int changesIdx, const TakeOffClothesServices& services) {
    std::vector<Owned<TovoSpineCharacterTakeOffClothingEmotion>> emotions;
    std::vector<Handle<IItemsToShow>> groups;
    for (const TakeOffClothingGroup& group : data.takeOffClothingEmotions) {
        if (Option<FoundClothingItem> found = FindItem(group, character)) {
            emotions.push_back(makeOwned<TovoSpineCharacterTakeOffClothingEmotion>(std::move(found->item), found->cs,
                                                                                   std::move(found->equipState)));
            groups.push_back(group.group);
        }
    }
    if (emotions.empty()) {
        return nullptr;
    }
    // The save data is made once, here, and shared, so the icons draw on the character as she was
    // when the category was created.
    TovoSpineCharacterTakeOffClothingEmotionSet::IconSource source{
        .screenshotMaker = services.screenshotMaker,
        .templateMesh = data.modelSpineCharForwarder,
        .controllerForScreenshots = data.animationControllerScreenshots,
        .form = data.form,
        .saveData = std::make_shared<const CharacterSaveDataResolved>(character.CreateSaveData2(false, false)),
        .character = Handle(character),
    };
    return std::make_shared<EmotionsCategoryTakeOffClothes>(
        makeOwned<TovoSpineCharacterTakeOffClothingEmotionSet>(std::move(emotions), services.icon, std::move(source)),
        std::move(groups), changesIdx);
}

// Reads what the character wears at this moment, not the equip state kept in the emotion, so a
// garment already gone is simply not found and nothing is removed. `group` must be the item that
// the emotion was made from: a type that does not fit the emotion's kind makes the reference cast
// throw std::bad_cast.
void SelectTakeOffClothesEmotion(const EmotionsMenuState& state,
                                 const TovoSpineCharacterTakeOffClothingEmotion& emotion, const IItemsToShow& group,
                                 const PostLoadInitCommonArgs& commonArgs, Option<Rect> menuOnScreen) {
    if (state.kind != EmotionsMenuState::Kind::Expanded || !state.character) {
        return;
    }
    SpineCharacter& character = *state.character;
    // Worked out once before anything comes off, so the pieces of one choice all fall from the
    // same place.
    const SortingPosition fallsFrom =
        fallPointClearOf(character.sortingPosition(), commonArgs.cameraController().MainCamera(), menuOnScreen);
    const auto equippedOf = [](const Owned<BodyPart>& bodyPart) -> Option<EquipState> {
        const Handle<ClothingSupport>& cs = bodyPart ? bodyPart->clothing() : Handle<ClothingSupport>();
        return cs ? cs->equippedClothing() : None;
    };
    // Uses the body part and its clothing without a null check. Call it only after equippedOf has
    // given a value for that part, as the three cases below do.
    const auto takeOff = [&](const Owned<BodyPart>& bodyPart) {
        bodyPart->clothing()->RemoveClothing(commonArgs, CreateClothingItemPositionArgs(fallsFrom), false);
    };

    switch (emotion.item.group.kind) {
    case Kind::SingleSpineAsset: {
        const auto& clothing = dynamic_cast<const IItemsToShow::ClothingGroup&>(group);
        // Goes through all the body parts and takes off each match, though the icon showed only
        // the first one found.
        for (const Owned<BodyPart>& bodyPart : character.bodyParts()) {
            const Option<EquipState> worn = equippedOf(bodyPart);
            const auto single = worn ? worn->clothingAsset.as<ClothingLibrarySingleSpineAsset>() : nullptr;
            if (single && clothing.DoesThisItemBelongInThisGroup(*single, false)) {
                takeOff(bodyPart);
            }
        }
        return;
    }
    case Kind::SkinAsset: {
        const auto& skins = dynamic_cast<const IItemsToShow::SkinPartsGroup&>(group);
        for (const Owned<BodyPart>& bodyPart : character.bodyParts()) {
            const Option<EquipState> worn = equippedOf(bodyPart);
            const Handle<TovoSpineAnimationSkinAsset> skin = worn ? wornSkin(*worn) : nullptr;
            if (skin && skins.DoesThisItemBelongInThisGroup(*skin, false)) {
                takeOff(bodyPart);
                // Unlike the single-asset case, one tap removes just the first matching skin.
                return;
            }
        }
        return;
    }
    case Kind::MultiSlotAsset: {
        const auto& multi = dynamic_cast<const IItemsToShow::ClothingMultiSlotGroup&>(group);
        const GroupSet filter = groupSetOf(multi.groups());
        // Asks the body part afresh on each call. The removal loop at the end relies on this: a
        // part that an earlier removal has emptied is passed over.
        const auto acceptedOn = [&](const Owned<BodyPart>& bodyPart) -> Handle<ClothingLibrarySpineMultiSlotAsset> {
            const Option<EquipState> worn = equippedOf(bodyPart);
            const auto asset = worn ? worn->clothingAsset.as<ClothingLibrarySpineMultiSlotAsset>() : nullptr;
            return asset && multi.DoesThisItemBelongInThisGroup(*asset, filter, false) ? asset : nullptr;
        };
        std::vector<Handle<ClothingLibrarySpineMultiSlotAsset>> worn;
        for (const Owned<BodyPart>& bodyPart : character.bodyParts()) {
            // A garment worn on several parts is listed once.
            if (const auto asset = acceptedOn(bodyPart); asset && std::ranges::find(worn, asset) == worn.end()) {
                worn.push_back(asset);
            }
        }
        std::set<const TovoSpineAnimationSkinAsset*> equippedSkins;
        std::vector<Handle<ClothingLibrarySpineComboAsset>> combos;
        for (const auto& asset : worn) {
            // Gathers all the skins that the worn garments could show, not only those showing now,
            // because the combos are compared by their possible skins too.
            for (const auto& skin : asset->allPossibleSkinAssets()) {
                equippedSkins.insert(skin.get());
            }
            if (asset->comboAsset() && std::ranges::find(combos, asset->comboAsset()) == combos.end()) {
                combos.push_back(asset->comboAsset());
            }
        }
        for (const auto& combo : combos) {
            std::set<const TovoSpineAnimationSkinAsset*> comboSkins;
            for (const auto& skin : combo->allPossibleSkinAssets()) {
                comboSkins.insert(skin.get());
            }
            // The two sets must be equal. If the worn garments cover skins a, b and c, a combo of
            // a, b and c is used, while one of a and b, or one with a further d, is not.
            if (comboSkins == equippedSkins) {
                // The pieces come off as the one combined garment, so the loop below must not run
                // as well.
                character.RemoveClothingByCombiningThemIntoASingleAsset(*combo, commonArgs, {}, fallsFrom);
                return;
            }
        }
        // No combo matches exactly, so the pieces come off one by one.
        for (const Owned<BodyPart>& bodyPart : character.bodyParts()) {
            if (acceptedOn(bodyPart)) {
                takeOff(bodyPart);
            }
        }
        return;
    }
    }
    throw UnmatchedCase(emotion.item.group.kind);
}

} // namespace dv::game
