#include "game/house/whole_floor_rebuild.h"

#include "core/collections/sequences.h"
#include "core/math/random.h"
#include "core/reactive/zip.h"
#include "engine/collision/collider.h"
#include "engine/collision/polygon_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "game/camera/camera_controller.h"
#include "game/clickables/toggle_clickable.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor.h"
#include "game/floors/floor_buttons.h"
#include "game/floors/floor_manager.h"
#include "game/house/house_common.h"
#include "game/house/placed_parts.h"
#include "game/house/room_editor_settings.h"
#include "game/house/room_items.h"
#include "game/house/room_parts.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/house/whole_floor_sorting.h"
#include "game/motion/fit_with_cutouts_animation.h"
#include "game/objects/forwarders.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/polygons/polygon_builder.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_state.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/spawning.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/drawn_cover.h"
#include "game/sorting/sorting_manager.h"
#include "game/sorting/sorting_position.h"
#include "game/surfaces/surface.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/authored/tweeners.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/bundles/bundle_cache.h"

#include <cmath>
#include <unordered_set>

namespace dv::game {
namespace {

/// A point of the floor's outline, and what it is told by.
struct OutlinePoint {
    Vector2 point;
    int newIdx = 0;
    int ruleId = 0;
};

/// Old items this close to where one is needed are moved there rather than replaced.
constexpr float REUSE_DISTANCE = 3;
/// `midX` until the outline settles it.
constexpr float NO_MID_X = -999;
/// Bases closer than this in x meet.
constexpr float GAP = 0.02f;
/// A wall spawned beside a side wall at the chain's end stands at least this far to its outer side.
constexpr float END_WALL_MARGIN = 0.01f;
/// A height read back within this of the floor's height is not clamped again, or the floor would never settle.
constexpr float HEIGHT_TOLERANCE = 1e-4f;

Vector2 worldPos(const InteractableObjectBaseInit& object) {
    return object.getTransform().position2D();
}

void setWorldPos(const InteractableObjectBaseInit& object, Vector3 position) {
    object.getTransform().SetPosition3D(position);
}

Vector2 xy(const Transform& transform) {
    return Vector2(transform.position());
}

/// The angle between a direction and straight up, in radians; 0 for no direction.
float angleFromUp(Vector2 direction) {
    const float length = glm::length(direction);
    if (length < 1e-15f) {
        return 0;
    }
    return std::acos(std::clamp(direction.y / length, -1.f, 1.f));
}

std::vector<Handle<InteractableObjectBaseInit>> snappedObjects(const ICustomSnapperHolder& holder) {
    std::vector<Handle<InteractableObjectBaseInit>> objects;
    for (const SnappedState& state : holder.currentlySnapped().value()) {
        if (state.holderData.snapperObject) {
            objects.push_back(state.holderData.snapperObject);
        }
    }
    return objects;
}

/// Of the old items, the one nearest `x` and closer than `REUSE_DISTANCE`; the first met on a tie.
template <class T>
Handle<T> closestOld(const OrderedSet<Handle<T>>& items, float x) {
    Handle<T> best;
    float bestDistance = REUSE_DISTANCE;
    for (const Handle<T>& item : items) {
        if (!item || !item->hasOwner()) {
            continue;
        }
        const float distance = std::abs(worldPos(item->owner()).x - x);
        if (distance < bestDistance) {
            best = item;
            bestDistance = distance;
        }
    }
    return best;
}

/// The x range that a cut-out takes up.
std::pair<float, float> extentOf(const Cutout& cutout) {
    if (const Handle<Collider>* collider = cutout.ifLeft()) {
        const Bounds bounds = (*collider)->bounds();
        return {bounds.min().x, bounds.max().x};
    }
    const CutoutEntry& entry = *cutout.ifRight();
    const float middle = entry.wp.x + entry.offset.x;
    return {middle - entry.size.x / 2, middle + entry.size.x / 2};
}

bool sameCutout(const Cutout& a, const Cutout& b) {
    if (a.isLeft() != b.isLeft()) {
        return false;
    }
    if (const Handle<Collider>* collider = a.ifLeft()) {
        return *collider == *b.ifLeft();
    }
    const CutoutEntry& x = *a.ifRight();
    const CutoutEntry& y = *b.ifRight();
    return x.transform.component() == y.transform.component() && x.wp == y.wp && x.size == y.size &&
           x.offset == y.offset;
}

/// Walks an object and what is on it, collecting its paintables and paint receivers. Below a receiver the walk goes
/// on only when asked.
void collectPaintables(InteractableObjectBaseInit& object, bool belowReceivers,
                       std::vector<Handle<PaintableUsingSpinePalette>>& paintables,
                       std::vector<Handle<RoomEditorPaintReceiver>>& receivers) {
    RunActionOnThisAndAllSnappedObjectsRecursive(object, [&](InteractableObjectBaseInit& visited) {
        if (const auto paintable = visited.GetProperty<PaintableUsingSpinePalette>()) {
            paintables.push_back(paintable);
        }
        if (const auto receiver = visited.GetProperty<RoomEditorPaintReceiver>()) {
            receivers.push_back(receiver);
            return belowReceivers ? VisitResult::Continue : VisitResult::Break;
        }
        return VisitResult::Continue;
    });
}

template <class T>
std::string spawnedTypeName() {
    if constexpr (std::is_same_v<T, RoomEditorWall>) {
        return "RoomEditorWall";
    } else if constexpr (std::is_same_v<T, RoomEditorWallSide>) {
        return "RoomEditorWallSide";
    } else if constexpr (std::is_same_v<T, RoomEditorFloorSeparatorVisual>) {
        return "RoomEditorFloorSeparatorVisual";
    } else if constexpr (std::is_same_v<T, RoomEditorFloorVisual>) {
        return "RoomEditorFloorVisual";
    } else if constexpr (std::is_same_v<T, RoomEditorDarknessOverlay>) {
        return "RoomEditorDarknessOverlay";
    } else {
        return "RoomEditorFloorColliders";
    }
}

} // namespace

RoomEditorWholeFloorRebuild::RoomEditorWholeFloorRebuild(RoomEditorWholeFloor& floor,
                                                         const PostLoadInitCommonArgs& commonArgs)
    : _floor(floor), _commonArgs(commonArgs) {}

// Preparation

bool RoomEditorWholeFloorRebuild::Prepare() {
    if (_commonArgs.floorManager) {
        for (const Owned<FloorInit>& candidate : _commonArgs.floorManager->floors()) {
            if (&candidate->backing() == _floor._floor.get()) {
                floorInit = candidate.handle();
                break;
            }
        }
    }
    if (!floorInit) {
        Log::Error(format("No floor found for {} with backing {}", _floor.owner().name(),
                          _floor._floor ? _floor._floor->sceneObject().name() : "none"));
        return false;
    }
    leftLimitX = _floor._topLeft->position().x;
    rightLimitX = _floor._topRight->position().x;
    floorYMin = _floor._bottomLeft->position().y;
    floorYMax = _floor._topRight->position().y;
    if (const auto& editor = _commonArgs.initParameters->roomEditorStateForThisLocation) {
        maybePaintableInit = editor->paintEffectInit().value();
    }
    CollectWalls();

    _floor.subTracker.Dispose();
    _floor.isDirty = false;
    cursor = _floor.floorStartX.value();
    _floor.topPoints.clear();
    _floor.bottomPoints.clear();
    _floor.midX = NO_MID_X;

    oldFloorVisuals = _floor.currentFloorVisuals;
    oldFloorSeparators = _floor.currentFloorSeparators;
    oldFloorColliders = _floor.currentFloorColliders;
    oldDarknessOverlays = _floor.currentDarknessOverlays;

    wallIdxWhereWallsStartToFaceDifferentWay = 0;
    for (int i = 0; i < static_cast<int>(walls.size()); ++i) {
        if (const RoomEditorChainSideWall* side = walls[i].ifRight(); side && !side->side->isFacingRight()) {
            wallIdxWhereWallsStartToFaceDifferentWay = i - 1;
            break;
        }
    }

    Vector2 slant(1, 0);
    if (const auto template_ =
            _commonArgs.bundleCache().Load<InteractableObjectHolder>(_floor._sideWallTemplate.address(), true)) {
        if (const auto side =
                CustomInteractableObjectForwarder<RoomEditorWallSide>::GetPropertyStatic(template_, false)) {
            slant = side->nVecBottomLeftToBottomRight();
        }
    } else {
        Log::Error(format("RoomEditorWholeFloor: the side wall template `{}` of `{}` could not be loaded.",
                          _floor._sideWallTemplate.addressStr(), _floor.owner().name()));
    }
    angleA = angleFromUp(slant) * 57.29578f * 0.017453292f;
    maxFloorHeight = floorYMax - floorYMin;
    return true;
}

void RoomEditorWholeFloorRebuild::CollectWalls() {
    auto objects = snappedObjects(_floor);
    std::ranges::stable_sort(objects, {},
                             [](const Handle<InteractableObjectBaseInit>& object) { return worldPos(*object).x; });
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        const float x = worldPos(*object).x;
        if (const auto wall = object->GetProperty<RoomEditorWall>()) {
            walls.push_back(ChainElement::Left({wall, x, wall->width(), wall->height()}));
        } else if (const auto side = object->GetProperty<RoomEditorWallSide>()) {
            walls.push_back(ChainElement::Right({side, x, side->skewedWidth()}));
        }
    }
}

// Pass 1

