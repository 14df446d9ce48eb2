#pragma once

// A button of the catalogue list: what it shows, how it appears and disappears with the list, and how it spawns.

#include "core/reactive/rx_val.h"
#include "core/values/either.h"
#include "engine/scene/component.h"
#include "game/room_editor/item_data.h"
#include "game/room_editor/room_editor_ui_init.h"

namespace dv::engine {
class Label;
class RawImage;
class Sprite;
class Texture;
class UiImage;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
template <class E>
class StateToggleEnum;
class StateToggleBool;
} // namespace dv::kit

namespace dv::game {

class ColorButton;
class ColorButtonData;
class IDraggable;
class RoomEditorSettingsInit;

/// A catalogue button with its look, its new dot and its appearing, shared with the list's group headers.
class RoomEditorItemUI : public Component {
public:
    enum class Style : std::int32_t {
        Furniture = 0,
        FurnitureSelected = 1,
        Paint = 2,
        Wallpaper = 3,
        WallpaperSelected = 4,
        Text = 5
    };
    enum class AppearState : std::int32_t { Appearing = 0, Disappearing = 1, Visible = 2, Hidden = 3 };
    enum class DraggingUpdateResult : std::int32_t {
        StillDragging = 0,
        ReleasedMouseButton = 1,
        MovedOutsideOfViewport = 2
    };

    /// The list's appear state with a counter that every change raises. The list, its buttons and its headers share
    /// one cell, which they read every frame; it raises no events.
    using AppearStatePair = std::pair<AppearState, std::int32_t>;
    using AppearStateRef = std::shared_ptr<AppearStatePair>;

    /// Spawns the entry's object at a world position: the object's draggable, or why not. An empty text refuses without
    /// a word. `pickUp` is the finger that pulls it out of the list and holds it from then on; a click gives None.
    using SpawnInitFunc =
        std::function<Either<std::string, Handle<IDraggable>>(Vector3 worldPosition, Option<int> pickUp)>;

    class IData;
    class RegularItem;
    class Wallpaper;
    class Paint;
    class Text;

    /// What the button shows and where its clicks go, for every kind of set-up.
    struct CommonArgs {
        std::shared_ptr<const IData> icon;
        ITracker mainTracker;
        Handle<RoomEditorSettingsInit> roomEditorSettings;
        Handle<RoomEditorSceneData> roomEditorData;
    };

    /// Everything that clicking and dragging a button out of the list needs.
    struct DragArgs {
        std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> screenshotMakerInit;
        Handle<PostLoadInitCommonArgs> commonArgs;
        SpawnInitFunc spawnInitFunc;
        /// When set, a copy of the button follows the finger, and this runs as it starts.
        Option<std::function<void()>> showPreviewAsScreenshotOfButtonWhenDragged;
        bool spawnOnClick = false;
        RxVal<Option<SelectedCategory>> category;
        /// True while nothing is being dragged out of the list; shared by all its buttons.
        std::shared_ptr<bool> allowDraggingRef;
    };

    /// What a button set up for dragging tells its list.
    struct DragEvents {
        Observable<Unit> onClick;
        Observable<Unit> onMovedOutsideOfViewport;
        /// Each object that the button left in the room, which the editor then treats as clicked.
        Observable<Handle<InteractableObjectBaseInit>> onSpawned;
    };

    /// The raisers behind `DragEvents`, for the clicking and dragging behaviour.
    struct DragSubjects {
        Subject2<Unit> onMovedOutsideOfViewport;
        Subject2<Handle<InteractableObjectBaseInit>> onSpawned;
    };

    /// Clicking and dragging out of the list is wired by the editor's spawning part, and outlining a selected picture
    /// by its outlines, which register them here.
    struct Behaviours {
        std::function<void(RoomEditorItemUI&, const CommonArgs&, const DragArgs&, const DragSubjects&)> wireDragging;
        /// Outlines a selected entry's picture until the tracker ends.
        std::function<void(RawImage&, const ITracker&, RoomEditorSceneData&)> outlineRawImage;
    };
    static Behaviours& behaviours();

    static void describe(TypeBuilder<RoomEditorItemUI>& type);

    /// Fills the button and wires what every kind shares.
    void CommonSetup(const CommonArgs& args);
    void SetupWithClick(const CommonArgs& args, std::function<void()> onClick);
    DragEvents SetupWithDrag(const CommonArgs& args, const DragArgs& drag);

    /// The length of the appear animation.
    float visibilityChangeDuration() const;
    void SetVisibilityInstant(bool visible);
    void StartVisibility(bool visible);
    /// Acts on the shared appear state once this button's own time has come.
    void AppearStep();

    kit::UIButton& button() const { return *_button; }
    const Handle<SceneObject>& imageTemplate() const { return _imageTemplate; }
    const Handle<SceneObject>& hideInProductionGo() const { return _hideInProductionGo; }
    const Handle<SceneObject>& paintableIconGo() const { return _paintableIconGo; }
    std::span<const Handle<RawImage>> rawImages() const { return _rawImages; }
    const Handle<kit::StateToggleBool>& notSeenNotification() const { return _notSeenNotification; }
    const Handle<Label>& text() const { return _text; }
    const Handle<Label>& hoverText() const { return _hoverText; }
    const Handle<ColorButton>& colorButton() const { return _colorButton; }
    /// The entry that the button shows since its last set-up; none before the first.
    const ItemDataPtr& shownItem() const { return _shownItem; }

