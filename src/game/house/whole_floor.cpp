#include "game/house/whole_floor.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ray_caster.h"
#include "game/camera/camera_controller.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/house/room_items.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/house/whole_floor_rebuild.h"
#include "game/house/whole_floor_sorting.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/room_editor/floor_preset.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper_holder.h"
#include "game/surfaces/surface.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "services/bundles/bundle_cache.h"

#include <cmath>

namespace dv::game {
namespace {

constexpr auto PIVOT_KEY = "x";
constexpr auto LEFT_LIMIT_KEY = "clx";
constexpr auto RIGHT_LIMIT_KEY = "crx";
constexpr auto HOLDER_KEY = "sh";
constexpr auto PRESETS_KEY = "fp";
constexpr auto BETWEEN_FLOORS_MIN_KEY = "bfv1";
constexpr auto BETWEEN_FLOORS_MAX_KEY = "bfv2";
constexpr auto CARRIED_PIECES_KEY = "cw";
constexpr auto PUT_AWAY_KEY = "cwa";
constexpr auto CHAIN_ENDS_KEY = "ce";
/// Further from a storey's middle than this, no piece of it stands.
constexpr float MAX_PIECE_X = 1000;
/// No floor reaches this far, however many walls its chain has; its pivot, its limits and its handles lie within.
constexpr double MAX_FLOOR_X = 100000;
/// While walls are edited, the view may go this far beyond each limit.
constexpr float EDITING_REACH = 100;
/// A new floor's wall chain starts this far right of its left end.
constexpr float DEFAULT_PIVOT_OFFSET = 2;

/// A place that no floor can have, as a damaged record may give, reads as if the record had none: a pivot far out
/// of reach laid the walls out where no view could go, and one past what a float holds left the floor without floor
/// areas or a place in the drawing, after every restart, since the next save wrote it back. A value of another kind
/// would have given up the whole location's file for a single number.
float numberOr(const Json& obj, const char* key, float fallback) {
    const Json* found = obj.find(key);
    if (!found || !found->isNumber()) {
        return fallback;
    }
    const double value = found->asDouble();
    return std::isfinite(value) && std::abs(value) <= MAX_FLOOR_X ? static_cast<float>(value) : fallback;
}

void setWorldX(Transform& transform, float x) {
    transform.setPosition(WithX(transform.position(), x));
}

void setWorldX(const Handle<kit::UIButton>& button, float x) {
    if (button) {
        setWorldX(button->transform(), x);
    }
}

float worldX(const Handle<kit::UIButton>& button) {
    return button ? button->transform().position().x : 0;
}

void show(const Handle<kit::UIButton>& button, bool visible) {
    if (button) {
        button->sceneObject().setActive(visible);
    }
}

void show(const Handle<Transform>& transform, bool visible) {
    if (transform) {
        transform->sceneObject().setActive(visible);
    }
}

} // namespace

void RoomEditorWholeFloor::describe(TypeBuilder<RoomEditorWholeFloor>& type) {
    type.field("_snapperHolder", &RoomEditorWholeFloor::_snapperHolder).notNull();
    type.field("_ceilingTypes", &RoomEditorWholeFloor::_ceilingTypes).notNull();
    type.field("_posterTypes", &RoomEditorWholeFloor::_posterTypes).notNull();
    type.field("_floor", &RoomEditorWholeFloor::_floor).notNull();
    type.field("_betweenFloorsVisuals", &RoomEditorWholeFloor::_betweenFloorsVisuals).notNull();
    type.field("_defaultPaints", &RoomEditorWholeFloor::_defaultPaints);
    type.field("_leftSideCameraMarker", &RoomEditorWholeFloor::_leftSideCameraMarker);
    type.field("_rightSideCameraMarker", &RoomEditorWholeFloor::_rightSideCameraMarker);
    type.field("_mainPivotButton", &RoomEditorWholeFloor::_mainPivotButton);
    type.field("_leftSideCameraLimitButton", &RoomEditorWholeFloor::_leftSideCameraLimitButton);
    type.field("_rightSideCameraLimitButton", &RoomEditorWholeFloor::_rightSideCameraLimitButton);
    type.field("_midButtonX", &RoomEditorWholeFloor::_midButtonX);
    type.field("_betweenFloorsVisualsButtonMinX", &RoomEditorWholeFloor::_betweenFloorsVisualsButtonMinX);
    type.field("_betweenFloorsVisualsButtonMaxX", &RoomEditorWholeFloor::_betweenFloorsVisualsButtonMaxX);
    type.field("_graphicRaycaster", &RoomEditorWholeFloor::_graphicRaycaster);
    type.field("_wallTemplate", &RoomEditorWholeFloor::_wallTemplate).address();
    type.field("_sideWallTemplate", &RoomEditorWholeFloor::_sideWallTemplate).address();
    type.field("_floorVisualTemplate", &RoomEditorWholeFloor::_floorVisualTemplate).address();
    type.field("_floorSeparatorTemplate", &RoomEditorWholeFloor::_floorSeparatorTemplate).address();
    type.field("_floorCollidersTemplate", &RoomEditorWholeFloor::_floorCollidersTemplate).address();
    type.field("_darknessOverlayTemplate", &RoomEditorWholeFloor::_darknessOverlayTemplate).address();
    type.field("_smallObjectVerticalSizeThreshold", &RoomEditorWholeFloor::_smallObjectVerticalSizeThreshold);
    type.field("_offsetForPlacingObjectFromScreenBottomEdge",
               &RoomEditorWholeFloor::_offsetForPlacingObjectFromScreenBottomEdge);
    type.field("_topLeft", &RoomEditorWholeFloor::_topLeft).notNull();
    type.field("_topRight", &RoomEditorWholeFloor::_topRight).notNull();
    type.field("_bottomLeft", &RoomEditorWholeFloor::_bottomLeft).notNull();
    type.field("_bottomRight", &RoomEditorWholeFloor::_bottomRight);
    type.field("_floorItemsSortedWith", &RoomEditorWholeFloor::_floorItemsSortedWith);
    type.field("_ground", &RoomEditorWholeFloor::_ground);
    type.field("_wallFixtures", &RoomEditorWholeFloor::_wallFixtures);
    type.field("_fixtures", &RoomEditorWholeFloor::_fixtures);
    type.field("_carriedByWalls", &RoomEditorWholeFloor::_carriedByWalls).notNull();
    type.field("_ownLiftWidth", &RoomEditorWholeFloor::_ownLiftWidth);
    type.field("_leftEnds", &RoomEditorWholeFloor::_leftEnds).notNull();
    type.field("_rightEnds", &RoomEditorWholeFloor::_rightEnds).notNull();
    type.field("_acrossTheChain", &RoomEditorWholeFloor::_acrossTheChain).notNull();
    type.field("_alongTheCeiling", &RoomEditorWholeFloor::_alongTheCeiling).notNull();
    type.field("_roofSlopes", &RoomEditorWholeFloor::_roofSlopes).notNull();
}

RoomEditorWholeFloor::RoomEditorWholeFloor() : _snapperHolder(makeOwned<SnapperHolder>()) {
    subTracker.SetCallerInfo(std::source_location::current());
}

RoomEditorWholeFloor::~RoomEditorWholeFloor() = default;

// Life cycle

void RoomEditorWholeFloor::Initialize(InteractableObjectBaseInit& init) {
    _snapperHolder->initializeFor(init);
    const FloorBorders& borders = _floor->floorBorders();
    cameraLeftLimitX.setValue(borders.leftEnd->position().x);
    cameraRightLimitX.setValue(borders.rightEnd->position().x);
    floorStartX.setValue(cameraLeftLimitX.value() + DEFAULT_PIVOT_OFFSET);
    _limitsPastTheChain = {cameraLeftLimitX.value() - _topLeft->position().x,
                           cameraRightLimitX.value() - _topRight->position().x};
    // As authored, before a record moves any of them.
    std::vector<Handle<Transform>> windows;
    if (_wallFixtures) {
        for (int c = 0; c < _wallFixtures->childCount(); ++c) {
            windows.emplace_back(_wallFixtures->child(c));
        }
    }
    const Handle<FloorElevatorData>& ownLift = _floor->ownElevatorData();
    _carried.Capture(windows, _carriedByWalls, _leftEnds, _rightEnds, _acrossTheChain,
                     ownLift ? Handle<Transform>(ownLift->doors()) : Handle<Transform>(), _ownLiftWidth);

    const ITracker& tracker = init.sceneObjectTracker();
    const InteractableObjectInitParameters& parameters = init.initParameters();
    const Handle<RoomEditorWholeFloor> self(*this);
    auto withThis = parameters.wholeFloorsRx.value();
    withThis.push_back(self);
    parameters.wholeFloorsRx.setValue(std::move(withThis));
    tracker.Track([self, floors = parameters.wholeFloorsRx] {
        auto others = floors.value();
        std::erase_if(others, [&](const Handle<RoomEditorWholeFloor>& floor) { return !floor || floor == self; });
        floors.setValue(std::move(others));
    });

    // A floor that is made after loading is fully initialised at once.
    tracker.Track(parameters.loadingIsCompleteFuture.Subscribe([self](const CommonArgs& commonArgs) {
        if (self && !self->onUpdate && commonArgs) {
            self->ActualInit(*commonArgs);
        }
    }));
    tracker.Track(subTracker);
}

void RoomEditorWholeFloor::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _snapperHolder->PostLoadInit(commonArgs);
    if (_floorItemsSortedWith) {
        if (const Handle<Surface> ground = _floorItemsSortedWith->GetProperty()) {
            ground->sortAlsoWhatStandsOn(Handle<IStandsWithASurface>(*this));
        }
    }
    InteractableObjectBaseInit& init = owner();
    const ITracker& tracker = init.sceneObjectTracker();
    const InteractableObjectInitParameters& parameters = *commonArgs.initParameters;

