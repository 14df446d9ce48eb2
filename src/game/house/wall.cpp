#include "game/house/wall.h"

#include "core/json/json.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/box_collider.h"
#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/house/house_common.h"
#include "game/house/side_wall.h"
#include "game/house/whole_floor.h"
#include "game/motion/fit_animations.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/record_json.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/sorting/sorting_position.h"
#include "game/zones/interaction_zone.h"
#include "game/zones/zone_entering_forwarder.h"

#include <cmath>

namespace dv::game {
namespace {

constexpr auto WIDTH_KEY = "w";
constexpr auto HEIGHT_KEY = "h";
constexpr auto BASEBOARD_KEY = "b";
constexpr auto ENABLED_KEY = "e";
constexpr auto FLOOR_EDGE_KEY = "ed";
constexpr auto FLOOR_PAINT_KEY = "fi";
constexpr auto WALL_PAINT_KEY = "wi";
constexpr auto EDGE_WALL_TEXT = "e";
/// Nearer than this to where its foot puts it, a thing is left where it stands.
constexpr float FOOT_TOLERANCE = 0.01f;
/// No floor of a house is this wide or high; a record that says otherwise is broken.
constexpr float MAX_RECORDED_SIZE = 1000;

/// 0 when the record has none. A size that no wall can have, or one that is no number, is lost: the wall keeps its
/// own, rather than the whole location's file being given up for one number.
Option<float> readSize(const Json& obj, const char* key, std::string_view name) {
    if (!obj.find(key)) {
        return 0.f;
    }
    const Option<float> size = memberOrLost(obj, key, "A wall's", &Json::asFloat);
    if (size && (!std::isfinite(*size) || *size < 0 || *size > MAX_RECORDED_SIZE)) {
        Log::Warning(format("RoomEditorWall: a wall cannot be {} {}, and keeps its own size.", *size, name));
        return None;
    }
    return size;
}

RoomEditorWall::IWallPaintSetting readWallPaint(const Json* found) {
    if (found && found->isString() && found->asString() == EDGE_WALL_TEXT) {
        return RoomEditorWall::EdgeWall{};
    }
    if (found && found->isInteger()) {
        return RoomEditorWall::GroupIndex{found->asInt()};
    }
    return RoomEditorWall::Disabled{};
}

/// Writes a number into a texture coordinate of a painted surface.
void setUv(PaintableUsingSpinePaletteEntry::UvSource& uv, float value) {
    uv = PaintableUsingSpinePaletteEntry::UvSource::Right(value);
}

/// The x of the object's root: its rigid body's when it moves by one.
float rootX(const ISerializedInteractable& piece) {
    return piece.hasOwner() ? piece.owner().getTransform().position2D().x : 0;
}

} // namespace

void RoomEditorWall::describe(TypeBuilder<RoomEditorWall>& type) {
    type.field("_uiTemplate", &RoomEditorWall::_uiTemplate);
    type.field("_uiParent", &RoomEditorWall::_uiParent);
    type.field("_defaultSnapperTypeForEdgeWall", &RoomEditorWall::_defaultSnapperTypeForEdgeWall);
    type.field("_defaultSnapperTypeForRegularWall", &RoomEditorWall::_defaultSnapperTypeForRegularWall);
    type.field("_edgeWallZoneTypeObject", &RoomEditorWall::_edgeWallZoneTypeObject);
    type.field("_regularWallZoneTypeObject", &RoomEditorWall::_regularWallZoneTypeObject);
    type.field("_interactionZoneForwarder", &RoomEditorWall::_interactionZoneForwarder);
    type.field("_snapperHolderForwarder", &RoomEditorWall::_snapperHolderForwarder);
    type.field("_isThinEdgeWall", &RoomEditorWall::_isThinEdgeWall);
    type.field("_isEnabled", &RoomEditorWall::_isEnabled);
    type.field("_hasBaseboard", &RoomEditorWall::_hasBaseboard);
    type.field("_isUserAssets", &RoomEditorWall::_isUserAssets);
    type.field("_baseBoards", &RoomEditorWall::_baseBoards).notNull();
    type.field("_defaultBaseBoard", &RoomEditorWall::_defaultBaseBoard);
    type.field("_leftSideBottomTr", &RoomEditorWall::_leftSideBottomTr).notNull();
    type.field("_rightSideBottomTr", &RoomEditorWall::_rightSideBottomTr).notNull();
    type.field("_leftSideTopTr", &RoomEditorWall::_leftSideTopTr).notNull();
    type.field("_rightSideTopTr", &RoomEditorWall::_rightSideTopTr).notNull();
    type.field("_minWidth", &RoomEditorWall::_minWidth);
    type.field("_uvYMulti", &RoomEditorWall::_uvYMulti);
    type.field("_uvXMulti", &RoomEditorWall::_uvXMulti);
    type.field("_paintableUsingSpinePaletteEntry", &RoomEditorWall::_paintableUsingSpinePaletteEntry);
    type.field("_boxCollider", &RoomEditorWall::_boxCollider);
}

void RoomEditorWall::Initialize(InteractableObjectBaseInit& init) {
    Option<int> chosen;
    if (_defaultBaseBoard) {
        for (std::size_t index = 0; index < _baseBoards.size(); ++index) {
            if (_baseBoards[index] && _baseBoards[index]->paintable() == *_defaultBaseBoard) {
                chosen = static_cast<int>(index);
                break;
            }
        }
    }
    baseboardIdx.setValue(chosen);
}

void RoomEditorWall::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    const ITracker& tracker = owner().sceneObjectTracker();
    const InteractableObjectInitParameters& parameters = *commonArgs.initParameters;
    const RxVal<bool> canEdit = house::canEditWalls(parameters);
    _isUserAssets.SetInstant(house::isUserAssets(parameters));
    if (parameters.roomEditorStateForThisLocation && _uiTemplate) {
        Placement placement{.parent = _uiParent ? &_uiParent->sceneObject() : nullptr};
        RoomEditorWallCanvas& canvas = instantiate(*_uiTemplate, placement);
        const Handle<RoomEditorWall> self(*this);
        canvas.PostLoadInit(commonArgs, {.tracker = tracker,
                                         .wallPaintId = wallPaintId,
                                         .canEdit = canEdit,
                                         .paintableUsingSpinePaletteEntry = _paintableUsingSpinePaletteEntry,
                                         .addFloorEdgeRx = addFloorEdgeRx,
                                         .enabledRx = enabledRx,
                                         .baseBoards = _baseBoards,
                                         .baseboardIdx = baseboardIdx,
                                         .init = owner(),
                                         .floorPaintId = floorPaintId,
                                         .leftWall = leftWall,
                                         .rightWall = rightWall,
                                         .getHeight = [self] { return self->height(); },
                                         .getWidth = [self] { return self->width(); },
                                         .setWidth = [self](float value) { self->setWidth(value); },
                                         .setHeight = [self](float value) { self->setHeight(value); },
                                         .setWholeFloorDirty = [self] { self->SetWholeFloorDirty(); },
                                         .cam = commonArgs.cameraController().MainCamera()});
        _uiPromise.Complete(canvas);
    }

