/*
 * Gives an object the behaviour of food: its colliders follow its footprint, its colour follows
 * how burnt it is, and it may leave a stain where it lands. PostLoadInit keeps the common
 * arguments first, because the snap actions need them, then locks the top of a stack, sets up
 * slicing or sizes the colliders, and last starts to watch knives and snapping. Stain chance and
 * sorting data both depend on the sliced flag, which is the one thing that is saved.
 */
#include "game/food/food.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/dragging/draggable_interface.h"
#include "game/food/burnable.h"
#include "game/food/food_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/surfaces/surface_interface.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

constexpr std::string_view SLICED = "s";
constexpr auto TOP_OF_STACK = "Top of stack should not be draggable";

void resize(const Handle<BoxCollider>& collider, Vector2 size, Vector2 offset) {
    if (collider) {
        collider->setSize(size);
        collider->setOffset(offset);
    }
}

} // namespace

CancellationToken cancelledWith(const ITracker& tracker) {
    const CancellationSource source;
    // The tracker's callback holds the source, so the token can still be cancelled after this
    // function has returned.
    tracker.Track([source] { source.cancel(); });
    return source.token();
}

void IFood::Landed(Vector2 position, float fallDistance) {
    const InteractableObjectBaseInit& init = GetInit();
    StainData& stains = foodSettingsOf(init).stainData();
    // Frozen food has a second chance, and stains in the colour of the ice.
    const auto ice = init.GetProperty<IMayBeFrozen>();
    const Handle<IDefaultFreezeData> iceSettings = init.initParameters().defaultFreezeData;
    // The settings are part of the condition, so the code below may dereference them whenever this
    // is true.
    const bool isFrozen = ice && ice->isFrozen() && iceSettings;
    // The ice's chance is drawn only if the first draw fails. With chances of 0.5 and 0.2 after
    // the multiplier, frozen food stains in 1 - 0.5 * 0.8 = 0.6 of its landings.
    const bool isStaining =
        stains.ApplyChanceMultiplier(stainChance(), fallDistance).checkRandomChance() ||
        (isFrozen && stains.ApplyChanceMultiplier(iceSettings->frozenStainChance(), fallDistance).checkRandomChance());
    const Handle<ISurface> surface = init.IsSnappedToSurface();
    const CommonArgs commonArgs = init.maybeCommonArgs();
    if (!isStaining || !surface || !commonArgs) {
        return;
    }
    const Color color = isFrozen ? iceSettings->frozenParticlesColor() : GetColor();
    if (const auto stain = stains.MaybeSpawnStain(Vector3(position, init.position3D().z), *commonArgs, color,
                                                  fallDistance, *surface)) {
        surface->SnapSomethingToIt(stain->interactableInit(), true);
        // Done after the snap, so that the stain ends at depth 0 relative to its parent, whatever
        // depth it was spawned at.
        stain->GetTransform().setLocalPosition(WithZ(stain->GetTransform().localPosition(), 0));
    }
}

void IFood::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    // Other rules add nothing here. Food without a main collider passes on a null forwarder.
    if (rule == RoleRule::Food) {
        const Handle<BoxCollider> main = maybeMainCollider();
        addToSpecificOrAll(TriggerForwarderType::Food, forwarders,
                           main ? main->sceneObject().component<TriggerForwarder>() : nullptr);
    }
}

Task<InvocationResult> IFood::playSliceActions(const ActionTarget& target, CancellationToken token) const {
    const InteractableObjectBaseInit& init = GetInit();
    return foodSettingsOf(init).sliceActions().InvokeAction(target, init.maybeCommonArgs(),
                                                            sharedRun(init.isLoadingSave(), GetColor(), token));
}

void SliceData::describe(TypeBuilder<SliceData>& type) {
    type.field("_spriteRenderer", &SliceData::spriteRenderer).notNull();
    type.field("_regularSprite", &SliceData::regularSprite).notNull();
    type.field("_slicedSprite", &SliceData::slicedSprite).notNull();
    type.field("_canTurnBackToRegular", &SliceData::canTurnBackToRegular);
    type.field("_blockSnapTypeOnSliced", &SliceData::blockSnapTypeOnSliced);
    type.field("_sortingDataForNonSliced", &SliceData::sortingDataForNonSliced);
    type.field("_sortingDataForSliced", &SliceData::sortingDataForSliced);
    type.field("_extraSliceSurfaceTypes", &SliceData::extraSliceSurfaceTypes).notNull();
}