    if (_graphicRaycaster) {
        auto casters = parameters.graphicRaycastersForUI.value();
        casters.push_back(_graphicRaycaster);
        parameters.graphicRaycastersForUI.setValue(std::move(casters));
        tracker.Track([caster = _graphicRaycaster, list = parameters.graphicRaycastersForUI] {
            if (caster) {
                auto casters = list.value();
                std::erase(casters, caster);
                list.setValue(std::move(casters));
            }
        });
    }
    _mainCamera = commonArgs.cameraController().MainCamera();

    const Handle<RoomEditorDataForCurrentScene>& editor = parameters.roomEditorStateForThisLocation;
    const RxVal<bool> editState = editor ? editor->openedMode().Map([](const Option<RoomEditorMode>& mode) {
        return mode == Some(RoomEditorMode::WallEdit) || mode == Some(RoomEditorMode::TransporterMode);
    })
                                         : RxValStatic(false);

    // The limits move the floor's ends and borders for the object's life; the edit state of the latest change decides
    // where the ends lie, so they are installed once and the edit state moves them again.
    const FloorBorders& borders = _floor->floorBorders();
    const float leftOffset = borders.leftBorder->position().x - borders.leftEnd->position().x;
    const float rightOffset = borders.rightBorder->position().x - borders.rightEnd->position().x;
    const auto followLimits = [this, leftOffset, rightOffset](bool isLeft, float x) {
        const FloorBorders& borders = _floor->floorBorders();
        const Handle<kit::UIButton>& button = isLeft ? _leftSideCameraLimitButton : _rightSideCameraLimitButton;
        const Handle<Transform>& marker = isLeft ? _leftSideCameraMarker : _rightSideCameraMarker;
        const float offset = isLeft ? leftOffset : rightOffset;
        setWorldX(button, x);
        if (marker && button) {
            marker->setPosition(WithX(button->transform().position(), x + offset));
        }
        Transform& end = isLeft ? *borders.leftEnd : *borders.rightEnd;
        setWorldX(end, _editing ? x + (isLeft ? -EDITING_REACH : EDITING_REACH) : x);
        setWorldX(isLeft ? *borders.leftBorder : *borders.rightBorder, end.position().x + offset);
        SetDirty();
    };

