/*
 * Shapes a receding wall from two edge heights and a stored slant, and keeps what depends on that
 * shape in step. The heights have no field of their own: the corner transforms hold them, the
 * getters measure them and a record saves what was measured. The setters and a restored record go
 * through setHeight, which moves the corners and then calls UpdateCommonThings to derive the
 * colliders, paint coordinates and footprint. Baseboard and paint come from the main wall, which
 * PostLoadInit follows as neighbours come and go.
 */
#include "game/house/side_wall.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/polygon_collider.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/house_common.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/record_json.h"
#include "game/snapping/snap_references.h"

#include <cmath>

namespace dv::game {
namespace {

// Saved records are read back through these keys, so renaming one would make existing records lose
// that member.
constexpr auto LEFT_KEY = "l";
constexpr auto RIGHT_KEY = "r";
constexpr auto MAIN_WALL_IS_LEFT_KEY = "m";
// Applies only when a record is read; the height setters do not test it.
constexpr float MAX_RECORDED_HEIGHT = 1000;

/// The grey that the overlay shows for each kind of paint of the main wall, while walls are edited.
float overlayGreyFor(const RoomEditorWall::IWallPaintSetting& setting) {
    // The last branch takes every remaining kind, so a kind added to the variant shows as black
    // without any compile error.
    return std::visit(
        [](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, RoomEditorWall::Disabled>) {
                return 0.14f;
            } else if constexpr (std::is_same_v<Kind, RoomEditorWall::EdgeWall>) {
                return 0.47f;
            } else {
                return 0.f;
            }
        },
        setting);
}

/// A height that is missing, that is no number or that no wall can have is lost: the side wall keeps its own, rather
/// than the whole location's file being given up for one number.
Option<float> readHeight(const Json& obj, const char* key) {
    if (!obj.find(key)) {
        Log::Warning(format("RoomEditorWallSide: a side wall's \"{}\" is missing, and it keeps its own height.", key));
        return None;
    }
    const Option<float> height = memberOrLost(obj, key, "A side wall's", &Json::asFloat);
    // NaN compares false with both limits, so it needs the test for a finite number. The limits
    // themselves are accepted: 0 and 1000 pass, while -1 and 1000.5 are lost.
    if (height && (!std::isfinite(*height) || *height < 0 || *height > MAX_RECORDED_HEIGHT)) {
        Log::Warning(format("RoomEditorWallSide: a side wall cannot be {} high, and keeps its own height.", *height));
        return None;
    }
    return height;
}

void setUv(PaintableUsingSpinePaletteEntry::UvSource& uv, float value) {
    uv = PaintableUsingSpinePaletteEntry::UvSource::Right(value);
}

// Measures in world space and ignores any horizontal offset between the two corners. The -1 cannot
// be mistaken for a real length, since a measured one is at least 0.
float verticalLength(const Handle<Transform>& top, const Handle<Transform>& bottom) {
    if (!top || !bottom) {
        return -1;
    }
    return std::abs(bottom->position().y - top->position().y);
}

} // namespace

// The fields without notNull, such as the colliders and the paintable entry, may be left unset by
// a template, which is why the code below tests them before use.
void RoomEditorWallSide::describe(TypeBuilder<RoomEditorWallSide>& type) {
    type.field("_leftSideBottomTr", &RoomEditorWallSide::_leftSideBottomTr).notNull();
    type.field("_rightSideBottomTr", &RoomEditorWallSide::_rightSideBottomTr).notNull();
    type.field("_leftSideTopTr", &RoomEditorWallSide::_leftSideTopTr).notNull();
    type.field("_rightSideTopTr", &RoomEditorWallSide::_rightSideTopTr).notNull();
    type.field("_middleBottomTr", &RoomEditorWallSide::_middleBottomTr).notNull();
    type.field("_skewedTr", &RoomEditorWallSide::_skewedTr);
    type.field("_bottomSepTr", &RoomEditorWallSide::_bottomSepTr);
    type.field("_minWidth", &RoomEditorWallSide::_minWidth);
    type.field("_uvYMulti", &RoomEditorWallSide::_uvYMulti);
    type.field("_uvXMulti", &RoomEditorWallSide::_uvXMulti);
    type.field("_distanceIfMoveOneUpMoveRight", &RoomEditorWallSide::_distanceIfMoveOneUpMoveRight);
    // The slant is data of the template. setHeight works the width out from it and never measures
    // it again from the corners, so repeated changes cannot make it drift.
    type.field("_nVecBottomLeftToBottomRight", &RoomEditorWallSide::_nVecBottomLeftToBottomRight);
    type.field("_paintableUsingSpinePaletteEntry", &RoomEditorWallSide::_paintableUsingSpinePaletteEntry);
    type.field("_baseBoards", &RoomEditorWallSide::_baseBoards).notNull();
    type.field("_snapperHolderForwarders", &RoomEditorWallSide::_snapperHolderForwarders).notNull();
    type.field("_snapperHolderForwardersNonSkewed", &RoomEditorWallSide::_snapperHolderForwardersNonSkewed);
    type.field("_polygonCollider", &RoomEditorWallSide::_polygonCollider);
    type.field("_polygonColliderNotSheared", &RoomEditorWallSide::_polygonColliderNotSheared);
    type.field("_polygonColliderBaseboard", &RoomEditorWallSide::_polygonColliderBaseboard);
    type.field("_isUserAssets", &RoomEditorWallSide::_isUserAssets);
    type.method("CalculateAndApplyActualAngleNVec", &RoomEditorWallSide::CalculateAndApplyActualAngleNVec);
}

