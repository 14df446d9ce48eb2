#pragma once

#include "core/reactive/rx_val.h"
#include "game/forward.h"
#include "services/bundles/addresses.h"

namespace dv::game {

class RoomEditorAssets;
class RoomEditorPaintEffectInit;
class RoomEditorSettingsInit;
class RoomEditorUIInit;

/// Where an object may be dragged: a set of flags.
enum class ObjectEnableDragFlags { None = 0, NonRoomEditor = 1, RoomEditor = 2, RoomEditorHiddenCategory = 4 };

constexpr bool hasFlag(ObjectEnableDragFlags flags, ObjectEnableDragFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

enum class RoomEditorMode {
    Regular = 0,
    HiddenMenu = 1,
    WallEdit = 2,
    EditorAllItemsMode = 3,
    AnalyticsZoneEdit = 4,
    BackgroundEdit = 6,
    TransporterMode = 7,
    PaintMode = 8,
};

/// What the objects of a location, its camera and its HUD need to know of its room editor.
class RoomEditorDataForCurrentScene {
public:
    virtual ~RoomEditorDataForCurrentScene() = default;

    virtual RxVal<bool> isOpen() const = 0;
    /// None while it is closed.
    virtual RxVal<Option<RoomEditorMode>> openedMode() const {
        return isOpen().Map([](bool open) { return open ? Some(RoomEditorMode::Regular) : None; });
    }
    /// Open in the mode in which walls are edited.
    RxVal<bool> wallEditMode() const {
        return openedMode().Map(
            [](const Option<RoomEditorMode>& mode) { return mode == Some(RoomEditorMode::WallEdit); });
    }
    /// Open with its menu hidden.
    RxVal<bool> hiddenMenuMode() const {
        return openedMode().Map(
            [](const Option<RoomEditorMode>& mode) { return mode == Some(RoomEditorMode::HiddenMenu); });
    }
    /// Open in the mode in which analytics zones are named and resized.
    RxVal<bool> analyticsZoneMode() const {
        return openedMode().Map(
            [](const Option<RoomEditorMode>& mode) { return mode == Some(RoomEditorMode::AnalyticsZoneEdit); });
    }
    /// Open in the mode in which the background is slid sideways.
    RxVal<bool> backgroundEditMode() const {
        return openedMode().Map(
            [](const Option<RoomEditorMode>& mode) { return mode == Some(RoomEditorMode::BackgroundEdit); });
    }
    /// Open in the mode in which the transporter's road is set.
    RxVal<bool> transporterMode() const {
        return openedMode().Map(
            [](const Option<RoomEditorMode>& mode) { return mode == Some(RoomEditorMode::TransporterMode); });
    }
    /// What may be dragged in its present mode.
    virtual RxVal<ObjectEnableDragFlags> objectEnableDragFlags() const {
        return isOpen().Map(
            [](bool open) { return open ? ObjectEnableDragFlags::RoomEditor : ObjectEnableDragFlags::NonRoomEditor; });
    }
    /// It shows another catalogue than the default one.
    virtual bool isInDebugMode() const = 0;
    virtual bool showTrashCanInRoomEditor() const = 0;
    /// Characters are hidden while it is open.
    virtual bool disablesCharacters() const { return false; }
    virtual bool isInCatalogue(const TemplateAddress& address) const = 0;
    /// The one trash can that works while it is open.
    virtual bool isOwnTrashCan(const TemplateAddress& address) const { return false; }
    /// Empty unless it is open and shows that.
    virtual Handle<Transform> trashCanTr() const { return {}; }
    RoomEditorSettingsInit& settings() const { return *_settings; }
    /// The catalogue that it offers: the player's, or the one for demonstrations.
    virtual const RoomEditorAssets& currentAssets() const = 0;
    /// The spread of paint of the present opening; empty while it is closed.
    virtual RxVal<Handle<RoomEditorPaintEffectInit>> paintEffectInit() const = 0;
    /// Selects the object.
    virtual void ClickedAssetInScene(InteractableObjectBaseInit& init) = 0;
    /// Outlines a draggable object while it is selected, or while the editor is open, as the settings say, until the
    /// object ends. `zOffset` puts the outline in front of it. `dragFlags` are where the object may be dragged: with
    /// every object outlined, only what the editor alone moves is, and only while its mode lets it be moved.
    virtual void OutlineDraggable(InteractableObjectBaseInit& init, float zOffset, ObjectEnableDragFlags dragFlags) {}

    /// Open, with its trash can ready to take what is held.
    virtual bool trashCanIsActive() const { return false; }
    /// Open, with its catalogue unfolded.
    virtual bool catalogueIsExpanded() const { return false; }
    /// How far in from the screen's left and right edges its buttons and its catalogue, open or folded, and the HUD's
    /// buttons beside them reach, in pixels; nothing while it is closed.
    virtual Vector2 coveredSides() const { return {}; }
    /// Where the catalogue's panel stands on the screen while it is unfolded, in pixels from the bottom
    /// left: while it is open, or folded for a drag and about to open again once what is held is let go. None while
    /// the editor is closed, while the player keeps the catalogue folded, and before it was seen open on this screen.
    virtual Option<Rect> unfoldedCatalogueOnScreen() const { return None; }
    /// Where the catalogue's small fold button, which sticks out of the panel's edge halfway up, stands then; none
    /// whenever `unfoldedCatalogueOnScreen` is none.
    virtual Option<Rect> unfoldedFoldButtonOnScreen() const { return None; }
    /// The player has opened it at least once, on this device.
    virtual RxVal<bool> wasEnteredOnce() const { return RxValStatic(true); }
    /// The location has finished loading, so that the screen can open.
    virtual bool isReadyToOpen() const { return false; }
    /// The screen that is open; empty while it is closed.
    virtual Handle<RoomEditorUIInit> openedScreen() const { return {}; }
    /// Loads the screen's template and opens it under the parent; empty, after an error in the log, when it cannot.
    virtual Handle<RoomEditorUIInit> LoadAndShow(Transform& uiParent) { return {}; }

protected:
    explicit RoomEditorDataForCurrentScene(Handle<RoomEditorSettingsInit> settings) : _settings(std::move(settings)) {}

private:
    Handle<RoomEditorSettingsInit> _settings;
};

} // namespace dv::game
