/*
 * Runs a garment that lies about as an object of its own. SetState is the centre: it ends what the
 * earlier garment had started, measures the ground look, registers what the new garment may snap
 * to, and then subscribes to dragging, snapping and stacking, which choose the look from then on.
 * PostLoadInit runs after loading and either gives the item its starting garment, destroys it, or
 * joins it to its object in front and readies the figure. That front object may also carry the
 * stack holder, and sorting and visits to snapped objects pass through it.
 */
#include "game/clothing/clothing_item.h"

#include "core/reactive/zip.h"
#include "core/types/described.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/characters/figure_sorting.h"
#include "game/clothing/clothes_settings.h"
#include "game/dragging/draggable_interface.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_helpers.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/zones/zone_entering.h"

namespace dv::game {
namespace {

/// A garment that is snapped this way keeps the footprint of the look on show.
constexpr std::string_view CLOTHING_SNAP_TYPE = "Clothing";

// Every skin must belong to one of the groups, so a suit of jacket and trousers fails if only the
// jacket's group is listed. A garment without skins passes, and an empty group list fails any
// garment that has a skin.
bool allSkinsAreOf(const ClothingLibraryAssetSpineBase& garment, const ClothesSettings::Groups& groups) {
    return std::ranges::all_of(garment.allPossibleSkinAssets(), [&](const auto& skin) {
        return std::ranges::any_of(groups, [&](const auto& group) { return ByAssetName()(group, skin->group()); });
    });
}

/// Removes what a snapper or a holder has of that snap type, and adds this in its place if it is allowed.
template <class Owner, class Descriptor>
void replaceSnapType(Owner& owner, Descriptor& descriptor, bool isAllowed) {
    // The lookup goes by snap type, so the descriptor removed may be a different object from the
    // one passed in. Removal happens even when the type is not allowed: that is how a garment that
    // cannot be ironed loses an ironing type the template came with.
    if (const auto* existing = owner.snapTypeTables().defaultTypes.find(descriptor.snapType())) {
        owner.RemoveSnapType(**existing);
    }
    if (isAllowed) {
        owner.AddSnapType(descriptor);
    }
}

} // namespace

void SpineCharacterClothingItem::StackableData::describe(TypeBuilder<StackableData>& type) {
    type.field("_snapType", &StackableData::snapType).notNull();
    type.field("_holderType", &StackableData::holderType).notNull();
}

void SpineCharacterClothingItem::StartingGarment::describe(TypeBuilder<StartingGarment>& type) {
    type.field("_garment", &StartingGarment::garment);
    type.field("_palettes", &StartingGarment::palettes);
}

void SpineCharacterClothingItem::describe(TypeBuilder<SpineCharacterClothingItem>& type) {
    using Self = SpineCharacterClothingItem;
    type.field("_animationTemplate", &Self::_animationTemplate).notNull();
    type.field("_animationController", &Self::_animationController).notNull();
    type.field("_spritesVisualParent", &Self::_spritesVisualParent).notNull();
    type.field("_spineVisualParent", &Self::_spineVisualParent).notNull();
    type.field("_useDraggedVisualForSnapTypes", &Self::_useDraggedVisualForSnapTypes).notNull();
    type.field("_stackSnapTypes", &Self::_stackSnapTypes);
    type.field("_ironingSnapTypes", &Self::_ironingSnapTypes).notNull();
    type.field("_hangingSnapTypes", &Self::_hangingSnapTypes).notNull();
    type.field("_spriteVisual1", &Self::_spriteVisual1).notNull();
    type.field("_spriteVisual2", &Self::_spriteVisual2).notNull();
    type.field("_textureRenderer", &Self::_textureRenderer).notNull();
    type.field("_textureRenderer2", &Self::_textureRenderer2).notNull();
    type.field("_textureMaterial", &Self::_textureMaterial).notNull();
    type.field("_defaultBools", &Self::_defaultBools);
    type.field("_defaultEnums", &Self::_defaultEnums);
    type.field("_specificEquipClothingTriggerForwarder", &Self::_specificEquipClothingTriggerForwarder);
    type.field("_additionalSkinsToApplyBefore", &Self::_additionalSkinsToApplyBefore).notNull();
    type.field("_visualStateToggle", &Self::_visualStateToggle);
    type.field("_objectInFront", &Self::_objectInFront);
    type.field("_startsAs", &Self::_startsAs);
}

SpineCharacterClothingItem::SpineCharacterClothingItem() = default;
SpineCharacterClothingItem::~SpineCharacterClothingItem() {
    // Done in the body because members are destroyed only after it, so the pictures are released
    // while everything else in the item still exists.
    _initialLookTracker.Dispose();
}

void SpineCharacterClothingItem::Initialize(InteractableObjectBaseInit& init) {
    // Ties the garment's subscriptions to the scene object. Their callbacks use this item, so they
    // must not outlive it.
    init.sceneObjectTracker().Track(_currentStateTracker);
}

void SpineCharacterClothingItem::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    // A new one of a template that names its garment, or one that a save kept from before its template did, is that
    // garment; a restored record has given it its own already.
    if (_startsAs && !_skinAsset && !_destroyInPostLoad) {
        startAsItsGarment(commonArgs);
    }
    // Interactions are switched off first so that nobody can grab the item while it goes. What is
    // stacked on it is let go before the item itself is unsnapped and destroyed. The return skips
    // the group and figure setup, which a vanishing item does not need.
    if (_destroyInPostLoad) {
        owner().DisableInteractions(Spawning::DISABLE_TAG);
        dropWhatIsStacked();
        SnappingExts::UnsnapThisFromEverything(owner());
        owner().TrySurfaceUnsnap();
        Spawning::Destroy(owner(), *commonArgs.resolver, Spawning::DeletePurpose::ForceDestroy);
        return;
    }
    // The object in front joins this item's group, so that the two are handled as one.
    if (const auto front = frontObject()) {
        front->AssignToObjectGroup_FromObjectGroupOnly(this);
    }
    postLoadFigure();
}

