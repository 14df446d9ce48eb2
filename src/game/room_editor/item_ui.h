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

    /// Spawns the entry's object at a world position, held by the finger when asked: the object's draggable, or why
    /// not. An empty text refuses without a word.
    using SpawnInitFunc = std::function<Either<std::string, Handle<IDraggable>>(Vector3 worldPosition, bool pickUp)>;

    class IData;
    class RegularItem;
    class Wallpaper;
    class Paint;
    class Text;

    static void describe(TypeBuilder<RoomEditorItemUI>& type);

    /// Game time at which the shared appear state takes effect for this button.
    float stateChangeTime = 0;
    AppearStateRef appearStateRef;

private:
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

} // namespace dv::game
