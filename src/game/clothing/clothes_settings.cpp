/*
 * Describes the settings that list all garments and skins, and turns them into loaded assets in
 * two stages. ClothesSettingsInit loads the few defaults at once, in its constructor.
 * ClothesCatalogue::Create builds on that object and loads everything else as a coroutine, giving
 * frames back along the way. Each loaded asset is filed by kind, single garments and skins also by
 * group, and sorting follows once all are in.
 */
#include "game/clothing/clothes_settings.h"

#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "game/actions/triggered_actions.h"
#include "game/clothing/clothing_assets.h"
#include "game/emotions/hand_emotions.h"
#include "game/saving/object_resolver.h"
#include "game/saving/time_slice.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

/// As in a dictionary, where capitals make no difference.
template <class A>
void sortByName(std::vector<Handle<A>>& assets) {
    // Names are compared in lower case, so "apple", "Belt" and "cap" come in that order. The sort
    // is stable: names that differ only in capitals keep the order in which they were filed, and
    // those without a name come first.
    std::ranges::stable_sort(assets, {}, [](const Handle<A>& asset) { return ToLower(assetNameOr(asset, "")); });
}

/// Logs each skin that is missing or has no group.
bool hasSoundSkins(const ClothingLibraryAssetSpineBase& clothing) {
    // A flag instead of an early return, so that one pass reports all the faulty skins of a
    // garment.
    bool isSound = true;
    for (const auto& skin : clothing.allPossibleSkinAssets()) {
        if (!skin || !skin->hasGroup()) {
            // The message says "group" for a skin that exists but has none, and "asset" for a
            // missing skin.
            Log::Error(format("Clothing {} is null: {}", skin ? "group" : "asset", clothing.debugName()), &clothing);
            isSound = false;
        }
    }
    return isSound;
}

} // namespace

void ClothesSettings::describe(TypeBuilder<ClothesSettings>& type) {
    using Self = ClothesSettings;
    type.field("_defaultClothingItemTemplate", &Self::defaultClothingItemTemplate);
    type.field("_defaultSpineMaterialForColoring", &Self::defaultSpineMaterialForColoring);
    type.field("_defaultSpineAnimationForColoring", &Self::defaultSpineAnimationForColoring);
    type.field("_defaultSpineLocatorForColoring", &Self::defaultSpineLocatorForColoring);
    type.field("_allClothes", &Self::_allClothes);
    type.field("_allSkins", &Self::_allSkins);
    type.field("_groupsToAllowToBeHanged", &Self::groupsToAllowToBeHanged).notNull();
    type.field("_groupsToAllowToBeIroned", &Self::groupsToAllowToBeIroned).notNull();
    type.field("_groupsToAllowToBeStackedOn", &Self::groupsToAllowToBeStackedOn).notNull();
    type.field("_groupsToAllowToBeOnOtherStacks", &Self::groupsToAllowToBeOnOtherStacks).notNull();
    type.field("_defaultHandHeldAnimationForLeftHand", &Self::defaultHandHeldAnimationForLeftHand);
    type.field("_defaultHandHeldAnimationForRightHand", &Self::defaultHandHeldAnimationForRightHand);
    type.field("_defaultHandReachAnimationForLeftHand", &Self::defaultHandReachAnimationForLeftHand);
    type.field("_defaultHandReachAnimationForRightHand", &Self::defaultHandReachAnimationForRightHand);
    // The described name need not be the member's: this one ends in "Ref".
    type.field("_applyClothesActionsRef", &Self::applyClothesActions);
    describeCharacterForms(type);
    describeEmotionsMenuTemplate(type);
    type.field("_worldCameraTemplateSameAsInGame", &Self::worldCameraTemplateSameAsInGame);
    type.field("_worldCanvasTemplate", &Self::worldCanvasTemplate);
    type.field("_characterSelectionTabIcon", &Self::characterSelectionTabIcon);
    type.field("_characterSelectionTabIconSelected", &Self::characterSelectionTabIconSelected);
    type.field("_characterSelectionTabBackground", &Self::characterSelectionTabBackground);
}

// Within the initialisers `backing` means the parameter, the settings themselves, and not the
// handle member of the same name. The members are const, so what is loaded here stays for the life
// of the object.
ClothesSettingsInit::ClothesSettingsInit(ClothesSettings& backing, const IBundleCache& bundleCache)
    : backing(backing),
      applyClothesActions(bundleCache.Load(backing.applyClothesActions)),
      defaultHandHeldAnimationForLeftHand(bundleCache.Load(backing.defaultHandHeldAnimationForLeftHand)),
      defaultHandHeldAnimationForRightHand(bundleCache.Load(backing.defaultHandHeldAnimationForRightHand)),
      defaultHandReachAnimationForLeftHand(bundleCache.Load(backing.defaultHandReachAnimationForLeftHand)),
      defaultHandReachAnimationForRightHand(bundleCache.Load(backing.defaultHandReachAnimationForRightHand)) {}