    /// Game time at which the shared appear state takes effect for this button.
    float stateChangeTime = 0;
    AppearStateRef appearStateRef;

protected:
    void onEnable() override;
    void onStart() override { AppearStep(); }
    void onUpdate() override { AppearStep(); }

private:
    ItemDataPtr _shownItem;
    std::vector<Handle<RawImage>> _rawImages;
    std::vector<Handle<UiImage>> _images;
    Handle<ColorButton> _colorButton;
    Handle<Label> _text;
    Handle<Label> _hoverText;
    Handle<kit::UIButton> _button;
    Handle<kit::StateToggleEnum<Style>> _styleToggle;
    Handle<kit::StateToggleBool> _notSeenNotification;
    Handle<kit::FlowTweenManagerV2> _appearTween;
    Handle<SceneObject> _hideInProductionGo;
    Handle<SceneObject> _paintableIconGo;
    Handle<SceneObject> _imageTemplate;
    AppearStatePair _prevAppearState{AppearState::Visible, -1};
};

/// What a catalogue button shows.
class RoomEditorItemUI::IData {
public:
    virtual ~IData() = default;

    /// Its catalogue entry.
    virtual ItemDataPtr id() const = 0;
    virtual RxVal<Style> styleRx() const = 0;
    virtual SeenItemsStorageEntryPtr notificationWasSeen() const = 0;
};

using ItemUIDataPtr = std::shared_ptr<const RoomEditorItemUI::IData>;

/// A template's picture; the entry is spawnable, editor-only or clickable.
class RoomEditorItemUI::RegularItem final : public IData {
public:
    Handle<Texture> texture;
    ItemDataPtr data;
    RxVal<bool> isSelectedRx;
    Option<std::string> textOnHover;
    /// What the colour swatch shows, for an entry that can be coloured.
    Option<RxVal<std::shared_ptr<const ColorButtonData>>> colorableDataRx;
    bool hiddenForUser = false;
    SeenItemsStorageEntryPtr seen;

    ItemDataPtr id() const override { return data; }
    RxVal<Style> styleRx() const override {
        return isSelectedRx.Map([](bool selected) { return selected ? Style::FurnitureSelected : Style::Furniture; });
    }
    SeenItemsStorageEntryPtr notificationWasSeen() const override { return seen; }
};

/// A paint's picture.
class RoomEditorItemUI::Wallpaper final : public IData {
public:
    Handle<Texture> texture;
    Either<std::shared_ptr<const RoomEditorPaintAssetTemplateEntry>,
           std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry>>
        data;
    RxVal<bool> isSelectedRx;
    Option<RxVal<std::shared_ptr<const ColorButtonData>>> colorableDataRx;
    SeenItemsStorageEntryPtr seen;
    bool hiddenForUser = false;

    ItemDataPtr id() const override {
        return data.Fold([](const auto& paint) -> ItemDataPtr { return paint; },
                         [](const auto& multi) -> ItemDataPtr { return multi; });
    }
    RxVal<Style> styleRx() const override {
        return isSelectedRx.Map([](bool selected) { return selected ? Style::WallpaperSelected : Style::Wallpaper; });
    }
    SeenItemsStorageEntryPtr notificationWasSeen() const override { return seen; }
};

/// One colour of a shared palette.
class RoomEditorItemUI::Paint final : public IData {
public:
    Handle<Sprite> sprite;
    Color color;
    std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry> data;
    bool hiddenForUser = false;

    ItemDataPtr id() const override { return data; }
    RxVal<Style> styleRx() const override { return RxValStatic(Style::Paint); }
    SeenItemsStorageEntryPtr notificationWasSeen() const override { return SeenItemsStorageEntryNoOp::instance(); }
};

/// A label, for a choice that has no template.
class RoomEditorItemUI::Text final : public IData {
public:
    std::string text;
    std::shared_ptr<const ClickableTemplateEntry> data;

    ItemDataPtr id() const override { return data; }
    RxVal<Style> styleRx() const override { return RxValStatic(Style::Text); }
    SeenItemsStorageEntryPtr notificationWasSeen() const override { return SeenItemsStorageEntryNoOp::instance(); }
};

/// One appear step of a list member, shared by item buttons and group headers. Gives the member a private cell holding
/// (Visible, -2) when it has none. A new shared value takes effect once `now` reaches the member's own time; until
/// then the member shows the opposite end of its animation.
void StepAppearState(RoomEditorItemUI::AppearStateRef& cell, RoomEditorItemUI::AppearStatePair& previous,
                     float stateChangeTime, float now, const std::function<void(bool)>& jumpTo,
                     const std::function<void(bool)>& playTowards);

} // namespace dv::game