// Nothing happens this early; the subscriptions are made in PostLoadInit.
void RoomEditorWallSide::Initialize(InteractableObjectBaseInit&) {}

void RoomEditorWallSide::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    const ITracker& tracker = owner().sceneObjectTracker();
    // Emits anew when the chosen side changes or when a neighbour is replaced, so what is built on
    // it moves over to the new main wall by itself.
    const RxVal<Handle<RoomEditorWall>> mainWallRx =
        Zip(mainWallIsLeft, leftWall, rightWall,
            [](bool isLeft, const Handle<RoomEditorWall>& left, const Handle<RoomEditorWall>& right) {
                return isLeft ? left : right;
            });
    const RxVal<Option<int>> baseboardRx = mainWallRx.FlatMap([](const Handle<RoomEditorWall>& wall) {
        return wall ? RxVal<Option<int>>(wall->baseboardIdx) : RxValStatic(Option<int>());
    });
    // At most one baseboard is active, the one at the main wall's index; without a main wall or an
    // index all are off. The shape is updated afterwards because the paint's vertical offset
    // depends on the baseboard.
    baseboardRx.SubscribeWithSubTracker(tracker, [this](const Option<int>& baseboard, const ITracker&) {
        for (std::size_t index = 0; index < _baseBoards.size(); ++index) {
            if (_baseBoards[index]) {
                _baseBoards[index]->sceneObject().setActive(baseboard == Some(static_cast<int>(index)));
            }
        }
        UpdateCommonThings();
    });

    const InteractableObjectInitParameters& parameters = *commonArgs.initParameters;
    _isUserAssets.SetInstant(house::isUserAssets(parameters));
    // Without an editor state there is neither an overlay nor a custom contour, and
    // showMainWallPaint relies on this return because it dereferences that state.
    if (!parameters.roomEditorStateForThisLocation) {
        return;
    }
    // The cleanup below goes through this handle and tests it, because the side wall may be gone
    // by the time the cleanup runs.
    const Handle<RoomEditorWallSide> self(*this);
    house::canEditWalls(parameters)
        .SubscribeWithSubTracker(tracker, [this, self, mainWallRx](bool canEdit, const ITracker& whileSo) {
            if (!canEdit) {
                return;
            }
            mainWallRx
                .FlatMap([](const Handle<RoomEditorWall>& wall) {
                    // Wrapping the setting in Some gives both branches one type, so that a missing
                    // main wall can be told from every real setting.
                    return wall ? wall->wallPaintId.Map([](const auto& setting) { return Some(setting); })
                                : RxValStatic(Option<RoomEditorWall::IWallPaintSetting>());
                })
                .Subscribe(whileSo, [this](const Option<RoomEditorWall::IWallPaintSetting>& setting) {
                    // Without a main wall, the overlay stays as it is.
                    if (setting) {
                        showMainWallPaint(*setting);
                    }
                });
            // When editing ends, the overlay is taken off again and the wall shows its own paint.
            whileSo.Track([self] {
                if (self && self->_paintableUsingSpinePaletteEntry) {
                    self->_paintableUsingSpinePaletteEntry->tempOverlayRx.setValue(None);
                }
            });
        });
    // The contours follow the subject that UpdateCommonThings pushes, so later height changes
    // reach them too.
    if (_paintableUsingSpinePaletteEntry) {
        RoomEditorWall::SetupCustomContours(*_paintableUsingSpinePaletteEntry, owner(), baseboardRx,
                                            widthOrHeightChangedSubj, _baseBoards, _uvYMulti);
    }
}

