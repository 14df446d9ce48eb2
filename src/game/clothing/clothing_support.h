#pragma once

#include "core/reactive/rx_ref.h"
#include "game/actions/triggered_actions.h"
#include "game/characters/forward.h"
#include "game/figures/palettes.h"
#include "game/sorting/sorting_position.h"

#include <variant>

namespace dv::game {

class TovoSpineAnimationSkinAsset;

/// A garment in its colours. A slot never wears a combo: such a state only describes an item to create.
struct EquipState {
    Handle<ClothingLibraryAssetSpineBase> clothingAsset;
    PaletteChoices thisSlotColorPalettes;
    /// Which of a multi-slot garment's skins is worn.
    int equippedSkinAssetIdx = 0;

    /// These two are empty when the garment has no skin at that index, and throw for a combo.
    Handle<TovoSpineAnimationSkinAsset> skinAsset() const;
    Handle<TovoSpineAnimationSkinPartsGroup> group() const;

    EquipState WithPalettes(PaletteChoices palettes) const {
        return {clothingAsset, std::move(palettes), equippedSkinAssetIdx};
    }
    /// Palette addresses and entry ids, for a record. A palette without an address is logged and left out.
    OrderedMap<std::string, std::string> palettesForSaving() const;

    std::string ToString() const;
    /// The order of the colours does not count.
    bool operator==(const EquipState& other) const;
};

/// Where a garment that is taken off appears: near a sorting position, from where it falls, or right under a finger.
class CreateClothingItemPositionArgs {
public:
    CreateClothingItemPositionArgs(const SortingPosition& sortingPositionForFalling)
        : _value(sortingPositionForFalling) {}
    CreateClothingItemPositionArgs(Vector3 draggedWorldPosition) : _value(draggedWorldPosition) {}

    Option<SortingPosition> AsSortingPositionForFalling() const;
    Option<Vector3> AsDraggedWorldPosition() const;

    std::string ToString() const;
    bool operator==(const CreateClothingItemPositionArgs& other) const;

private:
    std::variant<SortingPosition, Vector3> _value;
};

/// How a new loose garment comes down. The offsets are from the sorting position, and do not count under a finger.
struct ClothingDrop {
    bool immediately = false;
    /// To either side, at most.
    float randomOffsetX = 0.25f;
    float offsetY = -0.5f;
};

/// What happens when a body part is dressed and undressed.
class EquipData final : public Object {
public:
    class ActionsForEquippingSpecificItem final : public Object {
    public:
        static void describe(TypeBuilder<ActionsForEquippingSpecificItem>& type);

        TriggeredActionsWithSpineCharacter actions;
        /// A multi-slot garment goes on even while the body part is blocked.
        bool bypassInteractionsBlock = false;
    };

    static void describe(TypeBuilder<EquipData>& type);

    /// Where the effect of putting something on plays.
    const Handle<Transform>& triggerActionsTransform() const { return _triggerActionsTransform; }
    TriggeredActionsWithSpineCharacter& actionsForEquippingSomething() { return _actionsForEquippingSomething; }
    TriggeredActionsWithSpineCharacter& actionsForDeEquippingSomething() { return _actionsForDeEquippingSomething; }
    /// A finger may pull off what is worn here.
    bool canBeDeEquipped() const { return _canBeDeEquipped; }
    /// Empty for a garment that has none.
    Handle<ActionsForEquippingSpecificItem>
    actionsOnEquippingSpecificItem(const Handle<ClothingLibraryAssetSpineBase>& clothingAsset) const;

