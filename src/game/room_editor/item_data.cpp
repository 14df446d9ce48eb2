/*
 * Implements the catalogue's entry kinds and the equality and hashing that let them act as
 * selection keys. What makes two entries equal differs by kind: some compare the address alone,
 * others also the template, subcategory or paintable. A hash uses only fields that its Equals
 * compares, so equal entries hash alike. PaintableWallOrFloor also finds what it describes:
 * FindPaintableUsingSpinePalette locates the paintable behind a receiver, and Create picks which
 * of its surfaces is meant.
 */
#include "game/room_editor/item_data.h"

#include "game/house/room_editor_settings.h"
#include "game/house/room_items.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/paintable.h"
#include "game/snapping/object_group_interface.h"

namespace dv::game {
namespace {

// Lets paint assets be compared by address instead of by handle, so two handles to the same
// address match. A null handle gives an empty string, so two nulls match as well.
std::string idOf(const Handle<Asset>& asset) {
    return asset ? asset->address() : std::string();
}

// No paintable hashes as 0, which agrees with Equals, where two empty options are equal.
std::int32_t hashOfPaintable(const Option<Handle<PaintableUsingSpinePalette>>& paintable) {
    return paintable ? HashOf(*paintable) : 0;
}

} // namespace

// In these initialiser lists the name outside the brackets is the member and the one inside is the
// parameter, which has been moved from by the time a constructor body would run.
SpawnableItemWithNoSubCategoryEntry::SpawnableItemWithNoSubCategoryEntry(
    Handle<InteractableObjectHolder> holderTemplate, InteractableObjectHolderBundleAssetRef templateAddress,
    Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt)
    : holderTemplate(std::move(holderTemplate)),
      templateAddress(std::move(templateAddress)),
      templatePaintableUsingSpinePaletteOpt(std::move(templatePaintableUsingSpinePaletteOpt)) {}

bool SpawnableItemWithNoSubCategoryEntry::Equals(const ISelectableItemData& other) const {
    if (this == &other) {
        return true;
    }
    // The cast gives null for an entry of another kind, which makes the two unequal. Template and
    // paintable are left out on purpose of the comparison: the address alone decides.
    const auto* same = dynamic_cast<const SpawnableItemWithNoSubCategoryEntry*>(&other);
    return same && same->templateAddress == templateAddress;
}

std::int32_t SpawnableItemWithNoSubCategoryEntry::GetHashCode() const {
    // Equal entries share an address, whatever template object was loaded for them.
    return HashFields(templateAddress);
}

SpawnableItemEntry::SpawnableItemEntry(Handle<InteractableObjectHolder> holderTemplate,
                                       InteractableObjectHolderBundleAssetRef templateAddress,
                                       Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt,
                                       Handle<RoomEditorSubCategoryData> subCat, bool hiddenForUser)
    : holderTemplate(std::move(holderTemplate)),
      templateAddress(std::move(templateAddress)),
      templatePaintableUsingSpinePaletteOpt(std::move(templatePaintableUsingSpinePaletteOpt)),
      hiddenForUser(hiddenForUser),
      _subCat(std::move(subCat)) {}

// Drops the subcategory and the hidden flag. One object listed under two subcategories therefore
// yields two equal results here, which suits lookups that care about the object and not its place
// in the list.
std::shared_ptr<const SpawnableItemWithNoSubCategoryEntry> SpawnableItemEntry::ToEntryWithNoSubCategory() const {
    return std::make_shared<const SpawnableItemWithNoSubCategoryEntry>(holderTemplate, templateAddress,
                                                                       templatePaintableUsingSpinePaletteOpt);
}

EditorAssetTemplateEntry::EditorAssetTemplateEntry(
    Handle<InteractableObjectHolder> holderTemplate, BundleAssetRef<InteractableObjectHolder> templateAddress,
    Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt,
    Handle<RoomEditorSubCategoryData> subCat)
    : holderTemplate(std::move(holderTemplate)),
      templateAddress(std::move(templateAddress)),
      templatePaintableUsingSpinePaletteOpt(std::move(templatePaintableUsingSpinePaletteOpt)),
      _subCat(std::move(subCat)) {}

// Rebuilds the reference from its address text because the key takes the other reference type. The
// subcategory plays no part, so entries with one address in different subcategories get their key
// from the same text.
SelectedPalettesKey EditorAssetTemplateEntry::selectedPalettesKey() const {
    return SelectedPalettesKey(InteractableObjectHolderBundleAssetRef(templateAddress.addressStr()));
}

bool EditorAssetTemplateEntry::Equals(const ISelectableItemData& other) const {
    if (this == &other) {
        return true;
    }
    const auto* same = dynamic_cast<const EditorAssetTemplateEntry*>(&other);
    // Stricter than the comparison by address above: the same object under another subcategory is
    // a different entry here.
    return same && same->holderTemplate == holderTemplate && same->templateAddress == templateAddress &&
           same->templatePaintableUsingSpinePaletteOpt == templatePaintableUsingSpinePaletteOpt &&
           same->_subCat == _subCat;
}

std::int32_t EditorAssetTemplateEntry::GetHashCode() const {
    // These are the four fields that Equals compares. A field added to one method has to be
    // weighed against the other, as hashing something that Equals ignores would give equal entries
    // different hashes.
    return HashFields(HashOf(holderTemplate), templateAddress, hashOfPaintable(templatePaintableUsingSpinePaletteOpt),
                      HashOf(_subCat));
}

PaintableWallOrFloor::PaintableWallOrFloor(Handle<PaintableUsingSpinePaletteAssets> assets,
                                           Handle<PaintableUsingSpinePaletteAsset> asset,
                                           Handle<PaintableUsingSpinePalette> paintable)
    : assets(std::move(assets)), asset(std::move(asset)), paintable(std::move(paintable)) {}

bool PaintableWallOrFloor::Equals(const ISelectableItemData& other) const {
    if (this == &other) {
        return true;
    }
    const auto* same = dynamic_cast<const PaintableWallOrFloor*>(&other);
    // Paint and set are compared by address, but the paintable by handle. Two walls wearing the
    // same paint are thus two different selections, while one wall whose paint is changed stops
    // being equal to its earlier entry.
    return same && idOf(same->assets) == idOf(assets) && idOf(same->asset) == idOf(asset) &&
           same->paintable == paintable;
}

std::int32_t PaintableWallOrFloor::GetHashCode() const {
    return HashFields(idOf(assets), idOf(asset), HashOf(paintable));
}

Option<Handle<PaintableUsingSpinePalette>>
PaintableWallOrFloor::FindPaintableUsingSpinePalette(InteractableObjectBaseInit& receiverInit) {
    // The search goes from the nearest to the farthest: the receiver itself, then the owner of its
    // group, then the floor visual that the owner's colliders point to. The first paintable found
    // wins, so a receiver with its own palette hides the one of its group.
    if (const auto own = receiverInit.GetProperty<PaintableUsingSpinePalette>()) {
        return Some(own);
    }
    // A receiver outside a group has nowhere further to look.
    const Handle<IObjectGroup>& group = receiverInit.objectGroupData();
    if (!group) {
        return None;
    }
    InteractableObjectBaseInit& owner = group->GetInit();
    if (const auto ownerPaintable = owner.GetProperty<PaintableUsingSpinePalette>()) {
        return Some(ownerPaintable);
    }
    // Reached only when the owner has no paintable of its own. The visual is optional and its init
    // may be null, so both are checked before use and end the search with None.
    const auto floorColliders = owner.GetProperty<RoomEditorFloorColliders>();
    if (!floorColliders || !floorColliders->maybeFloorVisual) {
        return None;
    }
    const Handle<InteractableObjectBaseInit> visualInit = floorColliders->maybeFloorVisual->init();
    if (!visualInit) {
        return None;
    }
    if (const auto visualPaintable = visualInit->GetProperty<PaintableUsingSpinePalette>()) {
        return Some(visualPaintable);
    }
    return None;
}

Option<std::shared_ptr<const PaintableWallOrFloor>>
PaintableWallOrFloor::Create(const RoomEditorPaintReceiver& receiver, PaintableUsingSpinePalette& paintable,
                             const RoomEditorSettings& settings, IBundleCache& bundleCache,
                             const Option<Handle<TriggerForwarder>>& triggerOpt, const ITracker& wholeItemTracker) {
    // Copies the state out of the shared pointer, so the loops below work on one fixed snapshot.
    const PaintableUsingSpinePalette::EntriesState state =
        *paintable.GetCurrentState(bundleCache, false, wholeItemTracker);
    const Handle<PaintableUsingSpinePalette> handle(&paintable);
    // A trigger tells which surface was meant on an object with several. If set A is tied to
    // trigger 1 and set B to trigger 2, a call with trigger 2 returns set B and the paint it wears
    // now. A trigger that matches no set falls through to the general search below.
    if (triggerOpt) {
        const auto& triggers = receiver.specificAssetTriggers();
        for (const auto& [assets, entry] : state.states) {
            const Handle<TriggerForwarder>* trigger = triggers.find(assets);
            if (trigger && *trigger == *triggerOpt) {
                return Some(std::make_shared<const PaintableWallOrFloor>(assets, entry.asset, handle));
            }
        }
    }
    // Without a matching trigger the general wall set is tried before the floor set, so an object
    // that has both is reported as a wall. The order of this list is the priority.
    for (const Handle<PaintableUsingSpinePaletteAssets>& set :
         {settings.wallPaintableAssets(), settings.floorPaintableAssets()}) {
        if (const PaintableUsingSpinePalette::EntryState* entry = state.states.find(set)) {
            return Some(std::make_shared<const PaintableWallOrFloor>(set, entry->asset, handle));
        }
    }
    // The paintable has neither a matched trigger nor one of the two general sets, so there is
    // nothing to describe.
    return None;
}

ClickableTemplateEntry::ClickableTemplateEntry(TemplateOrLabel holderTemplateOrLabel, std::function<void()> onClick,
                                               RxVal<bool> isSelectedRx, Handle<RoomEditorSubCategoryData> subCat)
    : holderTemplateOrLabel(std::move(holderTemplateOrLabel)),
      onClick(std::move(onClick)),
      isSelectedRx(std::move(isSelectedRx)),
      _subCat(std::move(subCat)) {}

RoomEditorPaintAssetTemplateEntry::RoomEditorPaintAssetTemplateEntry(
    Handle<InteractableObjectHolder> holderTemplate, BundleAssetRef<IDraggableForwarder> previewTemplateAddress,
    BundleAssetRef<RoomEditorPaintTransmitterForwarder> dragTemplateAddress,
    Handle<PaintableUsingSpinePaletteAsset> asset, Handle<PaintableUsingSpinePaletteAssets> paints,
    float addToPreviewScale, Handle<RoomEditorSubCategoryData> subCat, bool hiddenForUser,
    SharedMaterialReplacements replaceMaterialForPreview)
    : holderTemplate(std::move(holderTemplate)),
      previewTemplateAddress(std::move(previewTemplateAddress)),
      dragTemplateAddress(std::move(dragTemplateAddress)),
      asset(std::move(asset)),
      paints(std::move(paints)),
      addToPreviewScale(addToPreviewScale),
      hiddenForUser(hiddenForUser),
      replaceMaterialForPreview(std::move(replaceMaterialForPreview)),
      _subCat(std::move(subCat)) {}

bool RoomEditorPaintAssetTemplateEntry::isPaintable() const {
    // The asset alone is not enough: a paint without a palette has no colours to choose from.
    return asset && asset->palette();
}

std::string RoomEditorPaintAssetTemplateEntry::analyticsName() const {
    // The address keeps the names of different paints apart; with no asset the name is just the
    // prefix.
    return "wallpaper-" + idOf(asset);
}

bool RoomEditorPaintAssetTemplateEntry::Equals(const ISelectableItemData& other) const {
    if (this == &other) {
        return true;
    }
    const auto* same = dynamic_cast<const RoomEditorPaintAssetTemplateEntry*>(&other);
    // The scale is compared exactly, so entries count as equal only when given the very same
    // value. Asset and set go by address, as in PaintableWallOrFloor.
    return same && same->holderTemplate == holderTemplate && same->previewTemplateAddress == previewTemplateAddress &&
           same->dragTemplateAddress == dragTemplateAddress && idOf(same->asset) == idOf(asset) &&
           idOf(same->paints) == idOf(paints) && same->addToPreviewScale == addToPreviewScale &&
           same->_subCat == _subCat && same->hiddenForUser == hiddenForUser &&
           same->replaceMaterialForPreview == replaceMaterialForPreview;
}

std::int32_t RoomEditorPaintAssetTemplateEntry::GetHashCode() const {
    // The material replacements are compared by Equals but not hashed. That keeps the contract,
    // since equal entries still hash alike; two entries that differ only in the replacements share
    // a hash and are told apart by Equals.
    return HashFields(HashOf(holderTemplate), previewTemplateAddress, dragTemplateAddress, idOf(asset), idOf(paints),
                      addToPreviewScale, HashOf(_subCat), hiddenForUser);
}

// One entry stands for a single colour, the index into the palette, together with a list of paints
// instead of the one paint that the entry above holds.
RoomEditorMultiPaintAssetTemplateEntry::RoomEditorMultiPaintAssetTemplateEntry(
    MultiPaintPreview previewData, BundleAssetRef<RoomEditorPaintTransmitterForwarder> dragTemplateAddress,
    TovoAnimationColorsPaletteIndex index, Handle<TovoAnimationColorsPalette> palette,
    std::vector<Handle<PaintableUsingSpinePaletteAsset>> assets, Handle<RoomEditorSubCategoryData> subCat,
    bool hiddenForUser)
    : previewData(std::move(previewData)),
      dragTemplateAddress(std::move(dragTemplateAddress)),
      index(std::move(index)),
      palette(std::move(palette)),
      assets(std::move(assets)),
      hiddenForUser(hiddenForUser),
      _subCat(std::move(subCat)) {}

} // namespace dv::game