void RoomEditorWallSide::showMainWallPaint(const RoomEditorWall::IWallPaintSetting& setting) const {
    if (!_paintableUsingSpinePaletteEntry) {
        return;
    }
    const float grey = overlayGreyFor(setting);
    const auto& settings = owner().initParameters().roomEditorStateForThisLocation->settings().backing();
    _paintableUsingSpinePaletteEntry->tempOverlayRx.setValue(
        std::pair(settings.singleColorPaintableAsset(), Color{grey, grey, grey, 1}));
}

// Geometry

float RoomEditorWallSide::biggerSideHeight_left() const {
    return verticalLength(_leftSideTopTr, _leftSideBottomTr);
}

float RoomEditorWallSide::smallerSideHeight_right() const {
    return verticalLength(_rightSideTopTr, _rightSideBottomTr);
}

// Uses the corners' local positions, unlike actualWidth, which measures in the world. The
// baseboard's box takes this width, the sorting footprint the other.
float RoomEditorWallSide::skewedWidth() const {
    if (!_leftSideBottomTr || !_rightSideBottomTr) {
        return -1;
    }
    return std::abs(_rightSideBottomTr->localPosition().x - _leftSideBottomTr->localPosition().x);
}

float RoomEditorWallSide::actualWidth() const {
    return std::abs(_leftSideTopTr->position().x - _rightSideTopTr->position().x);
}

// Heights are measured from float positions, so two equal ones may differ slightly, hence the
// tolerance. With a right height of 3, a value of 2.9995 is accepted, while 2.99 is refused and
// leaves the shape untouched.
void RoomEditorWallSide::setBiggerSideHeight_left(float value) {
    const float right = smallerSideHeight_right();
    if (right - value > HEIGHT_TOLERANCE) {
        Log::Error(format("biggerSideHeight_left cannot be smaller than smallerSideHeight_right: {}<{}", value, right),
                   hasOwner() ? owner().getTransform().component() : AnyHandle());
        return;
    }
    setHeight(value, right, true);
}

void RoomEditorWallSide::setSmallerSideHeight_right(float value) {
    const float left = biggerSideHeight_left();
    if (value - left > HEIGHT_TOLERANCE) {
        Log::Error(format("smallerSideHeight_right cannot be bigger than biggerSideHeight_left: {}>{}", value, left),
                   hasOwner() ? owner().getTransform().component() : AnyHandle());
        return;
    }
    // The left height goes along unchanged, because the width depends on both.
    setHeight(left, value, false);
}

// Places the four corners' x from both heights, but moves only one bottom corner vertically, the
// one settingLeft names. Changing both heights therefore takes two calls. The tops keep their y,
// and the bottom is measured down from the root, so the tops are expected at the root's height.
// The order of the heights is not checked here; callers do that.
void RoomEditorWallSide::setHeight(float left, float right, bool settingLeft) {
    const Vector2 n = _nVecBottomLeftToBottomRight;
    const float length = glm::length(n);
    // The angle between the slant and the upright. The clamp keeps rounding from pushing the ratio
    // past 1, where acos would give NaN and spoil every corner. A zero slant gives angle 0, and so
    // no width.
    const float alpha = length < 1e-15f ? 0 : std::acos(std::clamp(n.y / length, -1.f, 1.f));
    // With a slant of (0.6, 0.8) the tangent is 0.75, so heights 5 and 3 give a width of 2 * 0.75
    // = 1.5, and the edges stand 0.75 to either side of the root. Equal heights give no width at
    // all.
    const float d = (left - right) * std::tan(alpha);
    const Vector2 root = rootPosition();
    // Corners are placed in world space, so the root's scale has to be applied by hand; a negative
    // one swaps the sides, as a mirrored wall needs.
    const float s = rootScaleX();
    const auto placeX = [](Transform& corner, float x) { corner.setPosition(WithX(corner.position(), x)); };
    placeX(*_rightSideTopTr, root.x + s * d / 2);
    placeX(*_rightSideBottomTr, root.x + s * d / 2);
    placeX(*_leftSideTopTr, root.x - s * d / 2);
    placeX(*_leftSideBottomTr, root.x - s * d / 2);
    Transform& bottom = settingLeft ? *_leftSideBottomTr : *_rightSideBottomTr;
    bottom.setPosition(WithY(bottom.position(), root.y - (settingLeft ? left : right)));
    // Has to follow the moves above, since it averages the two bottom corners.
    if (_middleBottomTr) {
        _middleBottomTr->setPosition((_leftSideBottomTr->position() + _rightSideBottomTr->position()) * 0.5f);
    }
    UpdateCommonThings();
}