    addFloorEdgeRx.Subscribe(tracker, [this] { SetWholeFloorDirty(); });
    enabledRx.Subscribe(tracker, [this](bool enabled) { _isEnabled.SetInstant(enabled); });
    floorPaintId.Subscribe(tracker, [this] { SetWholeFloorDirty(); });
    wallPaintId.Subscribe(tracker, [this](const IWallPaintSetting& setting) { onWallPaintIdChanged(setting); });
    baseboardIdx.SubscribeWithSubTracker(
        tracker, [this](const Option<int>& baseboard, const ITracker&) { onBaseboardChanged(baseboard); });
    for (const bool onTheLeft : {true, false}) {
        const RxRef<Handle<RoomEditorWallSide>>& beside = onTheLeft ? leftWall : rightWall;
        // The pair, not the side wall alone, so that entering or leaving wall editing pushes the height again.
        Zip(beside, canEdit,
            [](const Handle<RoomEditorWallSide>& side, bool editing) { return std::pair(side, editing); })
            .SubscribeWithSubTracker(
                tracker, [this, onTheLeft](const std::pair<Handle<RoomEditorWallSide>, bool>& state, const ITracker&) {
                    if (state.first) {
                        pushHeightInto(*state.first, onTheLeft);
                    }
                    SetWholeFloorDirty();
                });
    }
    if (_paintableUsingSpinePaletteEntry) {
        SetupCustomContours(*_paintableUsingSpinePaletteEntry, owner(), baseboardIdx, widthOrHeightChangedSubj,
                            _baseBoards, _uvYMulti);
    }
    // What stands at the foot, as the lift's opening does, keeps to it when the wall's height or width moves it.
    if (_leftSideBottomTr && _rightSideBottomTr) {
        _footSeen = std::pair(Vector2(_leftSideBottomTr->position()), Vector2(_rightSideBottomTr->position()));
    }
    widthOrHeightChangedSubj.Subscribe(tracker, [this] { keepWhatStandsAtItsFoot(); });
}