void SpineCharacterClothingItem::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    if (rule == RoleRule::Clothing) {
        addToSpecificOrAll(TriggerForwarderType::Clothing, forwarders, _specificEquipClothingTriggerForwarder);
    }
}

void SpineCharacterClothingItem::SetState(ClothingLibraryAssetSpineBase& clothingAsset, PaletteChoices palettes,
                                          const ClothesSettingsInit& clothesSettings) {
    // Comes before any other change: the old subscription reads _skinAsset when it fires, and left
    // alive it would go on applying looks beside the new one.
    _currentStateTracker.Dispose();
    _skinAsset = clothingAsset;
    _palettes = std::move(palettes);
    // Looks are stored by visual, and these measurements belong to the earlier garment and
    // colours.
    _looks.clear();
    // A garment of another kind fills other slots of the little figure, which would go on showing the last one's.
    if (_spineAnimation) {
        _spineAnimation->ClearSkins();
    }
    // The lying look is measured even if the item is being carried now, because
    // GetCustomSortingDataForSnapping hands out this footprint whatever look is on show.
    _sortingDataForSnappingUsingFoldedVisual = lookOf(clothingAsset.onGroundVisual()).footprint;
    SetAdditionalSnapperTypes(clothesSettings);
    owner().sceneObject().setName(format("Clothing item - `{}` - {}", clothingAsset.name(), owner().objectId()));
    // Last, because the callback it subscribes applies looks and needs the garment, the emptied
    // look cache and the snap types in place.
    followHandling();
}