// Without an owner the shape is laid out around the world's origin, at scale 1.
Vector2 RoomEditorWallSide::rootPosition() const {
    return hasOwner() ? owner().getTransform().position2D() : Vector2(0);
}

float RoomEditorWallSide::rootScaleX() const {
    return hasOwner() ? owner().transform().lossyScale().x : 1;
}

float RoomEditorWallSide::baseboardOffset() const {
    const Handle<RoomEditorWall> wall = mainWall();
    const Option<int> index = wall ? wall->baseboardIdx.value() : None;
    // The index belongs to the straight wall's baseboards, and this wall's list may be shorter or
    // have gaps, so it is checked before use. An offset of 0 means that no baseboard shifts the
    // paint.
    if (!index || *index < 0 || *index >= static_cast<int>(_baseBoards.size()) || !_baseBoards[*index]) {
        return 0;
    }
    return _baseBoards[*index]->wallPaintOffsetUvY();
}

// Derives everything from where the corners stand now, so it has to run after any change to them
// or to the baseboard. Without an owner, the footprint and the paintable are skipped.
void RoomEditorWallSide::UpdateCommonThings() {
    const std::array corners{_leftSideBottomTr, _rightSideBottomTr, _rightSideTopTr, _leftSideTopTr};
    for (const Handle<PolygonCollider>& collider : {_polygonCollider, _polygonColliderNotSheared}) {
        if (collider) {
            // Each collider converts the corners into its own space, so both cover the same
            // outline in the world even if their transforms differ.
            collider->setPoints(ToVector(corners, [&](const Handle<Transform>& corner) {
                return Vector2(collider->transform().inverseTransformPoint(corner->position()));
            }));
        }
    }
    const float left = biggerSideHeight_left();
    const float right = smallerSideHeight_right();
    if (_polygonColliderBaseboard) {
        _polygonColliderBaseboard->setSize({skewedWidth(), 0.5f});
        // Centres the box 0.35 below the middle of the slanted bottom edge. Heights 4 and 2 give
        // an offset of -3.35, so the box reaches from -3.6 to -3.1.
        _polygonColliderBaseboard->setOffset({0, -(left + right) / 2 - 0.35f});
    }
    const float off = baseboardOffset();
    const float leftEdge = house::edgeLength(*_leftSideTopTr, *_leftSideBottomTr);
    const float rightEdge = house::edgeLength(*_rightSideTopTr, *_rightSideBottomTr);
    const float bottomEdge = house::edgeLength(*_leftSideBottomTr, *_rightSideBottomTr);
    // Vertices run in the order of the corners above: bottom left, bottom right, top right, top
    // left. Each top vertex shares its u with the one below, which keeps the pattern upright. With
    // an offset of 0.5, a left edge of 4 and a multiplier of 1, v on the left runs from -0.5 to
    // 3.5.
    if (_paintableUsingSpinePaletteEntry && _paintableUsingSpinePaletteEntry->vertices().size() >= 4) {
        auto& vertices = _paintableUsingSpinePaletteEntry->vertices();
        setUv(vertices[0].uvX, 0);
        setUv(vertices[0].uvY, -off);
        setUv(vertices[1].uvX, bottomEdge * _uvXMulti);
        setUv(vertices[1].uvY, -off);
        setUv(vertices[2].uvX, bottomEdge * _uvXMulti);
        setUv(vertices[2].uvY, (rightEdge - off) * _uvYMulti);
        setUv(vertices[3].uvX, 0);
        setUv(vertices[3].uvY, (leftEdge - off) * _uvYMulti);
    }
    if (hasOwner()) {
        InteractableObjectBaseInit& init = owner();
        SortingData& footprint = house::footprintOf(init);
        // The box hangs from the pivot and is as high as the left, taller edge: with an edge of 4
        // its centre lies at -2. Depth and the centre's z are kept as they were.
        footprint.setCollisionSize(Vector3(actualWidth(), leftEdge, footprint.depth()));
        footprint.setLocalCollisionCenterOffset(Vector3(0, -leftEdge / 2, footprint.localCollisionCenterOffset().z));
        footprint.setBottomAreaYSize(0);
        // The paint itself is the same, but the vertices have changed, so its state has to be
        // applied once more.
        if (const auto paintable = init.GetProperty<PaintableUsingSpinePalette>()) {
            paintable->ForceApplySameState(init.bundleCache(), false, init.sceneObjectTracker());
        }
    }
    SetWholeFloorDirty();
    // Pushed last, so that listeners find corners, colliders and paint coordinates already
    // updated.
    widthOrHeightChangedSubj.Push({});
}