void RoomEditorWholeFloorRebuild::WallChainPass() {
    const int count = static_cast<int>(walls.size());
    const auto wallAt = [&](int index) -> Handle<RoomEditorWall> {
        if (index < 0 || index >= count) {
            return {};
        }
        const RoomEditorChainWall* wall = walls[index].ifLeft();
        return wall ? wall->wall : Handle<RoomEditorWall>();
    };
    const auto sideAt = [&](int index) -> Handle<RoomEditorWallSide> {
        if (index < 0 || index >= count) {
            return {};
        }
        const RoomEditorChainSideWall* side = walls[index].ifRight();
        return side ? side->side : Handle<RoomEditorWallSide>();
    };
    const float chainStart = cursor;
    const auto placeSorting = [](InteractableObjectBaseInit& object) {
        const Vector2 at = worldPos(object);
        const float depth = object.currentSortingData().collisionSize().y;
        object.SetLocalSortingPosition(
            SortingPosition::InferParentFromWp(object.transform(), Vector3(at.x, at.y - depth, 0)));
    };

    for (int i = 0; i < count; ++i) {
        const ChainElement element = walls[i];
        InteractableObjectBaseInit& object =
            element.isLeft() ? element.ifLeft()->wall->owner() : element.ifRight()->side->owner();
        RunActionOnThisAndAllSnappedObjectsRecursive(object, [&](InteractableObjectBaseInit& visited) {
            VisitForPassOne(visited, element);
            return VisitResult::Continue;
        });

        if (const RoomEditorChainSideWall* chainSide = element.ifRight()) {
            RoomEditorWallSide& side = *chainSide->side;
            InteractableObjectBaseInit& sideObject = side.owner();
            placeSorting(sideObject);
            side.leftWall.setValue(wallAt(i - 1));
            side.rightWall.setValue(wallAt(i + 1));
            const Vector3 at = sideObject.getTransform().position3D();
            const float newX = cursor + 0.5f * side.actualWidth();
            setWorldPos(sideObject, Vector3(newX, at.y, at.z));
            const float z = sideObject.transform().position().z;
            if (i == 0) {
                // Always on the outer side, even when the side wall stands beyond the floor's limit already. It is as
                // high as the edge that it meets: at the template's height it could pass the side wall's other edge,
                // and the side wall would refuse it.
                const float x = std::min(0.5f * (leftLimitX + newX), newX) - END_WALL_MARGIN;
                if (const Handle<RoomEditorWall> wall = SpawnWall(Vector3(x, at.y, z))) {
                    wall->setHeight(side.isFacingRight() ? side.biggerSideHeight_left()
                                                         : side.smallerSideHeight_right());
                }
            } else if (i == count - 1) {
                const float x = std::max(0.5f * (rightLimitX + newX), newX) + END_WALL_MARGIN;
                if (const Handle<RoomEditorWall> wall = SpawnWall(Vector3(x, at.y, z))) {
                    const Handle<RoomEditorWall> before = side.leftWall.value();
                    if (side.isFacingRight()) {
                        wall->setHeight(before ? 0.5f * before->height() : 0.5f);
                    } else {
                        wall->setHeight(before ? 1.2f * before->height() : 0.8f * maxFloorHeight);
                    }
                }
            }
            cursor += side.actualWidth();
            continue;
        }

        const RoomEditorChainWall& chainWall = *element.ifLeft();
        RoomEditorWall& wall = *chainWall.wall;
        InteractableObjectBaseInit& wallObject = wall.owner();
        if (const auto group = ExtractWallPaintIdx(wall.wallPaintId.value())) {
            wallGroupIdsInUse.insert(*group);
        }
        if (const auto floorPaint = wall.floorPaintId.value()) {
            floorPaintIdsInUse.insert(*floorPaint);
        }
        const Handle<RoomEditorWallSide> prevSide = sideAt(i - 1);
        const Handle<RoomEditorWall> prevWall = wallAt(i - 1);
        const Handle<RoomEditorWallSide> nextSide = sideAt(i + 1);
        const Handle<RoomEditorWall> nextWall = wallAt(i + 1);
        placeSorting(wallObject);
        if (wall.height() > maxFloorHeight + HEIGHT_TOLERANCE) {
            wall.setHeight(maxFloorHeight);
        }
        if (const auto holder =
                wall.snapperHolderForwarder() ? wall.snapperHolderForwarder()->GetProperty() : nullptr) {
            const Handle<FloorInit> floor = floorInit;
            const CommonArgs commonArgs = _commonArgs;
            holder->currentlySnapped().SubscribeWithSubTracker(
                _floor.subTracker, [floor, commonArgs](const SnappedList& snapped, const ITracker& whileSo) {
                    HandOverElevator(floor, commonArgs, snapped, whileSo);
                });
        }
        if (const Handle<RoomEditorWallSide> side = prevSide ? prevSide : nextSide) {
            const auto holder = wall.snapperHolderForwarder() ? wall.snapperHolderForwarder()->GetProperty() : nullptr;
            const Handle<RoomEditorSettingsInit>& settings = _commonArgs.initParameters->roomEditorSettings;
            if (holder && settings) {
                const Vector2 rightBottom = xy(wall.rightSideBottomTr());
                const Handle<RoomEditorWall> self(wall);
                const float yMin = floorYMin;
                const float yMax = floorYMax;
                holder->currentlySnapped().Subscribe(
                    _floor.subTracker, [self, side, rightBottom, yMin, yMax, settings](const SnappedList& snapped) {
                        if (self && side && settings) {
                            FitDoors(snapped, *self, *side, rightBottom, yMin, yMax, settings->doorsAddresses);
                        }
                    });
            }
        }
        BindCanvasButtons(wall, static_cast<bool>(prevSide), static_cast<bool>(nextSide));
        if (IsThinWall(wall)) {
            LinkThinWallPaints(wall);
        }
        wall.leftWall.setValue(prevSide);
        wall.rightWall.setValue(nextSide);
        wall.UpdateColliderSize(prevWall && prevWall->height() > wall.height(),
                                nextWall && nextWall->height() > wall.height());
        const Vector3 at = wallObject.getTransform().position3D();
        setWorldPos(wallObject, Vector3(cursor + 0.5f * chainWall.width, at.y, at.z));
        cursor += chainWall.width;
    }
    // The storey's own pieces on the walls go with them.
    std::vector<RoomEditorWallSpan> spans;
    for (const ChainElement& element : walls) {
        if (const RoomEditorChainWall* chainWall = element.ifLeft(); chainWall && chainWall->wall) {
            const float x = worldPos(chainWall->wall->owner()).x;
            const float half = 0.5f * chainWall->width;
            RoomEditorWallSpan span{chainWall->wall, x, x - half, x + half, {}};
            const Handle<SnapperHolderForwarder> forwarder = chainWall->wall->snapperHolderForwarder();
            const Handle<ICustomSnapperHolder> holder = forwarder ? forwarder->GetProperty() : nullptr;
            if (const auto& isOpening = roomEditorRoomParts().elevatorOpening; holder && isOpening) {
                for (const SnappedState& state : holder->currentlySnapped().value()) {
                    if (const Handle<InteractableObjectBaseInit>& item = state.holderData.snapperObject;
                        item && !item->wasDestroyed() && isOpening(*item)) {
                        span.openings.emplace_back(item->transform());
                    }
                }
            }
            spans.push_back(std::move(span));
        }
    }
    // A lift opening of this floor that is on no wall, as one that falls to the floor as its wall is deleted, is kept
    // clear too, before the wall that it stands in front of: where it comes to stand, it hides what hangs there.
    if (const auto& isOpening = roomEditorRoomParts().elevatorOpening; isOpening && floorInit && !spans.empty()) {
        for (const auto& [object, holder] : _commonArgs.resolver->initToHolder()) {
            if (!object || object->wasDestroyed() || !isOpening(*object) ||
                std::ranges::any_of(spans,
                                    [&](const RoomEditorWallSpan& span) {
                                        return std::ranges::find(span.openings,
                                                                 Handle<Transform>(object->transform())) !=
                                               span.openings.end();
                                    }) ||
                &_commonArgs.floorManager->GetFloorByPosition(object->sortingPosition().worldPos().y) !=
                    floorInit.get()) {
                continue;
            }
            const float x = object->position2D().x;
            const auto gap = [x](const RoomEditorWallSpan& span) {
                return x < span.left ? span.left - x : x > span.right ? x - span.right : 0.f;
            };
            std::ranges::min_element(spans, {}, gap)->openings.emplace_back(object->transform());
        }
    }
    _floor._carried.FollowWalls(spans, chainStart, cursor);
    if (!walls.empty()) {
        // Where the storey is closed at the chain's ends, as Home's is by its brick walls, the view keeps to the house
        // as the walls narrow or widen it, and goes no further past its ends than before.
        const auto [leftMoved, rightMoved] = _floor._carried.FollowEnds(chainStart, cursor, leftLimitX, rightLimitX);
        if (leftMoved != 0) {
            _floor.cameraLeftLimitX.setValue(_floor.cameraLeftLimitX.value() + leftMoved);
        }
        if (rightMoved != 0) {
            _floor.cameraRightLimitX.setValue(_floor.cameraRightLimitX.value() + rightMoved);
        }
    }
}

void RoomEditorWholeFloorRebuild::VisitForPassOne(InteractableObjectBaseInit& object, const ChainElement& element) {
    const Handle<ICustomSnapperHolder> holder = object.GetProperty<ICustomSnapperHolder>();
    if (!holder) {
        return;
    }
    // Room items put on or taken off a wall change the floor.
    const Handle<RoomEditorWholeFloor> floor(_floor);
    holder->currentlySnapped()
        .Map([](const SnappedList& list) {
            return static_cast<int>(std::ranges::count_if(list, [](const SnappedState& state) {
                return state.holderData.snapperObject && state.holderData.snapperObject->isPartOfRoomEditor();
            }));
        })
        .SubscribeWithoutEmit(_floor.subTracker, [floor](int) {
            if (floor) {
                floor->SetDirty();
            }
        });

    if (element.isRight()) {
        AddToAllWallsColliders(object);
        return;
    }
    RoomEditorWall& wall = *element.ifLeft()->wall;
    const MovableAbstraction movable = wall.owner().getTransform();
    const Vector2 wp = movable.position2D();
    for (Cutout cutout :
         {Cutout::Right({movable, wp, wall.cutoutSize, wall.cutoutOffset}),
          Cutout::Right({movable, wp, Vector2(wall.width(), 0.15f), Vector2(0, 0.075f - wall.height())})}) {
        if (std::ranges::none_of(allNonSkewedWallColliders,
                                 [&](const Cutout& known) { return sameCutout(known, cutout); })) {
            allNonSkewedWallColliders.push_back(std::move(cutout));
        }
    }
}

void RoomEditorWholeFloorRebuild::AddToAllWallsColliders(InteractableObjectBaseInit& object) {
    for (const auto& [forwarder, type] : object.triggerForwarders()) {
        if (!forwarder || (static_cast<int>(type) & static_cast<int>(TriggerForwarderType::SnapperHolder)) == 0) {
            continue;
        }
        const Handle<Collider>& collider = forwarder->cachedCollider();
        if (!collider) {
            continue;
        }
        const Vector3 scale = collider->transform().lossyScale();
        if (scale.x == scale.y || scale.y == scale.z) {
            const Cutout cutout = Cutout::Left(collider);
            if (std::ranges::none_of(allNonSkewedWallColliders,
                                     [&](const Cutout& known) { return sameCutout(known, cutout); })) {
                allNonSkewedWallColliders.push_back(cutout);
            }
        }
    }
}