void SliceData::ApplyColliderSizes(const FoodColliders& colliders, const SortingData& sortingData,
                                   const FoodSettings& settings, bool useScaleMultiplier) {
    const Vector2 size = sortingData.collisionSize2D();
    const Vector2 center = sortingData.localCollisionCenterOffset2D();
    resize(colliders.drag, useScaleMultiplier ? size * settings.dragColliderSizeMulti() : size, center);
    // The offset is a fraction of the unscaled footprint, and it applies even when scaling is off.
    // With a height of 2, a scale of 1.5 and an offset factor of 0.25, the box is 3 high and its
    // centre moves by 0.5.
    resize(colliders.snap, useScaleMultiplier ? size * settings.snapColliderSizeMulti() : size,
           center + settings.snapColliderOffsetMulti() * size);
    resize(colliders.main, size, center);
}

void SliceData::Apply(bool sliced, const FoodSettings& settings, const FoodColliders& colliders,
                      bool useScaleMultiplier) const {
    // Sprite and footprint change in the same call, so the boxes fit the form that is shown.
    spriteRenderer->setSprite(sliced ? slicedSprite : regularSprite);
    ApplyColliderSizes(colliders, sliced ? sortingDataForSliced : sortingDataForNonSliced, settings,
                       useScaleMultiplier);
}

void Food::describe(TypeBuilder<Food>& type) {
    type.field("_foodColor", &Food::_foodColor);
    type.field("_isStackWithItemOnTop", &Food::_isStackWithItemOnTop);
    type.field("_stainChance", &Food::_stainChance);
    type.field("_preventFromKnifeSlicing", &Food::_preventFromKnifeSlicing);
    type.field("_applySnapColliderSizeV2", &Food::_applySnapColliderSizeV2);
    type.field("_applyDragColliderSizeV2", &Food::_applyDragColliderSizeV2);
    type.field("_applyMainColliderSizeV2", &Food::_applyMainColliderSizeV2);
    type.field("_snapCollider", &Food::_snapCollider);
    type.field("_dragCollider", &Food::_dragCollider);
    type.field("_mainCollider", &Food::_mainCollider);
    type.field("_sliceData", &Food::_sliceData);
}

void Food::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    SetupStackWithItemOnTop();
    if (_sliceData) {
        SetupSlicing();
    } else {
        // Food without slice data has a single footprint, so its boxes are sized from the current
        // sorting data here.
        SliceData::ApplyColliderSizes(collidersToResize(), owner().currentSortingData(), foodSettingsOf(owner()));
    }
    watchKnives();
    OnSnapToFoodActions();
}

FoodColliders Food::collidersToResize() const {
    // A cleared flag gives a null collider, which resize skips, so that box keeps the size it
    // already has.
    return {_applySnapColliderSizeV2 ? _snapCollider : nullptr, _applyDragColliderSizeV2 ? _dragCollider : nullptr,
            _applyMainColliderSizeV2 ? _mainCollider : nullptr};
}

void Food::SetupStackWithItemOnTop() {
    if (!_isStackWithItemOnTop) {
        return;
    }
    // Starts with the food itself, so that back() has an element even when nothing is stacked on
    // it.
    std::vector<Handle<InteractableObjectBaseInit>> stack{owner()};
    owner().GetASingleStackOfSnapperHolderStackedObjects(stack);
    // The last object of the stack is locked only if it was made from the template that this food
    // names as its top. Anything else there is left as it is.
    if (const auto draggable = stack.back()->GetProperty<IDraggable>();
        draggable && stack.back()->maybeTemplateAddress() == Some(_isStackWithItemOnTop->address())) {
        draggable->Disable(TOP_OF_STACK);
    }
}