// Also false without an owner or a draggable, so false alone does not prove that the wall is
// flipped.
bool RoomEditorWallSide::isFacingRight() const {
    if (!hasOwner()) {
        return false;
    }
    const auto draggable = owner().GetProperty<IDraggable>();
    return draggable && !draggable->isFlipped();
}

void RoomEditorWallSide::setIsFacingRight(bool value) {
    // Every turn is told, as a debug line: a side wall turned by its panel or by the wall beside it is no fault, and an
    // error line for it would be taken for one wherever the log is watched.
    Log::Debug(format("Setting isFacingRight to {}", value ? "True" : "False"));
    if (hasOwner()) {
        if (const auto draggable = owner().GetProperty<IDraggable>()) {
            draggable->ForceFlip(!value);
        }
    }
}

// Only stores the direction and moves no corner. Bottom corners at (0, -5) and (1.5, -3) give
// (1.5, 2) / 2.5 = (0.6, 0.8). Corners that coincide give a zero vector, which setHeight treats as
// no width.
void RoomEditorWallSide::CalculateAndApplyActualAngleNVec() {
    const Vector2 along = Vector2(_rightSideBottomTr->position()) - Vector2(_leftSideBottomTr->position());
    const float length = glm::length(along);
    _nVecBottomLeftToBottomRight = length > 1e-5f ? along / length : Vector2(0);
    _distanceIfMoveOneUpMoveRight = 0;
}

Option<int> RoomEditorWallSide::floorPaintId() const {
    const Handle<RoomEditorWall> wall = mainWall();
    return wall ? wall->floorPaintId.value() : None;
}

Option<RoomEditorWall::IWallPaintSetting> RoomEditorWallSide::wallPaintId() const {
    const Handle<RoomEditorWall> wall = mainWall();
    return wall ? Some(wall->wallPaintId.value()) : None;
}

void RoomEditorWallSide::SetWholeFloorDirty() const {
    house::SetWholeFloorDirty(*this);
}

// Saving

PropertySaveDataPtr RoomEditorWallSide::CreateSaveData() const {
    // Paint and baseboard are not recorded, as they are read from the main wall, and neither are
    // the neighbours, which the floor's rebuild sets.
    return makeShared<RoomEditorWallSideSaveData>(biggerSideHeight_left(), smallerSideHeight_right(),
                                                  mainWallIsLeft.value());
}

void RoomEditorWallSide::SetStateFromSave(const RoomEditorWallSideSaveData& saveData) {
    // The record's two heights are checked against each other, not against the shape it starts with: a low wall
    // would be refused its left height against the template's right one. A height that was lost is the wall's own.
    const float left = saveData.left.GetOrElse(biggerSideHeight_left());
    const float right = saveData.right.GetOrElse(smallerSideHeight_right());
    if (right - left > HEIGHT_TOLERANCE) {
        Log::Error(format("smallerSideHeight_right cannot be bigger than biggerSideHeight_left: {}>{}", right, left),
                   hasOwner() ? owner().getTransform().component() : AnyHandle());
    } else {
        // Calls setHeight directly to get past the setters' checks. The first call moves the left
        // bottom corner against the old right height, so its width is provisional; the second
        // moves the right one and sets the final width from both recorded heights.
        setHeight(left, smallerSideHeight_right(), true);
        setHeight(left, right, false);
    }
    // Restored even when the heights were refused; in that case no setHeight has marked the floor,
    // so the next line does.
    mainWallIsLeft.setValue(saveData.mainWallIsLeft);
    SetWholeFloorDirty();
}

PropertySaveDataPtr RoomEditorWallSideSaveData::ReadFromJObject(const Json& obj) {
    // Without a readable side flag the right wall becomes the main one.
    return makeShared<RoomEditorWallSideSaveData>(
        readHeight(obj, LEFT_KEY), readHeight(obj, RIGHT_KEY),
        memberOrLost(obj, MAIN_WALL_IS_LEFT_KEY, "A side wall's", &Json::asBool).GetOrElse(false));
}

void RoomEditorWallSideSaveData::WriteToJObject(Json& obj) const {
    // A height that was lost is left out: the record is written so only as it was read, for a wall that is not built.
    if (left) {
        obj[LEFT_KEY] = *left;
    }
    if (right) {
        obj[RIGHT_KEY] = *right;
    }
    obj[MAIN_WALL_IS_LEFT_KEY] = mainWallIsLeft;
}

void RoomEditorWallSideSaveData::restore(const PropertyRestore& restore) const {
    // An object that has no side wall is left as it is.
    if (const auto side = restore.GetPropertyOrLog<RoomEditorWallSide>()) {
        side->SetStateFromSave(*this);
    }
}

} // namespace dv::game