void RoomEditorWholeFloorRebuild::LinkThinWallPaints(RoomEditorWall& wall) {
    std::vector<Handle<PaintableUsingSpinePalette>> paintables;
    std::vector<Handle<RoomEditorPaintReceiver>> receivers;
    collectPaintables(wall.owner(), true, paintables, receivers);
    OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, int> ids;
    const ITracker& tracker = _floor.owner().sceneObjectTracker();
    for (const auto& paintable : paintables) {
        for (const auto& [assets, state] :
             paintable->GetCurrentState(_commonArgs.bundleCache(), false, tracker)->states) {
            if (!ids.find(assets)) {
                ids[assets] = RoomEditorSettings::getNewPaintableSurfaceId();
            }
        }
    }
    for (const auto& paintable : paintables) {
        PaintableUsingSpinePalette::EntriesState state =
            *paintable->GetCurrentState(_commonArgs.bundleCache(), false, tracker);
        for (auto& [assets, entry] : state.states) {
            entry.paintableIdx = *ids.find(assets);
            entry.paintEffectInitOpt = maybePaintableInit;
        }
        paintable->SetStateAndApplyIfDifferent(
            std::make_shared<const PaintableUsingSpinePalette::EntriesState>(std::move(state)), false, tracker);
    }
    for (const auto& receiver : receivers) {
        receiver->additionalAffectedPaintables.clear();
        for (const auto& paintable : paintables) {
            receiver->AddAdditionalPaintableReference(*paintable);
        }
    }
}

void RoomEditorWholeFloorRebuild::HandOverElevator(const Handle<FloorInit>& floor, const CommonArgs& commonArgs,
                                                   const SnappedList& snapped, const ITracker& whileSo) {
    const auto& opening = roomEditorRoomParts().elevatorOpening;
    if (!opening || !floor || !commonArgs) {
        return;
    }
    for (const SnappedState& state : snapped) {
        const Handle<InteractableObjectBaseInit>& object = state.holderData.snapperObject;
        const Option<RoomEditorElevatorOpeningParts> parts = object ? opening(*object) : None;
        if (!parts) {
            continue;
        }
        floor->LendStop(parts->elevatorData, parts->floorButtons);
        if (parts->floorButtons) {
            parts->floorButtons->Init(*floor);
        }
        const Handle<Camera> camera = commonArgs->cameraController().MainCamera();
        for (const Handle<Canvas>& canvas : parts->canvasesToAssignCameraTo) {
            if (canvas) {
                canvas->setCamera(camera);
            }
        }
        const RxRef<std::vector<Handle<RayCaster>>> casters = commonArgs->initParameters->graphicRaycastersForUI;
        auto withOpening = casters.value();
        withOpening.insert(withOpening.end(), parts->graphicRaycasters.begin(), parts->graphicRaycasters.end());
        casters.setValue(std::move(withOpening));
        // While the opening is on the wall; then the floor shows what another opening still lends it, or its own.
        whileSo.Track([floor, parts = *parts, casters] {
            if (!floor) {
                return;
            }
            floor->GiveBackStop(parts.elevatorData, parts.floorButtons);
            auto without = casters.value();
            std::erase_if(without, [&](const Handle<RayCaster>& caster) {
                return std::ranges::find(parts.graphicRaycasters, caster) != parts.graphicRaycasters.end();
            });
            casters.setValue(std::move(without));
        });
    }
}

void RoomEditorWholeFloorRebuild::FitDoors(const SnappedList& snapped, RoomEditorWall& wall,
                                           const RoomEditorWallSide& side, Vector2 rightBottom, float floorYMin,
                                           float floorYMax, const std::set<TemplateAddress>& doorsAddresses) {
    for (const SnappedState& state : snapped) {
        const Handle<InteractableObjectBaseInit>& object = state.holderData.snapperObject;
        if (!object || !object->objectId().AsSpawnableObjectId()) {
            continue;
        }
        const auto door = object->GetProperty<RoomEditorDoor>();
        const auto address = object->maybeTemplateAddress();
        const auto draggable = object->GetProperty<IDraggable>();
        if (!door || !address || !doorsAddresses.contains(*address) || !draggable) {
            continue;
        }
        draggable->ForceFlip(!side.isFacingRight());

        const Handle<SpriteRenderer>& renderer = door->renderer();
        Transform* rendererParent = renderer ? renderer->transform().parent() : nullptr;
        const Vector2 leftBottom = xy(wall.leftSideBottomTr());
        const Vector2 mid = (rightBottom + leftBottom) * 0.5f;
        const float z = rendererParent ? rendererParent->position().z : object->transform().position().z;
        const float slope = std::tan(angleFromUp(side.nVecBottomLeftToBottomRight()));
        const Vector2 foot(mid.x - (mid.y - floorYMin) * slope, floorYMin);
        object->SetLocalSortingPosition(
            SortingPosition::InferParentFromWp(object->transform(), Vector3(foot.x, floorYMin, z)));
        if (!rendererParent) {
            continue;
        }

        const auto local = [&](float x, float y) { return rendererParent->inverseTransformPoint(Vector3(x, y, z)); };
        const Vector3 f = local(foot.x, foot.y);
        const Vector3 c = local(mid.x, mid.y);
        const float t = std::abs(c.x - f.x);
        const Handle<kit::FlowTweenManagerV2>& tween = door->openTween();
        kit::SerializedTweenTimelineV2* timeline = tween ? &tween->serializedTimeline() : nullptr;
        if (door->isVertical()) {
            const float uTop = local(foot.x, floorYMax).y;
            const float vTop = local(mid.x, floorYMax).y;
            const float u = std::abs(f.y - uTop);
            const float v = std::abs(std::abs(c.y - vTop) - u);
            const Vector2 size = renderer->size();
            Transform& moved = renderer->transform();
            const Vector3 at = moved.localPosition();
            if (!door->unfittedRightEdge) {
                door->unfittedRightEdge = at.x + 0.5f * size.x;
            }
            renderer->setSize(Vector2(t, size.y));
            moved.setLocalPosition(Vector3(-*door->unfittedRightEdge - 0.5f * t, at.y, at.z));
            if (timeline) {
                for (auto* sizeY : timeline->elementsOfType<kit::Tweeners::SpriteRendererSizeY>()) {
                    sizeY->setStart(u);
                    sizeY->setEnd(v);
                }
                for (auto* positionY : timeline->elementsOfType<kit::Tweeners::LocalPositionY>()) {
                    positionY->setStart(0.5f * u);
                    positionY->setEnd(u - 0.5f * v);
                }
            }
        } else if (timeline) {
            for (auto* sizeX : timeline->elementsOfType<kit::Tweeners::SpriteRendererSizeX>()) {
                sizeX->setStart(t);
            }
            for (auto* positionX : timeline->elementsOfType<kit::Tweeners::LocalPositionX>()) {
                positionX->setStart(-0.5f * t);
            }
        }
        if (tween) {
            const std::shared_ptr<kit::TweenTimeline> played = tween->timeline();
            played->applyStateAt(played->timePassed());
        }
    }
}

void RoomEditorWholeFloorRebuild::BindCanvasButtons(RoomEditorWall& wall, bool hasLeftSide, bool hasRightSide) {
    const Handle<RoomEditorWholeFloor> floor(_floor);
    const Handle<RoomEditorWall> self(wall);
    const CommonArgs commonArgs = _commonArgs;
    const float maxHeight = maxFloorHeight;
    // A new side wall settles its shape over a few frames, so the floor rebuilds again once it has.
    const auto dirtyNowAndLater = [floor] {
        floor->SetDirty();
        ASync::AfterXFrames(5, [floor] {
            if (floor) {
                floor->SetDirty();
            }
        });
    };
    _floor.subTracker.Track(wall.uiFuture().Subscribe([floor, self, commonArgs, maxHeight, hasLeftSide, hasRightSide,
                                                       dirtyNowAndLater](const Handle<RoomEditorWallCanvas>& canvas) {
        if (!floor || !self || !canvas || !commonArgs) {
            return;
        }
        const ITracker& tracker = floor->subTracker;
        // Each handler reads where the wall is when it runs.
        if (const Handle<kit::UIButton>& split = canvas->uiButtonForSlittingThis()) {
            split->onClick().Subscribe(tracker, [floor, self, commonArgs] {
                if (!floor || !self || !commonArgs) {
                    return;
                }
                const Vector3 at = self->owner().getTransform().position3D();
                if (SpawnOnto<RoomEditorWall>(*floor, *commonArgs, floor->_wallTemplate, at)) {
                    floor->SetDirty();
                } else {
                    Log::Error("Failed to spawn wall");
                }
            });
        }
        if (const Handle<kit::UIButton>& addLeft = canvas->uiButtonForAddingLeft(); addLeft && !hasLeftSide) {
            addLeft->onClick().Subscribe(tracker, [floor, self, commonArgs, dirtyNowAndLater] {
                if (!floor || !self || !commonArgs) {
                    return;
                }
                const Vector3 at = self->owner().getTransform().position3D() + Vector3(-0.1f, 0, 0);
                const auto side = SpawnOnto<RoomEditorWallSide>(*floor, *commonArgs, floor->_sideWallTemplate, at);
                if (!side) {
                    Log::Error("Failed to spawn side wall");
                    return;
                }
                side->setIsFacingRight(true);
                // Its right edge meets the wall, and is never higher than its left one: the left edge of a new side
                // wall rises first when the wall is taller than that.
                if (side->biggerSideHeight_left() < self->height()) {
                    side->setBiggerSideHeight_left(self->height());
                }
                side->setSmallerSideHeight_right(self->height());
                dirtyNowAndLater();
            });
        }
        if (const Handle<kit::UIButton>& addRight = canvas->uiButtonForAddingRight(); addRight && !hasRightSide) {
            addRight->onClick().Subscribe(tracker, [floor, self, commonArgs, maxHeight, dirtyNowAndLater] {
                if (!floor || !self || !commonArgs) {
                    return;
                }
                const Vector3 at = self->owner().getTransform().position3D() + Vector3(0.1f, 0, 0);
                const auto side = SpawnOnto<RoomEditorWallSide>(*floor, *commonArgs, floor->_sideWallTemplate, at);
                if (!side) {
                    Log::Error("Failed to spawn side wall");
                    return;
                }
                side->setIsFacingRight(self->owner().position2D().x < floor->midX + 1);
                // Its left edge is never lower than its right one, which comes down first when it stands higher.
                const float height = std::min(maxHeight - 0.1f, self->height());
                if (side->smallerSideHeight_right() > height) {
                    side->setSmallerSideHeight_right(height);
                }
                side->setBiggerSideHeight_left(height);
                dirtyNowAndLater();
            });
        }
    }));
}

// Spawning