void Food::OnSnapToFoodActions() {
    const auto snapper = owner().GetProperty<ICustomSnapper>();
    if (!snapper) {
        return;
    }
    const auto isOnFood = [](const Option<SnapperData>& snap) {
        const auto below = snap ? snap->holderObject() : nullptr;
        return below && below->HasProperty<IFood>();
    };
    snapper->snapData().Map(isOnFood).Subscribe(owner().sceneObjectTracker(), [this](bool onFood) {
        // Colour and loading flag are read when the value changes, not when the subscription is
        // made, so food that has burnt in the meantime plays the effects in its darkened colour.
        FoodSettings& settings = foodSettingsOf(owner());
        (onFood ? settings.snapActions() : settings.unSnapActions())
            .InvokeAction(owner().getTransform(), _commonArgs, sharedRun(owner().isLoadingSave(), GetColor()))
            .forget();
    });
}

Option<std::pair<Handle<IFood>, InteractableObjectHolderBundleAssetRef>>
Food::FindTopItemHolderDataAtTheBottomOfStack(const InteractableObjectBaseInit& i) {
    const auto food = i.GetProperty<IFood>();
    if (const auto top = food ? food->isStackWithItemOnTop() : None) {
        return std::pair(food, *top);
    }
    // This object names no top, so the search goes on with what holds it. An object without a
    // holder ends it with None.
    const auto below = holderObjectOf(i);
    return below ? FindTopItemHolderDataAtTheBottomOfStack(*below) : None;
}

Option<SortingData> Food::GetCustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                          const InteractableObjectBaseInit* snapperHolder) const {
    // Whole food that is to go onto other food by a food snap type already answers with its sliced
    // footprint, so that its place is worked out for the form it takes there. Either pointer may
    // be null, which counts as no.
    const auto willBeSliced = [&] {
        return snapType && snapperHolder && snapperHolder->HasProperty<IFood>() &&
               foodSettingsOf(owner()).isFoodSnapType(snapType->defaultSnapType());
    };
    return _sliceData && (isSliced() || willBeSliced()) ? Some(_sliceData->sortingDataForSliced) : None;
}

Color Food::GetColor() const {
    // Without an owner there is no burn level to ask for, so the plain colour is given.
    const auto burnable = hasOwner() ? owner().GetProperty<Burnable>() : nullptr;
    if (!burnable) {
        return _foodColor;
    }
    const Percentage level = burnable->burnLevelRx().value();
    const Color tint = burnable->SpriteTintColor(*owner().initParameters().burnableSettings, level);
    // Blends from the plain colour to the tinted one by the burn level. A channel of 0.8 with a
    // tint of 0.5 at level 0.5 gives 0.8 + (0.4 - 0.8) * 0.5 = 0.6. The tint's alpha is set to 1,
    // so the food keeps its own alpha.
    return _foodColor + (_foodColor * tint.withAlpha(1) - _foodColor) * Clamp01(level.value());
}

Percentage Food::stainChance() const {
    // Food without slice data counts as whole too, unless Slice() or a save has set the flag.
    // Equal sprites mean that slicing would not show, so such food may stain from the start.
    if (!isSliced() && (!_sliceData || _sliceData->slicedSprite != _sliceData->regularSprite)) {
        return {};
    }
    const auto burnable = owner().GetProperty<Burnable>();
    // A chance of 0.4 at burn level 0.75 becomes 0.4 * 0.25 = 0.1, and food that is burnt through
    // leaves no stain by this chance.
    return burnable && foodSettingsOf(owner()).multiplyBurnLevelWithStainChance()
               ? Percentage(_stainChance.value() * (1 - burnable->burnLevelRx().value().value()))
               : _stainChance;
}

PropertySaveDataPtr Food::CreateSaveData() const {
    return makeShared<FoodSaveData>(isSliced());
}

void Food::SetStateFromSave(const FoodSaveData& saveData) {
    _isSliced.setValue(saveData.sliced);
}

PropertySaveDataPtr FoodSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<FoodSaveData>(obj.find(SLICED) != nullptr);
}

void FoodSaveData::WriteToJObject(Json& obj) const {
    // Whole food writes no key at all: a stored false would be read back as sliced.
    if (sliced) {
        obj[SLICED] = true;
    }
}

void FoodSaveData::restore(const PropertyRestore& restore) const {
    if (const auto food = restore.GetPropertyOrLog<Food>()) {
        food->SetStateFromSave(*this);
    }
}

} // namespace dv::game