    editState.SubscribeWithSubTracker(tracker, [this, followLimits](bool enabled, const ITracker& whileSo) {
        _editing = enabled;
        show(_mainPivotButton, enabled);
        show(_leftSideCameraLimitButton, enabled);
        show(_rightSideCameraLimitButton, enabled);
        show(_betweenFloorsVisualsButtonMinX, enabled && !_betweenFloorsVisuals.empty());
        show(_betweenFloorsVisualsButtonMaxX, enabled && !_betweenFloorsVisuals.empty());
        show(_leftSideCameraMarker, enabled);
        show(_rightSideCameraMarker, enabled);
        show(_midButtonX, enabled);
        followLimits(true, cameraLeftLimitX.value());
        followLimits(false, cameraRightLimitX.value());
        if (!enabled) {
            return;
        }
        if (!_pivotFollowed) {
            _pivotFollowed = true;
            floorStartX.Subscribe(owner().sceneObjectTracker(), [this](float x) {
                setWorldX(_mainPivotButton, x);
                SetDirty();
            });
        }
        if (_mainPivotButton) {
            dragHandle(*_mainPivotButton, floorStartX, whileSo);
        }
        if (_leftSideCameraLimitButton) {
            dragHandle(*_leftSideCameraLimitButton, cameraLeftLimitX, whileSo);
        }
        if (_rightSideCameraLimitButton) {
            dragHandle(*_rightSideCameraLimitButton, cameraRightLimitX, whileSo);
        }
        for (const auto& button : {_betweenFloorsVisualsButtonMinX, _betweenFloorsVisualsButtonMaxX}) {
            if (button) {
                dragHandle(*button, None, whileSo);
            }
        }
    });
    cameraLeftLimitX.Subscribe(tracker, [followLimits](float x) { followLimits(true, x); });
    cameraRightLimitX.Subscribe(tracker, [followLimits](float x) { followLimits(false, x); });
}