// Snapper, zone reactions and dragging are each optional, and one that the object lacks is
// skipped. _skinAsset must be set before the call.
void SpineCharacterClothingItem::SetAdditionalSnapperTypes(const ClothesSettingsInit& clothesSettings) {
    const ClothingLibraryAssetSpineBase& garment = *_skinAsset;
    const ClothesSettings& settings = *clothesSettings.backing;
    if (const auto snapper = owner().GetProperty<ICustomSnapper>()) {
        for (const Owned<ISnapperSnapType>& type : garment.additionalSnapTypes()) {
            // A plain type takes the place of the one registered for the same snap type, which
            // avoids having two. Other kinds are added beside what is there.
            if (const auto plain = type.handle().as<DefaultSnapperType>()) {
                replaceSnapType(*snapper, *plain, true);
            } else {
                snapper->AddSnapType(*type);
            }
        }
        for (const auto& type : _ironingSnapTypes) {
            replaceSnapType(*snapper, *type, allSkinsAreOf(garment, settings.groupsToAllowToBeIroned));
        }
        for (const auto& type : _hangingSnapTypes) {
            replaceSnapType(*snapper, *type, allSkinsAreOf(garment, settings.groupsToAllowToBeHanged));
        }
        const auto holder = GetSnapperHolder();
        // The two halves of a stack are decided apart, each by its own flag and group list. A
        // garment may therefore be allowed to lie on a pile while nothing may be laid on it.
        for (const StackableData& stack : _stackSnapTypes) {
            replaceSnapType(*snapper, *stack.snapType,
                            garment.allowItemFormToStackOnOthers() &&
                                allSkinsAreOf(garment, settings.groupsToAllowToBeOnOtherStacks));
            if (holder) {
                replaceSnapType(*holder, *stack.holderType,
                                garment.allowItemFormToBeStackedOn() &&
                                    allSkinsAreOf(garment, settings.groupsToAllowToBeStackedOn));
            }
        }
    }
    if (const auto zoneEntering = owner().GetProperty<IZoneEntering>()) {
        // A reaction has delays and actions under way, which two items of one garment must not share.
        for (const Owned<ZoneEnteringData>& reaction : garment.additionalZoneEnteringTypes()) {
            // The vector owns the copy and the zone component is given a reference to it, so the
            // copy has to stay in _addedZoneData.
            zoneEntering->AddZoneData(*_addedZoneData.emplace_back(cloneObject(*reaction)));
        }
    }
    if (const auto draggable = owner().GetProperty<IDraggable>()) {
        // Without an override the sound that is already set stays.
        if (garment.pickUpAudioOverride()) {
            draggable->setPickUpAudio(garment.pickUpAudioOverride());
        }
        if (garment.fallOnSurfaceAudioOverride()) {
            draggable->setFallOnSurfaceAudio(garment.fallOnSurfaceAudioOverride());
        }
    }
}

void SpineCharacterClothingItem::followHandling() {
    const auto draggable = owner().GetProperty<IDraggable>();
    const auto snapper = owner().GetProperty<ICustomSnapper>();
    // Both are needed to choose a look; if either is missing, nothing is subscribed and no look is
    // applied from here.
    if (!draggable || !snapper) {
        return;
    }
    // Without a holder nothing can be stacked on the item, and a default RxVal<bool> fills the
    // third input of Zip.
    const auto holder = GetSnapperHolder();
    const RxVal<bool> hasSomethingSnapped =
        holder ? holder->currentlySnapped().Map([](const SnappedList& stacked) { return !stacked.empty(); })
               : RxVal<bool>();
    Zip(draggable->draggedCondition(), snapper->snapData(), hasSomethingSnapped,
        [this](const DraggedCondition& dragged, const Option<SnapperData>& snap, bool isStackedOn) {
            // Stacking wins over the rest: an item with something on it keeps the lying look even
            // while it is dragged. With nothing on it, dragging or a listed snap type brings out
            // the carried look.
            return !isStackedOn && showsDraggedLook(dragged.isDragged, snap);
        })
        .SubscribeWithSubTracker(_currentStateTracker, [this](bool isUnfolded, const ITracker& lookTracker) {
            // The look gets its own tracker, narrower than _currentStateTracker, so what one look
            // has started can end when the next replaces it.
            applyLook(isUnfolded ? _skinAsset->draggedVisual() : _skinAsset->onGroundVisual(), lookTracker);
        });
}

