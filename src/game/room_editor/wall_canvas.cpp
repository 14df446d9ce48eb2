#include "game/room_editor/wall_parts.h"

#include "core/collections/sequences.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/panel_in_sight.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/house/room_editor_settings.h"
#include "game/house/side_wall.h"
#include "game/house/whole_floor.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_state.h"
#include "game/room_editor/room_editor_ui_init.h"
#include "game/room_editor/scene_data.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapping.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

namespace dv::game {
namespace {

using WallPaint = RoomEditorWall::IWallPaintSetting;

constexpr auto NO_TEXT = "no ";
constexpr auto NEW_TEXT = "new ";
constexpr auto EDGE_WALL_TEXT = "edge wall";
constexpr auto NO_BASEBOARD_TEXT = "no baseboard";
/// A vertical move of the finger below this many pixels changes no height.
constexpr float HEIGHT_DRAG_MIN_PIXELS = 0.1f;
/// The least height that a drag leaves a wall with, as its width has.
constexpr float MIN_DRAGGED_HEIGHT = RoomEditorWall::MIN_WIDTH;
/// How far along the floor the view may go, in world units, and still stand where it stood.
constexpr float VIEW_AT_REST = 1e-3f;

const Color DISABLED_OVERLAY{0.09f, 0.09f, 0.09f, 1};
const Color EDGE_WALL_OVERLAY{0.47f, 0.47f, 0.47f, 1};
const Color GROUP_OVERLAY{0, 0, 0, 1};

void show(const Handle<kit::UIButton>& button, bool shown) {
    if (button) {
        button->sceneObject().setActive(shown);
    }
}

std::string labelOf(std::string_view tag, int index) {
    return format("{0}: {1}", tag, index);
}

int newGroupIndex(const std::set<int>& used) {
    return (used.empty() ? 0 : *used.rbegin()) + 1;
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/// The straight walls of the floor that is shown, but for `piece`.
std::vector<Handle<RoomEditorWall>> otherWallsOf(const PostLoadInitCommonArgs& commonArgs,
                                                 const InteractableObjectBaseInit& piece) {
    std::vector<Handle<RoomEditorWall>> walls;
    const Handle<RoomEditorWholeFloor> floor = commonArgs.currentWholeFloorRx().value();
    for (const SnappedState& state : floor ? floor->currentlySnapped().value() : SnappedList()) {
        const Handle<InteractableObjectBaseInit>& object = state.holderData.snapperObject;
        if (object && object.get() != &piece && !object->wasDestroyed()) {
            if (const auto wall = object->GetProperty<RoomEditorWall>()) {
                walls.push_back(wall);
            }
        }
    }
    return walls;
}

/// A thing that may not lie on the floor and that no wall of the floor takes, as when the walls left are all too narrow
/// for it: it goes with the piece, shrinking away as it would in the trash can, and what hangs on it that may not go
/// with it falls. What may not be thrown away waits where it hung, and that is logged: asked to fall, it could not.
void takeAwayWithThePiece(InteractableObjectBaseInit& thing, const InteractableObjectBaseInit& piece,
                          const PostLoadInitCommonArgs& commonArgs) {
    if (thing.CanBeThrownIntoTrashCan_runtimeOnly() &&
        Spawning::Destroy(thing, *commonArgs.resolver, Spawning::DeletePurpose::Destroy)) {
        return;
    }
    if (!thing.wasDestroyed()) {
        Log::Error(format("[RoomEditorWallCanvas] {} may not fall, and no other wall takes it off {}, which is taken "
                          "away: it is left loose at {}.",
                          thing.name(), piece.name(), thing.position2D()),
                   Handle(thing));
    }
}

/// What hangs on a piece that is taken away and may not lie on the floor, such as a swing hung by its seat or a rail
/// of hooks, moves to the nearest other wall of the floor that takes it: at its height, and as near to where it hung
/// as that wall's width lets it. Let fall with the rest, it would be left hanging on nothing, and it may not fall. What
/// no wall takes is taken away with the piece.
void hangOnAnotherWall(InteractableObjectBaseInit& piece) {
    const auto holder = piece.GetProperty<ICustomSnapperHolder>();
    const CommonArgs commonArgs = piece.maybeCommonArgs();
    if (!holder || !commonArgs) {
        return;
    }
    std::vector<Handle<ICustomSnapper>> hanging;
    for (const SnappedState& state : holder->currentlySnapped().value()) {
        const Handle<InteractableObjectBaseInit>& object = state.holderData.snapperObject;
        if (object && !object->wasDestroyed() && !object->objectGroupAllowsToFall() &&
            !object->HasProperty<IReturnsToHolder>()) {
            hanging.push_back(state.holderData.snapper);
        }
    }
    std::vector<Handle<RoomEditorWall>> walls =
        hanging.empty() ? std::vector<Handle<RoomEditorWall>>() : otherWallsOf(*commonArgs, piece);
    for (const Handle<ICustomSnapper>& snapper : hanging) {
        if (!snapper) {
            continue;
        }
        InteractableObjectBaseInit& thing = snapper->GetInit();
        const Vector2 hungAt = thing.position2D();
        const float halfWidth = thing.currentSortingData().collisionSize2D().x / 2;
        const auto placeOn = [&](const RoomEditorWall& wall) {
            const float middle = wall.owner().position2D().x;
            const float reach = std::max(wall.width() / 2 - halfWidth, 0.f);
            return Vector2(std::clamp(hungAt.x, middle - reach, middle + reach), hungAt.y);
        };
        std::ranges::stable_sort(
            walls, {}, [&](const Handle<RoomEditorWall>& wall) { return std::abs(placeOn(*wall).x - hungAt.x); });
        // Every wall of the floor is a relative of the piece, and refuses what the piece still holds.
        snapper->TryUnsnap(true);
        const auto isHung = [&](const Handle<RoomEditorWall>& wall) {
            const auto onWall = wall->owner().GetProperty<ICustomSnapperHolder>();
            if (!onWall) {
                return false;
            }
            thing.getTransform().SetPosition2D(placeOn(*wall));
            return SnappingExts::TrySnappingSomethingOnIt(*onWall, *snapper, *commonArgs,
                                                          {.isImmediate = true, .logErrors = false})
                .accepted;
        };
        if (std::ranges::none_of(walls, isHung)) {
            thing.getTransform().SetPosition2D(hungAt);
            takeAwayWithThePiece(thing, piece, *commonArgs);
        }
    }
}

/// Takes a side wall and what was on it out of the house, at once.
void removePiece(InteractableObjectBaseInit& init, ObjectResolver& resolver) {
    hangOnAnotherWall(init);
    SnappingExts::UnsnapEverythingAndFall(
        init, {.immediate = true, .unsnapFromNestedObjects = true, .ignoreCharacterSelection = false, .fall = true});
    SnappingExts::UnsnapThisFromEverything(init, true, true);
    Spawning::Destroy(init, resolver, Spawning::DeletePurpose::ForceDestroy, 0, 0);
}

/// The width that a side wall takes up along the floor; 0 for none.
float widthOf(const Handle<RoomEditorWallSide>& side) {
    return side ? side->actualWidth() : 0;
}

/// The lowest and highest heights at which a wall still meets the side wall beside it, whose other edge stays where it
/// is: a side wall's left edge is its higher one, and one that faces left is mirrored. Any height without one.
std::pair<float, float> heightsThatMeet(const Handle<RoomEditorWallSide>& side, bool isOnTheLeft) {
    constexpr float ANY = std::numeric_limits<float>::max();
    if (!side) {
        return {0, ANY};
    }
    const bool meetsItsLowerEdge = isOnTheLeft == side->isFacingRight();
    return meetsItsLowerEdge ? std::pair(0.f, side->biggerSideHeight_left())
                             : std::pair(side->smallerSideHeight_right(), ANY);
}

/// Hands each wall of the floor that is shown that has an edit panel, with it, in the floor's order, to `take` until it
/// gives false.
template <class Take>
void forEachPanelOfTheFloor(const PostLoadInitCommonArgs& commonArgs, const Take& take) {
    const Handle<RoomEditorWholeFloor> floor = commonArgs.currentWholeFloorRx().value();
    for (const SnappedState& state : floor ? floor->currentlySnapped().value() : SnappedList()) {
        const Handle<InteractableObjectBaseInit>& object = state.holderData.snapperObject;
        if (!object || object->wasDestroyed()) {
            continue;
        }
        if (const auto wall = object->GetProperty<RoomEditorWall>()) {
            if (const Option<Handle<RoomEditorWallCanvas>> canvas = wall->uiFuture().value(); canvas && *canvas) {
                if (!take(wall, *canvas)) {
                    return;
                }
            }
        }
    }
}

/// The walls of the floor that is shown that have an edit panel, with it, in the floor's order.
std::vector<std::pair<Handle<RoomEditorWall>, Handle<RoomEditorWallCanvas>>>
panelsOfTheFloor(const PostLoadInitCommonArgs& commonArgs) {
    std::vector<std::pair<Handle<RoomEditorWall>, Handle<RoomEditorWallCanvas>>> panels;
    forEachPanelOfTheFloor(commonArgs, [&panels](const auto& wall, const auto& canvas) {
        panels.emplace_back(wall, canvas);
        return true;
    });
    return panels;
}

/// The first panel of the floor that is shown, or none. Every panel asks it each frame, to learn whether it is the one
/// that lays them all out: the floor's whole list would cost each frame as much again for each panel.
Handle<RoomEditorWallCanvas> firstPanelOfTheFloor(const PostLoadInitCommonArgs& commonArgs) {
    Handle<RoomEditorWallCanvas> first;
    forEachPanelOfTheFloor(commonArgs, [&first](const auto& /*wall*/, const auto& canvas) {
        first = canvas;
        return false;
    });
    return first;
}

/// What the HUD and the open editor show on the screen now, in pixels from the bottom left.
std::vector<Rect> inTheWayOfPanels(const PostLoadInitCommonArgs& commonArgs) {
    std::vector<Handle<UiRect>> parts;
    if (commonArgs.uiManager) {
        std::ranges::copy(commonArgs.uiManager->shownButtons(), std::back_inserter(parts));
        std::ranges::copy(commonArgs.uiManager->shownParts(), std::back_inserter(parts));
    }
    const Handle<RoomEditorDataForCurrentScene>& data = commonArgs.initParameters->roomEditorStateForThisLocation;
    if (const auto sceneData = data ? data.as<RoomEditorSceneData>() : Handle<RoomEditorSceneData>()) {
        if (const auto opened = sceneData->openedState().value(); opened && opened->second->init) {
            std::ranges::copy(opened->second->init->shownEdgeParts(), std::back_inserter(parts));
        }
    }
    std::vector<Rect> rects;
    for (const Handle<UiRect>& part : parts) {
        if (part) {
            rects.push_back(screenRectOf(*part));
        }
    }
    return rects;
}

/// Where the panels look first: across the screen as far as the view has gone along the floor, so that at each end of
/// the floor the wall at that end, which the view cannot bring to the middle, comes first.
float focusOfPanels(const PostLoadInitCommonArgs& commonArgs, float screenWidth) {
    if (!commonArgs.floorManager) {
        return screenWidth / 2;
    }
    CameraControllerInit& view = commonArgs.cameraController();
    const float viewWidth = view.ViewportTopRightWorldSpacePosition().x - view.ViewportBottomLeftWorldSpacePosition().x;
    const FloorBorders& borders = commonArgs.floorManager->currentFloor().floorBorders();
    if (!borders.leftBorder || !borders.rightBorder) {
        return screenWidth / 2;
    }
    const float from = borders.leftBorder->position().x + viewWidth / 2;
    const float to = borders.rightBorder->position().x - viewWidth / 2;
    if (to - from < 1e-3f) {
        return screenWidth / 2;
    }
    return screenWidth * std::clamp((view.transform().position().x - from) / (to - from), 0.f, 1.f);
}

} // namespace

void RoomEditorWallCanvas::describe(TypeBuilder<RoomEditorWallCanvas>& type) {
    type.base<Component>();
    type.field("_baseboardDropdown", &RoomEditorWallCanvas::_baseboardDropdown).notNull();
    type.field("_paintIdDropdown", &RoomEditorWallCanvas::_paintIdDropdown).notNull();
    type.field("_paintFloorIdDropdown", &RoomEditorWallCanvas::_paintFloorIdDropdown).notNull();
    type.field("_paintIdGraphic", &RoomEditorWallCanvas::_paintIdGraphic);
    type.field("_paintFloorIdGraphic", &RoomEditorWallCanvas::_paintFloorIdGraphic);
    type.field("_isWallEditMode", &RoomEditorWallCanvas::_isWallEditMode);
    type.field("_uiButtonCopyWidth", &RoomEditorWallCanvas::_uiButtonCopyWidth).notNull();
    type.field("_uiButtonPasteWidth", &RoomEditorWallCanvas::_uiButtonPasteWidth).notNull();
    type.field("_uiButtonForChangingHeight", &RoomEditorWallCanvas::_uiButtonForChangingHeight).notNull();
    type.field("_uiButtonForMovingLeftRight", &RoomEditorWallCanvas::_uiButtonForMovingLeftRight).notNull();
    type.field("_uiButtonToggleOnOff", &RoomEditorWallCanvas::_uiButtonToggleOnOff).notNull();
    type.field("_uiButtonToggleAddFloorEdgeRx", &RoomEditorWallCanvas::_uiButtonToggleAddFloorEdgeRx).notNull();
    type.field("_uiButtonForChangingWidthLeft", &RoomEditorWallCanvas::_uiButtonForChangingWidthLeft).notNull();
    type.field("_uiButtonForChangingWidthRight", &RoomEditorWallCanvas::_uiButtonForChangingWidthRight).notNull();
    type.field("_uiButtonForRemovingLeft", &RoomEditorWallCanvas::_uiButtonForRemovingLeft).notNull();
    type.field("_uiButtonForAddingLeft", &RoomEditorWallCanvas::_uiButtonForAddingLeft).notNull();
    type.field("_uiButtonForRemovingRight", &RoomEditorWallCanvas::_uiButtonForRemovingRight).notNull();
    type.field("_uiButtonForAddingRight", &RoomEditorWallCanvas::_uiButtonForAddingRight).notNull();
    type.field("_uiButtonForSettingAsMainLeft", &RoomEditorWallCanvas::_uiButtonForSettingAsMainLeft).notNull();
    type.field("_uiButtonForSettingAsMainRight", &RoomEditorWallCanvas::_uiButtonForSettingAsMainRight).notNull();
    type.field("_uiButtonForDeletingThis", &RoomEditorWallCanvas::_uiButtonForDeletingThis).notNull();
    type.field("_uiButtonForSlittingThis", &RoomEditorWallCanvas::_uiButtonForSlittingThis).notNull();
    type.field("_uiGraphicRaycaster", &RoomEditorWallCanvas::_uiGraphicRaycaster);
}

// Options and numbers

std::vector<std::pair<std::string, WallPaint>> RoomEditorWallCanvas::WallPaintOptions(const std::set<int>& used) {
    std::vector<std::pair<std::string, WallPaint>> options;
    options.emplace_back(EDGE_WALL_TEXT, RoomEditorWall::EdgeWall{});
    options.emplace_back(std::string(NO_TEXT) + WALL_PAINT_TAG, RoomEditorWall::Disabled{});
    for (const int index : used) {
        options.emplace_back(labelOf(WALL_PAINT_TAG, index), RoomEditorWall::GroupIndex{index});
    }
    options.emplace_back(std::string(NEW_TEXT) + WALL_PAINT_TAG, RoomEditorWall::GroupIndex{newGroupIndex(used)});
    return options;
}

std::vector<std::pair<std::string, Option<int>>> RoomEditorWallCanvas::FloorPaintOptions(const std::set<int>& used) {
    std::vector<std::pair<std::string, Option<int>>> options;
    options.emplace_back(std::string(NO_TEXT) + FLOOR_PAINT_TAG, None);
    for (const int index : used) {
        options.emplace_back(labelOf(FLOOR_PAINT_TAG, index), Some(index));
    }
    options.emplace_back(std::string(NEW_TEXT) + FLOOR_PAINT_TAG, Some(newGroupIndex(used)));
    return options;
}

std::string RoomEditorWallCanvas::WidthText(float width) {
    // The shortest text that reads back as the same float, with a point whatever the player's language.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), width);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

Option<float> RoomEditorWallCanvas::ParseWidth(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits, a point and an exponent only: the reader would also take the words for infinity and for no number, and a
    // second sign before the digits.
    if (text.empty() || text.front() == '+' || text.front() == '-' || std::ranges::any_of(text, [](char c) {
            return !(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' ||
                     c == '-');
        })) {
        return None;
    }
    float value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return None;
    }
    return negative ? -value : value;
}

float RoomEditorWallCanvas::ToDragStep(float value) {
    const float scaled = value * DRAG_STEPS_PER_UNIT;
    float rounded = std::round(scaled);
    if (std::abs(scaled - std::trunc(scaled)) == 0.5f) {
        rounded = 2 * std::round(scaled / 2);
    }
    return rounded / DRAG_STEPS_PER_UNIT;
}

// Places on the screen

std::vector<Option<Vector2>> RoomEditorWallCanvas::PlacePanels(const std::vector<WallPanelOnScreen>& panels,
                                                               Vector2 screenSize, const std::vector<Rect>& inTheWay,
                                                               float focusX) {
    const float gap = PANEL_GAP * screenSize.y / 720;
    const auto sharesRows = [gap](const Rect& a, const Rect& b) {
        return a.yMax() + gap > b.yMin() && a.yMin() - gap < b.yMax();
    };
    // Where each panel may stand: the span of its left edge, and how far up or down it goes.
    struct Room {
        float lowest = 0;
        float highest = -1;
        float own = 0;
        float width = 0;
        float up = 0;
        float nearness = 0;
        float seen = 0;
    };
    std::vector<Room> rooms;
    for (const WallPanelOnScreen& each : panels) {
        Rect panel = each.panel;
        // What stands in the middle of the screen, as a bar along its top does, the panel passes above or below.
        for (const Rect& part : inTheWay) {
            const float middle = part.center().x;
            if (middle < screenSize.x * HUD_SIDE_SHARE || middle > screenSize.x * (1 - HUD_SIDE_SHARE) ||
                !sharesRows(panel, part)) {
                continue;
            }
            panel.y = part.center().y > screenSize.y / 2 ? part.yMin() - gap - panel.height : part.yMax() + gap;
        }
        // Wholly on the screen; one taller than it keeps its top in sight.
        panel.y = std::min(std::max(panel.y, gap), screenSize.y - gap - panel.height);
        // What stands at the sides of the screen beside it, the HUD's corner buttons and the editor's catalogue.
        float left = gap;
        float right = screenSize.x - gap;
        // The edges of those parts themselves.
        float leftEdge = 0;
        float rightEdge = screenSize.x;
        for (const Rect& part : inTheWay) {
            if (!sharesRows(panel, part)) {
                continue;
            }
            if (part.center().x < screenSize.x * HUD_SIDE_SHARE) {
                left = std::max(left, part.xMax() + gap);
                leftEdge = std::max(leftEdge, part.xMax());
            } else if (part.center().x > screenSize.x * (1 - HUD_SIDE_SHARE)) {
                right = std::min(right, part.xMin() - gap);
                rightEdge = std::min(rightEdge, part.xMin());
            }
        }
        // It stays over its wall's part of the screen, by at least a quarter of that part or of itself. Where the wall
        // lies under the buttons at a side, as the thin wall at the end of a floor does under the catalogue's edge, the
        // panel stands against them, as near to it as it can.
        const float seenFrom = std::max(each.wallLeft, 0.f);
        const float seenTo = std::min(each.wallRight, screenSize.x);
        // A wall that shows beside those buttons only within the gap kept from them, as a thin wall does as the view
        // pans past it, has its panel come up to them, but for a line, so that the panel still stands over it rather
        // than as far as the gap beside it.
        const float line = screenSize.y / 720;
        if (std::clamp(seenTo, left, right) <= std::clamp(seenFrom, left, right) &&
            std::min(seenTo, rightEdge - line) > std::max(seenFrom, leftEdge + line)) {
            if (seenTo <= left) {
                left = std::min(left, leftEdge + line);
            }
            if (seenFrom >= right) {
                right = std::max(right, rightEdge - line);
            }
        }
        const float clearFrom = std::clamp(seenFrom, left, right);
        const float clearTo = std::clamp(seenTo, left, right);
        const float over = std::min(clearTo - clearFrom, panel.width) / 4;
        Room room{.own = panel.x, .width = panel.width, .up = panel.y - each.panel.y};
        if (seenTo > seenFrom) {
            room.lowest = std::max(left, clearFrom - panel.width + over);
            room.highest = std::min(right - panel.width, clearTo - over);
            room.nearness = std::abs(focusX - (seenFrom + seenTo) / 2);
            room.seen = seenTo - seenFrom;
        }
        rooms.push_back(room);
    }

    std::vector<std::size_t> byWall(panels.size());
    std::iota(byWall.begin(), byWall.end(), 0);
    std::ranges::stable_sort(byWall, {}, [&](std::size_t i) { return panels[i].wallLeft + panels[i].wallRight; });
    // The left edges of the chosen panels, left to right, each as near its own place as the others let it; none when
    // they do not all fit. The lowest and highest left edge of each is what the panels beside it leave it.
    const auto packed = [&](const std::vector<bool>& chosen) -> Option<std::vector<float>> {
        std::vector<std::size_t> row;
        std::ranges::copy_if(byWall, std::back_inserter(row), [&](std::size_t i) { return chosen[i]; });
        std::vector<float> lowest(row.size());
        std::vector<float> highest(row.size());
        for (std::size_t k = 0; k < row.size(); ++k) {
            const Room& room = rooms[row[k]];
            lowest[k] = k == 0 ? room.lowest : std::max(room.lowest, lowest[k - 1] + rooms[row[k - 1]].width + gap);
        }
        for (std::size_t k = row.size(); k-- > 0;) {
            const Room& room = rooms[row[k]];
            highest[k] = k + 1 == row.size() ? room.highest : std::min(room.highest, highest[k + 1] - room.width - gap);
            if (lowest[k] > highest[k]) {
                return None;
            }
        }
        std::vector<float> xs(panels.size(), 0);
        float next = std::numeric_limits<float>::lowest();
        for (std::size_t k = 0; k < row.size(); ++k) {
            const Room& room = rooms[row[k]];
            xs[row[k]] = std::clamp(std::max(room.own, next), lowest[k], highest[k]);
            next = xs[row[k]] + room.width + gap;
        }
        return xs;
    };

    std::vector<std::size_t> byNearness(panels.size());
    std::iota(byNearness.begin(), byNearness.end(), 0);
    std::ranges::stable_sort(byNearness, [&](std::size_t a, std::size_t b) {
        if (panels[a].comesFirst != panels[b].comesFirst) {
            return panels[a].comesFirst;
        }
        return rooms[a].nearness != rooms[b].nearness ? rooms[a].nearness < rooms[b].nearness
                                                      : rooms[a].seen > rooms[b].seen;
    });
    std::vector<bool> chosen(panels.size(), false);
    std::vector<float> xs(panels.size(), 0);
    for (const std::size_t i : byNearness) {
        if (rooms[i].lowest > rooms[i].highest) {
            continue;
        }
        chosen[i] = true;
        if (const Option<std::vector<float>> fits = packed(chosen)) {
            xs = *fits;
        } else {
            chosen[i] = false;
        }
    }
    std::vector<Option<Vector2>> moves(panels.size());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (chosen[i]) {
            moves[i] = Some(Vector2(xs[i] - rooms[i].own, rooms[i].up));
        }
    }
    return moves;
}

void RoomEditorWallCanvas::PlaceFloorsPanels(const PostLoadInitCommonArgs& commonArgs) {
    const auto panels = panelsOfTheFloor(commonArgs);
    const float viewAt = commonArgs.cameraController().transform().position().x;
    // A finger that drags a wall's width or height keeps every panel where it is until it lets go. Its panel then
    // stays before the others until the view moves: on a screen with room for one panel, a wall widened away from
    // the focus would otherwise give its place to the thin wall beside it, whose middle lies nearer the focus, and
    // the finger would lose the button it was dragging.
    for (const auto& [wall, canvas] : panels) {
        for (const Handle<kit::UIButton>& held :
             {canvas->_uiButtonForMovingLeftRight, canvas->_uiButtonForChangingHeight}) {
            if (held && held->startedHoldingAt().value()) {
                for (const auto& [other, otherCanvas] : panels) {
                    otherCanvas->_draggedWithTheViewAt = None;
                }
                canvas->_draggedWithTheViewAt = Some(viewAt);
                return;
            }
        }
    }
    const Vector2 size(static_cast<float>(screen().width()), static_cast<float>(screen().height()));
    if (panels.empty() || size.x <= 0 || size.y <= 0) {
        return;
    }
    const Camera& camera = commonArgs.cameraController().MainCamera();
    std::vector<WallPanelOnScreen> onScreen;
    for (const auto& [wall, canvas] : panels) {
        canvas->transform().setLocalPosition(canvas->_ownLocalPosition);
        const Handle<UiRect> rect = canvas->sceneObject().component<UiRect>();
        WallPanelOnScreen place{.panel = rect ? screenRectOf(*rect) : Rect()};
        if (canvas->_draggedWithTheViewAt && std::abs(*canvas->_draggedWithTheViewAt - viewAt) > VIEW_AT_REST) {
            canvas->_draggedWithTheViewAt = None;
        }
        place.comesFirst = canvas->_draggedWithTheViewAt.isSome();
        if (wall->width() > 0) {
            place.wallLeft = camera.worldToScreen(wall->leftSideTopTr().position()).x;
            place.wallRight = camera.worldToScreen(wall->rightSideTopTr().position()).x;
        }
        onScreen.push_back(place);
    }
    const std::vector<Option<Vector2>> moves =
        PlacePanels(onScreen, size, inTheWayOfPanels(commonArgs), focusOfPanels(commonArgs, size.x));
    for (std::size_t i = 0; i < panels.size(); ++i) {
        RoomEditorWallCanvas& canvas = *panels[i].second;
        canvas.sceneObject().setActive(moves[i].isSome());
        if (const Option<Vector2>& move = moves[i]; move && *move != Vector2(0)) {
            const Vector2 from = onScreen[i].panel.center();
            const Vector3 at = canvas.transform().position();
            const float depth = camera.worldToScreen(at).z;
            const Vector3 shift =
                camera.screenToWorld(Vector3(from + *move, depth)) - camera.screenToWorld(Vector3(from, depth));
            canvas.transform().setPosition(at + Vector3(shift.x, shift.y, 0));
        }
    }
}

// Binding

std::vector<Handle<SceneObject>> RoomEditorWallCanvas::editOnlyObjects() const {
    std::vector<Handle<SceneObject>> objects;
    for (const auto& button :
         {_uiButtonForDeletingThis, _uiButtonForSlittingThis, _uiButtonForChangingHeight, _uiButtonForMovingLeftRight,
          _uiButtonCopyWidth, _uiButtonPasteWidth, _uiButtonToggleOnOff, _uiButtonToggleAddFloorEdgeRx}) {
        if (button) {
            objects.emplace_back(button->sceneObject());
        }
    }
    for (const auto& dropdown : {_baseboardDropdown, _paintIdDropdown, _paintFloorIdDropdown}) {
        if (dropdown) {
            objects.emplace_back(dropdown->sceneObject());
        }
    }
    return objects;
}

void RoomEditorWallCanvas::PostLoadInit(const PostLoadInitCommonArgs& commonArgs,
                                        const RoomEditorWallCanvasBinding& binding) {
    const ITracker& tracker = binding.tracker;
    const InteractableObjectInitParameters& parameters = *commonArgs.initParameters;
    _ownLocalPosition = transform().localPosition();

    if (_uiGraphicRaycaster) {
        auto casters = parameters.graphicRaycastersForUI.value();
        casters.push_back(_uiGraphicRaycaster);
        parameters.graphicRaycastersForUI.setValue(std::move(casters));
        tracker.Track([caster = _uiGraphicRaycaster, list = parameters.graphicRaycastersForUI] {
            if (caster) {
                auto casters = list.value();
                std::erase(casters, caster);
                list.setValue(std::move(casters));
            }
        });
    }

    _uiButtonToggleOnOff->onClick().Subscribe(tracker,
                                              [enabled = binding.enabledRx] { enabled.setValue(!enabled.value()); });
    bindSide(binding, true);
    bindSide(binding, false);
    bindBaseboard(binding);
    bindEditing(commonArgs, binding);
    _uiButtonToggleAddFloorEdgeRx->onClick().Subscribe(
        tracker, [edge = binding.addFloorEdgeRx] { edge.setValue(!edge.value()); });
    bindPaintDropdowns(binding);

    const Handle<InteractableObjectBaseInit> wall = binding.init;
    const Handle<ObjectResolver> resolver = commonArgs.resolver;
    _uiButtonForDeletingThis->onClick().Subscribe(tracker, [wall, resolver, dirty = binding.setWholeFloorDirty] {
        if (!wall || !resolver) {
            return;
        }
        dirty();
        removePiece(*wall, *resolver);
    });
    for (const bool isLeft : {true, false}) {
        const Handle<kit::UIButton>& flip = isLeft ? _uiButtonForChangingWidthLeft : _uiButtonForChangingWidthRight;
        flip->onClick().Subscribe(tracker, [side = isLeft ? binding.leftWall : binding.rightWall,
                                            height = binding.getHeight, dirty = binding.setWholeFloorDirty] {
            const Handle<RoomEditorWallSide> wallSide = side.value();
            if (!wallSide) {
                return;
            }
            wallSide->setIsFacingRight(!wallSide->isFacingRight());
            // Both buttons map the same way; the height drag mirrors it for the left side wall.
            if (wallSide->isFacingRight()) {
                wallSide->setBiggerSideHeight_left(height());
            } else {
                wallSide->setSmallerSideHeight_right(height());
            }
            dirty();
        });
    }
    if (parameters.roomEditorStateForThisLocation) {
        bindSideButtons(commonArgs, binding);
        bindWidthDrag(binding);
        bindHeightDrag(binding);
    }
}

void RoomEditorWallCanvas::bindSide(const RoomEditorWallCanvasBinding& binding, bool isLeft) {
    const RxRef<Handle<RoomEditorWallSide>>& side = isLeft ? binding.leftWall : binding.rightWall;
    const Handle<kit::UIButton> flip = isLeft ? _uiButtonForChangingWidthLeft : _uiButtonForChangingWidthRight;
    const Handle<kit::UIButton> remove = isLeft ? _uiButtonForRemovingLeft : _uiButtonForRemovingRight;
    const Handle<kit::UIButton> add = isLeft ? _uiButtonForAddingLeft : _uiButtonForAddingRight;
    const Handle<kit::UIButton> main = isLeft ? _uiButtonForSettingAsMainLeft : _uiButtonForSettingAsMainRight;
    Zip(side, binding.canEdit,
        [](const Handle<RoomEditorWallSide>& wallSide, bool canEdit) { return std::pair(wallSide, canEdit); })
        .SubscribeWithSubTracker(
            binding.tracker, [=](const std::pair<Handle<RoomEditorWallSide>, bool>& now, const ITracker& whileSo) {
                const auto& [wallSide, canEdit] = now;
                show(flip, canEdit && wallSide);
                show(remove, canEdit && wallSide);
                show(add, canEdit && !wallSide);
                if (!wallSide) {
                    show(main, false);
                    return;
                }
                // The left button makes the main wall lie on the side wall's left; the right one on its right.
                wallSide->mainWallIsLeft.Subscribe(whileSo, [main, canEdit, isLeft](bool mainWallIsLeft) {
                    show(main, canEdit && mainWallIsLeft != isLeft);
                });
            });
}

void RoomEditorWallCanvas::bindBaseboard(const RoomEditorWallCanvasBinding& binding) {
    std::vector<std::string> options{NO_BASEBOARD_TEXT};
    for (const Handle<RoomEditorBaseboard>& baseboard : binding.baseBoards) {
        options.push_back(baseboard ? baseboard->sceneObject().name() : std::string());
    }
    _baseboardDropdown->setOptions(std::move(options));
    const Handle<Dropdown> dropdown = _baseboardDropdown;
    binding.baseboardIdx.Subscribe(binding.tracker, [dropdown](const Option<int>& index) {
        if (dropdown) {
            dropdown->setValueSilently(index ? *index + 1 : 0);
        }
    });
    _baseboardDropdown->onValueChanged().Subscribe(binding.tracker, [index = binding.baseboardIdx](int picked) {
        index.setValue(picked == 0 ? Option<int>() : Some(picked - 1));
    });
}

void RoomEditorWallCanvas::bindEditing(const PostLoadInitCommonArgs& commonArgs,
                                       const RoomEditorWallCanvasBinding& binding) {
    const Handle<RoomEditorWallCanvas> self(*this);
    const Handle<RoomEditorDataForCurrentScene> editor = commonArgs.initParameters->roomEditorStateForThisLocation;
    binding.canEdit.SubscribeWithSubTracker(
        binding.tracker, [self, editor, binding, args = CommonArgs(commonArgs)](bool canEdit, const ITracker& whileSo) {
            for (const Handle<SceneObject>& object : self->editOnlyObjects()) {
                object->setActive(canEdit);
            }
            self->_isWallEditMode.SetInstant(canEdit);
            if (!canEdit) {
                self->transform().setLocalPosition(self->_ownLocalPosition);
                self->sceneObject().setActive(true);
                return;
            }
            // On the screen, clear of the HUD and of each other, as the view pans and the walls change. The first
            // panel of the floor lays them all out, once a frame; a panel that comes later, as a split makes one,
            // finds its place at once.
            PlaceFloorsPanels(*args);
            ASync::onLateUpdate().Subscribe(whileSo, [self, args] {
                if (!self || !args) {
                    return;
                }
                if (firstPanelOfTheFloor(*args) == self) {
                    PlaceFloorsPanels(*args);
                }
            });
            const Handle<PaintableUsingSpinePaletteEntry> entry = binding.paintableUsingSpinePaletteEntry;
            if (entry && editor) {
                const Handle<PaintableUsingSpinePaletteAsset> single =
                    editor->settings().backing().singleColorPaintableAsset();
                binding.wallPaintId.Subscribe(whileSo, [entry, single](const WallPaint& setting) {
                    const Color color = std::visit(
                        [](const auto& kind) {
                            using Kind = std::decay_t<decltype(kind)>;
                            if constexpr (std::is_same_v<Kind, RoomEditorWall::Disabled>) {
                                return DISABLED_OVERLAY;
                            } else if constexpr (std::is_same_v<Kind, RoomEditorWall::EdgeWall>) {
                                return EDGE_WALL_OVERLAY;
                            } else {
                                static_assert(std::is_same_v<Kind, RoomEditorWall::GroupIndex>);
                                return GROUP_OVERLAY;
                            }
                        },
                        setting);
                    if (entry) {
                        entry->tempOverlayRx.setValue(std::pair(single, color));
                    }
                });
                whileSo.Track([self, entry] {
                    if (self && entry) {
                        entry->tempOverlayRx.setValue(None);
                    }
                });
            }
            self->_uiButtonCopyWidth->onClick().Subscribe(
                whileSo, [width = binding.getWidth] { clipboard().setText(WidthText(width())); });
            self->_uiButtonPasteWidth->onClick().Subscribe(
                whileSo, [setWidth = binding.setWidth, dirty = binding.setWholeFloorDirty] {
                    if (const Option<float> pasted = ParseWidth(clipboard().text())) {
                        setWidth(*pasted);
                        dirty();
                    }
                });
        });
}

void RoomEditorWallCanvas::bindPaintDropdowns(const RoomEditorWallCanvasBinding& binding) {
    const Handle<Snapper> snapper = binding.init ? binding.init->GetProperty<Snapper>() : Handle<Snapper>();
    if (!snapper) {
        return;
    }
    const Handle<RoomEditorWallCanvas> self(*this);
    snapper->snapData().SubscribeWithSubTracker(
        binding.tracker, [self, binding](const Option<SnapperData>& data, const ITracker& whileSo) {
            const Handle<InteractableObjectBaseInit> holder = data ? data->holderObject() : nullptr;
            const Handle<RoomEditorWholeFloor> floor =
                holder ? holder->GetProperty<RoomEditorWholeFloor>() : Handle<RoomEditorWholeFloor>();
            if (!self || !floor) {
                return;
            }
            self->SetupWallPaintDropDown(whileSo, binding, *floor);
            self->SetupFloorPaintDropDown(whileSo, binding, *floor);
        });
}

void RoomEditorWallCanvas::SetupWallPaintDropDown(const ITracker& tracker, const RoomEditorWallCanvasBinding& binding,
                                                  RoomEditorWholeFloor& floor) {
    const Handle<Dropdown> dropdown = _paintIdDropdown;
    const Handle<Graphic> graphic = _paintIdGraphic;
    const Handle<RoomEditorWholeFloor> floorHandle(floor);
    floor.wallPaintIndices.SubscribeWithSubTracker(tracker, [=](const std::set<int>& used, const ITracker& whileSo) {
        const auto options =
            std::make_shared<const std::vector<std::pair<std::string, WallPaint>>>(WallPaintOptions(used));
        dropdown->setOptions(ToVector(*options, [](const auto& option) { return option.first; }));
        binding.wallPaintId.Subscribe(whileSo, [dropdown, graphic, options, floorHandle](const WallPaint& value) {
            const auto found = std::ranges::find(*options, value, &std::pair<std::string, WallPaint>::second);
            if (found == options->end()) {
                // A floor that waits for its rebuild has not yet listed the groups of what was restored or changed on
                // it; the rebuild lists them, and the choice follows.
                if (floorHandle && floorHandle->isDirty) {
                    return;
                }
                Log::Error(format("{0} dropdown: couldn't find option for id `{1}`", WALL_PAINT_TAG,
                                  std::visit([](const auto& kind) { return kind.ToString(); }, value)));
                return;
            }
            if (dropdown) {
                dropdown->setValueSilently(static_cast<int>(found - options->begin()));
            }
            if (graphic) {
                const bool isGroup = std::holds_alternative<RoomEditorWall::GroupIndex>(value);
                graphic->setColor(Color(0, 0, 0, isGroup ? 1.f : 0.f));
            }
        });
        dropdown->onValueChanged().Subscribe(
            whileSo, [floorHandle, options, used, paint = binding.wallPaintId](int picked) {
                if (picked < 0 || picked >= static_cast<int>(options->size())) {
                    Log::Error(format("{0} dropdown: couldn't find option for index {1}", WALL_PAINT_TAG, picked));
                    return;
                }
                const WallPaint value = (*options)[picked].second;
                paint.setValue(value);
                if (const auto* group = std::get_if<RoomEditorWall::GroupIndex>(&value);
                    group && !used.contains(group->idx) && floorHandle) {
                    std::set<int> grown = floorHandle->wallPaintIndices.value();
                    grown.insert(group->idx);
                    floorHandle->wallPaintIndices.setValue(std::move(grown));
                }
            });
    });
}

void RoomEditorWallCanvas::SetupFloorPaintDropDown(const ITracker& tracker, const RoomEditorWallCanvasBinding& binding,
                                                   RoomEditorWholeFloor& floor) {
    const Handle<Dropdown> dropdown = _paintFloorIdDropdown;
    const Handle<Graphic> graphic = _paintFloorIdGraphic;
    const Handle<RoomEditorWholeFloor> floorHandle(floor);
    floor.floorPaintIndices.SubscribeWithSubTracker(tracker, [=](const std::set<int>& used, const ITracker& whileSo) {
        const auto options =
            std::make_shared<const std::vector<std::pair<std::string, Option<int>>>>(FloorPaintOptions(used));
        dropdown->setOptions(ToVector(*options, [](const auto& option) { return option.first; }));
        binding.floorPaintId.Subscribe(whileSo, [dropdown, graphic, options, floorHandle](const Option<int>& value) {
            const auto found = std::ranges::find(*options, value, &std::pair<std::string, Option<int>>::second);
            if (found == options->end()) {
                if (floorHandle && floorHandle->isDirty) {
                    return;
                }
                Log::Error(format("{0} dropdown: couldn't find option for id {1}", FLOOR_PAINT_TAG, ToString(value)));
                return;
            }
            if (dropdown) {
                dropdown->setValueSilently(static_cast<int>(found - options->begin()));
            }
            if (graphic) {
                graphic->setColor(Color(0, 0, 0, 1));
            }
        });
        dropdown->onValueChanged().Subscribe(
            whileSo, [floorHandle, options, used, paint = binding.floorPaintId](int picked) {
                if (picked < 0 || picked >= static_cast<int>(options->size())) {
                    Log::Error(format("{0} dropdown: couldn't find option for index {1}", FLOOR_PAINT_TAG, picked));
                    return;
                }
                const Option<int> value = (*options)[picked].second;
                paint.setValue(value);
                // The grown set builds a new list and ends this listener, so nothing of it is read after that.
                const Handle<RoomEditorWholeFloor> wholeFloor = floorHandle;
                if (value && !used.contains(*value) && wholeFloor) {
                    std::set<int> grown = wholeFloor->floorPaintIndices.value();
                    grown.insert(*value);
                    wholeFloor->floorPaintIndices.setValue(std::move(grown));
                    wholeFloor->SetDirty();
                }
            });
    });
}

void RoomEditorWallCanvas::bindSideButtons(const PostLoadInitCommonArgs& commonArgs,
                                           const RoomEditorWallCanvasBinding& binding) {
    const Handle<ObjectResolver> resolver = commonArgs.resolver;
    for (const bool isLeft : {true, false}) {
        const RxRef<Handle<RoomEditorWallSide>> side = isLeft ? binding.leftWall : binding.rightWall;
        const Handle<kit::UIButton>& remove = isLeft ? _uiButtonForRemovingLeft : _uiButtonForRemovingRight;
        const Handle<kit::UIButton>& main = isLeft ? _uiButtonForSettingAsMainLeft : _uiButtonForSettingAsMainRight;
        remove->onClick().Subscribe(binding.tracker, [side, resolver, dirty = binding.setWholeFloorDirty] {
            const Handle<RoomEditorWallSide> wallSide = side.value();
            if (!wallSide || !wallSide->hasOwner() || !resolver) {
                return;
            }
            removePiece(wallSide->owner(), *resolver);
            dirty();
        });
        main->onClick().Subscribe(binding.tracker, [side, isLeft, dirty = binding.setWholeFloorDirty] {
            if (const Handle<RoomEditorWallSide> wallSide = side.value()) {
                wallSide->mainWallIsLeft.setValue(isLeft);
                dirty();
            }
        });
    }
}

void RoomEditorWallCanvas::bindWidthDrag(const RoomEditorWallCanvasBinding& binding) {
    _uiButtonForMovingLeftRight->startedHoldingAt().SubscribeWithSubTracker(
        binding.tracker, [binding](const Option<float>& since, const ITracker& whileHeld) {
            if (!since) {
                return;
            }
            auto last = std::make_shared<Vector2>(input().pointerPosition());
            ASync::onUpdate().Subscribe(whileHeld, [binding, last] {
                if (!binding.cam) {
                    return;
                }
                const Vector2 now = input().pointerPosition();
                const float step = binding.cam->screenToWorld(now).x - binding.cam->screenToWorld(*last).x;
                *last = now;
                binding.setWidth(ToDragStep(binding.getWidth() + step));
                binding.setWholeFloorDirty();
            });
        });
}

void RoomEditorWallCanvas::bindHeightDrag(const RoomEditorWallCanvasBinding& binding) {
    const Handle<Dropdown> baseboard = _baseboardDropdown;
    _uiButtonForChangingHeight->startedHoldingAt().SubscribeWithSubTracker(
        binding.tracker, [binding, baseboard](const Option<float>& since, const ITracker& whileHeld) {
            if (!since) {
                return;
            }
            auto last = std::make_shared<Vector2>(input().pointerPosition());
            ASync::onUpdate().Subscribe(whileHeld, [binding, baseboard, last] {
                const Vector2 now = input().pointerPosition();
                if (std::abs(now.y - last->y) < HEIGHT_DRAG_MIN_PIXELS || !binding.cam) {
                    return;
                }
                const float dy = binding.cam->screenToWorld(now).y - binding.cam->screenToWorld(*last).y;
                *last = now;
                const float width = binding.getWidth();
                const Handle<RoomEditorWallSide> left = binding.leftWall.value();
                const Handle<RoomEditorWallSide> right = binding.rightWall.value();
                // Measured before the wall moves, since a wall takes its side walls along as its height changes.
                const float sidesBefore = widthOf(left) + widthOf(right);
                // Dragging down makes the wall taller; it never gets lower than a wall can be narrow. A side wall
                // beside it would refuse a height past its other edge and stand apart from the wall, so the wall stops
                // there: a side wall that is flipped lets it go on.
                const auto [leftLowest, leftHighest] = heightsThatMeet(left, true);
                const auto [rightLowest, rightHighest] = heightsThatMeet(right, false);
                const float lowest = std::max({MIN_DRAGGED_HEIGHT, leftLowest, rightLowest});
                const float highest = std::min(leftHighest, rightHighest);
                if (lowest > highest) {
                    return;
                }
                const float height = std::clamp(ToDragStep(binding.getHeight() - dy), lowest, highest);
                binding.setHeight(height);
                if (left) {
                    if (left->isFacingRight()) {
                        left->setSmallerSideHeight_right(height);
                    } else {
                        left->setBiggerSideHeight_left(height);
                    }
                }
                if (right) {
                    if (right->isFacingRight()) {
                        right->setBiggerSideHeight_left(height);
                    } else {
                        right->setSmallerSideHeight_right(height);
                    }
                }
                const float sidesAfter = widthOf(left) + widthOf(right);
                // Wall and side walls together keep their span.
                if (binding.getWidth() > BASEBOARD_MIN_WIDTH) {
                    binding.setWidth(width + sidesBefore - sidesAfter);
                }
                if (baseboard) {
                    baseboard->sceneObject().setActive(binding.getWidth() >= BASEBOARD_MIN_WIDTH &&
                                                       binding.canEdit.value());
                }
                binding.setWholeFloorDirty();
            });
        });
}

} // namespace dv::game