void RoomEditorWholeFloor::dragHandle(kit::UIButton& button, Option<RxRef<float>> value, const ITracker& tracker) {
    const Handle<kit::UIButton> handle(button);
    button.startedHoldingAt().SubscribeWithSubTracker(
        tracker, [this, handle, value](const Option<float>& since, const ITracker& whileHeld) {
            if (!since) {
                return;
            }
            auto last = std::make_shared<Vector2>(input().pointerPosition());
            ASync::onUpdate().Subscribe(whileHeld, [this, handle, value, last] {
                const Vector2 now = input().pointerPosition();
                if (!_mainCamera) {
                    return;
                }
                const float step = _mainCamera->screenToWorld(now).x - _mainCamera->screenToWorld(*last).x;
                *last = now;
                if (value) {
                    value->setValue(value->value() + step);
                } else if (handle) {
                    setWorldX(handle->transform(), handle->transform().position().x + step);
                }
            });
        });
}

void RoomEditorWholeFloor::ActualInit(const PostLoadInitCommonArgs& commonArgs) {
    if (onUpdate) {
        return;
    }
    CollectSnappedThings();
    if (const auto& editor = commonArgs.initParameters->roomEditorStateForThisLocation) {
        // A floor out of view is switched off and gets no updates, so what the editor changed there, such as a wall
        // switched off, would wait for a rebuild that may come only as the location is left, after what was in the
        // house had been settled for the save. It rebuilds on the next frame, as every floor does once loading ends.
        // One rebuild waits at a time: kept in the floor's own tracker, each opening and closing would leave its wait
        // behind there for as long as the location stays open.
        editor->isOpen().SubscribeWithSubTrackerWithoutEmit(
            owner().sceneObjectTracker(), [this](bool, const ITracker& untilNextChange) {
                SetDirty();
                untilNextChange.Track(ASync::NextFrame([self = Handle(*this)] {
                    if (self && self->onUpdate) {
                        self->onUpdate();
                    }
                }));
            });
    }
    isDirty = true;
    const CommonArgs args = commonArgs;
    const Future<CommonArgs> loaded = commonArgs.initParameters->loadingIsCompleteFuture;
    onUpdate = [this, args] {
        // Nothing is rebuilt under a held thing, nor while the location is being left and nothing may be spawned.
        // The rebuild clears the flag, or leaves it set when the floor has no runtime floor yet, and the next update
        // tries again.
        if (args && isDirty && args->initParameters->pickedUpObjectsRx.value().empty() && Spawning::allowSpawning()) {
            RecalculateState(*args);
        }
    };
    // While a location loads, the registry restores every record before anything is post-loaded; the first rebuild
    // then waits until every piece is post-loaded: the landing of what was loaded on this floor asks for it first
    // (`RebuildIfDirty`), and the end of loading brings the other floors up to date. A floor made later rebuilds at
    // once.
    if (loaded.isCompleted() || !commonArgs.isLoadingSave().value()) {
        onUpdate();
    } else {
        owner().sceneObjectTracker().Track(loaded.Subscribe([self = Handle(*this)](const CommonArgs&) {
            if (self && self->onUpdate) {
                self->onUpdate();
            }
        }));
    }
}

