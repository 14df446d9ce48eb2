#pragma once

// The parts of the room editor that a wall of the house is edited with.

#include "core/math/rect.h"
#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "game/forward.h"
#include "game/house/wall.h"

#include "kit/toggles/state_toggle.h"

#include <set>

namespace dv::engine {
class Dropdown;
class Graphic;
class RayCaster;
} // namespace dv::engine

namespace dv::kit {
class UIButton;
class UIButtonWithTextAndImage;
} // namespace dv::kit

namespace dv::game {

class PaintableUsingSpinePaletteEntry;
class RoomEditorWallSide;
class RoomEditorWholeFloor;

/// A baseboard along the foot of a wall, painted by itself. The wall's paint starts above it.
class RoomEditorBaseboard : public Component {
public:
    static void describe(TypeBuilder<RoomEditorBaseboard>& type);

    const Handle<PaintableUsingSpinePaletteEntry>& paintable() const { return _paintable; }
    /// How far up the wall's paint starts, in its texture's v.
    float wallPaintOffsetUvY() const { return _wallPaintOffsetUvY; }

protected:
    Handle<PaintableUsingSpinePaletteEntry> _paintable;
    float _wallPaintOffsetUvY = 0;
};

/// What a straight wall hands to its edit panel.
struct RoomEditorWallCanvasBinding {
    ITracker tracker;
    RxRef<RoomEditorWall::IWallPaintSetting> wallPaintId;
    RxVal<bool> canEdit;
    Handle<PaintableUsingSpinePaletteEntry> paintableUsingSpinePaletteEntry;
    RxRef<bool> addFloorEdgeRx;
    RxRef<bool> enabledRx;
    std::vector<Handle<RoomEditorBaseboard>> baseBoards;
    RxRef<Option<int>> baseboardIdx;
    Handle<InteractableObjectBaseInit> init;
    RxRef<Option<int>> floorPaintId;
    RxRef<Handle<RoomEditorWallSide>> leftWall;
    RxRef<Handle<RoomEditorWallSide>> rightWall;
    std::function<float()> getHeight;
    std::function<float()> getWidth;
    std::function<void(float)> setWidth;
    std::function<void(float)> setHeight;
    std::function<void()> setWholeFloorDirty;
    Handle<Camera> cam;
};

/// A wall's edit panel as the screen shows it, in pixels from the bottom left.
struct WallPanelOnScreen {
    /// Where the panel stands at its own place on its wall.
    Rect panel;
    /// Where the wall begins and ends across the screen.
    float wallLeft = 0;
    float wallRight = 0;
    /// The panel of the wall whose width or height a finger has dragged last, with the view where it was then: it
    /// comes first, so that a wall made wider than it was keeps its panel in place of the one beside it.
    bool comesFirst = false;
};

/// The in-scene panel of a straight wall, shown while walls are edited. Through it the player switches the wall on or
/// off, toggles its floor edge, picks its baseboard and its wall and floor paint groups, copies and pastes its width,
/// drags its width and height, flips, removes or hands over the side walls beside it, and deletes it. It keeps nothing
/// of its own: all it shows comes from the wall's values, and all it changes goes back into them.
///
/// The floor binds the add-left, add-right and split buttons; the panel only shows and hides them.
class RoomEditorWallCanvas final : public Component {
public:
    /// Its text in the wall paint drop-down; the floor paint one says "floor paint id".
    static constexpr auto WALL_PAINT_TAG = "wall paint id";
    static constexpr auto FLOOR_PAINT_TAG = "floor paint id";
    /// The wall's values move in steps of this many world units.
    static constexpr float DRAG_STEPS_PER_UNIT = 50;
    /// The baseboard cannot be chosen on a narrower wall.
    static constexpr float BASEBOARD_MIN_WIDTH = 0.5f;

    static void describe(TypeBuilder<RoomEditorWallCanvas>& type);

    /// Binds it to its wall, once, right after the wall made it. Everything it subscribes ends with the binding's
    /// tracker.
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs, const RoomEditorWallCanvasBinding& binding);

    const Handle<kit::UIButton>& uiButtonForSlittingThis() const { return _uiButtonForSlittingThis; }
    const Handle<kit::UIButton>& uiButtonForAddingLeft() const { return _uiButtonForAddingLeft; }
    const Handle<kit::UIButton>& uiButtonForAddingRight() const { return _uiButtonForAddingRight; }

    /// The paint groups that a drop-down offers for a floor's used groups, in order, with their texts. The last one
    /// makes a new group.
    static std::vector<std::pair<std::string, RoomEditorWall::IWallPaintSetting>>
    WallPaintOptions(const std::set<int>& used);
    static std::vector<std::pair<std::string, Option<int>>> FloorPaintOptions(const std::set<int>& used);
    /// A width as the clipboard holds it, the same in every language.
    static std::string WidthText(float width);
    /// A number in that form, with white space around it allowed; None for anything else, or for a number that no
    /// float holds.
    static Option<float> ParseWidth(std::string_view text);
    /// To the nearest step of the drags; halves go to the even step.
    static float ToDragStep(float value);