    void InitializeWithAudio(AudioManagerInit& audio);

private:
    Handle<Transform> _triggerActionsTransform;
    TriggeredActionsWithSpineCharacter _actionsForEquippingSomething;
    TriggeredActionsWithSpineCharacter _actionsForDeEquippingSomething;
    bool _canBeDeEquipped = false;
    SerializableDictionary<Handle<ClothingLibraryAssetSpineBase>, Owned<ActionsForEquippingSpecificItem>>
        _actionsOnEquippingSpecificItems;
};

/// Lets a body part wear one garment, which then shows in place of its skin. What goes where, and what has to come off
/// for it, is decided in dressing.h.
class ClothingSupport final : public Object {
public:
    using EquipState = game::EquipState;
    using EquipData = game::EquipData;
    using CreateClothingItemPositionArgs = game::CreateClothingItemPositionArgs;

    static void describe(TypeBuilder<ClothingSupport>& type);

    /// Dresses it in one of its default garments.
    void Initialize(SpineCharacter& sc, ITemplatesCache& templatesCache);

    std::span<const Handle<ClothingLibrarySingleSpineAsset>> defaultClothing() const { return _defaultClothing; }
    /// The other slots that a garment here covers.
    std::span<const Handle<TovoSpineAnimationSkinPartsGroup>> overridesSlots() const { return _overridesSlots; }
    /// Empty unless its collider receives clothes.
    const Handle<EquipData>& equipData() const { return _equipData.handle(); }

    Option<EquipState> equippedClothing() const { return _equippedClothing.value(); }
    RxVal<Option<EquipState>> equippedClothingRx() const { return _equippedClothing; }

    // These change the look, and run no actions.

    void SetState(Option<EquipState> equippedClothing);
    /// The same, told in the debug log with the name of whoever changes it.
    void SetState(Option<EquipState> equippedClothing, std::string_view bodyPartNameForDebug);
    void SetStateFromSave(Option<EquipState> saveData) { SetState(std::move(saveData)); }
    /// None without default garments.
    Option<EquipState> GetRandomState(ITemplatesCache& templatesCache) const;
    void SetRandomDefault(ITemplatesCache& templatesCache) { SetState(GetRandomState(templatesCache)); }
    void SetRandomDefault(ITemplatesCache& templatesCache, std::string_view bodyPartNameForDebug) {
        SetState(GetRandomState(templatesCache), bodyPartNameForDebug);
    }
    /// False when it has nothing to show in that slot.
    bool UpdateSkins(TovoSpineAnimationInit& init, const Handle<TovoSpineAnimationSkinPartsGroup>& slot) const;

    // These are what the player does.

    void SetClothingOnEmptyState(const EquipState& equipState, const PostLoadInitCommonArgs& commonArgs,
                                 bool immediately = false);
    /// Gives the loose garment, if one was made.
    Handle<InteractableObjectBaseInit> RemoveClothing(const PostLoadInitCommonArgs& commonArgs,
                                                      const Option<CreateClothingItemPositionArgs>& maybeCreateItem,
                                                      bool immediately = false);
    void AddClothingByRemovingPrevious(const EquipState& equipState, const PostLoadInitCommonArgs& commonArgs,
                                       const Option<CreateClothingItemPositionArgs>& maybeCreateItem,
                                       bool immediately = false);

    /// Spawns a loose garment. Empty, after an error in the log, when that fails.
    static Handle<InteractableObjectBaseInit> CreateClothingItem(const PostLoadInitCommonArgs& commonArgs,
                                                                 const CreateClothingItemPositionArgs& position,
                                                                 const EquipState& equipState,
                                                                 const ClothingDrop& drop = {});
    /// The same in default or random colours.
    static Handle<InteractableObjectBaseInit> CreateClothingItem(const PostLoadInitCommonArgs& commonArgs,
                                                                 const CreateClothingItemPositionArgs& position,
                                                                 ClothingLibraryAssetSpineBase& clothingAsset,
                                                                 const ClothingDrop& drop = {});

private:
    std::vector<Handle<ClothingLibrarySingleSpineAsset>> _defaultClothing;
    Owned<EquipData> _equipData;
    std::vector<Handle<TovoSpineAnimationSkinPartsGroup>> _overridesSlots;

    Handle<SpineCharacter> _character;
    RxRef<Option<EquipState>> _equippedClothing;
};

} // namespace dv::game