template <class T>
Handle<T> RoomEditorWholeFloorRebuild::SpawnOnto(RoomEditorWholeFloor& floor, const PostLoadInitCommonArgs& commonArgs,
                                                 const InteractableObjectHolderBundleAssetRef& template_,
                                                 Vector3 worldPosition) {
    const std::string typeName = spawnedTypeName<T>();
    const Handle<InteractableObjectHolderInit> spawned =
        template_.address().v.empty() ? Handle<InteractableObjectHolderInit>()
                                      : Spawning::Spawn(worldPosition, template_.address(), commonArgs);
    if (!spawned) {
        Log::Error("Failed to spawn " + typeName);
        return {};
    }
    InteractableObjectBaseInit& object = spawned->interactableInit();
    const Handle<T> property = object.GetProperty<T>();
    if (!property) {
        Log::Error("Spawned object is not a " + typeName);
        return {};
    }
    if (!object.HasProperty<ICustomSnapper>()) {
        Log::Error("Spawned object is not a ICustomSnapper");
        return {};
    }
    if (const auto paintable = object.GetProperty<PaintableUsingSpinePalette>()) {
        const ITracker& tracker = floor.owner().sceneObjectTracker();
        PaintableUsingSpinePalette::EntriesState state =
            *paintable->GetCurrentState(commonArgs.bundleCache(), false, tracker);
        for (auto& [assets, entry] : state.states) {
            for (const auto& paint : floor._defaultPaints) {
                if (paint.assets == assets) {
                    entry.index = paint.paletteIndex;
                    entry.asset = paint.asset;
                    break;
                }
            }
        }
        paintable->SetStateAndApplyIfDifferent(
            std::make_shared<const PaintableUsingSpinePalette::EntriesState>(std::move(state)), false, tracker);
    }
    SnappingExts::TrySnappingSomethingOnIt(floor, object, commonArgs, {.isUserAction = true});
    return property;
}

template <class T>
Handle<T> RoomEditorWholeFloorRebuild::SpawnSomethingAndSnap(const InteractableObjectHolderBundleAssetRef& template_,
                                                             Vector3 worldPosition) {
    return SpawnOnto<T>(_floor, _commonArgs, template_, worldPosition);
}

Handle<RoomEditorWall> RoomEditorWholeFloorRebuild::SpawnWall(Vector3 worldPosition) {
    return SpawnSomethingAndSnap<RoomEditorWall>(_floor._wallTemplate, worldPosition);
}

Handle<RoomEditorWallSide> RoomEditorWholeFloorRebuild::SpawnSideWall(Vector3 worldPosition) {
    return SpawnSomethingAndSnap<RoomEditorWallSide>(_floor._sideWallTemplate, worldPosition);
}

Handle<RoomEditorFloorSeparatorVisual> RoomEditorWholeFloorRebuild::SpawnFloorSeparatorVisual(Vector3 worldPosition) {
    return SpawnSomethingAndSnap<RoomEditorFloorSeparatorVisual>(_floor._floorSeparatorTemplate, worldPosition);
}

Handle<RoomEditorFloorVisual> RoomEditorWholeFloorRebuild::SpawnFloorVisual(Vector3 worldPosition) {
    return SpawnSomethingAndSnap<RoomEditorFloorVisual>(_floor._floorVisualTemplate, worldPosition);
}

Handle<RoomEditorDarknessOverlay> RoomEditorWholeFloorRebuild::SpawnDarknessOverlay(Vector3 worldPosition) {
    return SpawnSomethingAndSnap<RoomEditorDarknessOverlay>(_floor._darknessOverlayTemplate, worldPosition);
}

Handle<RoomEditorFloorColliders> RoomEditorWholeFloorRebuild::SpawnFloorColliders(Vector3 worldPosition) {
    return SpawnSomethingAndSnap<RoomEditorFloorColliders>(_floor._floorCollidersTemplate, worldPosition);
}

// Pass 2: the outline

Option<RoomEditorChainWall> RoomEditorWholeFloorRebuild::FindPrevWall(int index) const {
    for (int k = index - 1; k >= 0; --k) {
        if (const RoomEditorChainWall* wall = walls[k].ifLeft()) {
            return *wall;
        }
    }
    return None;
}

Option<RoomEditorChainWall> RoomEditorWholeFloorRebuild::FindNextWall(int index) const {
    for (int k = index + 1; k < static_cast<int>(walls.size()); ++k) {
        if (const RoomEditorChainWall* wall = walls[k].ifLeft()) {
            return *wall;
        }
    }
    return None;
}

bool RoomEditorWholeFloorRebuild::IsThinWall(const RoomEditorWall& wall) {
    return wall.addFloorEdge();
}

Option<int> RoomEditorWholeFloorRebuild::ExtractWallPaintIdx(const RoomEditorWall::IWallPaintSetting& setting) {
    if (const auto* group = std::get_if<RoomEditorWall::GroupIndex>(&setting)) {
        return group->idx;
    }
    return None;
}

void RoomEditorWholeFloorRebuild::AddPointsUntilFloorBottom(Vector2 midPt, int newIdx, int ruleId, RoomEditorWall& wall,
                                                            bool addTopAndBottomPoints) {
    if (!addTopAndBottomPoints) {
        return;
    }
    // A point below the bottom edge lies on it.
    const Vector2 point(midPt.x, std::max(midPt.y, floorYMin));
    const Option<int> paint = wall.floorPaintId.value();
    _floor.topPoints.push_back({point, paint, ruleId, {}});
    const float sigma = newIdx < wallIdxWhereWallsStartToFaceDifferentWay ? -1.f : 1.f;
    const Vector2 foot(point.x + sigma * (point.y - floorYMin) * std::tan(angleA), floorYMin);
    _floor.bottomPoints.push_back({foot, paint, ruleId, {}});
}

void RoomEditorWholeFloorRebuild::OutlinePass() {
    const int count = static_cast<int>(walls.size());
    const int face = wallIdxWhereWallsStartToFaceDifferentWay;
    const auto bottomMiddle = [](const RoomEditorWall& wall) {
        return (xy(wall.leftSideBottomTr()) + xy(wall.rightSideBottomTr())) * 0.5f;
    };

    for (int k = 0; k < count; ++k) {
        const RoomEditorChainWall* chainWall = walls[k].ifLeft();
        if (!chainWall) {
            continue;
        }
        RoomEditorWall& wall = *chainWall->wall;
        const Handle<RoomEditorWallSide> leftS = wall.leftWall.value();
        const Handle<RoomEditorWallSide> rightS = wall.rightWall.value();
        const bool isEdge =
            wall.addFloorEdge() || std::holds_alternative<RoomEditorWall::EdgeWall>(wall.wallPaintId.value());

        const float w = wall.width();
        const float h = wall.height();
        Option<float> s;
        if (leftS && !rightS && !leftS->isFacingRight()) {
            s = -0.5f;
        } else if (rightS && !leftS && rightS->isFacingRight()) {
            s = 0.5f;
        }
        if (s) {
            wall.cutoutSize =
                Vector2(std::max(w - RoomEditorWholeFloor::ALLOW_PLACING_OBJECTS_BEHIND_WALLS_WIDTH, 0.01f), h);
            wall.cutoutOffset = Vector2(*s * (w - wall.cutoutSize.x), -0.5f * h);
        } else {
            wall.cutoutSize = Vector2(w, h);
            wall.cutoutOffset = Vector2(0, -0.5f * h);
        }

        const bool addTopAndBottomPoints = !wall.addFloorEdge();
        const Vector2 lb = xy(wall.leftSideBottomTr());
        const Vector2 rb = xy(wall.rightSideBottomTr());
        Vector2 a = lb;
        Vector2 l = lb;
        // Where the floor meets a thin wall on the left without a gap, its edge there runs down beside the thin wall's
        // own, which the thin wall's place in the chain slants: the floor on its other side ends along the same line.
        // Slanted by this wall's place instead, the two edges part where the walls start to face the other way, and
        // the storey's boards show through between them.
        int leftEdgeIdx = k;
        if (const auto prev = FindPrevWall(k)) {
            const RoomEditorWall& p = *prev->wall;
            a = IsThinWall(p) ? bottomMiddle(p) : xy(p.rightSideBottomTr());
            if (IsThinWall(p)) {
                l.x = lb.x - 0.5f * p.width();
                leftEdgeIdx = k - 1;
                while (leftEdgeIdx > 0 && !walls[leftEdgeIdx].ifLeft()) {
                    --leftEdgeIdx;
                }
            }
        }
        Vector2 b = rb;
        Vector2 c = rb;
        if (const auto next = FindNextWall(k)) {
            const RoomEditorWall& n = *next->wall;
            b = IsThinWall(n) ? bottomMiddle(n) : xy(n.leftSideBottomTr());
            if (IsThinWall(n)) {
                c.x = rb.x + 0.5f * n.width();
            }
        }

        if (isEdge) {
            const Vector2 top = (xy(wall.leftSideTopTr()) + xy(wall.rightSideTopTr())) * 0.5f;
            const Vector2 base(top.x, top.y - h);
            const float dx = std::tan(angleA) * (base.y - floorYMin) + 0.0001f;
            if (k >= 1 && walls[k - 1].isRight()) {
                roomBoundaries.push_back({chainWall->wall, top, Vector2(top.x + dx, floorYMin), base});
            } else if (k < count - 1 && walls[k + 1].isRight()) {
                roomBoundaries.push_back({chainWall->wall, top, Vector2(top.x - dx, floorYMin), base});
            }
        }

        // The left point, then the right one.
        OutlinePoint left{l, leftEdgeIdx, 2};
        if (std::abs(a.x - l.x) > GAP) {
            left = {l, k - 1, 0};
        } else if (l.y > a.y && k >= face) {
            left = {Vector2(l.x - (l.y - a.y) / std::tan(std::numbers::pi_v<float> / 2 - angleA), l.y), k, 1};
        } else if (l.y > a.y) {
            left = {l, k, 7};
        }
        OutlinePoint right{b, k + 1, 6};
        if (std::abs(b.x - c.x) > GAP) {
            if (c.y < b.y) {
                right = {c, k + 1, 3};
            } else if (k + 1 >= face) {
                right = {c, k + 1, 4};
            } else {
                right = {b, k + 1, 8};
            }
        } else if (c.y > b.y) {
            right = {Vector2(c.x + std::tan(angleA) * (c.y - b.y), c.y), k + 1, 5};
        } else if (k + 1 >= face) {
            right = {c, k + 1, 9};
        }
        // The two make one floor segment, so they go in together: one alone would pair every later point with the
        // wrong one. A wall down to the floor's bottom edge has no floor in front of it, but beside a lower wall its
        // point on that side is the lower wall's base, and its own point then lies on the bottom edge.
        if (left.point.y > floorYMin || right.point.y > floorYMin) {
            AddPointsUntilFloorBottom(left.point, left.newIdx, left.ruleId, wall, addTopAndBottomPoints);
            AddPointsUntilFloorBottom(right.point, right.newIdx, right.ruleId, wall, addTopAndBottomPoints);
        }

        if (wall.addFloorEdge()) {
            const Vector2 base = bottomMiddle(wall);
            if (floorYMin < base.y) {
                float shift = std::tan(angleA) * (base.y - floorYMin);
                if (k < face) {
                    shift = -shift;
                }
                thinWallEdges.push_back(
                    {chainWall->wall, base, Vector2(base.x + shift, floorYMin), worldPos(wall.owner())});
            }
        }
    }

    _floor.floorPaintIndices.setValue(floorPaintIdsInUse);
    _floor.wallPaintIndices.setValue(wallGroupIdsInUse);
    if (walls.empty()) {
        // It hangs from the top of the floor's box, as every wall does, so that its height keeps it inside the box.
        if (const Handle<RoomEditorWall> wall = SpawnWall(Vector3(0.5f * (leftLimitX + rightLimitX), floorYMax, 0))) {
            wall->setHeight(rng().range(0.2f * maxFloorHeight, 0.8f * maxFloorHeight));
        }
    }
    PlaceFloorSeparators();
    PlaceFloorSegments();
    LinkPaintGroups();
}