void RoomEditorWholeFloor::RecalculateState(const PostLoadInitCommonArgs& commonArgs) {
    RoomEditorWholeFloorRebuild rebuild(*this, commonArgs);
    if (!rebuild.Prepare()) {
        return;
    }
    rebuild.WallChainPass();
    rebuild.OutlinePass();
    rebuild.RoomsAndHandOver();
}

void RoomEditorWholeFloor::RebuildIfDirty() {
    if (onUpdate) {
        onUpdate();
    }
}

void RoomEditorWholeFloor::Update() {
    if (onUpdate) {
        onUpdate();
    }
}

void RoomEditorWholeFloor::CollectSnappedThings() {
    const auto objects = ToVector(_snapperHolder->currentlySnapped().value(),
                                  [](const SnappedState& state) { return state.holderData.snapperObject; });
    const auto collect = [&]<class T>(OrderedSet<Handle<T>>& set) {
        set.clear();
        for (const Handle<InteractableObjectBaseInit>& object : objects) {
            if (object) {
                if (const Handle<T> item = object->GetProperty<T>()) {
                    set.insert(item);
                }
            }
        }
    };
    collect(currentFloorVisuals);
    collect(currentFloorSeparators);
    collect(currentFloorColliders);
    collect(currentDarknessOverlays);
}

// Saving

PropertySaveDataPtr RoomEditorWholeFloor::CreateSaveData() const {
    return makeShared<RoomEditorWholeFloorSaveData>(
        floorStartX.value(), cameraRightLimitX.value(), cameraLeftLimitX.value(), _snapperHolder->CreateSaveData2(),
        ToVector(floorPresets.value(),
                 [](const Handle<RoomEditorFloorPreset>& preset) { return preset->assetId().ToBundleAssetRef(); }),
        worldX(_betweenFloorsVisualsButtonMinX), worldX(_betweenFloorsVisualsButtonMaxX),
        _carried.empty() ? None : Some(_carried.Save()), _carried.SavePutAway(), _carried.chainSeen());
}

