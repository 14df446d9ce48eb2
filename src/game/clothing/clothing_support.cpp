/*
 * Keeps what a character wears in one slot, and turns worn clothing into loose garments. SetState
 * stores an EquipState and marks the character's skins as dirty; UpdateSkins is what puts the skin
 * on the figure. A change of clothes first goes through RemoveClothing, which can spawn the old
 * garment, and then through SetClothingOnEmptyState, which runs the actions for putting something
 * on. CreateClothingItem spawns a garment, dresses it and sets its sorting position, then lets it
 * fall unless it was made at a dragged position.
 */
#include "game/clothing/clothing_support.h"

#include "core/collections/random_choice.h"
#include "core/text/strings.h"
#include "game/characters/character.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_item.h"
#include "game/figures/figure_runtime.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/sorting/sorting_manager.h"

#include <algorithm>

namespace dv::game {

// The asset must be set, as it is dereferenced unchecked. The skin itself can be null, which
// group() and UpdateSkins both allow for.
Handle<TovoSpineAnimationSkinAsset> EquipState::skinAsset() const {
    return clothingAsset->GetSkinAsset(equippedSkinAssetIdx);
}

Handle<TovoSpineAnimationSkinPartsGroup> EquipState::group() const {
    const auto skin = skinAsset();
    return skin ? skin->group() : nullptr;
}

OrderedMap<std::string, std::string> EquipState::palettesForSaving() const {
    OrderedMap<std::string, std::string> texts;
    for (const auto& [palette, index] : thisSlotColorPalettes) {
        // The address is the only key by which a palette is found again on loading, and several
        // palettes without one would overwrite each other under the same key. Such a palette is
        // logged and left out, and the rest are still saved.
        if (palette->address().empty()) {
            Log::Error(format("Palette `{}` address is empty. Please open in inspector.", palette->name()),
                       palette.get());
        } else {
            texts.set(palette->address(), index.paletteId());
        }
    }
    return texts;
}

std::string EquipState::ToString() const {
    std::vector<std::string> colors;
    for (const auto& [palette, index] : thisSlotColorPalettes) {
        colors.push_back(assetNameOr(palette, "null") + "->" + index.paletteId());
    }
    return format("EquipState({}, {}, [{}])", assetNameOr(clothingAsset, "null"), equippedSkinAssetIdx,
                  MkStr(colors, ", "));
}

// Colours are compared regardless of their order, so two states that gained the same choices in a
// different order are equal.
bool EquipState::operator==(const EquipState& other) const {
    return clothingAsset == other.clothingAsset && equippedSkinAssetIdx == other.equippedSkinAssetIdx &&
           std::ranges::is_permutation(thisSlotColorPalettes, other.thisSlotColorPalettes);
}

// None here means that the position is a dragged one: ToString and CreateClothingItem then
// dereference AsDraggedWorldPosition without a check.
Option<SortingPosition> CreateClothingItemPositionArgs::AsSortingPositionForFalling() const {
    const auto* position = std::get_if<SortingPosition>(&_value);
    return position ? Some(*position) : None;
}

Option<Vector3> CreateClothingItemPositionArgs::AsDraggedWorldPosition() const {
    const auto* position = std::get_if<Vector3>(&_value);
    return position ? Some(*position) : None;
}

std::string CreateClothingItemPositionArgs::ToString() const {
    const auto falling = AsSortingPositionForFalling();
    return falling ? format("CreateClothingItemPositionArgs(SortingPositionForFalling, {})", falling->worldPos())
                   : format("CreateClothingItemPositionArgs(DraggedWorldPosition, {})", *AsDraggedWorldPosition());
}

// If only one side is falling, the dragged positions are compared, and None against a value comes
// out unequal. Two falling positions are compared by their local position, parent and isSet.
bool CreateClothingItemPositionArgs::operator==(const CreateClothingItemPositionArgs& other) const {
    const auto a = AsSortingPositionForFalling();
    const auto b = other.AsSortingPositionForFalling();
    return a && b ? a->localPos == b->localPos && a->maybeParent == b->maybeParent && a->isSet == b->isSet
                  : AsDraggedWorldPosition() == other.AsDraggedWorldPosition();
}

void EquipData::ActionsForEquippingSpecificItem::describe(TypeBuilder<ActionsForEquippingSpecificItem>& type) {
    type.field("_actions", &ActionsForEquippingSpecificItem::actions);
    type.field("_bypassInteractionsBlock", &ActionsForEquippingSpecificItem::bypassInteractionsBlock);
}

void EquipData::describe(TypeBuilder<EquipData>& type) {
    type.field("_triggerActionsTransform", &EquipData::_triggerActionsTransform).notNull();
    type.field("_actionsForEquippingSomething", &EquipData::_actionsForEquippingSomething);
    type.field("_actionsForDeEquippingSomething", &EquipData::_actionsForDeEquippingSomething);
    type.field("_canBeDeEquipped", &EquipData::_canBeDeEquipped);
    type.field("_actionsOnEquippingSpecificItems", &EquipData::_actionsOnEquippingSpecificItems);
}

// Null when the garment has no actions of its own; the caller then runs just the general ones.
Handle<EquipData::ActionsForEquippingSpecificItem>
EquipData::actionsOnEquippingSpecificItem(const Handle<ClothingLibraryAssetSpineBase>& clothingAsset) const {
    const auto* entry = _actionsOnEquippingSpecificItems.find(clothingAsset);
    return entry ? entry->handle() : nullptr;
}

void EquipData::InitializeWithAudio(AudioManagerInit& audio) {
    _actionsForEquippingSomething.InitializeWithAudio(audio);
    _actionsForDeEquippingSomething.InitializeWithAudio(audio);
    for (const auto& entry : _actionsOnEquippingSpecificItems.values()) {
        entry->actions.InitializeWithAudio(audio);
    }
}

void ClothingSupport::describe(TypeBuilder<ClothingSupport>& type) {
    type.field("_defaultClothing", &ClothingSupport::_defaultClothing).notNull();
    type.field("_equipData", &ClothingSupport::_equipData);
    type.field("_overridesSlots", &ClothingSupport::_overridesSlots).notNull();
}

// The character is stored first because SetState dereferences it to mark its skins as dirty. The
// audio is passed on only if the character has an interactable object and the slot has equip data.
void ClothingSupport::Initialize(SpineCharacter& sc, ITemplatesCache& templatesCache) {
    _character = sc;
    if (const auto init = sc.interactableObjectInit(); init && _equipData) {
        _equipData->InitializeWithAudio(init->audio());
    }
    SetRandomDefault(templatesCache);
}

// Changes only the record of what is worn and raises the flag. It neither runs equip actions nor
// spawns a garment; the methods below add those.
void ClothingSupport::SetState(Option<EquipState> equippedClothing) {
    _equippedClothing.setValue(std::move(equippedClothing));
    _character->skinsAreDirty = true;
}

void ClothingSupport::SetState(Option<EquipState> equippedClothing, std::string_view bodyPartNameForDebug) {
    Log::Debug(format("ClothingSupport ({}): {}", bodyPartNameForDebug,
                      equippedClothing ? equippedClothing->ToString() : std::string("nothing worn")));
    SetState(std::move(equippedClothing));
}

// Picks one of the default garments, with colours chosen from the palettes of its own slot.
// Without a pick the result is None, which stands for nothing worn.
Option<EquipState> ClothingSupport::GetRandomState(ITemplatesCache& templatesCache) const {
    return RandomItemSafe(_defaultClothing).Map([&](const Handle<ClothingLibrarySingleSpineAsset>& garment) {
        return EquipState{garment, choosePalettes(thisSlotPalettesOf(*garment->asset(), templatesCache))};
    });
}

// False means that `init` was left untouched, either because nothing is worn or because the worn
// index has no skin, so the caller can deal with the slot itself.
bool ClothingSupport::UpdateSkins(TovoSpineAnimationInit& init,
                                  const Handle<TovoSpineAnimationSkinPartsGroup>& slot) const {
    const Option<EquipState> worn = equippedClothing();
    const auto skin = worn ? worn->skinAsset() : nullptr;
    if (!skin) {
        return false;
    }
    init.SetSkin(slot, skin, worn->thisSlotColorPalettes);
    return true;
}

// Expects an empty slot. A garment still worn would simply be replaced, without being dropped and
// without its actions for taking off, which is why AddClothingByRemovingPrevious calls
// RemoveClothing first.
void ClothingSupport::SetClothingOnEmptyState(const EquipState& equipState, const PostLoadInitCommonArgs& commonArgs,
                                              bool immediately) {
    SetState(equipState);
    if (!_equipData) {
        return;
    }
    // The general actions are started before those for the specific garment. Neither is waited
    // for, so they can still be running when this method returns.
    _equipData->actionsForEquippingSomething().InvokeAction(_character, commonArgs).forget();
    if (const auto specific = _equipData->actionsOnEquippingSpecificItem(equipState.clothingAsset)) {
        specific->actions.InvokeAction(_character, commonArgs).forget();
    }
    // A hidden character still gets the new state and the actions above, but not the effects that
    // follow.
    if (!_character->rootTransform().sceneObject().isActiveInHierarchy()) {
        return;
    }
    if (const auto effect = commonArgs.clothesSettings().applyClothesActions) {
        // The list outlives the location, and so the audio manager that it was last given.
        effect->actions().InitializeWithAudio(commonArgs.audioManager());
        effect->actions().InvokeAction(ActionTarget::Right(_equipData->triggerActionsTransform()), commonArgs).forget();
    }
    _character->clothesWereChangedEffects().Invoke(*_character, true, immediately);
}

// Returns the garment that was spawned. The handle is null if nothing was worn, if no position was
// given, or if the spawn failed. With nothing worn, no actions for taking off are run either.
Handle<InteractableObjectBaseInit>
ClothingSupport::RemoveClothing(const PostLoadInitCommonArgs& commonArgs,
                                const Option<CreateClothingItemPositionArgs>& maybeCreateItem, bool immediately) {
    const Option<EquipState> worn = equippedClothing();
    if (!worn) {
        return {};
    }
    // The garment is built from `worn`, a copy taken before the slot is cleared, so it carries the
    // colours that were worn. Without a position the clothing just disappears from the slot.
    const auto item = maybeCreateItem
                          ? CreateClothingItem(commonArgs, *maybeCreateItem, *worn, {.immediately = immediately})
                          : nullptr;
    SetState(None);
    if (_equipData) {
        _equipData->actionsForDeEquippingSomething().InvokeAction(_character, commonArgs).forget();
    }
    return item;
}

// Also works on an empty slot, where RemoveClothing returns early. The handle of the dropped
// garment is not passed on, so a caller that needs it has to make the two calls itself.
void ClothingSupport::AddClothingByRemovingPrevious(const EquipState& equipState,
                                                    const PostLoadInitCommonArgs& commonArgs,
                                                    const Option<CreateClothingItemPositionArgs>& maybeCreateItem,
                                                    bool immediately) {
    RemoveClothing(commonArgs, maybeCreateItem, immediately);
    SetClothingOnEmptyState(equipState, commonArgs, immediately);
}

namespace {

/// How far above its floor's front edge a garment starts to fall at the lowest.
constexpr float ABOVE_THE_FRONT_EDGE = 0.01f;

/// Where a garment taken off starts to fall: `below`, a little under the one who wore it, though never under the front
/// edge of the floor that she stands on. Upstairs, that edge borders on the floor beneath, whose top lies just under
/// it: from a child let go at the front of the floor, a garment would fall from there onto that floor's furniture,
/// and lie out of her sight a floor below.
Vector2 fallStartOnTheWearersFloor(const PostLoadInitCommonArgs& commonArgs, const SortingPosition& wearer,
                                   Vector2 below) {
    // Without a parent object or a floor manager there is no floor to look up, and the start stays
    // at `below`. The same goes for a floor that has no bottom point.
    if (!wearer.maybeParent || !commonArgs.floorManager) {
        return below;
    }
    const FloorInit* floor = commonArgs.floorManager->floorHolding(wearer.maybeParent->sceneObject());
    if (!floor || !floor->floorBorders().floorBottomPt) {
        return below;
    }
    const float frontEdge = floor->floorBorders().floorBottomPt->position().y;
    // With the front edge at y = 2, a start at 1.8 is raised to 2.01, while one at 2.5 stays. The
    // x coordinate is never changed.
    return Vector2(below.x, std::max(below.y, frontEdge + ABOVE_THE_FRONT_EDGE));
}

} // namespace

// Returns null if the template cannot be spawned. The asset in `equipState` must be set. Its skin
// index is not used here: the loose garment takes only the asset and the colours.
Handle<InteractableObjectBaseInit> ClothingSupport::CreateClothingItem(const PostLoadInitCommonArgs& commonArgs,
                                                                       const CreateClothingItemPositionArgs& position,
                                                                       const EquipState& equipState,
                                                                       const ClothingDrop& drop) {
    const Option<SortingPosition> falling = position.AsSortingPositionForFalling();
    // A falling garment starts at the wearer's position plus the drop's offsets, with x varied at
    // random to either side and a depth of 0. A dragged position is used as it is, depth included.
    const Vector3 where =
        falling ? Vector3(fallStartOnTheWearersFloor(
                              commonArgs, *falling,
                              falling->worldPos() +
                                  Vector2(rng().range(-drop.randomOffsetX, drop.randomOffsetX), drop.offsetY)),
                          0)
                : *position.AsDraggedWorldPosition();
    const ClothesSettingsInit& settings = commonArgs.clothesSettings();
    const auto item = settings.backing->defaultClothingItemTemplate.Spawn(where, commonArgs);
    if (!item) {
        Log::Error("Failed to spawn clothing item.");
        return {};
    }
    item->SetState(*equipState.clothingAsset, equipState.thisSlotColorPalettes, settings);

    InteractableObjectBaseInit& init = item->GetInit();
    const Transform& transform = init.transform();
    // A garment mirrored by a negative x scale needs its sorting offset mirrored too: (0.1, 0.2)
    // becomes (-0.1, 0.2). Otherwise it would be sorted by a point on the wrong side.
    const Vector2 flip(transform.localScale().x < 0 ? -1 : 1, 1);
    init.SetLocalSortingPosition(
        {Vector2(transform.localPosition()) + init.localOffsetForSorting() * flip, transform.parent()});
    // A dragged garment skips this block, so no fall is started for it here. For a falling one the
    // floor is noted before the fall begins.
    if (falling) {
        // Made at the root of the scene, it falls onto the floor of the one who wore it, also while that is hidden.
        if (falling->maybeParent) {
            SortingManager::NoteFloorLeft(init, falling->maybeParent->sceneObject());
        }
        init.TryFalling({.fallIfNoDraggable = true, .immediately = drop.immediately, .ignoreCharacterSelection = true});
    }
    return init;
}

// For a garment that nobody has worn, so that there is no EquipState to take the colours from. It
// picks them itself and hands over to the overload above.
Handle<InteractableObjectBaseInit> ClothingSupport::CreateClothingItem(const PostLoadInitCommonArgs& commonArgs,
                                                                       const CreateClothingItemPositionArgs& position,
                                                                       ClothingLibraryAssetSpineBase& clothingAsset,
                                                                       const ClothingDrop& drop) {
    // A set takes colours for its multi-slot pieces too, and not only for its single-slot ones: a pair of gloves has
    // none of the latter, and would come out, and go on, in no colours of its own. The colours are then those that a
    // pair taken off whole carries.
    Palettes palettes;
    // The palettes of all skins gather in one list, where the same palette can appear more than
    // once. choosePalettes then makes the choices for the whole list together, not skin by skin.
    for (const auto& skin : clothingAsset.allPossibleSkinAssets()) {
        skin->GetThisSlotColorPalettes_CanHaveDuplicates(palettes, commonArgs.templatesCache());
    }
    return CreateClothingItem(commonArgs, position, EquipState{clothingAsset, choosePalettes(palettes)}, drop);
}

} // namespace dv::game