void RoomEditorWholeFloorRebuild::PlaceFloorSeparators() {
    const ITracker& tracker = _floor.owner().sceneObjectTracker();
    for (const RoomEditorWallEdge& edge : thinWallEdges) {
        if (!edge.wall) {
            continue;
        }
        const Vector2 p = worldPos(edge.wall->owner());
        Handle<RoomEditorFloorSeparatorVisual> separator = closestOld(oldFloorSeparators, p.x);
        if (!separator) {
            separator = SpawnFloorSeparatorVisual(Vector3(p.x, floorYMax, 0));
        }
        if (!separator) {
            continue;
        }
        oldFloorSeparators.erase(separator);
        _floor.currentFloorSeparators.insert(separator);
        InteractableObjectBaseInit& object = separator->owner();
        // The middle point hangs under the separator, so it is placed once the separator stands where it goes: placed
        // first, a separator taken over from a wall that has moved since would carry it off by as much, and the sort
        // would look for the separator beside the wall rather than at it.
        setWorldPos(object, Vector3(p.x, floorYMax, 0));
        separator->midPt().setPosition(Vector3(edge.third, 0));

        const float w = edge.wall->width();
        const Vector2 base = edge.first;
        const Vector2 foot = edge.second;
        const auto toLocal = [&](Vector2 point) {
            return Vector2(object.transform().inverseTransformPoint(Vector3(point, 0)));
        };
        for (const Handle<PolygonCollider>& collider : separator->zoneColliders()) {
            collider->setPoints({toLocal({base.x - w / 2, base.y}), toLocal({base.x + w / 2, base.y}),
                                 toLocal({foot.x + w / 2, foot.y}), toLocal({foot.x - w / 2, foot.y})});
        }

        const auto paintable = object.GetProperty<PaintableUsingSpinePalette>();
        if (!paintable) {
            continue;
        }
        for (const Handle<PaintableUsingSpinePaletteEntry>& entry : paintable->entries()) {
            auto& vertices = entry->vertices();
            const int half = static_cast<int>(vertices.size()) / 2;
            for (int j = 0; j < half; ++j) {
                const float t = half == 1 ? 1.f : static_cast<float>(j) / static_cast<float>(half - 1);
                const auto r = [t](float from, float to) { return from + (to - from) * t; };
                auto& bottom = vertices[j];
                bottom.uvX = r(0, w);
                bottom.uvY = 0.f;
                bottom.transform().setPosition(
                    Vector3(r(foot.x - w / 2, foot.x + w / 2), foot.y, bottom.transform().position().z));
                auto& top = vertices[half + j];
                top.uvX = r(0, w);
                top.uvY = base.y - foot.y;
                top.transform().setPosition(
                    Vector3(r(base.x - w / 2, base.x + w / 2), base.y, top.transform().position().z));
            }
            PaintableUsingSpinePalette::EntriesState state =
                *paintable->GetCurrentState(_commonArgs.bundleCache(), false, tracker);
            for (auto& [assets, entryState] : state.states) {
                entryState.paintableIdx = RoomEditorSettings::getNewPaintableSurfaceId();
                entryState.paintEffectInitOpt = maybePaintableInit;
            }
            paintable->SetStateAndApplyIfDifferent(
                std::make_shared<const PaintableUsingSpinePalette::EntriesState>(std::move(state)), false, tracker);
            std::vector<Handle<PaintableUsingSpinePalette>> ignored;
            std::vector<Handle<RoomEditorPaintReceiver>> floorReceivers;
            collectPaintables(object, false, ignored, floorReceivers);
            for (const auto& receiver : floorReceivers) {
                receiver->additionalAffectedPaintables.clear();
                receiver->AddAdditionalPaintableReference(*paintable);
            }
        }
    }
}

void RoomEditorWholeFloorRebuild::PlaceFloorSegments() {
    const ITracker& tracker = _floor.owner().sceneObjectTracker();
    const Handle<RoomEditorDataForCurrentScene>& editor = _commonArgs.initParameters->roomEditorStateForThisLocation;
    const bool wallEdit = editor && editor->wallEditMode().value();
    Option<std::pair<float, Option<int>>> prevU;
    const auto& tops = _floor.topPoints;
    const auto& bottoms = _floor.bottomPoints;
    const int limit = std::min(static_cast<int>(tops.size()) - 1, static_cast<int>(bottoms.size()) - 1);
    for (int i = 0; i < limit; i += 2) {
        const RoomEditorOutlinePoint t0 = tops[i];
        const RoomEditorOutlinePoint t1 = tops[i + 1];
        const RoomEditorOutlinePoint b0 = bottoms[i];
        const RoomEditorOutlinePoint b1 = bottoms[i + 1];
        const Vector2 wPos((t0.point.x + t1.point.x) / 2, floorYMax);

        Handle<RoomEditorFloorVisual> visual = closestOld(oldFloorVisuals, wPos.x);
        if (!visual) {
            visual = SpawnFloorVisual(Vector3(wPos.x, floorYMax, 0));
        }
        if (visual) {
            oldFloorVisuals.erase(visual);
            _floor.currentFloorVisuals.insert(visual);
            visual->floorPaintId = t1.floorPaintId;
            setWorldPos(visual->owner(), Vector3(wPos.x, floorYMax, 0));
            visual->topPt().setPosition(Vector3(wPos.x, t1.point.y, 0));
            if (const auto paintable = visual->owner().GetProperty<PaintableUsingSpinePalette>()) {
                if (prevU && prevU->second != t1.floorPaintId) {
                    prevU = None;
                }
                const float uOff = prevU ? prevU->first : 0.f;
                if (wallEdit) {
                    const auto single = editor->settings().backing().singleColorPaintableAsset();
                    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : paintable->entries()) {
                        entry->tempOverlayRx.setValue(std::pair(single, Color(0.11f, 0.11f, 0.11f, 1)));
                        const Handle<Object> floorObject(_floor.owner());
                        _floor.subTracker.Track([entry, floorObject] {
                            if (floorObject && entry) {
                                entry->tempOverlayRx.setValue(None);
                            }
                        });
                    }
                }
                if (_floor.midX == NO_MID_X && t1.point.x < b1.point.x) {
                    _floor.midX = wPos.x;
                }
                for (const Handle<PaintableUsingSpinePaletteEntry>& entry : paintable->entries()) {
                    auto& vertices = entry->vertices();
                    const int half = static_cast<int>(vertices.size()) / 2;
                    for (int j = 0; j < half; ++j) {
                        const float t = half == 1 ? 1.f : static_cast<float>(j) / static_cast<float>(half - 1);
                        const auto r = [t](float from, float to) { return from + (to - from) * t; };
                        const float u = r(0, t1.point.x - t0.point.x) + uOff;
                        prevU = std::pair(u, t1.floorPaintId);
                        auto& bottom = vertices[j];
                        bottom.uvX = u;
                        bottom.uvY = 0.f;
                        bottom.transform().setPosition(Vector3(r(b0.point.x, b1.point.x), r(b0.point.y, b1.point.y),
                                                               bottom.transform().position().z));
                        auto& top = vertices[half + j];
                        top.uvX = u;
                        top.uvY = 2 * r(t0.point.y - b0.point.y, t1.point.y - b1.point.y);
                        top.transform().setPosition(Vector3(r(t0.point.x, t1.point.x), r(t0.point.y, t1.point.y),
                                                            top.transform().position().z));
                    }
                    paintable->ForceApplySameState(_commonArgs.bundleCache(), false, tracker);
                }
            }
        }

        Handle<RoomEditorFloorColliders> colliders = closestOld(oldFloorColliders, wPos.x);
        if (!colliders) {
            colliders = SpawnFloorColliders(Vector3(wPos.x, floorYMax, 0));
        }
        if (!colliders) {
            continue;
        }
        oldFloorColliders.erase(colliders);
        _floor.currentFloorColliders.insert(colliders);
        colliders->floorPaintId = t1.floorPaintId;
        InteractableObjectBaseInit& object = colliders->owner();
        setWorldPos(object, Vector3(wPos.x, floorYMax, 0));
        const auto toLocal = [&](Vector2 point) {
            return Vector2(object.transform().inverseTransformPoint(Vector3(point, 0)));
        };
        const std::array points{toLocal(t0.point), toLocal(t1.point), toLocal(b1.point), toLocal(b0.point)};
        colliders->SetPoints(points);
        colliders->maybeFloorVisual = visual;
        const Handle<InteractableObjectBaseInit> own(object);
        // The area's own surface, which its forwarder names, is the one that what stands on the area lands on; its
        // group is the floor's, not the area's.
        if (const Handle<SurfaceForwarder>& forwarder = colliders->surfaceForwarder()) {
            if (const Handle<Surface> surface = forwarder->GetProperty()) {
                floorSurfaces.insert(surface);
            }
        }
        RunActionOnThisAndAllSnappedObjectsRecursive(object, [&](InteractableObjectBaseInit& visited) {
            if (const auto surface = visited.GetProperty<Surface>()) {
                const Handle<IObjectGroup>& group = visited.objectGroupData();
                if (group && Handle(group->GetInit()) == own) {
                    floorSurfaces.insert(surface);
                }
            }
            return VisitResult::Continue;
        });
    }
    if (_floor.midX == NO_MID_X) {
        _floor.midX = 0.5f * (leftLimitX + rightLimitX);
    }
}

