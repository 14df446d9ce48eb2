/*
 * Fills a test scene, at the press of a button, with two rows: room editor items that are dropped
 * or hung on walls, and clothing cards filtered by skin group. Init has to run first, since it
 * stores the arguments and the tracker that the later steps use, and a flag lets each row be
 * started only once. The item row is spawned, then laid out again through _sorting whenever
 * another order is chosen. The clothing row loads its catalogue, makes group buttons that write
 * _selectedGroup, and builds its cards from that value under a tracker of their own. Waiting work
 * runs in coroutines that hold a handle to the component and check it again after a wait.
 */
#include "game/test_scenes/animation_testing_ui.h"

#include "core/math/random.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/figures/skin_assets.h"
#include "game/floors/floor_manager.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/drag_reactions.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/layers.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapping.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {
namespace {

using Sorting = AnimationTestingUI::RoomEditorItemsSorting;

// The row's origin: the first item goes to x 9 and y 9. ROW_Y also selects the floor, because
// GoToRowFloor asks the floor manager which floor lies at that height, so changing it can move the
// row to another floor.
constexpr float ROW_START_X = 9;
constexpr float ROW_Y = 9;
constexpr float ROW_ITEM_GAP = 0.1f;
// Try number r looks up to r * 0.25 above or below the usual point, so the first try has no offset
// and the last, r = 149, reaches as far as 37.25 either way.
constexpr int WALL_SNAP_ATTEMPTS = 150;
constexpr float WALL_SNAP_STEP = 0.25f;
constexpr float WALL_RAY_LENGTH = 1500;
/// Layers 0, 21 and 23, where the walls' holders lie.
constexpr std::uint32_t WALL_LAYER_MASK = 0xA00001;
/// How far along the row a wall item may be moved on to find a wall with room for it: past a room's wall and the
/// pieces on either side of it.
constexpr float WALL_PLACE_REACH = 14;
/// How far from a wall's end a wall item moved on to that wall hangs.
constexpr float WALL_EDGE_MARGIN = 0.05f;
/// The least that a wall item is moved on by at a time, as over a place with no wall at all.
constexpr float WALL_PLACE_STEP = 0.1f;
/// How far a wall item may reach past a wall and still count as held wholly by it.
constexpr float WALL_FIT_TOLERANCE = 1e-3f;
// Hangers stand at x 9, 14, 19 and so on up to and including 999, which makes 199 of them for each
// clothing row that is built.
constexpr float HANGERS_FROM_X = 9;
constexpr float HANGERS_TO_X = 999;
constexpr float HANGERS_STEP = 5;
constexpr float HANGERS_Y = 9.5f;
constexpr float HANGERS_Z = -20;
constexpr int CARDS_A_LINE = 1000;
constexpr const char* HIDDEN_MARK = " [hideInCharacterEditor]";

/// While nothing is dragged, every holder rests on a layer that the wall search does not look at. For the search the
/// item is treated as if a finger dragged it: the holders that would take it come to the layer a drag would give them,
/// seen or not, and go back to rest when the search ends.
class HoldersWokenForSearch {
public:
    // Gathers the item's roles and snap types into the state a drag would have, then wakes the
    // matching holders. An item without the Snapper role wakes nothing, and its search sees only
    // what is already on the searched layers.
    HoldersWokenForSearch(const InteractableObjectBaseInit& item, const ObjectResolver& resolver) {
        DraggedObjectsState dragged;
        for (const auto& [forwarder, roles] : item.triggerForwarders()) {
            dragged.flags |= roles;
        }
        if (const auto snapper = item.GetProperty<ICustomSnapper>()) {
            for (const auto& entry : snapper->GetDefaultSnapTypes_RuntimeCached()) {
                dragged.snapTypes.insert(entry.first);
            }
            for (const auto& entry : snapper->GetCharacterSnapTypes_RuntimeCached()) {
                dragged.characterSnapTypes.insert(entry.first);
            }
        }
        if (!hasRole(dragged.flags, TriggerForwarderType::Snapper)) {
            return;
        }
        for (const auto& [init, holder] : resolver.initToHolder()) {
            // The item must not become its own holder, and holders that block interactions stay at
            // rest.
            if (!init || init.get() == &item || init->shouldBlockInteractions()) {
                continue;
            }
            for (const auto& [forwarder, roles] : init->triggerForwarders()) {
                // Only forwarders that rest now are moved and remembered. One that is already on
                // another layer is left alone, so the destructor never sends to rest something
                // that this object did not wake.
                if (forwarder && forwarder->layer() == Layers::NO_INTERACTION &&
                    hasRole(roles, TriggerForwarderType::SnapperHolder) && hasHolderFor(*init, *forwarder, dragged)) {
                    forwarder->setLayer(Layers::RECEIVER_INTERACTIONS);
                    _woken.emplace_back(forwarder);
                }
            }
        }
    }
    // Runs on every way out of the searching method, early returns included, so no holder stays
    // awake after a search. The handles are checked because a forwarder may be gone by then.
    ~HoldersWokenForSearch() {
        for (const Handle<TriggerForwarder>& forwarder : _woken) {
            // One that something else has moved meanwhile keeps its new layer.
            if (forwarder && forwarder->layer() == Layers::RECEIVER_INTERACTIONS) {
                forwarder->setLayer(Layers::NO_INTERACTION);
            }
        }
    }
    // A copy would hold the same forwarders and put them to rest at its own end, while the other
    // object's search still needs them awake.
    HoldersWokenForSearch(const HoldersWokenForSearch&) = delete;
    HoldersWokenForSearch& operator=(const HoldersWokenForSearch&) = delete;

private:
    std::vector<Handle<TriggerForwarder>> _woken;
};

/// The holder of what a wall search meets, if it belongs to one.
Handle<ICustomSnapperHolder> holderMet(const RayHit& hit) {
    // Goes from the collider to its forwarder, to the parent object, to that object's holder
    // property. A gap at any of these steps gives an empty handle, which both searches pass over.
    const TriggerForwarder* forwarder =
        hit.collider ? hit.collider->sceneObject().component<TriggerForwarder>() : nullptr;
    const Handle<InteractableObjectBaseInit> parent =
        forwarder ? forwarder->parentObject() : Handle<InteractableObjectBaseInit>();
    return parent ? parent->GetProperty<ICustomSnapperHolder>() : Handle<ICustomSnapperHolder>();
}

/// What a wall search finds at the origin of its ray, from the point two above the item's place.
std::vector<RayHit> wallsBehind(Vector2 itemAt, float d) {
    // The searches move an item by its transform and look for walls at once, so the collision
    // world has to take over the new positions before the ray is cast.
    collisionWorld().syncTransforms();
    // A ray without a direction finds what lies at its origin.
    return collisionWorld().rayCast(Vector2(itemAt.x, itemAt.y + 2 + d), Vector2(0), WALL_RAY_LENGTH, WALL_LAYER_MASK);
}

// Goes on after the inserted text, so a replacement that contains the searched text is not
// replaced again. The searched text must not be empty: it would be found at every position, and
// with an empty replacement the loop would never end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

// Decides by the names of the default snap types, in lower case: a type called "WallShelf" or
// "BigPoster" makes it a wall item. Character snap types are not looked at, and an item without a
// Snapper counts as one that falls. Renaming a snap type can therefore change how its items are
// placed.
bool AnimationTestingUI::HangsOnWalls(const InteractableObjectBaseInit& item) {
    const Handle<Snapper> snapper = item.GetProperty<Snapper>();
    if (!snapper) {
        return false;
    }
    for (const auto& [type, descriptor] : snapper->GetDefaultSnapTypes_RuntimeCached()) {
        const std::string name = type ? ToLower(type->name()) : std::string();
        if (name.find("wall") != std::string::npos || name.find("poster") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Finds the lifts by the type of their catalogue page, not by their names. The row compares plain
// addresses with this set, so it can recognise a lift before spawning it.
std::set<std::string> AnimationTestingUI::LiftAddresses(const RoomEditorAssets& catalogue) {
    std::set<std::string> lifts;
    for (const auto& category : catalogue.categories()) {
        for (const auto& subCategory : category->subCategories()) {
            for (const auto& page : subCategory->showDatasNonEmpty()) {
                if (dynamic_cast<const room_editor_pages::ElevatorSettings*>(page.get())) {
                    for (const InteractableObjectHolderBundleAssetRef& lift : page->allAssets()) {
                        lifts.insert(lift.addressStr());
                    }
                }
            }
        }
    }
    return lifts;
}

namespace {

// A handle can still lead to an object that is already marked as destroyed, so both are asked.
// Needed before touching an item after any step that may have removed it.
bool existsStill(const Handle<InteractableObjectBaseInit>& item) {
    return item && !item->wasDestroyed();
}

} // namespace

// The text is marked notNull because SetText uses it unchecked. The buttons and previews may be
// missing, and the code that builds a card tests each of them before use.
void ClothingTestingUI::describe(TypeBuilder<ClothingTestingUI>& type) {
    type.base<Component>();
    type.field("_text", &ClothingTestingUI::_text).notNull();
    type.field("_buttonPing", &ClothingTestingUI::_buttonPing);
    type.field("_buttonRecreate", &ClothingTestingUI::_buttonRecreate);
    type.field("_colliderEdgePreview", &ClothingTestingUI::_colliderEdgePreview);
    type.field("_sortingDataEdgePreview", &ClothingTestingUI::_sortingDataEdgePreview);
}

void ClothingTestingUI::SetText(const std::string& text) {
    _text->setText(text);
}

// Fields marked notNull are used without a check. The last three may be left unset: with no
// character no combos are listed, with no hanger address no hangers are spawned, and with no
// animation groups button nothing is subscribed. A field that loses its notNull needs a check at
// each use.
void AnimationTestingUI::describe(TypeBuilder<AnimationTestingUI>& type) {
    type.base<Component>();
    type.field("_enableEmotionIconsButton", &AnimationTestingUI::_enableEmotionIconsButton).notNull();
    type.field("_enableTextsAboveCharactersButton", &AnimationTestingUI::_enableTextsAboveCharactersButton).notNull();
    type.field("_showHiddenAnimationsButton", &AnimationTestingUI::_showHiddenAnimationsButton).notNull();
    type.field("_spawnAllClothesButton", &AnimationTestingUI::_spawnAllClothesButton).notNull();
    type.field("_spawnAllRoomEditorItemsButton", &AnimationTestingUI::_spawnAllRoomEditorItemsButton).notNull();
    type.field("_roomEditorItemsSortingDropdown", &AnimationTestingUI::_roomEditorItemsSortingDropdown).notNull();
    type.field("_clothesGroupTemplateButton", &AnimationTestingUI::_clothesGroupTemplateButton).notNull();
    type.field("_clothingItemBackground", &AnimationTestingUI::_clothingItemBackground).notNull();
    type.field("_clothingItemBackgroundParent", &AnimationTestingUI::_clothingItemBackgroundParent).notNull();
    type.field("_spineCharacterForwarder", &AnimationTestingUI::_spineCharacterForwarder);
    type.field("_clothesHangerRef", &AnimationTestingUI::_clothesHangerRef);
    type.field("_spawnAnimationGroupsButton", &AnimationTestingUI::_spawnAnimationGroupsButton);
}

// Stores the arguments and creates the tracker before the first subscription, since each
// subscription here is tied to it. The template button and the sorting dropdown start hidden:
// copies of the first are switched on one by one, and the second appears with the item row.
void AnimationTestingUI::Init(const CommonArgs& commonArgs, SpawnAnimationGroups spawnAnimationGroups) {
    _commonArgs = commonArgs;
    _clothesGroupTemplateButton->sceneObject().setActive(false);
    _tracker = AsDisposableTracker(*this);
    _roomEditorItemsSortingDropdown->sceneObject().setActive(false);

    _spawnAllRoomEditorItemsButton->onClick().Subscribe(_tracker, [this] { spawnAllRoomEditorItems(); });

    const std::pair<Handle<kit::UIButton>, const StoredValue<bool>*> flags[] = {
        {_enableEmotionIconsButton, &AnimationTesting::showEmotionIcons()},
        {_enableTextsAboveCharactersButton, &AnimationTesting::showAnimStateAboveCharacter()},
        {_showHiddenAnimationsButton, &AnimationTesting::showHiddenAnimations()},
    };
    for (const auto& [button, flag] : flags) {
        // A click only flips the stored flag. The look of the button follows the flag itself, so a
        // change made elsewhere shows on it too.
        button->onClick().Subscribe(_tracker, [flag] { flag->setValue(!flag->value()); });
        button->SetStateOverride(
            flag->rx().Map([](bool on) { return on ? Some(kit::UIButton::StateOverride::Alternative) : None; }), true);
    }

    _spawnAllClothesButton->sceneObject().setSiblingIndex(std::numeric_limits<int>::max());
    _spawnAllClothesButton->onClick().Subscribe(_tracker, [this] { spawnAllClothes(); });

    if (_spawnAnimationGroupsButton) {
        _spawnAnimationGroupsButton->onClick().Subscribe(_tracker, [spawn = std::move(spawnAnimationGroups)] {
            // The callback may be an empty function, and calling one of those would throw.
            if (spawn) {
                spawn();
            }
        });
    }
}

// The catalogue row

void AnimationTestingUI::spawnAllRoomEditorItems() {
    // The flag is set before any work starts, so a second call cannot lay out a second row while
    // the first is still waiting for its floor. It stays set when the catalogue is missing.
    if (_roomEditorItemsSpawned || !_commonArgs) {
        return;
    }
    _roomEditorItemsSpawned = true;
    _spawnAllRoomEditorItemsButton->sceneObject().setActive(false);

    Dropdown& dropdown = *_roomEditorItemsSortingDropdown;
    dropdown.sceneObject().setActive(true);
    dropdown.setOptions({});
    // The chosen index is cast straight to Sorting, so these names have to stand in the order of
    // the enum's values. A new order needs an entry here, a value in the enum and a case in
    // SortItems, which throws for a value it does not know.
    dropdown.setOptions({"BySizeX", "BySizeY", "ByIsBigCheck"});
    _sorting.setValue(Sorting::BySizeX);
    dropdown.onValueChanged().Subscribe(_tracker, [this](int option) { _sorting.setValue(Sorting(option)); });
    dropdown.setValue(0);

    const Handle<RoomEditorSettingsInit> settings = _commonArgs->initParameters->roomEditorSettings;
    if (!settings) {
        Log::Error("The test scene has no room editor catalogue to lay out.", this);
        return;
    }
    spawnRowOnItsFloor(this, settings).forget();
}

// Returns true once the row's floor is the current one, and false when there is no floor, floor
// manager or camera to switch with. The handles are copied out first, because commonArgs is only a
// reference and is not used again after the wait.
Task<bool> AnimationTestingUI::GoToRowFloor(const PostLoadInitCommonArgs& commonArgs) {
    const Handle<FloorManagerInit> floors = commonArgs.floorManager;
    const Handle<CameraControllerInit> camera = commonArgs.initParameters->gameCamera;
    if (!floors || floors->floors().empty() || !camera) {
        co_return false;
    }
    const int row = floors->GetFloorByPosition(ROW_Y).thisFloorIdx;
    // The current index alone is not enough: while a change is under way, the switch is still
    // asked for and waited on.
    if (floors->currentFloorIndex().value() == row && !floors->isChangingFloor()) {
        co_return true;
    }
    co_await floors->ChangeCurrentFloor(
        row, [camera] { return camera->DelayCameraMovement(); },
        [camera](FloorInit& floor) { return camera->SwitchFloor(floor, false); });
    // The floor manager may have gone during the wait, and another change may have led elsewhere,
    // so the outcome is read afresh.
    co_return floors && floors->currentFloorIndex().value() == row;
}

Task<> AnimationTestingUI::spawnRowOnItsFloor(Handle<AnimationTestingUI> self,
                                              Handle<RoomEditorSettingsInit> settings) {
    // Floors that are not shown are inactive, and a fall looks only at the floor that is shown: the row is laid out
    // from the floor it lies on, as the clothing row is.
    co_await GoToRowFloor(*self->_commonArgs);
    // Both handles may have emptied while the floor changed. The references taken below point into
    // self, so they are made only after this check and are not used after the waits further down.
    if (!self || !settings) {
        co_return;
    }
    const CommonArgs& commonArgs = self->_commonArgs;
    std::vector<Handle<InteractableObjectBaseInit>>& items = self->_roomEditorItems;
    const std::vector<InteractableObjectHolderBundleAssetRef> assets = settings->currentAssets().allAssets();
    const std::set<std::string> lifts = LiftAddresses(settings->currentAssets());
    const Handle<FloorManagerInit> floors = commonArgs->floorManager;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        // A location keeps one lift and removes any other at once, with an error: once there is one, the other lifts
        // are left out of the row, as items that cannot be spawned are.
        if (lifts.contains(assets[i].addressStr()) && floors && floors->elevatorOptRx.value()) {
            continue;
        }
        // The place comes from the index in the catalogue, not from the number spawned: asset 2
        // goes to x 11 even if asset 1 was left out, which leaves a gap of one. The layout later
        // closes such gaps.
        const Vector3 position(static_cast<float>(i) + ROW_START_X, ROW_Y, 0);
        if (const Handle<InteractableObjectHolderInit> spawned =
                Spawning::Spawn(position, TemplateAddress{assets[i].addressStr()}, *commonArgs)) {
            items.emplace_back(&spawned->interactableInit());
        }
    }
    // A second pass, so the whole row has been spawned before the first item looks for a wall or a
    // surface. Items that did not survive until their turn are passed over.
    for (const Handle<InteractableObjectBaseInit>& item : std::vector(items)) {
        if (existsStill(item)) {
            MoveToWhereAWallTakesIt(*item, *commonArgs);
            DropOrSnap(*item, *commonArgs);
        }
    }
    for (int frame = 0; frame < 3; ++frame) {
        co_await nextFrame();
    }
    if (self) {
        // Subscribed only after the first placing and three frames, so a new order cannot
        // rearrange items that are still being spawned. The raw pointer relies on _tracker ending
        // the subscription no later than the component itself.
        self->_sorting.Subscribe(self->_tracker,
                                 [raw = self.get()](Sorting sorting) { raw->layOutRoomEditorItems(sorting); });
    }
}

// Sorts in place by measured size, smallest first. Each handle is followed without a check, so
// destroyed items have to be taken out beforehand, as LayOutItems does. Items of equal size may
// come out in any order.
void AnimationTestingUI::SortItems(std::vector<Handle<InteractableObjectBaseInit>>& items, Sorting sorting,
                                   const GlobalDraggableSettings& draggableSettings) {
    const auto width = [](const Handle<InteractableObjectBaseInit>& item) {
        return item->currentSortingData().collisionSize2D().x;
    };
    const auto height = [](const Handle<InteractableObjectBaseInit>& item) {
        return item->currentSortingData().collisionSize2D().y;
    };
    switch (sorting) {
    case Sorting::BySizeX:
        std::ranges::sort(items, std::less<>(), width);
        return;
    case Sorting::BySizeY:
        std::ranges::sort(items, std::less<>(), height);
        return;
    case Sorting::ByIsBigCheck:
        std::ranges::sort(items, std::less<>(), [&](const Handle<InteractableObjectBaseInit>& item) {
            // Small ones first: false sorts before true.
            return std::pair(!draggableSettings.IsSmallObjectForScaleAndOffset(item->currentSortingData()),
                             item->currentSortingData().collisionSize2D().y);
        });
        return;
    }
    throw UnmatchedCase(static_cast<int>(sorting));
}

void AnimationTestingUI::layOutRoomEditorItems(Sorting sorting) {
    if (!_commonArgs) {
        return;
    }
    // A new order chosen from another floor is laid out once the row's floor is shown.
    [](Handle<AnimationTestingUI> self, Sorting sorting) -> Task<> {
        co_await GoToRowFloor(*self->_commonArgs);
        // If another order was picked during the wait, this one is dropped and the later call does
        // the layout, so the row does not end up in an outdated order.
        if (self && self->_sorting.value() == sorting) {
            LayOutItems(self->_roomEditorItems, sorting, *self->_commonArgs);
        }
    }(this, sorting)
                                                                .forget();
}

// Places the sorted items from left to right, each starting where the one before it ended. With
// centred visuals 1.5 and 2 wide and no wall items, the first stands at x 9 and the second at 9 +
// 1.5 + 0.1 = 10.6.
void AnimationTestingUI::LayOutItems(std::vector<Handle<InteractableObjectBaseInit>>& items, Sorting sorting,
                                     const PostLoadInitCommonArgs& commonArgs) {
    // Whatever was destroyed meanwhile cannot be measured: it leaves the row before the sort.
    std::erase_if(items, [](const Handle<InteractableObjectBaseInit>& item) { return !existsStill(item); });
    SortItems(items, sorting, commonArgs.gameSettings().globalDraggableSettings());

    float x = ROW_START_X;
    // Runs over a copy of the handles, so the loop does not depend on the list staying unchanged
    // while items are unsnapped, moved and dropped.
    for (const Handle<InteractableObjectBaseInit>& item : std::vector(items)) {
        if (!existsStill(item)) {
            continue;
        }
        const SortingData& footprint = item->currentSortingData();
        const float left = footprint.localVisualBoundsCenterOffset().x - footprint.visualBoundsSize().x / 2;
        x += std::max(left, 0.f);

        item->transform().setPosition(Vector3(x, ROW_Y, 0));
        item->TrySurfaceUnsnap();
        // A wall item goes on to where a wall has room for it, and the row goes on from there.
        MoveToWhereAWallTakesIt(*item, commonArgs);
        // Read before the drop, so whatever the fall or the snap does to the item's x does not
        // shift the rest of the row.
        x = item->transform().position().x;
        DropOrSnap(*item, commonArgs);
        // Dropping or snapping may have removed the item, and the lines below would then measure
        // and move something that is gone.
        if (!existsStill(item)) {
            continue;
        }

        const float localX = item->transform().transform().inverseTransformPoint(Vector3(x, 0, 0)).x;
        const SortingPosition current = item->sortingPosition();
        // Replaces only the x of the sorting position and keeps the height and parent that the
        // drop gave it. Without a position so far, it gets height 0 and no parent.
        item->SetLocalSortingPosition(current.isSet
                                          ? SortingPosition(Vector2(localX, current.localPos.y), current.maybeParent)
                                          : SortingPosition(Vector2(localX, 0), nullptr));
        // A negative width counts as 0, so the row never runs backwards and two items are at least
        // the gap apart.
        x += std::max(footprint.visualBoundsSize().x, 0.f) + ROW_ITEM_GAP;
    }
}

// Tries places to the right of the item, up to 14 units, and stops at the first where a wall
// accepts it and spans its whole width. Failing that, it takes the first place where a wall
// accepted it but was too short on one side, and failing that the starting place. It only moves
// the item; DropOrSnap does the hanging.
void AnimationTestingUI::MoveToWhereAWallTakesIt(InteractableObjectBaseInit& item,
                                                 const PostLoadInitCommonArgs& commonArgs) {
    const Handle<ICustomSnapper> snapper = item.GetProperty<ICustomSnapper>();
    if (!snapper || !HangsOnWalls(item)) {
        return;
    }
    // Asked while it still hangs somewhere, a wall would answer for where it is now.
    SnappingExts::UnsnapThisFromEverything(item, true);
    // Lives until the method returns, so the holders stay awake through all the probes. DropOrSnap
    // wakes them again for its own search.
    const HoldersWokenForSearch woken(item, *commonArgs.resolver);
    const SortingData& footprint = item.currentSortingData();
    const float width = footprint.collisionSize2D().x;
    // The distance from the pivot to the left edge of the collision box, usually negative: a box 1
    // wide and centred on the pivot gives -0.5.
    const float pivotToLeft = footprint.localCollisionCenterOffset2D().x - width / 2;
    const Vector3 start = item.transform().position();
    const auto moveTo = [&](float x) { item.transform().setPosition(Vector3(x, start.y, start.z)); };

    // The search that follows snaps onto the first holder that it meets straight above the item, so that is the one
    // that must take it here.
    Option<float> firstTaken;
    const float startX = item.position2D().x;
    for (float x = startX; x <= startX + WALL_PLACE_REACH;) {
        moveTo(x);
        float next = x + WALL_PLACE_STEP;
        for (const RayHit& hit : wallsBehind(item.position2D(), 0)) {
            const Handle<ICustomSnapperHolder> holder = holderMet(hit);
            if (!holder) {
                continue;
            }
            const Bounds wall = hit.collider->bounds();
            const float left = x + pivotToLeft;
            // This wall refuses the item, so the next probe puts the item's left edge just past
            // the wall's right end. For a wall from 9 to 12 and a pivotToLeft of -0.5 that is x
            // 12.55. Refusals are expected while probing, so they are not logged.
            if (!SnappingExts::CanSnapSomethingOnIt(*holder, *snapper, {.logErrors = false})) {
                next = wall.max().x + WALL_EDGE_MARGIN - pivotToLeft;
            } else if (left < wall.min().x - WALL_FIT_TOLERANCE) {
                // The wall accepts the item, but the item sticks out to the left. With a wall
                // starting at 9 and a pivotToLeft of -0.5, x 9 puts the left edge at 8.5, so the
                // next probe is at 9.55. GetOrElse keeps the earliest such place as the fallback.
                firstTaken = firstTaken.GetOrElse(x);
                next = wall.min().x + WALL_EDGE_MARGIN - pivotToLeft;
            } else if (left + width > wall.max().x + WALL_FIT_TOLERANCE) {
                firstTaken = firstTaken.GetOrElse(x);
                next = wall.max().x + WALL_EDGE_MARGIN - pivotToLeft;
            } else {
                // Accepted, and the wall covers both edges: the item already stands at this x, so
                // nothing is left to move.
                return;
            }
            break;
        }
        // A jump worked out from a wall's end may lie at or behind x. Going on by at least one
        // step keeps the loop from standing still.
        x = std::max(next, x + WALL_PLACE_STEP);
    }
    moveTo(firstTaken.GetOrElse(startX));
}

// Lets an ordinary item fall at once, and hangs a wall item on the first holder that takes it.
// Wall items should have been through MoveToWhereAWallTakesIt, because the search here changes the
// height of its probe but never the item's x.
void AnimationTestingUI::DropOrSnap(InteractableObjectBaseInit& item, const PostLoadInitCommonArgs& commonArgs) {
    if (!HangsOnWalls(item)) {
        item.TryFalling({.fallIfNoDraggable = true,
                         .immediately = true,
                         .includeInactiveSurfaces = false,
                         .ignoreCharacterSelection = true,
                         .isUserAction = false});
        return;
    }
    SnappingExts::UnsnapThisFromEverything(item, true);
    const HoldersWokenForSearch woken(item, *commonArgs.resolver);
    const SnappingExts::SnapOptions options{
        .isUserAction = false, .isImmediate = false, .debugLog = false, .force = false, .logErrors = true};
    // The first try has a spread of 0 and so looks at the very point that MoveToWhereAWallTakesIt
    // tested. Later tries pick a random height in a growing range: r = 4 looks up to 1 above or
    // below it.
    for (int r = 0; r < WALL_SNAP_ATTEMPTS; ++r) {
        const float spread = static_cast<float>(r) * WALL_SNAP_STEP;
        const float d = rng().range(-spread, spread);
        for (const RayHit& hit : wallsBehind(item.position2D(), d)) {
            const Handle<ICustomSnapperHolder> holder = holderMet(hit);
            if (holder && SnappingExts::TrySnappingSomethingOnIt(*holder, item, commonArgs, options)) {
                return;
            }
        }
    }
    // Giving up is only logged. The item stays in the row without a holder, and the layout goes on
    // with the next one.
    Log::Error(format("Failed to snap item to anything after {} tries!", WALL_SNAP_ATTEMPTS),
               &item.transform().sceneObject());
}

// The clothing row

std::string AnimationTestingUI::GroupButtonLabel(const std::string& groupName) {
    // Cuts the prefix, turns underscores into spaces and then drops the two filler words, so
    // "g_Character_Hair" becomes "Character Hair", then " Hair", and after trimming "Hair".
    std::string label = groupName.starts_with("g_") ? groupName.substr(2) : groupName;
    std::ranges::replace(label, '_', ' ');
    replaceAll(label, "Character", "");
    replaceAll(label, "Clothing", "");
    return std::string(Trim(label));
}

// Lists all single and multi-slot items, but a combo only if at least one of its pieces belongs to
// a group in deEquippableGroups. An empty set therefore leaves out every combo.
std::vector<Handle<ClothingLibraryAssetSpineBase>>
AnimationTestingUI::AllClothing(const ClothesCatalogue& catalogue,
                                const std::set<Handle<TovoSpineAnimationSkinPartsGroup>>& deEquippableGroups) {
    std::vector<Handle<ClothingLibraryAssetSpineBase>> all;
    for (const auto& [group, singles] : catalogue.allSingleClothingItemsByGroup) {
        all.insert(all.end(), singles.begin(), singles.end());
    }
    for (const Handle<ClothingLibrarySpineComboAsset>& combo : catalogue.allComboClothingItemsByGroup) {
        const bool dressesAnUndressablePart =
            std::ranges::any_of(combo->singularAssets(),
                                [&](const Handle<ClothingLibrarySingleSpineAsset>& single) {
                                    return single && single->asset() &&
                                           deEquippableGroups.contains(single->asset()->group());
                                }) ||
            std::ranges::any_of(combo->oneOfTheSkinsAssets(), [&](const ClothingLibrarySpineComboAsset::Piece& piece) {
                return piece.asset && deEquippableGroups.contains(piece.group);
            });
        if (dressesAnUndressablePart) {
            all.emplace_back(combo);
        }
    }
    all.insert(all.end(), catalogue.allClothingLibrarySpineMultiSlotAssets.begin(),
               catalogue.allClothingLibrarySpineMultiSlotAssets.end());
    // Empty handles have to go before the sort, which asks each asset for its name. The sort is
    // stable, so items of the same name keep the order in which they were gathered.
    std::erase_if(all, [](const Handle<ClothingLibraryAssetSpineBase>& asset) { return !asset; });
    std::ranges::stable_sort(all, std::less<>(),
                             [](const Handle<ClothingLibraryAssetSpineBase>& asset) { return asset->name(); });
    return all;
}

// Cards run to the right, 1000 to a line, and each further line lies one lower: card 0 is at (9.5,
// 7), card 999 at (1008.5, 7) and card 1000 at (9.5, 6).
Vector2 AnimationTestingUI::CardPosition(int k) {
    return {static_cast<float>(k % CARDS_A_LINE) + 9.5f, 7 - static_cast<float>(k / CARDS_A_LINE)};
}

void AnimationTestingUI::spawnAllClothes() {
    if (_clothesSpawned || !_commonArgs) {
        return;
    }
    _clothesSpawned = true;
    _spawnAllClothesButton->sceneObject().setActive(false);

    const Handle<FloorManagerInit> floors = _commonArgs->floorManager;
    const Handle<CameraControllerInit> camera = _commonArgs->initParameters->gameCamera;
    if (floors && camera) {
        // The change to the next floor up is started but not waited for, so the catalogue loads in
        // the meantime.
        floors
            ->ChangeCurrentFloor(
                floors->currentFloorIndex().value() + 1, [camera] { return camera->DelayCameraMovement(); },
                [camera](FloorInit& floor) { return camera->SwitchFloor(floor, false); })
            .forget();
    }

    std::set<Handle<TovoSpineAnimationSkinPartsGroup>> deEquippable;
    if (const Handle<SpineCharacter> character =
            _spineCharacterForwarder ? _spineCharacterForwarder->GetProperty() : Handle<SpineCharacter>()) {
        for (const Owned<BodyPart>& bodyPart : character->bodyParts()) {
            // Only slots whose present clothing has equip data are gathered. They decide which
            // combos AllClothing lists.
            if (bodyPart->clothing() && bodyPart->clothing()->equipData()) {
                deEquippable.insert(bodyPart->slot());
            }
        }
    }
    showClothes(this, std::move(deEquippable)).forget();
}

Task<> AnimationTestingUI::showClothes(Handle<AnimationTestingUI> self,
                                       std::set<Handle<TovoSpineAnimationSkinPartsGroup>> deEquippableGroups) {
    // A copy, not a reference into self, because self may be gone by the time the catalogue has
    // loaded.
    const CommonArgs commonArgs = self->_commonArgs;
    const InteractableObjectInitParameters& parameters = *commonArgs->initParameters;
    const ClothesCatalogue catalogue = co_await ClothesCatalogue::Create(parameters.clothesSettings, parameters.cache);
    if (!self) {
        co_return;
    }
    self->_allClothing = AllClothing(catalogue, deEquippableGroups);

    std::vector<Handle<TovoSpineAnimationSkinPartsGroup>> groups;
    for (const Handle<ClothingLibraryAssetSpineBase>& asset : self->_allClothing) {
        for (const Handle<TovoSpineAnimationSkinAsset>& skin : asset->allPossibleSkinAssets()) {
            // Many assets share a group, and each group should get one button only, so a group is
            // added at its first appearance.
            if (skin && skin->group() && std::ranges::find(groups, skin->group()) == groups.end()) {
                groups.push_back(skin->group());
            }
        }
    }
    std::ranges::sort(groups, std::less<>(),
                      [](const Handle<TovoSpineAnimationSkinPartsGroup>& group) { return group->name(); });

    // No group means that everything is shown. It is set before the buttons are made, since each
    // button ties its look to this value.
    self->_selectedGroup.setValue(nullptr);
    self->addGroupButton("All", nullptr);
    for (const Handle<TovoSpineAnimationSkinPartsGroup>& group : groups) {
        self->addGroupButton(GroupButtonLabel(group->name()), group);
    }
    // Each choice of group comes with its own rowTracker, on which the hangers, cards and items of
    // that row are registered. Anything new that is spawned for a row belongs on it as well, not
    // on _tracker, which is not tied to a single choice.
    self->_selectedGroup.SubscribeWithSubTracker(
        self->_tracker, [raw = self.get()](const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                                           const ITracker& rowTracker) { raw->buildClothingRow(group, rowTracker); });
}

// Copies the hidden template next to itself and switches the copy on. Clicking only writes
// _selectedGroup; the row and the highlight both follow from that value, so they cannot disagree.
void AnimationTestingUI::addGroupButton(const std::string& label, Handle<TovoSpineAnimationSkinPartsGroup> group) {
    const kit::UIButtonWithText& original = *_clothesGroupTemplateButton;
    kit::UIButtonWithText& button = instantiate(
        original, {.parent = original.transform().parent() ? &original.transform().parent()->sceneObject() : nullptr});
    button.sceneObject().setActive(true);
    button.text()->setText(label);
    button.button()->onClick().Subscribe(_tracker, [this, group] { _selectedGroup.setValue(group); });
    button.button()->SetStateOverride(_selectedGroup.Map([group](const Handle<TovoSpineAnimationSkinPartsGroup>& now) {
        return now == group ? Some(kit::UIButton::StateOverride::Alternative) : None;
    }),
                                      true);
}

void AnimationTestingUI::buildClothingRow(const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                                          const ITracker& rowTracker) {
    if (!_commonArgs) {
        return;
    }
    const CommonArgs commonArgs = _commonArgs;
    if (!_clothesHangerRef.addressStr().empty()) {
        for (float x = HANGERS_FROM_X; x <= HANGERS_TO_X; x += HANGERS_STEP) {
            const Handle<InteractableObjectHolderInit> hanger =
                Spawning::Spawn(Vector3(x, HANGERS_Y, 0), TemplateAddress{_clothesHangerRef.addressStr()}, *commonArgs);
            if (!hanger) {
                continue;
            }
            Transform& transform = hanger->GetTransform();
            transform.setPosition(WithZ(transform.position(), HANGERS_Z));
            const Handle<InteractableObjectBaseInit> init(&hanger->interactableInit());
            // The clean-up holds its own copies of the handle and the arguments, and checks them,
            // because the hanger may already have been destroyed in some other way when the row is
            // cleared.
            rowTracker.Track([init, commonArgs] {
                if (init && !init->wasDestroyed() && commonArgs && commonArgs->resolver) {
                    Spawning::Destroy(*init, *commonArgs->resolver, Spawning::DeletePurpose::ForceDestroy, 0);
                }
            });
        }
    }

    int k = 0;
    for (const Handle<ClothingLibraryAssetSpineBase>& asset : std::vector(_allClothing)) {
        if (!asset) {
            continue;
        }
        if (group) {
            const auto skins = asset->allPossibleSkinAssets();
            // An asset that can dress several groups appears under each of them, since one
            // matching skin is enough.
            if (std::ranges::none_of(skins, [&](const Handle<TovoSpineAnimationSkinAsset>& skin) {
                    return skin && skin->group() == group;
                })) {
                continue;
            }
        }
        // The number goes up only for assets that pass the filter, so the cards stand without
        // gaps. A card that fails still uses up its place.
        addClothingCard(*asset, k++, rowTracker);
    }
}

// Builds one card with its clothing item. An exception is caught here, so one broken asset does
// not keep the rest of the row from being built. Name, hidden mark and card handle are declared
// outside the try block because the error text needs them.
void AnimationTestingUI::addClothingCard(ClothingLibraryAssetSpineBase& asset, int k, const ITracker& rowTracker) {
    const std::string name = asset.name();
    const bool hidden = asset.hideInCharacterEditor();
    Handle<ClothingTestingUI> card;
    try {
        const Vector2 position = CardPosition(k);
        const float z = _clothingItemBackgroundParent->position().z - 0.001f;
        card = &instantiate(*_clothingItemBackground, {.parent = &_clothingItemBackgroundParent->sceneObject()});
        card->transform().setPosition(Vector3(position, z));
        // Registered right after the card is made, so the card goes away with the row even if one
        // of the following steps throws.
        rowTracker.Track([card] {
            if (card) {
                card->sceneObject().destroy();
            }
        });
        card->SetText(hidden ? name + HIDDEN_MARK : name);
        // Both serve the tools around the game, which it does not run in.
        for (const Handle<kit::UIButton>& button : {card->buttonPing(), card->buttonRecreate()}) {
            if (button) {
                button->sceneObject().setActive(false);
            }
        }

        // The count is local to this method, so the callbacks share its ownership to keep it
        // alive. Its value means nothing in itself: raising it is how a click asks for a new item.
        const auto recreateCount = std::make_shared<RxRef<int>>(0);
        if (card->buttonRecreate()) {
            card->buttonRecreate()->onClick().Subscribe(
                rowTracker, [recreateCount] { recreateCount->setValue(recreateCount->value() + 1); });
        }
        const CommonArgs commonArgs = _commonArgs;
        const Handle<ClothingLibraryAssetSpineBase> assetHandle(&asset);
        // The item is created in this one place, for the first showing and for recreation alike.
        // The card and the asset are checked because the callback can run long after this method
        // has returned.
        recreateCount->SubscribeWithSubTracker(
            rowTracker, [card, commonArgs, assetHandle, recreateCount](int, const ITracker& itemTracker) {
                if (!card || !assetHandle) {
                    return;
                }
                const Vector3 at = card->transform().position();
                const Handle<InteractableObjectBaseInit> item = ClothingSupport::CreateClothingItem(
                    *commonArgs, CreateClothingItemPositionArgs(SortingPosition(Vector2(at), nullptr)), *assetHandle,
                    {.immediately = true, .randomOffsetX = 0, .offsetY = 0});
                for (const Handle<SpriteRenderer>& preview :
                     {card->colliderEdgePreview(), card->sortingDataEdgePreview()}) {
                    if (preview) {
                        preview->sceneObject().setActive(false);
                    }
                }
                // Registered with the tracker of this count, not with the row's, so the clean-up
                // belongs to this one item and a recreation leaves the card in place.
                itemTracker.Track([item, commonArgs] {
                    if (item && !item->wasDestroyed() && commonArgs->resolver) {
                        Spawning::Destroy(*item, *commonArgs->resolver, Spawning::DeletePurpose::ForceDestroy, 0);
                    }
                });
            });
    } catch (...) {
        Log::Error("Exception while spawning " + name + ", see next exception!");
        Log::Exception(std::current_exception());
        // The card is missing if making it was what failed. Then the log is the only trace;
        // otherwise the card stays in the row and shows the error beside its name.
        if (card) {
            card->SetText(name + "\nERROR! " + (hidden ? HIDDEN_MARK : ""));
        }
    }
}

} // namespace dv::game