void RoomEditorWall::keepWhatStandsAtItsFoot() {
    if (!_leftSideBottomTr || !_rightSideBottomTr) {
        return;
    }
    const std::pair foot(Vector2(_leftSideBottomTr->position()), Vector2(_rightSideBottomTr->position()));
    const bool hasMoved = _footSeen && *_footSeen != foot;
    _footSeen = foot;
    const auto holder = _snapperHolderForwarder ? _snapperHolderForwarder->GetProperty() : nullptr;
    const CommonArgs commonArgs = owner().maybeCommonArgs();
    if (!hasMoved || !holder || !commonArgs) {
        return;
    }
    const SnappedList snapped = holder->currentlySnapped().value();
    for (const SnappedState& state : snapped) {
        const HolderData& data = state.holderData;
        // Only what the wall places onto the line of its foot stands there. What hangs on it, which the wall fits
        // into its area, stays where it hangs: fitted again into the area of a lower wall, which keeps to the middle of
        // a wall of the usual height, a swing that hangs from the ceiling was drawn down from under the trim.
        const Handle<IAnimation> fit = data.resolvedPair.customSnapAnimation();
        if (!fit || !fit.as<MoveToFitOntoLineAnimation2>() || !state.isAlive() || !data.snapper ||
            data.snapperObject->wasDestroyed()) {
            continue;
        }
        InteractableObjectBaseInit& thing = *data.snapperObject;
        const Vector2 from = thing.position2D();
        const Vector2 to(SnapperHolder::restingPosition(data, *fit));
        if (glm::distance(from, to) < FOOT_TOLERANCE) {
            continue;
        }
        // Where the wall no longer takes it, as one grown too narrow for it does not, it stays where it is.
        const Option<CanSnap> proof =
            holder->CanSnapSomethingOnIt(thing, data.resolvedPair, SizeRestrictionFitsNoCache::instance(), false)
                .AsCanSnap();
        if (!proof) {
            continue;
        }
        // Moved along with its place among the things of the floor, as its holder moves it onto the foot at first.
        thing.getTransform().SetPosition2D(to);
        const Vector2 offset = SnapperHolder::GetSnapOffset(data, data.targetData().sortingData);
        const Vector2 ground = SnapperHolder::sortingGround(data, offset, Vector3(to, 0));
        thing.SetLocalSortingPosition(SortingPosition::InferParentFromWp(thing.transform(), Vector3(ground, 0)));
    }
}

// Geometry

float RoomEditorWall::width() const {
    if (!_leftSideBottomTr || !_rightSideBottomTr) {
        return -1;
    }
    return std::abs(_rightSideBottomTr->localPosition().x - _leftSideBottomTr->localPosition().x);
}

float RoomEditorWall::height() const {
    if (!_rightSideBottomTr || !_rightSideTopTr) {
        return -1;
    }
    return std::abs(_rightSideBottomTr->localPosition().y - _rightSideTopTr->localPosition().y);
}