void RoomEditorWholeFloorRebuild::LinkPaintGroups() {
    struct PaintGroup {
        std::vector<Handle<PaintableUsingSpinePalette>> paintables;
        std::vector<Handle<RoomEditorPaintReceiver>> receivers;
    };
    OrderedMap<int, PaintGroup> wallGroups;
    OrderedMap<int, PaintGroup> floorGroups;
    for (const Handle<InteractableObjectBaseInit>& object : snappedObjects(_floor)) {
        Option<int> wallGroup;
        Option<int> floorGroup;
        if (const auto wall = object->GetProperty<RoomEditorWall>()) {
            wallGroup = ExtractWallPaintIdx(wall->wallPaintId.value());
        } else if (const auto side = object->GetProperty<RoomEditorWallSide>()) {
            if (const auto setting = side->wallPaintId()) {
                wallGroup = ExtractWallPaintIdx(*setting);
            }
        } else if (const auto colliders = object->GetProperty<RoomEditorFloorColliders>()) {
            floorGroup = colliders->floorPaintId;
        } else if (const auto visual = object->GetProperty<RoomEditorFloorVisual>()) {
            floorGroup = visual->floorPaintId;
        }
        if (wallGroup) {
            PaintGroup& group = wallGroups[*wallGroup];
            collectPaintables(*object, true, group.paintables, group.receivers);
        } else if (floorGroup) {
            PaintGroup& group = floorGroups[*floorGroup];
            collectPaintables(*object, false, group.paintables, group.receivers);
        }
    }
    const ITracker& tracker = _floor.owner().sceneObjectTracker();
    for (auto* groups : {&wallGroups, &floorGroups}) {
        for (auto& [key, group] : *groups) {
            OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, int> ids;
            std::vector<PaintableUsingSpinePalette::EntriesState> states;
            for (const auto& paintable : group.paintables) {
                states.push_back(*paintable->GetCurrentState(_commonArgs.bundleCache(), false, tracker));
                for (const auto& [assets, state] : states.back().states) {
                    if (!ids.find(assets)) {
                        ids[assets] = RoomEditorSettings::getNewPaintableSurfaceId();
                    }
                }
            }
            for (std::size_t p = 0; p < group.paintables.size(); ++p) {
                for (auto& [assets, state] : states[p].states) {
                    state.paintableIdx = *ids.find(assets);
                    state.paintEffectInitOpt = maybePaintableInit;
                }
                group.paintables[p]->SetStateAndApplyIfDifferent(
                    std::make_shared<const PaintableUsingSpinePalette::EntriesState>(std::move(states[p])), false,
                    tracker);
            }
            for (const auto& receiver : group.receivers) {
                receiver->additionalAffectedPaintables.clear();
                for (const auto& paintable : group.paintables) {
                    receiver->AddAdditionalPaintableReference(*paintable);
                }
            }
        }
    }
}

// Pass 3: the rooms and the hand-over

float RoomEditorWholeFloorRebuild::BackgroundCenterOffsetX(float leftLimitX, float rightLimitX, float backgroundX) {
    return 0.5f * (leftLimitX + rightLimitX) - backgroundX;
}

void RoomEditorWholeFloorRebuild::RoomsAndHandOver() {
    WireRooms();
    RemoveWhatWasNotReused();
    PrepareFloorSurfaces();
    KeepHangingsClearOfFixtures();
    LetLooseObjectsFall();
    HandOver();
}

void RoomEditorWholeFloorRebuild::WireRooms() {
    const ITracker& tracker = _floor.subTracker;
    const CommonArgs commonArgs = _commonArgs;
    const Handle<RoomEditorSettingsInit>& settings = _commonArgs.initParameters->roomEditorSettings;
    std::vector<Handle<ToggleClickable>> wholeFloorSwitches;
    const RxRef<bool> lightIsOnWholeFloorRx(false);

    const auto switchOf = [](const Handle<ToggleClickable>& toggle) {
        const auto state = toggle->maybeToggleState().value();
        return state ? state->enabled : false;
    };
    // The switches of one light follow it, a moment after it changes.
    const auto follow = [&](const RxRef<bool>& light, const Handle<ToggleClickable>& toggle) {
        toggle->maybeToggleState().Subscribe(tracker, [light](const Option<IsToggleableEnabledCondition>& state) {
            if (state) {
                light.setValue(state->enabled);
            }
        });
        light.SubscribeWithSubTrackerWithoutEmit(tracker, [toggle, commonArgs](bool on, const ITracker& whileSo) {
            ASync::WithDelayTracked(
                0.1f,
                [toggle, commonArgs, on] {
                    if (toggle && commonArgs) {
                        toggle->ChangeStateTo(on, *commonArgs, true, false).forget();
                    }
                },
                whileSo);
        });
    };
    const auto collectToggles = [](InteractableObjectBaseInit& object, std::vector<Handle<ToggleClickable>>& into) {
        RunActionOnThisAndAllSnappedObjectsRecursive(object, [&](InteractableObjectBaseInit& visited) {
            if (const auto toggle = visited.GetProperty<ToggleClickable>()) {
                into.push_back(toggle);
            }
            return VisitResult::Continue;
        });
    };

    const auto isSwitch = [&settings](const InteractableObjectBaseInit& object) {
        const auto address = object.maybeTemplateAddress();
        return object.objectId().AsSpawnableObjectId().isSome() && address && settings &&
               (settings->lightSwitchesAddresses.contains(*address) ||
                settings->lightSwitchesForWholeFloorAddresses.contains(*address));
    };
    // The switch visitor: a room's switch goes to the room, the floor's to the floor.
    const auto addSwitch = [&](InteractableObjectBaseInit& visited, std::vector<Handle<ToggleClickable>>& room) {
        if (!isSwitch(visited)) {
            return;
        }
        const TemplateAddress address = *visited.maybeTemplateAddress();
        if (settings->lightSwitchesAddresses.contains(address)) {
            collectToggles(visited, room);
        }
        if (settings->lightSwitchesForWholeFloorAddresses.contains(address)) {
            collectToggles(visited, wholeFloorSwitches);
        }
    };
    // A switch need not hang on a wall: one let go away from every wall drops to the floor in front of it, and a child
    // may set one on a table. It is the switch of the room that it stands in, by its own place, and of one room only,
    // the first that reaches it; found only on the walls, it clicked off in a room that stayed lit.
    std::vector<Handle<InteractableObjectBaseInit>> switchesStanding;
    for (const Handle<Surface>& surface : floorSurfaces) {
        if (!surface) {
            continue;
        }
        for (const Handle<InteractableObjectBaseInit>& object : surface->currentlySnapped().value()) {
            if (object) {
                RunActionOnThisAndAllSnappedObjectsRecursive(*object, [&](InteractableObjectBaseInit& visited) {
                    if (isSwitch(visited)) {
                        switchesStanding.emplace_back(visited);
                    }
                    return VisitResult::Continue;
                });
            }
        }
    }
    std::unordered_set<Handle<InteractableObjectBaseInit>> claimed;

    for (std::size_t i = 1; i < roomBoundaries.size(); ++i) {
        const RoomEditorWallEdge& l = roomBoundaries[i - 1];
        const RoomEditorWallEdge& r = roomBoundaries[i];
        const Vector2 wPos((l.third.x + r.third.x) / 2, floorYMax);
        std::vector<Handle<ToggleClickable>> roomSwitches;
        bool lit = true;
        for (const Handle<InteractableObjectBaseInit>& object : snappedObjects(_floor)) {
            const float x = worldPos(*object).x;
            const auto wall = object->GetProperty<RoomEditorWall>();
            if (!wall) {
                continue;
            }
            // The walls where the room ends stand on its edges, and so in this room and in the one beside it. Their
            // places and the edges are reckoned apart, and differ in the last digits as the walls are stretched and
            // reloaded, so they are known by who they are: by place alone such a wall would fall in one room now and
            // in the other after a reload, and take its darkness with it.
            const bool bounds = wall == l.wall || wall == r.wall;
            if (!bounds && (x < l.third.x || x > r.third.x)) {
                continue;
            }
            if (!wall->enabledRx.value()) {
                lit = false;
                break;
            }
            RunActionOnThisAndAllSnappedObjectsRecursive(*object, [&](InteractableObjectBaseInit& visited) {
                addSwitch(visited, roomSwitches);
                return VisitResult::Continue;
            });
        }
        if (!lit) {
            // A room with a wall switched off gets neither lights nor darkness.
            continue;
        }
        for (const Handle<InteractableObjectBaseInit>& standing : switchesStanding) {
            if (standing && !claimed.contains(standing)) {
                if (const float x = worldPos(*standing).x; l.third.x <= x && x <= r.third.x) {
                    claimed.insert(standing);
                    addSwitch(*standing, roomSwitches);
                }
            }
        }
        const RxRef<bool> lightIsOnIndividualRx(roomSwitches.empty() ? true : switchOf(roomSwitches.front()));
        for (const Handle<ToggleClickable>& toggle : roomSwitches) {
            follow(lightIsOnIndividualRx, toggle);
        }

        Handle<RoomEditorDarknessOverlay> overlay = closestOld(oldDarknessOverlays, wPos.x);
        if (!overlay) {
            overlay = SpawnDarknessOverlay(Vector3(wPos.x, floorYMax, 0));
        }
        if (!overlay) {
            continue;
        }
        oldDarknessOverlays.erase(overlay);
        _floor.currentDarknessOverlays.insert(overlay);
        setWorldPos(overlay->owner(), Vector3(wPos.x, floorYMax, 0));
        overlay->bottomLeft().setPosition(Vector3(l.second, 0));
        overlay->bottomRight().setPosition(Vector3(r.second, 0));
        overlay->topLeft().setPosition(Vector3(l.third.x, floorYMax, 0));
        overlay->topRight().setPosition(Vector3(r.third.x, floorYMax, 0));
        overlay->midLeft().setPosition(Vector3(l.third, 0));
        overlay->midRight().setPosition(Vector3(r.third, 0));
        overlay->polygonBuilder().ForceUpdate();
        Zip(lightIsOnIndividualRx, _commonArgs.roomEditorIsOpenRx(), lightIsOnWholeFloorRx,
            [](bool roomLit, bool editorOpen, bool floorLit) { return !(editorOpen || (roomLit && floorLit)); })
            .Subscribe(tracker, [overlay](bool dark) {
                if (overlay && overlay->hasOwner() && !overlay->owner().wasDestroyed()) {
                    overlay->owner().getTransform().sceneObject().setActive(dark);
                }
            });
    }

    lightIsOnWholeFloorRx.setValue(wholeFloorSwitches.empty() ? true : switchOf(wholeFloorSwitches.front()));
    for (const Handle<ToggleClickable>& toggle : wholeFloorSwitches) {
        follow(lightIsOnWholeFloorRx, toggle);
    }
}

void RoomEditorWholeFloorRebuild::RemoveWhatWasNotReused() {
    const auto remove = [&]<class T>(OrderedSet<Handle<T>>& old, OrderedSet<Handle<T>>& current) {
        for (const Handle<T>& item : old) {
            current.erase(item);
            if (!item || !item->hasOwner()) {
                continue;
            }
            InteractableObjectBaseInit& object = item->owner();
            if (object.wasDestroyed()) {
                continue;
            }
            SnappingExts::GetAllSnappedObjectsAndUnsnapThem(object, looseObjects, true);
            SnappingExts::UnsnapThisFromEverything(object, false, true);
            Spawning::Destroy(object, *_commonArgs.resolver, Spawning::DeletePurpose::ForceDestroy, 0, 0);
        }
        old.clear();
    };
    remove(oldFloorColliders, _floor.currentFloorColliders);
    remove(oldFloorVisuals, _floor.currentFloorVisuals);
    remove(oldFloorSeparators, _floor.currentFloorSeparators);
    remove(oldDarknessOverlays, _floor.currentDarknessOverlays);
}

