/*
 * Wires up the floor areas, separators and darkness overlay of a house made in the room editor.
 * For a floor area, the canUserInteract property is the centre: the editor's toggle and the save
 * data both act on it, and subscriptions made in PostLoadInit turn it into a block on the area,
 * its surface and its snapper holder. The area's outline is held by its colliders, and the edge
 * getters read it back in world space, which relies on a fixed order of corners.
 */
#include "game/house/room_items.h"

#include "core/json/json.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/collision/polygon_collider.h"
#include "game/house/house_common.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/polygons/polygon_builder.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_state.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/record_json.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/surfaces/surface.h"

namespace dv::game {
namespace {

// Reading and writing share this key. If it changes, existing saves lack the member and their
// floor areas load as not interactable.
constexpr auto CAN_USER_INTERACT_KEY = "i";
constexpr Color TOGGLE_COLOR{0, 1, 0, 1};

} // namespace

void RoomEditorFloorVisual::describe(TypeBuilder<RoomEditorFloorVisual>& type) {
    type.field("_topPt", &RoomEditorFloorVisual::_topPt).notNull();
}

// Floor areas

void RoomEditorFloorColliders::describe(TypeBuilder<RoomEditorFloorColliders>& type) {
    // worldPoint() reads the first collider and SetPoints() dereferences each of them, so the list
    // needs at least one entry and no nulls.
    type.field("_colliders", &RoomEditorFloorColliders::_colliders).nonEmpty().notNull();
    type.field("_snapperHolderForwarder", &RoomEditorFloorColliders::_snapperHolderForwarder).notNull();
    type.field("_surfaceForwarder", &RoomEditorFloorColliders::_surfaceForwarder).notNull();
    // Optional, unlike the fields above, so PostLoadInit tests it before each use.
    type.field("_toggleEnableSurfaceColliderButton", &RoomEditorFloorColliders::_toggleEnableSurfaceColliderButton);
    type.field("_isUserAssets", &RoomEditorFloorColliders::_isUserAssets);
}

// Without editor data for the location, the block simply follows canUserInteract and the toggle
// button is hidden. With it, the button follows wall edit mode, and hidden menu mode can lift the
// block as well.
void RoomEditorFloorColliders::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    const ITracker& tracker = owner().sceneObjectTracker();
    const InteractableObjectInitParameters& parameters = *commonArgs.initParameters;
    _isUserAssets.SetInstant(house::isUserAssets(parameters));
    const Handle<RoomEditorDataForCurrentScene>& editor = parameters.roomEditorStateForThisLocation;
    if (!editor) {
        if (_toggleEnableSurfaceColliderButton) {
            _toggleEnableSurfaceColliderButton->sceneObject().setActive(false);
        }
        canUserInteract.Subscribe(tracker, [this](bool canInteract) { applyBlocked(!canInteract); });
        return;
    }
    // The callback can run after this method has returned, so it captures a copy by value instead
    // of the reference parameter.
    const CommonArgs args = commonArgs;
    editor->wallEditMode().SubscribeWithSubTracker(tracker, [this, args](bool canEdit, const ITracker& whileSo) {
        if (!_toggleEnableSurfaceColliderButton) {
            return;
        }
        _toggleEnableSurfaceColliderButton->sceneObject().setActive(canEdit);
        if (canEdit) {
            // The toggle gets the property itself, the same one that the subscription below
            // listens to. It also gets the tracker that came with this value of the mode, not the
            // scene object's longer-lived one.
            _toggleEnableSurfaceColliderButton->SetupToggle(TOGGLE_COLOR, "interactable?", whileSo, *args,
                                                            canUserInteract);
        }
    });
    // Either condition is enough to unblock. With canInteract false and hiddenMenu true the result
    // is false, so the area reacts; only when both are false is it blocked.
    Zip(canUserInteract, editor->hiddenMenuMode(), [](bool canInteract, bool hiddenMenu) {
        return !(canInteract || hiddenMenu);
    }).Subscribe(tracker, [this](bool blocked) { applyBlocked(blocked); });
}

// Area, surface and holder are blocked and released together under one key, so a call with false
// addresses the same block that an earlier true set. A forwarder may have no property to give, in
// which case that part is skipped.
void RoomEditorFloorColliders::applyBlocked(bool blocked) const {
    owner().SetInteractionsBlockState(BLOCKED_KEY, blocked);
    if (const auto surface = _surfaceForwarder ? _surfaceForwarder->GetProperty() : nullptr) {
        surface->owner().SetInteractionsBlockState(BLOCKED_KEY, blocked);
    }
    if (const auto holder = _snapperHolderForwarder ? _snapperHolderForwarder->GetProperty() : nullptr) {
        holder->GetInit().SetInteractionsBlockState(BLOCKED_KEY, blocked);
    }
}

