#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "game/forward.h"
#include "game/objects/references.h"
#include "game/test_scenes/animation_testing.h"

namespace dv::engine {
class Dropdown;
class Label;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::kit {
class UIButton;
class UIButtonWithText;
} // namespace dv::kit

namespace dv::game {

class ClothingLibraryAssetSpineBase;
class ClothesCatalogue;
class GlobalDraggableSettings;
class RoomEditorSettingsInit;
class RoomEditorAssets;
class SpineCharacterForwarder;
class TovoSpineAnimationSkinPartsGroup;

/// The card behind one garment of the clothing row: its name, and the button that makes the garment anew.
class ClothingTestingUI final : public Component {
public:
    static void describe(TypeBuilder<ClothingTestingUI>& type);

    const Handle<kit::UIButton>& buttonPing() const { return _buttonPing; }
    const Handle<kit::UIButton>& buttonRecreate() const { return _buttonRecreate; }
    const Handle<SpriteRenderer>& colliderEdgePreview() const { return _colliderEdgePreview; }
    const Handle<SpriteRenderer>& sortingDataEdgePreview() const { return _sortingDataEdgePreview; }
    void SetText(const std::string& text);

private:
    Handle<Label> _text;
    Handle<kit::UIButton> _buttonPing;
    Handle<kit::UIButton> _buttonRecreate;
    Handle<SpriteRenderer> _colliderEdgePreview;
    Handle<SpriteRenderer> _sortingDataEdgePreview;
};

/// The tools panel of the test scene: the three switches, a row of every catalogue item that can be sorted, and a row
/// of every garment on its own card, by body part.
class AnimationTestingUI final : public Component {
public:
    enum class RoomEditorItemsSorting { BySizeX = 0, BySizeY = 1, ByIsBigCheck = 2 };
    using SpawnAnimationGroups = std::function<std::vector<std::pair<AnimationGroup, Handle<AnimationGroupUI>>>()>;

    static void describe(TypeBuilder<AnimationTestingUI>& type);

    void Init(const CommonArgs& commonArgs, SpawnAnimationGroups spawnAnimationGroups);

    /// The catalogue items in the row, in their present order.
    const std::vector<Handle<InteractableObjectBaseInit>>& roomEditorItems() const { return _roomEditorItems; }
    /// The group of the clothing row; None for all.
    const RxRef<Handle<TovoSpineAnimationSkinPartsGroup>>& selectedClothesGroup() const { return _selectedGroup; }

    /// The label of a body-part group's button: "g_Character_Hat_Clothing" reads "Hat".
    static std::string GroupButtonLabel(const std::string& groupName);
    /// Every garment that the clothing row can show, by name: the single ones, the sets that dress a body part of the
    /// test character which can be undressed, and the multi-slot ones.
    static std::vector<Handle<ClothingLibraryAssetSpineBase>>
    AllClothing(const ClothesCatalogue& catalogue,
                const std::set<Handle<TovoSpineAnimationSkinPartsGroup>>& deEquippableGroups);
    /// Where the k-th card of the clothing row goes: a thousand to a line.
    static Vector2 CardPosition(int k);
    /// Sorts the items for the row. Destroyed ones must be gone already.
    static void SortItems(std::vector<Handle<InteractableObjectBaseInit>>& items, RoomEditorItemsSorting sorting,
                          const GlobalDraggableSettings& draggableSettings);
    /// Lays out the catalogue row from x 9, in that order, each item clear of the one before. Drops the destroyed ones
    /// from the list first.
    static void LayOutItems(std::vector<Handle<InteractableObjectBaseInit>>& items, RoomEditorItemsSorting sorting,
                            const PostLoadInitCommonArgs& commonArgs);
    /// The templates of the catalogue's lift pages.
    static std::set<std::string> LiftAddresses(const RoomEditorAssets& catalogue);
    /// One of its default snap types is for walls or posters, by its name in any letter case.
    static bool HangsOnWalls(const InteractableObjectBaseInit& item);
    /// Moves an item that hangs on walls on along the row, to the first place from where it is whose wall takes it and
    /// has room for the whole of it: over a piece of wall too narrow for it nothing would take it, and across a wall's
    /// end it would be pushed back onto what lies before it. When no wall within reach has room for it, it goes to the
    /// first place where one takes it at all, or else stays where it is. Anything else stays where it is.
    static void MoveToWhereAWallTakesIt(InteractableObjectBaseInit& item, const PostLoadInitCommonArgs& commonArgs);
    /// Puts one catalogue item in its place: onto the wall behind it when it hangs on walls, else down onto the
    /// surface below.
    static void DropOrSnap(InteractableObjectBaseInit& item, const PostLoadInitCommonArgs& commonArgs);

    /// Takes the player to the floor that the catalogue row lies on, unless it is shown already. False when there is no
    /// such floor to go to, or the change was cut short.
    static Task<bool> GoToRowFloor(const PostLoadInitCommonArgs& commonArgs);

private:
    void spawnAllRoomEditorItems();
    static Task<> spawnRowOnItsFloor(Handle<AnimationTestingUI> self, Handle<RoomEditorSettingsInit> settings);
    void layOutRoomEditorItems(RoomEditorItemsSorting sorting);
    void spawnAllClothes();
    static Task<> showClothes(Handle<AnimationTestingUI> self,
                              std::set<Handle<TovoSpineAnimationSkinPartsGroup>> deEquippableGroups);
    void buildClothingRow(const Handle<TovoSpineAnimationSkinPartsGroup>& group, const ITracker& rowTracker);
    void addClothingCard(ClothingLibraryAssetSpineBase& asset, int k, const ITracker& rowTracker);
    void addGroupButton(const std::string& label, Handle<TovoSpineAnimationSkinPartsGroup> group);

    Handle<kit::UIButton> _enableEmotionIconsButton;
    Handle<kit::UIButton> _enableTextsAboveCharactersButton;
    Handle<kit::UIButton> _showHiddenAnimationsButton;
    Handle<kit::UIButton> _spawnAllClothesButton;
    Handle<kit::UIButton> _spawnAllRoomEditorItemsButton;
    Handle<Dropdown> _roomEditorItemsSortingDropdown;
    Handle<kit::UIButtonWithText> _clothesGroupTemplateButton;
    Handle<ClothingTestingUI> _clothingItemBackground;
    Handle<Transform> _clothingItemBackgroundParent;
    Handle<SpineCharacterForwarder> _spineCharacterForwarder;
    InteractableObjectHolderBundleAssetRef _clothesHangerRef;
    /// Lays out the animation rows; the scene has no other way to ask for them.
    Handle<kit::UIButton> _spawnAnimationGroupsButton;

    CommonArgs _commonArgs;
    ITracker _tracker;
    std::vector<Handle<InteractableObjectBaseInit>> _roomEditorItems;
    RxRef<RoomEditorItemsSorting> _sorting{RoomEditorItemsSorting::BySizeX};
    bool _roomEditorItemsSpawned = false;
    bool _clothesSpawned = false;
    std::vector<Handle<ClothingLibraryAssetSpineBase>> _allClothing;
    RxRef<Handle<TovoSpineAnimationSkinPartsGroup>> _selectedGroup;
};

} // namespace dv::game