namespace {

/// How far beyond a border of the storey, and above and below it, what is kept out of there reaches.
constexpr float BEYOND_THE_BORDER = 200;
/// The widest step of those that a roof's slope is kept clear by, along its diagonal.
constexpr float SLOPE_STEP = 0.2f;

/// One of the narrow upright steps under a roof's slope by which it is kept clear of: from `from` to `until` along the
/// floor, reaching down to `bottom`, where the slope's diagonal lies lowest over it, and up to `top`.
struct SlopeStep {
    Transform* slope;
    /// The slope falls towards the floor's left end, as the left one does.
    bool fallsToTheLeft;
    float from;
    float until;
    float bottom;
    float top;
};

/// The steps under each of the roof's `slopes` that is drawn, inner corner to the floor's end; `middle` is the middle
/// of the storey, where the slopes rise from either end towards.
std::vector<SlopeStep> stepsUnder(const std::vector<Handle<SpriteRenderer>>& slopes, float middle,
                                  float widest = SLOPE_STEP) {
    std::vector<SlopeStep> steps;
    for (const Handle<SpriteRenderer>& slope : slopes) {
        if (!slope || !slope->isActiveAndEnabled()) {
            continue;
        }
        const Rect drawn = slope->bounds().rect();
        if (drawn.width <= 0 || drawn.height <= 0) {
            continue;
        }
        // Its top corner nearer the floor's middle, from which the diagonal falls to the floor's end.
        const float inner = drawn.center().x < middle ? drawn.xMax() : drawn.xMin();
        const int count = std::clamp(static_cast<int>(std::ceil(drawn.width / widest)), 1, 64 * 4);
        const float width = drawn.width / static_cast<float>(count);
        for (int step = 0; step < count; ++step) {
            const float from = drawn.xMin() + width * static_cast<float>(step);
            const float until = from + width;
            const float farthest = std::max(std::abs(from - inner), std::abs(until - inner)) / drawn.width;
            steps.push_back({&slope->transform(), inner == drawn.xMax(), from, until,
                             drawn.yMax() - std::min(farthest, 1.f) * drawn.height, drawn.yMax()});
        }
    }
    return steps;
}

/// What hangs on a wall keeps between the storey's borders, between which the view rests in play, and out from
/// behind the roof's `slopes`: a picture hung near the attic's left end stood partly behind the slope there, where a
/// child found only the rest of it. The borders are read anew each time, as they follow the chain's ends. A slope is
/// kept clear of by narrow upright steps under its diagonal, each reaching down to where the diagonal lies lowest
/// over it.
void keepWithinTheStorey(const Handle<Floor>& storey, const std::vector<Handle<SpriteRenderer>>& slopes,
                         std::vector<Cutout>& results) {
    if (!storey) {
        return;
    }
    const FloorBorders& borders = storey->floorBorders();
    if (!borders.leftBorder || !borders.rightBorder) {
        return;
    }
    const Vector2 left = XY(borders.leftBorder->position());
    const Vector2 right = XY(borders.rightBorder->position());
    const Vector2 beyond(BEYOND_THE_BORDER, 2 * BEYOND_THE_BORDER);
    results.push_back(Cutout::Right(
        CutoutEntry{*borders.leftBorder, left - Vector2(BEYOND_THE_BORDER / 2, 0), beyond, Vector2(0, 0)}));
    results.push_back(Cutout::Right(
        CutoutEntry{*borders.rightBorder, right + Vector2(BEYOND_THE_BORDER / 2, 0), beyond, Vector2(0, 0)}));
    for (const SlopeStep& step : stepsUnder(slopes, (left.x + right.x) / 2)) {
        const Vector2 size(step.until - step.from, step.top - step.bottom);
        results.push_back(Cutout::Right(CutoutEntry{
            *step.slope, Vector2((step.from + step.until) / 2, step.bottom + size.y / 2), size, Vector2(0, 0)}));
    }
}

/// Whether a thing of this kind stands on the floor against the wall, as furniture and appliances do, and is drawn
/// in front of the wall up to its top.
bool standsAtTheWallsFoot(SurfaceCutoutsBehavior behavior) {
    return behavior == SurfaceCutoutsBehavior::ItemsLikeBigFurniture ||
           behavior == SurfaceCutoutsBehavior::ItemsLikeSmallAppliences;
}

/// The widest step under a slope that what stands at the wall's foot keeps clear of: narrower than the steps that
/// what hangs keeps clear of, since the tent at the left end of Home's attic stands with its poles up to the slope's
/// edge, which wider steps took for reaching over it.
constexpr float FINE_SLOPE_STEP = 0.05f;
/// What reaches less than this far over a slope's edge, which is drawn as a light strip along its beam, touches it.
constexpr float SLOPE_GRAZE = 0.05f;
/// How wide the columns are, and how high the rows, in which a thing is looked at for how high it is drawn.
constexpr float DRAWN_COLUMN = 0.1f;
constexpr float DRAWN_ROW = 0.05f;

/// How high a thing is drawn above the bottom of its box, column by column across it, from the middle of its box.
struct DrawnColumn {
    float fromMiddle;
    float height;
};

/// The columns of `droppable` by its pictures, where it is known: the tent rises to its poles in the middle, while its
/// box is as high at its sides. None where it is known and draws nothing now, as far along the floor from the view,
/// where it is switched off until the view comes near, and a place found for it by its box would move the tent out of
/// its corner as the attic opens. Else the box's own, as high as the box across it.
std::vector<DrawnColumn> drawnColumnsOf(const Droppable& droppable) {
    std::vector<DrawnColumn> columns;
    if (droppable.object) {
        const InteractableObjectBaseInit& thing = *droppable.object;
        const Rect box = thing.currentSortingData().ToBounds(thing.transform()).rect();
        // Its sprites, which are drawn by their outlines; a painted mesh, as the tent's canvas, is filled across its
        // whole quad as far as the pictures know, though the sprite over it draws its edge.
        std::vector<const engine::Renderer*> pictures;
        for (const engine::Renderer* picture : PicturesOf(thing.sceneObject())) {
            if (dynamic_cast<const SpriteRenderer*>(picture)) {
                pictures.push_back(picture);
            }
        }
        for (float x = box.xMin() + DRAWN_COLUMN / 2; x < box.xMax(); x += DRAWN_COLUMN) {
            for (float y = box.yMax(); y > box.yMin(); y -= DRAWN_ROW) {
                if (std::ranges::any_of(pictures, [&](const engine::Renderer* picture) {
                        return picture && picture->hidesAt(Vector2(x, y));
                    })) {
                    columns.push_back({x - box.center().x, y - box.yMin()});
                    break;
                }
            }
        }
        return columns;
    }
    for (const float side : {-1.f, 1.f}) {
        columns.push_back({side * std::max(0.f, droppable.size.x - DRAWN_COLUMN) / 2, droppable.size.y});
    }
    return columns;
}

/// What stands on the floor at the foot of the wall keeps what it draws out from under the roof's `slopes`, where it
/// was drawn over the roof: the standing mirror at the right end of Home's attic reached up over the slope's beam, and
/// a wardrobe let go at either end stood with its top over the tiles. Its footprint keeps out of the place where any
/// column of it would reach over a step under a slope, and the steps beyond it towards the floor's end, where the
/// slope comes lower still; of those places only the ones that no other takes in are kept.
CollectSurfaceCutouts keepUnderTheSlopes(const Handle<Floor>& storey,
                                         const std::vector<Handle<SpriteRenderer>>& slopes) {
    return [storey, slopes](const Droppable& droppable, std::vector<Cutout>& results) {
        if (!storey || slopes.empty() || !standsAtTheWallsFoot(droppable.behavior)) {
            return;
        }
        const FloorBorders& borders = storey->floorBorders();
        if (!borders.leftBorder || !borders.rightBorder) {
            return;
        }
        const float middle = (borders.leftBorder->position().x + borders.rightBorder->position().x) / 2;
        const float footprint = droppable.footprintWidth.GetOrElse(droppable.size.x);
        const std::vector<DrawnColumn> columns = drawnColumnsOf(droppable);
        for (const bool toTheLeft : {true, false}) {
            // Each place as where its inner edge lies along the floor, and how low its footprint's top may come.
            std::vector<std::tuple<float, float, Transform*>> places;
            for (const SlopeStep& step : stepsUnder(slopes, middle, FINE_SLOPE_STEP)) {
                if (step.fallsToTheLeft != toTheLeft) {
                    continue;
                }
                for (const DrawnColumn& column : columns) {
                    const float edge = toTheLeft ? step.until - footprint / 2 - column.fromMiddle + DRAWN_COLUMN / 2
                                                 : step.from + footprint / 2 - column.fromMiddle - DRAWN_COLUMN / 2;
                    places.emplace_back(edge, step.bottom - column.height + droppable.depth + SLOPE_GRAZE, step.slope);
                }
            }
            // Nearest the floor's middle first.
            std::ranges::sort(places, [toTheLeft](const auto& a, const auto& b) {
                return toTheLeft ? std::get<0>(a) > std::get<0>(b) : std::get<0>(a) < std::get<0>(b);
            });
            float lowest = std::numeric_limits<float>::max();
            for (const auto& [edge, low, slope] : places) {
                if (low >= lowest) {
                    continue;
                }
                lowest = low;
                const Vector2 size(BEYOND_THE_BORDER, BEYOND_THE_BORDER);
                const float x = toTheLeft ? edge - size.x / 2 : edge + size.x / 2;
                results.push_back(
                    Cutout::Right(CutoutEntry{*slope, Vector2(x, low + size.y / 2), size, Vector2(0, 0)}));
            }
        }
    };
}

} // namespace

/// How far the middle of what hangs on a wall keeps out from under the HUD's fixed buttons and parts.
constexpr float MIDDLE_CLEAR_OF_THE_HUD = 0.1f;