void RoomEditorWall::setWidth(float value) {
    const float w = std::max(value, MIN_WIDTH);
    _leftSideBottomTr->setLocalPosition(WithX(_leftSideBottomTr->localPosition(), -w / 2));
    _rightSideBottomTr->setLocalPosition(WithX(_rightSideBottomTr->localPosition(), w / 2));
    alignTopCorners();
    if (_paintableUsingSpinePaletteEntry && _paintableUsingSpinePaletteEntry->vertices().size() >= 4) {
        auto& vertices = _paintableUsingSpinePaletteEntry->vertices();
        setUv(vertices[0].uvX, 0);
        setUv(vertices[1].uvX, w * _uvXMulti);
        setUv(vertices[2].uvX, w * _uvXMulti);
        setUv(vertices[3].uvX, 0);
    }
    UpdateCommonThings(leftEdgeLength());
}

void RoomEditorWall::setHeight(float value) {
    _leftSideBottomTr->setLocalPosition(WithY(_leftSideBottomTr->localPosition(), -value));
    _rightSideBottomTr->setLocalPosition(WithY(_rightSideBottomTr->localPosition(), -value));
    alignTopCorners();
    UpdateCommonThings(leftEdgeLength());
}

void RoomEditorWall::alignTopCorners() {
    // Only a top corner's x follows the corner below it; its own height stays as the template has it. Set by its place
    // in the world, it took back a height a hair off by the rounding of the way there and back, on a wall that hangs
    // high, as on an upper floor, and the wall's height, read between its corners and saved, then differed from the
    // depth its bottom corners were set to. The next load, whose top corners stand as the template has them, put the
    // bottom where that height said: a hair above the floor's bottom edge for a wall as high as its floor, where a thin
    // wall then took a floor edge that it had not had.
    const auto alignX = [](Transform& top, const Transform& bottom) {
        const Vector3 wanted = WithX(top.position(), bottom.position().x);
        const float x = top.parent() ? top.parent()->inverseTransformPoint(wanted).x : wanted.x;
        top.setLocalPosition(WithX(top.localPosition(), x));
    };
    alignX(*_leftSideTopTr, *_leftSideBottomTr);
    alignX(*_rightSideTopTr, *_rightSideBottomTr);
}

float RoomEditorWall::leftEdgeLength() const {
    return house::edgeLength(*_leftSideTopTr, *_leftSideBottomTr);
}

float RoomEditorWall::rightEdgeLength() const {
    return house::edgeLength(*_rightSideTopTr, *_rightSideBottomTr);
}

float RoomEditorWall::baseboardOffset() const {
    const Option<int> index = baseboardIdx.value();
    if (!index || *index < 0 || *index >= static_cast<int>(_baseBoards.size()) || !_baseBoards[*index]) {
        return 0;
    }
    return _baseBoards[*index]->wallPaintOffsetUvY();
}

void RoomEditorWall::UpdateCommonThings(float maxHeight) {
    UpdateColliderSize(false, false);
    const float off = baseboardOffset();
    if (_paintableUsingSpinePaletteEntry && _paintableUsingSpinePaletteEntry->vertices().size() >= 4) {
        auto& vertices = _paintableUsingSpinePaletteEntry->vertices();
        setUv(vertices[0].uvY, -off);
        setUv(vertices[1].uvY, -off);
        setUv(vertices[2].uvY, (rightEdgeLength() - off) * _uvYMulti);
        setUv(vertices[3].uvY, (maxHeight - off) * _uvYMulti);
    }
    if (hasOwner()) {
        InteractableObjectBaseInit& init = owner();
        const float topWidth = std::abs(_rightSideTopTr->position().x - _leftSideTopTr->position().x);
        SortingData& footprint = house::footprintOf(init);
        footprint.setCollisionSize(Vector3(topWidth, maxHeight, footprint.depth()));
        footprint.setLocalCollisionCenterOffset(Vector3(0, -maxHeight / 2, footprint.localCollisionCenterOffset().z));
        footprint.setBottomAreaYSize(0);
        if (const auto paintable = init.GetProperty<PaintableUsingSpinePalette>()) {
            paintable->ForceApplySameState(init.bundleCache(), false, init.sceneObjectTracker());
        }
        if (const Handle<RoomEditorWallSide> side = leftWall.value()) {
            pushHeightInto(*side, true);
        }
        if (const Handle<RoomEditorWallSide> side = rightWall.value()) {
            pushHeightInto(*side, false);
        }
    }
    SetWholeFloorDirty();
    widthOrHeightChangedSubj.Push({});
}

