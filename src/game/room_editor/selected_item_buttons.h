#pragma once

// The buttons that float beside the object selected in the room editor: delete, flip and its colours.

#include "game/house/room_editor_settings.h"
#include "game/room_editor/room_editor_ui_init.h"
#include "kit/toggles/state_toggle.h"

#include <span>

namespace dv::engine {
class RayCaster;
class ScrollView;
} // namespace dv::engine

namespace dv::kit {
class DynamicLayout;
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

class ColorButton;
class SnapType;

namespace RoomEditorSelectedButtons {

/// How the buttons' canvas is made touchable for a selected object.
enum class RaycasterRegistration {
    /// Again each time it is not dragged: a thing that can be dragged.
    WhileNotDragged,
    /// Once: a wall, a floor separator or what receives paint.
    Once,
    Never
};

RaycasterRegistration RegistrationFor(bool hasDraggable, bool isPaintedSurface);

/// What a selected object offers the delete button.
struct DeletionFacts {
    bool mayBeDeleted = false;
    /// A wall, floor separator, paint receiver or transporter spot.
    bool isHouseOrSpot = false;
    bool isTransportVehicle = false;
    /// Where the catalogue in use lists its template; none when it lists it nowhere.
    Option<std::vector<RoomEditorAssetPlacement>> placements;
};

bool CanBeThrownIntoTrashCan(const DeletionFacts& facts);

/// Where the group aims, between the bottom of the view and the top bar. `rows` is the height of what it shows.
float TargetY(float objectY, float cameraY, float canvasHeight, float rows, bool reversePlacement, float topBarHeight);

/// It closes half of the way each frame.
inline float NextY(float currentY, float targetY) {
    return currentY + (targetY - currentY) * 0.5f;
}

/// The x that the buttons follow of a touched part: 1.6 inside the view's edges, and 3.5 more from the right while the
/// catalogue is open.
float ClampedTriggerX(float triggerX, float cameraX, float canvasWidth, bool sideBarExpanded);

/// The x of a group `halfWidth` wide on each side, kept whole between `leftMargin` from the view's left edge and
/// `rightMargin` from its right one, since what the editor's buttons or the catalogue cover takes no finger. Where the
/// view is too narrow for both, it lies halfway between, and inside the view's left edge.
float KeptInViewX(float x, float cameraX, float canvasWidth, float halfWidth, float leftMargin, float rightMargin);

/// The room left between the group and a face or hair that it keeps clear of, in the world.
inline constexpr float FACE_GAP = 0.1f;

/// The lowest and the highest height that the group aims at, as `TargetY` keeps it between.
std::pair<float, float> TargetBand(float cameraY, float canvasHeight, float rows, bool reversePlacement,
                                   float topBarHeight);

/// Which way the group goes to leave the faces and hair of those beside its thing clear.
enum class Away { Up, Down, Left, Right };

/// Where the group aims once its parts, which stand at `parts` while it aims at `from`, have gone the `away` way far
/// enough to leave the faces and hair `heads` clear: a height for up and down, an x for left and right. `from` where
/// they cover none; none where `range`, the lowest and the highest that it may aim at along that way, leaves no room.
Option<float> ClearOfHeads(float from, std::span<const Rect> parts, std::span<const Rect> heads, Away away,
                           std::pair<float, float> range);

/// How wide the group may be, in the world, to stand beside the faces and hair `heads` that its parts, at `parts`, now
/// cover, on the `away` side, left or right, with `edge` the farthest that it may reach that way: from the edge to the
/// nearest of those heads, less the gap kept from it. None where its parts cover none, or for up and down.
Option<float> RoomBesideHeads(std::span<const Rect> parts, std::span<const Rect> heads, Away away, float edge);

/// How much smaller than as authored the group and what it keeps clear of are on a screen of this aspect, width over
/// height: the editor's buttons and its catalogue are laid out for 4:3 across the width of a narrower screen, as the
/// HUD is, and so the group is too; 1 from 4:3 on.
float LayoutScale(float aspect);

} // namespace RoomEditorSelectedButtons

/// The buttons beside the selected placed object. The editor's screen makes one at every opening.
class RoomEditorSelectedItemButtons : public Component {
public:
    static void describe(TypeBuilder<RoomEditorSelectedItemButtons>& type);

    struct Args {
        ITracker tracker;
        CommonArgs commonArgs;
        RxVal<bool> roomEditorSideBarExpandedRx;
        RxVal<Option<SelectedAssetInScene>> maybeSelectedAssetInScene;
        /// The colours chosen in this opening of the editor, which the colour bar shows and adds to.
        SelectedPalettesDict selectedPalettesRx;
        Handle<RoomEditorSettingsInit> settings;
        std::shared_ptr<SpawnableItemsMemo> allSpawnableItemsMemo;
    };

    /// What the colour bar of the group shows.
    struct ColorBar {
        /// The thing whose colours it offers.
        RxVal<Option<SelectableItemDataPtr>> thing;
        /// Whether it may be shown.
        RxVal<bool> expanded;
    };

    /// Binds the group to the selection until the tracker ends.
    ColorBar Init(const Args& args);

    const Handle<kit::DynamicLayout>& colorsLayout() const { return _colorsLayout; }
    const Handle<kit::FlowTweenManagerV2>& tweenColorsBarAppear() const { return _tweenColorsBarAppear; }
    const Handle<ScrollView>& scrollRect() const { return _scrollRect; }
    const Handle<ColorButton>& colorButtonTemplate() const { return _colorButtonTemplate; }

private:
    struct Selected;

    void SetupForInit(const Args& args, InteractableObjectBaseInit& object, Option<Handle<TriggerForwarder>> part,
                      const ITracker& tracker);
    void Place(const Args& args, Selected& selected);
    static void Flip(InteractableObjectBaseInit& object, IDraggable& draggable);
    float LocalX(const Args& args, const Selected& selected) const;
    float LocalY(const Args& args, const Selected& selected, bool dragged) const;
    /// Half the width of what the group shows: its colour bar, or else the row of its buttons that are shown.
    float HalfWidth(bool colourBarShown) const;
    /// Narrows the colour bar to the room that the view leaves it, down to the row of buttons below it, and widens it
    /// again up to its own width; what does not fit in it is scrolled to.
    void FitColourBar(float room);

    Handle<kit::UIButton> _deleteButton;
    Handle<kit::UIButton> _flipButton;
    Handle<kit::UIButton> _pickColorButton;
    Handle<RayCaster> _graphicRaycaster;
    /// Declared with the character editor's colour buttons, which are described there.
    Handle<ColorButton> _colorButtonTemplate;
    Handle<kit::FlowTweenManagerV2> _tweenColorsBarAppear;
    Handle<kit::DynamicLayout> _colorsLayout;
    kit::StateToggleBool _reversePlacement;
    Handle<ScrollView> _scrollRect;
    float _heightButtons = 0.6f;
    float _heightColorBar = 0.6f;
    float _topBarHeight = 1;
    /// How far the editor's buttons on the left, the catalogue open and the catalogue folded reach into the view, and
    /// how far down from its top the buttons on the left reach.
    float _leftBarWidth = 1.6f;
    float _leftBarHeight = 0;
    float _sideBarWidth = 3.5f;
    float _foldedSideBarWidth = 0;
    std::vector<Handle<SnapType>> _wallSnapTypes;
    /// The colour bar's own width, as it was made.
    Option<float> _fullBarWidth;
    /// The layout scale of the screen as the group was last placed, by which its heights and margins are taken.
    float _layoutScale = 1;
};

} // namespace dv::game