void RoomEditorWholeFloor::SetStateFromSave(const RoomEditorWholeFloorSaveData& saveData, const RestoreArgs& args) {
    floorStartX.setValue(saveData.mainPivotX);
    cameraRightLimitX.setValue(saveData.cameraRightLimitX);
    cameraLeftLimitX.setValue(saveData.cameraLeftLimitX);

    // The next save writes the presets back, and the room editor offers them.
    std::vector<Handle<RoomEditorFloorPreset>> presets;
    for (const BundleAssetRef<RoomEditorFloorPreset>& reference : saveData.floorPresets) {
        if (const Handle<RoomEditorFloorPreset> preset = args.commonArgs.bundleCache().Load(reference, true, false)) {
            presets.push_back(preset);
        } else {
            Log::Error(format("RoomEditorWholeFloor: there is no floor preset `{}`, so `{}` no longer offers it.",
                              reference.addressStr(), owner().name()));
        }
    }
    floorPresets.setValue(std::move(presets));

    saveData.snapperHolderSaveData.SetStateFromSave(*this, "RoomEditorWholeFloor", args, false);
    // A record that does not say where its chain ended had its limits where a floor's limits stayed as a child
    // widened or narrowed its walls, before they went with the brick walls: as far past the ends as authored.
    _carried.Restore(saveData.carriedPieces, saveData.carriedPutAway,
                     saveData.chainEnds ? saveData.chainEnds
                                        : Some(std::pair(saveData.cameraLeftLimitX - _limitsPastTheChain.first,
                                                         saveData.cameraRightLimitX - _limitsPastTheChain.second)));
    setWorldX(_betweenFloorsVisualsButtonMaxX, saveData.betweenFloorsVisualsButtonMaxX);
    setWorldX(_betweenFloorsVisualsButtonMinX, saveData.betweenFloorsVisualsButtonMinX);

    const Handle<RoomEditorWholeFloor> self(*this);
    const CommonArgs commonArgs = args.commonArgs;
    const bool whileLoading = args.commonArgs.isLoadingSave().value();
    args.setStateFromSaveResults.Add(
        [self, commonArgs, whileLoading](int) {
            if (!self) {
                return true;
            }
            if (whileLoading) {
                self->ActualInit(*commonArgs);
            } else {
                // A record restored into a floor that is already running, such as a preset's, rebuilds it at once.
                self->CollectSnappedThings();
                self->SetDirty();
                if (self->onUpdate) {
                    self->RecalculateState(*commonArgs);
                } else {
                    self->ActualInit(*commonArgs);
                }
            }
            return true;
        },
        "room floor setup", Handle(owner().transform()));
}

PropertySaveDataPtr RoomEditorWholeFloorSaveData::ReadFromJObject(const Json& obj) {
    const Json* holder = obj.find(HOLDER_KEY);
    SnapperHolderSaveData holderData = holder && holder->isObject() && holder->contains("snp")
                                           ? SnapperHolderSaveData::ReadFromJObject(*holder)
                                           : SnapperHolderSaveData();
    std::vector<BundleAssetRef<RoomEditorFloorPreset>> presets;
    if (const Json* found = obj.find(PRESETS_KEY); found && found->isArray()) {
        for (const Json& element : found->elements()) {
            // What is no address names no preset.
            if (element.isString()) {
                presets.emplace_back(element.asString());
            }
        }
    }
    // A record of before the storey's pieces went with its walls has none of their places, and neither has a preset.
    Option<RoomEditorCarriedPieces::Places> carried;
    if (const Json* found = obj.find(CARRIED_PIECES_KEY); found && found->isObject()) {
        RoomEditorCarriedPieces::Places places;
        for (const auto& [key, value] : found->members()) {
            // No floor reaches this far; a piece that a broken record puts there stands where the storey has it.
            if (value.isNumber() && std::isfinite(value.asFloat()) && std::abs(value.asFloat()) <= MAX_PIECE_X) {
                places[key] = value.asFloat();
            }
        }
        carried = std::move(places);
    }
    RoomEditorCarriedPieces::PutAway putAway;
    if (const Json* found = obj.find(PUT_AWAY_KEY); found && found->isArray()) {
        for (const Json& element : found->elements()) {
            if (element.isString()) {
                putAway.insert(element.asString());
            }
        }
    }
    // Where the chain lay when the limits were saved: two places that a floor can have, left one first.
    Option<std::pair<float, float>> chainEnds;
    if (const Json* found = obj.find(CHAIN_ENDS_KEY); found && found->isArray() && found->elements().size() == 2) {
        const Json& start = found->elements()[0];
        const Json& end = found->elements()[1];
        const auto isPlace = [](const Json& x) {
            return x.isNumber() && std::isfinite(x.asDouble()) && std::abs(x.asDouble()) <= MAX_FLOOR_X;
        };
        if (isPlace(start) && isPlace(end) && start.asFloat() <= end.asFloat()) {
            chainEnds = std::pair(start.asFloat(), end.asFloat());
        }
    }
    return makeShared<RoomEditorWholeFloorSaveData>(
        numberOr(obj, PIVOT_KEY, 0), numberOr(obj, RIGHT_LIMIT_KEY, 10), numberOr(obj, LEFT_LIMIT_KEY, -10),
        std::move(holderData), std::move(presets), numberOr(obj, BETWEEN_FLOORS_MIN_KEY, -5),
        numberOr(obj, BETWEEN_FLOORS_MAX_KEY, 5), std::move(carried), std::move(putAway), chainEnds);
}