void RoomEditorWall::pushHeightInto(RoomEditorWallSide& side, bool isOnTheLeft, bool mayTurnIt) const {
    // The side wall's left edge is its higher one, and a side wall that faces left is mirrored.
    bool meetsItsRightEdge = isOnTheLeft == side.isFacingRight();
    // Grown past the side wall's other edge, as a wall is that a new side wall was put against, this wall is the
    // higher of the two now, and the side wall turns to face the other way, as its flip button would turn it: else it
    // would refuse the height and stand apart from this wall.
    const float tolerance = RoomEditorWallSide::HEIGHT_TOLERANCE;
    const bool turns = mayTurnIt && (meetsItsRightEdge ? height() - side.biggerSideHeight_left() > tolerance
                                                       : side.smallerSideHeight_right() - height() > tolerance);
    if (turns) {
        side.setIsFacingRight(!side.isFacingRight());
        meetsItsRightEdge = !meetsItsRightEdge;
    }
    if (meetsItsRightEdge) {
        side.setSmallerSideHeight_right(height());
    } else {
        side.setBiggerSideHeight_left(height());
    }
    // Its other edge, which now lies where this one did, meets the wall on that side again.
    if (const Handle<RoomEditorWall> other = isOnTheLeft ? side.leftWall.value() : side.rightWall.value();
        turns && other && other.get() != this) {
        other->pushHeightInto(side, !isOnTheLeft, false);
    }
}

void RoomEditorWall::UpdateColliderSize(bool extraSpaceOnTheLeft, bool extraSpaceOnTheRight) {
    if (!_boxCollider) {
        return;
    }
    const float extra = RoomEditorWholeFloor::ALLOW_PLACING_OBJECTS_BEHIND_WALLS_WIDTH;
    const float left = _leftSideBottomTr->position().x - (extraSpaceOnTheLeft ? extra : 0);
    const float right = _rightSideBottomTr->position().x + (extraSpaceOnTheRight ? extra : 0);
    _boxCollider->setSize({std::abs(right - left), std::max(leftEdgeLength(), rightEdgeLength())});
    _boxCollider->setOffset({(left + right) / 2 - rootX(*this), 0});
}

// Paint and baseboard

void RoomEditorWall::onWallPaintIdChanged(const IWallPaintSetting& setting) {
    const bool edge = std::holds_alternative<EdgeWall>(setting);
    _isThinEdgeWall.SetInstant(edge);

    const Handle<ZoneTypeObject>& ownZone = edge ? _edgeWallZoneTypeObject : _regularWallZoneTypeObject;
    const Handle<ZoneTypeObject>& otherZone = edge ? _regularWallZoneTypeObject : _edgeWallZoneTypeObject;
    if (const auto zone = _interactionZoneForwarder ? _interactionZoneForwarder->GetProperty() : nullptr) {
        if (ownZone && !zone->GetTypes().contains(ownZone)) {
            zone->AddType(ZoneEntry{ownZone});
        }
        if (otherZone && zone->GetTypes().contains(otherZone)) {
            zone->RemoveType(ZoneEntry{otherZone});
        }
    }

    DefaultHolderType* own = (edge ? _defaultSnapperTypeForEdgeWall : _defaultSnapperTypeForRegularWall).get();
    const DefaultHolderType* other = (edge ? _defaultSnapperTypeForRegularWall : _defaultSnapperTypeForEdgeWall).get();
    if (const auto holder = _snapperHolderForwarder ? _snapperHolderForwarder->GetProperty() : nullptr) {
        const auto& types = holder->GetSnapperHolderDefaultSnapTypes_RuntimeCached();
        const bool ownFound = own && types.contains(own->snapType());
        Handle<DefaultHolderType> otherEntry;
        if (other) {
            if (const auto* found = types.find(other->snapType())) {
                otherEntry = *found;
            }
        }
        // Adding comes first, so that the holder is never without a type.
        if (own && !ownFound) {
            holder->AddSnapType(*own);
        }
        if (otherEntry) {
            holder->RemoveSnapType(*otherEntry);
        }
    }
    SetWholeFloorDirty();
}