// Both handles are taken by value, because the coroutine still uses them after it has been
// suspended; references could have outlived their targets by then.
Task<ClothesCatalogue> ClothesCatalogue::Create(Handle<ClothesSettingsInit> backing, Handle<IBundleCache> bundleCache) {
    const LogTimeScope timing("ClothesSettings.Init.Create", true);
    ClothesCatalogue catalogue;
    catalogue.backing = backing;
    // The serialized order is what the list of multi-slot garments keeps, and what decides between
    // equal names in the sorted ones.
    const auto clothes = backing->backing->_allClothes.valuesInSerializedOrder();
    const auto skins = backing->backing->_allSkins.valuesInSerializedOrder();

    TimeSlice slice;
    const auto progress = [&](std::string_view what, std::size_t done, std::size_t count) {
        return format("{} Load: Processed {} / {}, took {}ms.", what, done, count, slice.milliseconds());
    };
    for (std::size_t i = 0; i < clothes.size(); ++i) {
        // The check comes before item i is loaded, so the text counts finished items: at i = 12 of
        // 40 it says "Processed 12 / 40". A single load is not interrupted, however long it takes.
        if (slice.isOver()) {
            co_await slice.giveFrameBack(progress("clothingAssetRef", i, clothes.size()));
        }
        catalogue.addClothing(bundleCache->Load(clothes[i]));
    }
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (slice.isOver()) {
            co_await slice.giveFrameBack(progress("skinRef", i, skins.size()));
        }
        catalogue.addSkin(bundleCache->Load(skins[i]));
    }
    // Awaited even if neither loop gave a frame back, and it parts the sorting from the last
    // loads.
    co_await ObjectResolver::CommonAwaitForHelpingAnrs();

    for (auto& [group, ofGroup] : catalogue.allSkinItemsByGroup) {
        sortByName(ofGroup);
    }
    for (auto& [group, ofGroup] : catalogue.allSingleClothingItemsByGroup) {
        sortByName(ofGroup);
    }
    sortByName(catalogue.allComboClothingItemsByGroup);
    co_return catalogue;
}

TriggeredActionsWithTarget& ClothesCatalogue::applyClothesActions() const {
    // The asset must have loaded, since its handle is followed here to reach the actions.
    return backing->applyClothesActions->actions();
}

void ClothesCatalogue::addClothing(const Handle<ClothingLibraryAssetSpineBase>& clothing) {
    if (!clothing) {
        Log::Error("Clothing asset is null: ");
        return;
    }
    // The check runs for each kind, so flaws are logged for sets too, but its result only keeps
    // out single garments. Those are filed under the group of their skin and cannot do without
    // one.
    const bool isSound = hasSoundSkins(*clothing);
    if (const auto single = clothing.as<ClothingLibrarySingleSpineAsset>()) {
        if (isSound) {
            // Indexing creates the list on first use, so a group without garments has no entry.
            allSingleClothingItemsByGroup[single->asset()->group()].push_back(single);
        }
    } else if (const auto combo = clothing.as<ClothingLibrarySpineComboAsset>()) {
        allComboClothingItemsByGroup.push_back(combo);
    } else if (const auto multiSlot = clothing.as<ClothingLibrarySpineMultiSlotAsset>()) {
        allClothingLibrarySpineMultiSlotAssets.push_back(multiSlot);
    } else {
        // An unknown kind throws, unlike a missing asset, which is logged and passed over. The
        // exception leaves Create, and no catalogue comes of it.
        throw UnmatchedCase(clothing->name());
    }
}

void ClothesCatalogue::addSkin(const Handle<TovoSpineAnimationSkinAsset>& skin) {
    if (!skin) {
        Log::Error("Skin asset is null: ");
    } else if (skin->hasGroup()) {
        allSkinItemsByGroup[skin->group()].push_back(skin);
    } else {
        Log::Error(
            format("Failed to add skin item to group:  for: {}. See next error for details.", skin->debugName()));
        // The exception is made only to be logged and is not thrown, so loading goes on with the
        // next skin.
        Log::Exception(std::make_exception_ptr(std::invalid_argument("The skin has no group.")));
    }
}

} // namespace dv::game