void RoomEditorWholeFloorRebuild::KeepHangingsClearOfFixtures() {
    // The fixed pieces stand or hang in front of the wall, and so does what stands on them or in them: their boxes
    // are what they draw there.
    std::vector<Handle<InteractableObjectBaseInit>> fixtures;
    if (_floor._fixtures) {
        for (const InteractableObjectHolder* fixture :
             _floor._fixtures->sceneObject().componentsInChildren<InteractableObjectHolder>()) {
            if (const Handle<InteractableObjectBaseInit>& init = fixture->interactableObject().init()) {
                fixtures.push_back(init);
            }
        }
    }
    const std::vector<Handle<SpriteRenderer>> trims = _floor._alongTheCeiling;
    const std::vector<Handle<SpriteRenderer>> slopes = _floor._roofSlopes;
    const Handle<Floor> storey = _floor._floor;
    const auto collectFor = [fixtures, trims, slopes, storey](bool belowTheTrim) -> CollectSurfaceCutouts {
        return [fixtures, trims, slopes, storey, belowTheTrim](const Droppable&, std::vector<Cutout>& results) {
            // What hangs from the ceiling keeps its height, its ropes reaching up behind a slope as behind the trim.
            keepWithinTheStorey(storey, belowTheTrim ? slopes : std::vector<Handle<SpriteRenderer>>(), results);
            std::unordered_set<const InteractableObjectBaseInit*> seen;
            const ObjectVisitor add = [&](InteractableObjectBaseInit& piece) {
                const SortingData& box = piece.currentSortingData();
                const Vector2 size = box.collisionSize2D();
                if (seen.insert(&piece).second && size.x > 0 && size.y > 0) {
                    results.push_back(Cutout::Right(CutoutEntry{piece.getTransform(), piece.position2D(), size,
                                                                box.localCollisionCenterOffset2D()}));
                }
                return VisitResult::Continue;
            };
            for (const Handle<InteractableObjectBaseInit>& fixture : fixtures) {
                if (fixture) {
                    RunActionOnThisAndAllSnappedObjectsRecursive(*fixture, add);
                }
            }
            if (!belowTheTrim) {
                return;
            }
            // Where the trim is drawn now: the chain may have laid it out anew since.
            for (const Handle<SpriteRenderer>& trim : trims) {
                if (!trim || !trim->isActiveAndEnabled()) {
                    continue;
                }
                const Bounds drawn = trim->localBounds();
                Transform& place = trim->transform();
                const Vector2 a = XY(place.transformPoint(drawn.min()));
                const Vector2 b = XY(place.transformPoint(drawn.max()));
                const Vector2 size = glm::abs(b - a);
                if (size.x > 0 && size.y > 0) {
                    const Vector2 at = XY(place.position());
                    results.push_back(Cutout::Right(CutoutEntry{place, at, size, (a + b) / 2.f - at}));
                }
            }
        };
    };
    const CollectSurfaceCutouts onTheWall = collectFor(true);
    const CollectSurfaceCutouts fromTheCeiling = collectFor(false);
    // Where the HUD's buttons and its parts fixed over the world in play hide the walls for good, as Home's gift bar
    // hides the top of the kitchen's wall with the view at the floor's left end, a finger in play finds them and not
    // what hangs there: a clock hung there in the room editor, which hides them, came to lie wholly under the bar. What
    // hangs keeps its middle out from under each, so that more than half of it shows beside it and it is not carried
    // far from where it was let go for the sake of a sliver; what is more than twice as wide or high as one of them
    // shows beside it wherever it hangs.
    const CommonArgs commonArgs = _commonArgs;
    const CollectSurfaceCutouts underTheHud = [commonArgs, storey](const Droppable& droppable,
                                                                   std::vector<Cutout>& results) {
        if (!storey || !storey->floorBorders().leftBorder) {
            return;
        }
        Transform& anchor = *storey->floorBorders().leftBorder;
        for (const MinMaxVector2& part : hiddenUnderTheFixedButtons(commonArgs)) {
            const Vector2 size = part.max - part.min;
            if (size.x <= 0 || size.y <= 0 || droppable.size.x > 2 * size.x || droppable.size.y > 2 * size.y) {
                continue;
            }
            const Vector2 inset =
                glm::clamp(droppable.size / 2.f - Vector2(MIDDLE_CLEAR_OF_THE_HUD), Vector2(0), size * 0.45f);
            results.push_back(
                Cutout::Right(CutoutEntry{anchor, (part.min + part.max) / 2.f, size - 2.f * inset, Vector2(0, 0)}));
        }
    };
    for (const ChainElement& element : walls) {
        const RoomEditorChainWall* chainWall = element.ifLeft();
        const Handle<SnapperHolderForwarder> forwarder =
            chainWall && chainWall->wall ? chainWall->wall->snapperHolderForwarder() : nullptr;
        const Handle<ICustomSnapperHolder> holder = forwarder ? forwarder->GetProperty() : nullptr;
        if (!holder) {
            continue;
        }
        // What hangs on the wall already, on it or from the ceiling, where there is room beside it: a picture let go
        // over another, or pushed aside by a fixed piece onto a clock, hangs beside them instead.
        const CollectSurfaceCutouts hungThere = [holder](const Droppable&, std::vector<Cutout>& results) {
            if (!holder) {
                return;
            }
            for (const SnappedState& state : holder->currentlySnapped().value()) {
                const Handle<InteractableObjectBaseInit>& hung = state.holderData.snapperObject;
                if (!hung ||
                    !state.holderData.resolvedPair.customSnapAnimation().as<MoveToFitColliderWithCutoutsAnimation>()) {
                    continue;
                }
                const SortingData& box = hung->currentSortingData();
                if (box.collisionSize2D().x > 0 && box.collisionSize2D().y > 0) {
                    results.push_back(
                        Cutout::Right(CutoutEntry{hung->getTransform(), hung->position2D(), box.collisionSize2D(),
                                                  box.localCollisionCenterOffset2D()}));
                }
            }
        };
        for (const auto& [snapType, holderType] : holder->snapTypeTables().defaultTypes) {
            if (const auto fit = holderType
                                     ? holderType->customSnapAnimation().as<MoveToFitColliderWithCutoutsAnimation>()
                                     : nullptr) {
                const bool hangsFromTheCeiling =
                    snapType && std::ranges::find(_floor._ceilingTypes, snapType) != _floor._ceilingTypes.end();
                fit->getCutoutsList = hangsFromTheCeiling ? fromTheCeiling : onTheWall;
                fit->getCutoutsToAvoidWherePossible = hungThere;
                fit->getCutoutsToKeepInSight = underTheHud;
            }
        }
    }
}

void RoomEditorWholeFloorRebuild::PrepareFloorSurfaces() {
    std::vector<Handle<Surface>> ordered;
    for (const Handle<Surface>& surface : floorSurfaces) {
        if (surface) {
            ordered.push_back(surface);
        }
    }
    std::ranges::stable_sort(
        ordered, {}, [](const Handle<Surface>& surface) { return surface->owner().getTransform().position2D().x; });
    const Handle<Surface> ground = _floor._ground ? _floor._ground->GetProperty() : Handle<Surface>();
    std::vector<Cutout> areas = allNonSkewedWallColliders;
    if (_floor._fixtures) {
        for (const InteractableObjectHolder* fixture :
             _floor._fixtures->sceneObject().componentsInChildren<InteractableObjectHolder>()) {
            for (const Handle<Collider>& collider : fixture->interactableObject().additionalCutoutColliders()) {
                const Cutout cutout = Cutout::Left(collider);
                if (collider &&
                    std::ranges::none_of(areas, [&](const Cutout& known) { return sameCutout(known, cutout); })) {
                    areas.push_back(cutout);
                }
            }
        }
    }
    for (const Handle<Surface>& surface : floorSurfaces) {
        if (!surface) {
            continue;
        }
        const auto at = std::ranges::find(ordered, surface) - ordered.begin();
        std::vector<Handle<Surface>> neighbours{surface};
        if (at > 0) {
            neighbours.push_back(ordered[at - 1]);
        }
        if (at + 1 < static_cast<std::ptrdiff_t>(ordered.size())) {
            neighbours.push_back(ordered[at + 1]);
        }
        // What stands on the storey's own ground stands on the floor too, and the area keeps clear of it as well.
        if (ground && ground != surface) {
            neighbours.push_back(ground);
        }
        const Bounds bounds = surface->cachedCollider().bounds();
        std::vector<Cutout> extra;
        for (const Cutout& cutout : areas) {
            const auto [from, until] = extentOf(cutout);
            if (!(until < bounds.min().x - REUSE_DISTANCE || from > bounds.max().x + REUSE_DISTANCE)) {
                extra.push_back(cutout);
            }
        }
        surface->setClampYForCutouts(
            MinMaxFloat(floorYMin + _floor._offsetForPlacingObjectFromScreenBottomEdge, floorYMax));
        surface->setSurfacesToConsiderForCutouts(std::move(neighbours));
        surface->setAdditionalCutoutColliders(std::move(extra));
        surface->setCutoutsBySize(keepUnderTheSlopes(_floor._floor, _floor._roofSlopes));
    }
}

void RoomEditorWholeFloorRebuild::LetLooseObjectsFall() {
    const auto fall = [&] {
        for (const Handle<InteractableObjectBaseInit>& object : looseObjects) {
            if (object && !object->wasDestroyed()) {
                object->TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
            }
        }
    };
    // The floor's rooms are not handed over yet, and a sort now would lay out its walls and separators half made.
    if (const Handle<SortingManager>& sorting = _commonArgs.sortingManager) {
        sorting->KeepingTheOrderWhile(fall);
    } else {
        fall();
    }
}

void RoomEditorWholeFloorRebuild::HandOver() {
    try {
        if (_floor._midButtonX) {
            Transform& button = _floor._midButtonX->transform();
            button.setPosition(WithX(button.position(), _floor.midX));
        }
        _floor.CalcCommonSortingStuff(false);
        if (const auto& data = _floor.dataForSorting; data && data->bgOpt && !data->bgOpt->wasDestroyed()) {
            // The background's box covers the floor's: the offset goes from the background to the middle of the
            // limits, so that the box lies over the floor and not as far beside it.
            InteractableObjectBaseInit& background = *data->bgOpt;
            SortingData& footprint = house::footprintOf(background);
            footprint.setCollisionSize2D(Vector2(std::abs(leftLimitX - rightLimitX), std::abs(maxFloorHeight)));
            const Vector3 offset = footprint.localCollisionCenterOffset();
            footprint.setLocalCollisionCenterOffset(
                Vector3(BackgroundCenterOffsetX(leftLimitX, rightLimitX, worldPos(background).x), offset.y, offset.z));
            if (const auto& follow = roomEditorRoomParts().afterBackgroundFootprint) {
                follow(background);
            }
        }
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    if (_floor._betweenFloorsVisualsButtonMinX && _floor._betweenFloorsVisualsButtonMaxX) {
        const float minX = _floor._betweenFloorsVisualsButtonMinX->transform().position().x;
        const float maxX = _floor._betweenFloorsVisualsButtonMaxX->transform().position().x;
        for (const Handle<SpriteRenderer>& sprite : _floor._betweenFloorsVisuals) {
            if (!sprite) {
                continue;
            }
            Transform& transform = sprite->transform();
            transform.setPosition(WithX(transform.position(), 0.5f * (minX + maxX)));
            // The distance between the two handles, whichever way round they stand.
            sprite->setSize(Vector2(std::abs(maxX - minX), sprite->size().y));
        }
    }
    _commonArgs.ScheduleSceneSort();
}

} // namespace dv::game