void RoomEditorWall::onBaseboardChanged(const Option<int>& baseboard) {
    for (std::size_t index = 0; index < _baseBoards.size(); ++index) {
        if (_baseBoards[index]) {
            _baseBoards[index]->sceneObject().setActive(baseboard == Some(static_cast<int>(index)));
        }
    }
    _hasBaseboard.SetInstant(baseboard.isSome());
    UpdateCommonThings(leftEdgeLength());
}

void RoomEditorWall::SetWholeFloorDirty() const {
    house::SetWholeFloorDirty(*this);
}

// Saving

PropertySaveDataPtr RoomEditorWall::CreateSaveData() const {
    return makeShared<RoomEditorWallSaveData>(width(), height(), baseboardIdx.value(), enabledRx.value(),
                                              wallPaintId.value(), floorPaintId.value(), addFloorEdgeRx.value());
}

void RoomEditorWall::SetStateFromSave(const RoomEditorWallSaveData& saveData) {
    if (saveData.width) {
        setWidth(*saveData.width);
    }
    if (saveData.height) {
        setHeight(*saveData.height);
    }
    baseboardIdx.setValue(saveData.baseboardIdx);
    enabledRx.setValue(saveData.enabled);
    addFloorEdgeRx.setValue(saveData.addFloorEdge);
    wallPaintId.setValue(saveData.paintId);
    floorPaintId.setValue(saveData.floorPaintId);
    SetWholeFloorDirty();
}

PropertySaveDataPtr RoomEditorWallSaveData::ReadFromJObject(const Json& obj) {
    // Each member that cannot be read reads as a missing one, and costs the wall nothing else.
    constexpr auto PART = "A wall's";
    Option<int> baseboard = memberOrLost(obj, BASEBOARD_KEY, PART, &Json::asInt);
    if (baseboard && *baseboard < 0) {
        baseboard = None;
    }
    return makeShared<RoomEditorWallSaveData>(
        readSize(obj, WIDTH_KEY, "wide"), readSize(obj, HEIGHT_KEY, "high"), baseboard,
        memberOrLost(obj, ENABLED_KEY, PART, &Json::asBool).GetOrElse(true), readWallPaint(obj.find(WALL_PAINT_KEY)),
        memberOrLost(obj, FLOOR_PAINT_KEY, PART, &Json::asInt),
        memberOrLost(obj, FLOOR_EDGE_KEY, PART, &Json::asBool).GetOrElse(false));
}

void RoomEditorWallSaveData::WriteToJObject(Json& obj) const {
    // A size that was lost is left out: the record is written so only as it was read, for a wall that is not built.
    if (width) {
        obj[WIDTH_KEY] = *width;
    }
    if (height) {
        obj[HEIGHT_KEY] = *height;
    }
    obj[BASEBOARD_KEY] = baseboardIdx.GetOrElse(-1);
    obj[ENABLED_KEY] = enabled;
    obj[FLOOR_EDGE_KEY] = addFloorEdge;
    if (floorPaintId) {
        obj[FLOOR_PAINT_KEY] = *floorPaintId;
    }
    std::visit(
        [&](const auto& setting) {
            using Setting = std::decay_t<decltype(setting)>;
            if constexpr (std::is_same_v<Setting, RoomEditorWall::EdgeWall>) {
                obj[WALL_PAINT_KEY] = EDGE_WALL_TEXT;
            } else if constexpr (std::is_same_v<Setting, RoomEditorWall::GroupIndex>) {
                obj[WALL_PAINT_KEY] = setting.idx;
            }
        },
        paintId);
}

void RoomEditorWallSaveData::restore(const PropertyRestore& restore) const {
    if (const auto wall = restore.GetPropertyOrLog<RoomEditorWall>()) {
        wall->SetStateFromSave(*this);
    }
}

} // namespace dv::game