// Points are in the area's local space and must run top left, top right, bottom right, bottom
// left, because the getters below pick corners by index. The order is not checked here.
void RoomEditorFloorColliders::SetPoints(std::span<const Vector2> points) {
    for (const Handle<PolygonCollider>& collider : _colliders) {
        collider->setPoints({points.begin(), points.end()});
    }
}

// Transforms on every call, so the result follows the area when it moves. Fewer points than the
// index needs makes at() throw.
Vector2 RoomEditorFloorColliders::worldPoint(std::size_t index) const {
    const std::vector<Vector2>& points = _colliders.at(0)->points();
    return Vector2(owner().transform().transformPoint(Vector3(points.at(index), 0)));
}

// For local points (0,3), (4,3), (5,0), (1,0) and an area at (10,0) without rotation or scale,
// topY is 3, bottomY 0, leftX1 10, leftX2 11, rightX1 14 and rightX2 15.
float RoomEditorFloorColliders::topY() const {
    return worldPoint(0).y;
}

float RoomEditorFloorColliders::bottomY() const {
    return worldPoint(2).y;
}

// In the side getters, 1 is the upper end and 2 the lower end, which differ when the side slants.
float RoomEditorFloorColliders::leftX1() const {
    return worldPoint(0).x;
}

float RoomEditorFloorColliders::leftX2() const {
    return worldPoint(3).x;
}

float RoomEditorFloorColliders::rightX1() const {
    return worldPoint(1).x;
}

float RoomEditorFloorColliders::rightX2() const {
    return worldPoint(2).x;
}

// Only the flag is saved; the outline is not part of this data.
PropertySaveDataPtr RoomEditorFloorColliders::CreateSaveData() const {
    return makeShared<RoomEditorFloorCollidersSaveData>(canUserInteract.value());
}

// Sets the property and nothing else: the block itself is applied by the subscription from
// PostLoadInit.
void RoomEditorFloorColliders::SetStateFromSave(const RoomEditorFloorCollidersSaveData& saveData) {
    canUserInteract.setValue(saveData.canUserInteract);
}

// The fallback is false, which leaves the area blocked except in hidden menu mode.
PropertySaveDataPtr RoomEditorFloorCollidersSaveData::ReadFromJObject(const Json& obj) {
    // One that cannot be read reads as a missing one.
    return makeShared<RoomEditorFloorCollidersSaveData>(
        memberOrLost(obj, CAN_USER_INTERACT_KEY, "A floor area's", &Json::asBool).GetOrElse(false));
}

void RoomEditorFloorCollidersSaveData::WriteToJObject(Json& obj) const {
    obj[CAN_USER_INTERACT_KEY] = canUserInteract;
}

// When the property is not found, the saved flag is dropped and nothing else changes.
void RoomEditorFloorCollidersSaveData::restore(const PropertyRestore& restore) const {
    if (const auto colliders = restore.GetPropertyOrLog<RoomEditorFloorColliders>()) {
        colliders->SetStateFromSave(*this);
    }
}

// Separators and darkness

void RoomEditorFloorSeparatorVisual::describe(TypeBuilder<RoomEditorFloorSeparatorVisual>& type) {
    type.field("_zoneColliders", &RoomEditorFloorSeparatorVisual::_zoneColliders).notNull();
    type.field("_midPt", &RoomEditorFloorSeparatorVisual::_midPt).notNull();
    type.field("_isUserAssets", &RoomEditorFloorSeparatorVisual::_isUserAssets);
}

// Taken once from the init parameters; unlike a floor area, a separator subscribes to nothing
// here.
void RoomEditorFloorSeparatorVisual::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _isUserAssets.SetInstant(house::isUserAssets(*commonArgs.initParameters));
}

void RoomEditorDarknessOverlay::describe(TypeBuilder<RoomEditorDarknessOverlay>& type) {
    // The builder and all six points are required. The points are listed in order around the
    // outline, clockwise from the top left.
    type.field("_polygonBuilder", &RoomEditorDarknessOverlay::_polygonBuilder).notNull();
    type.field("_topLeft", &RoomEditorDarknessOverlay::_topLeft).notNull();
    type.field("_topRight", &RoomEditorDarknessOverlay::_topRight).notNull();
    type.field("_midRight", &RoomEditorDarknessOverlay::_midRight).notNull();
    type.field("_bottomRight", &RoomEditorDarknessOverlay::_bottomRight).notNull();
    type.field("_bottomLeft", &RoomEditorDarknessOverlay::_bottomLeft).notNull();
    type.field("_midLeft", &RoomEditorDarknessOverlay::_midLeft).notNull();
}

} // namespace dv::game