bool SpineCharacterClothingItem::showsDraggedLook(bool isDragged, const Option<SnapperData>& snap) const {
    // Stays empty when the item is not snapped, or is snapped by a pair without a default type;
    // then dragging alone decides.
    const Handle<SnapType> snapType = snap ? snap->pair.maybeDefaultSnapType() : nullptr;
    return isDragged || (snapType && std::ranges::any_of(_useDraggedVisualForSnapTypes, [&](const auto& type) {
                             return type->snapType() == snapType;
                         }));
}

// Looked up afresh at each call through the object resolver. Null when no object in front is set,
// so callers test the result.
Handle<InteractableObjectBaseInit> SpineCharacterClothingItem::frontObject() const {
    return _objectInFront ? _objectInFront->GetObject(owner().maybeObjectResolver()) : nullptr;
}

Handle<ICustomSnapperHolder> SpineCharacterClothingItem::GetSnapperHolder() const {
    // The item's own holder goes first; the one in front is asked only if there is none.
    if (const auto own = owner().GetProperty<ICustomSnapperHolder>()) {
        return own;
    }
    const auto front = frontObject();
    return front ? front->GetProperty<ICustomSnapperHolder>() : nullptr;
}

void SpineCharacterClothingItem::dropWhatIsStacked() const {
    if (const auto holder = GetSnapperHolder()) {
        for (const Handle<ICustomSnapper>& stacked : holder->TryGetSnappedObjects()) {
            // Unsnapped first and then told to fall, since an object still held by this item's
            // holder would have no reason to drop.
            stacked->TryUnsnap();
            stacked->GetInit().TryFalling(Spawning::FALL_ANYWAY);
        }
    }
}

Option<SortingData>
SpineCharacterClothingItem::GetCustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                            const InteractableObjectBaseInit*) const {
    const Handle<SnapType> type = snapType ? snapType->defaultSnapType() : nullptr;
    // The type is recognised by its name, so renaming that snap type would change which footprint
    // is used. For other types, or none, the answer is the lying look's footprint, which is empty
    // until SetState has run.
    return type && type->name() == CLOTHING_SNAP_TYPE ? None : _sortingDataForSnappingUsingFoldedVisual;
}

float SpineCharacterClothingItem::SortItself(int recursionDepth, float zSoFar) {
    FigureSortingList parts;
    // The figure's segments count only while the present look uses the figure. It is kept after a
    // switch to sprites or a texture, so testing the pointer alone would sort parts that are not
    // on show.
    if (_usesSpineAnim && _spineAnimation) {
        for (const ISeparatorSlotData* segment : _spineAnimation->backing().allSeparatorSlotDatas_allocates()) {
            parts.AddAllFrom(*segment);
        }
    }
    // The item takes its own place first, and the depth this returns is where its segments and the
    // object in front begin. The final result tells the caller where to go on.
    zSoFar = SortingHelpers::SetWorldPosForSorting(getTransform(), zSoFar, 0, 0);
    return SortingHelpers::SortObjectsV2(parts.pieces(), zSoFar, SortingType::Index,
                                         _objectInFront ? &*_objectInFront : nullptr, recursionDepth,
                                         owner().maybeObjectResolver().get());
}

void SpineCharacterClothingItem::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit,
                                                                    int recursionDepth) {
    // The action is not called for this item itself, only for the object in front and what is
    // snapped to it. The recursion depth is passed on unchanged.
    if (const auto front = frontObject()) {
        RunActionOnThisAndAllSnappedObjectsRecursive(*front, actionOnVisit, recursionDepth);
    }
}

void SpineCharacterClothingItem::GetAllRelatedObjects(int, RelatedObjects& dictToPopulate) {
    if (const auto front = frontObject()) {
        // The front object is the key and this item's owner the value, so a lookup of the front
        // object leads back to the garment.
        dictToPopulate.set(front, owner());
    }
}

} // namespace dv::game