    /// Where the panels of a floor's walls stand on a screen of that size, wholly on it, clear of what the HUD and the
    /// editor show there (`inTheWay`) and of each other, each still over its wall: how far each moves from its own
    /// place, or None for one that has no room and is hidden. Where not all of them fit, one that `comesFirst` does,
    /// and then those whose walls' parts on the screen have their middles nearest to `focusX`.
    static std::vector<Option<Vector2>> PlacePanels(const std::vector<WallPanelOnScreen>& panels, Vector2 screenSize,
                                                    const std::vector<Rect>& inTheWay, float focusX);

private:
    void bindSide(const RoomEditorWallCanvasBinding& binding, bool isLeft);
    void bindBaseboard(const RoomEditorWallCanvasBinding& binding);
    void bindEditing(const PostLoadInitCommonArgs& commonArgs, const RoomEditorWallCanvasBinding& binding);
    void bindPaintDropdowns(const RoomEditorWallCanvasBinding& binding);
    void bindSideButtons(const PostLoadInitCommonArgs& commonArgs, const RoomEditorWallCanvasBinding& binding);
    void bindWidthDrag(const RoomEditorWallCanvasBinding& binding);
    void bindHeightDrag(const RoomEditorWallCanvasBinding& binding);
    void SetupWallPaintDropDown(const ITracker& tracker, const RoomEditorWallCanvasBinding& binding,
                                RoomEditorWholeFloor& floor);
    void SetupFloorPaintDropDown(const ITracker& tracker, const RoomEditorWallCanvasBinding& binding,
                                 RoomEditorWholeFloor& floor);
    /// Lays out the panels of the floor that is shown on the screen, as it now is.
    static void PlaceFloorsPanels(const PostLoadInitCommonArgs& commonArgs);
    /// The things that show exactly while the wall can be edited.
    std::vector<Handle<SceneObject>> editOnlyObjects() const;

    Handle<Dropdown> _baseboardDropdown;
    Handle<Dropdown> _paintIdDropdown;
    Handle<Dropdown> _paintFloorIdDropdown;
    Handle<Graphic> _paintIdGraphic;
    Handle<Graphic> _paintFloorIdGraphic;
    StateToggleBool _isWallEditMode;
    Handle<kit::UIButton> _uiButtonCopyWidth;
    Handle<kit::UIButton> _uiButtonPasteWidth;
    Handle<kit::UIButton> _uiButtonForChangingHeight;
    Handle<kit::UIButton> _uiButtonForMovingLeftRight;
    Handle<kit::UIButton> _uiButtonToggleOnOff;
    Handle<kit::UIButton> _uiButtonToggleAddFloorEdgeRx;
    Handle<kit::UIButton> _uiButtonForChangingWidthLeft;
    Handle<kit::UIButton> _uiButtonForChangingWidthRight;
    Handle<kit::UIButton> _uiButtonForRemovingLeft;
    Handle<kit::UIButton> _uiButtonForAddingLeft;
    Handle<kit::UIButton> _uiButtonForRemovingRight;
    Handle<kit::UIButton> _uiButtonForAddingRight;
    Handle<kit::UIButton> _uiButtonForSettingAsMainLeft;
    Handle<kit::UIButton> _uiButtonForSettingAsMainRight;
    Handle<kit::UIButton> _uiButtonForDeletingThis;
    Handle<kit::UIButton> _uiButtonForSlittingThis;
    Handle<RayCaster> _uiGraphicRaycaster;
    /// Where it stands on its wall when nothing is in its way.
    Vector3 _ownLocalPosition{0};
    /// Where the view stood along the floor when a finger last dragged the wall's width or height with it, until the
    /// view moves.
    Option<float> _draggedWithTheViewAt;
};

/// A labelled button in the room, on a part that the editor places: a switch of one of its settings, or a handle that
/// moves one of its points. The part places it and destroys it; the button only reports what the player does.
class RoomEditorInGameGizmoButton final : public Component {
public:
    static void describe(TypeBuilder<RoomEditorInGameGizmoButton>& type);

    /// Shows the text in that colour, and lets touches reach the button while the tracker lives.
    void CommonSetup(Color buttonColor, const std::string& buttonText, const ITracker& tracker,
                     const PostLoadInitCommonArgs& commonArgs);
    /// While the tracker lives, it shows the text and "on" or "off" in that colour, and each click flips the value.
    void SetupToggle(Color buttonColor, const std::string& buttonText, const ITracker& tracker,
                     const PostLoadInitCommonArgs& commonArgs, RxRef<bool> value);
    /// How far the finger that holds the button moves in the world, once every frame while it holds it.
    Observable<Vector2> SetupDragging(Color buttonColor, const std::string& buttonText, const ITracker& tracker,
                                      const PostLoadInitCommonArgs& commonArgs);

    const Handle<kit::UIButtonWithTextAndImage>& button() const { return _button; }

private:
    Handle<kit::UIButtonWithTextAndImage> _button;
    Handle<RayCaster> _graphicRaycaster;
};

/// The parts of a room that the editor places, and that the house looks for among what is snapped on it.
class RoomEditorBackground;
class RoomEditorElevatorOpening;
class RoomEditorAnalyticsZone;
class RoomEditorDoor;
class RoomEditorTransporter;
class RoomEditorTruckController;

} // namespace dv::game