void RoomEditorWholeFloorSaveData::WriteToJObject(Json& obj) const {
    obj[PIVOT_KEY] = mainPivotX;
    obj[LEFT_LIMIT_KEY] = cameraLeftLimitX;
    obj[RIGHT_LIMIT_KEY] = cameraRightLimitX;
    Json holder = Json::object();
    snapperHolderSaveData.WriteToJObject(holder);
    obj[HOLDER_KEY] = std::move(holder);
    obj[PRESETS_KEY] =
        Json::array(ToVector(floorPresets, [](const auto& preset) { return Json(preset.addressStr()); }));
    obj[BETWEEN_FLOORS_MIN_KEY] = betweenFloorsVisualsButtonMinX;
    obj[BETWEEN_FLOORS_MAX_KEY] = betweenFloorsVisualsButtonMaxX;
    if (carriedPieces) {
        Json places = Json::object();
        for (const auto& [key, x] : *carriedPieces) {
            places[key] = x;
        }
        obj[CARRIED_PIECES_KEY] = std::move(places);
    }
    if (!carriedPutAway.empty()) {
        obj[PUT_AWAY_KEY] = Json::array(ToVector(carriedPutAway, [](const std::string& key) { return Json(key); }));
    }
    if (chainEnds) {
        obj[CHAIN_ENDS_KEY] = Json::array({Json(chainEnds->first), Json(chainEnds->second)});
    }
}

PropertySaveDataPtr RoomEditorWholeFloorSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<RoomEditorWholeFloorSaveData>(
        mainPivotX, cameraRightLimitX, cameraLeftLimitX, snapperHolderSaveData.MapReferencedObjectIdsTyped(mapper),
        floorPresets, betweenFloorsVisualsButtonMinX, betweenFloorsVisualsButtonMaxX, carriedPieces, carriedPutAway,
        chainEnds);
}

void RoomEditorWholeFloorSaveData::restore(const PropertyRestore& restore) const {
    if (const auto floor = restore.GetPropertyOrLog<RoomEditorWholeFloor>()) {
        floor->SetStateFromSave(*this, restore);
    }
}

// A room item

std::int32_t RoomEditorRoomItem::GetHashCode() const {
    const std::int32_t valueHash =
        std::visit([](const auto& value) { return value ? static_cast<std::int32_t>(value.serial()) : 0; }, _value);
    return static_cast<std::int32_t>(_value.index()) * 397 ^ valueHash;
}

std::string RoomEditorRoomItem::ToString() const {
    static constexpr std::array NAMES{"Wall",           "SideWall",       "FloorVisual",
                                      "FloorColliders", "FloorSeparator", "DarknessOverlay"};
    const std::string value = std::visit([](const auto& item) { return dv::ToString(item); }, _value);
    return format("RoomItem({}, {})", NAMES.at(_value.index()), value);
}

// Which whole floor is shown follows the floor manager's current floor.
RxVal<Handle<RoomEditorWholeFloor>> PostLoadInitCommonArgs::currentWholeFloorRx() const {
    const Handle<FloorManagerInit> floors = floorManager;
    if (!floors) {
        return RxValStatic(Handle<RoomEditorWholeFloor>());
    }
    return Zip(floors->currentFloorIndex(), initParameters->wholeFloorsRx,
               [floors](int index, const std::vector<Handle<RoomEditorWholeFloor>>& wholeFloors) {
                   Handle<RoomEditorWholeFloor> shown;
                   if (floors && index >= 0 && index < static_cast<int>(floors->floors().size())) {
                       const Floor& floor = floors->floors()[index]->backing();
                       for (const Handle<RoomEditorWholeFloor>& whole : wholeFloors) {
                           if (whole && &whole->floor() == &floor) {
                               shown = whole;
                           }
                       }
                   }
                   return shown;
               });
}

ICustomSnapperHolder& RoomEditorWholeFloor::forwardedHolder() const {
    return *_snapperHolder;
}

} // namespace dv::game
