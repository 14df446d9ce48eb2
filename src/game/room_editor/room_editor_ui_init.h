#pragma once

// The open room editor: its runtime, what it publishes into the location while it is open, the colours it remembers
// for each catalogue entry, and the catalogue entries that the player has seen.

#include "core/async/future.h"
#include "core/reactive/reactive_dict.h"
#include "core/values/lazy.h"
#include "game/figures/palettes.h"
#include "game/room_editor/item_data.h"
#include "game/room_editor/room_editor_ui.h"
#include "game/room_editor/selection_state.h"
#include "kit/preferences/stored_value.h"

namespace dv::services {
class ScreenshotMakerWithPooledRenderTextures;
}

namespace dv::game {

class ColorButton;
class RoomEditorCategoryUIInit;
class RoomEditorItemsLayout;
class RoomEditorPaintEffectInit;
class RoomEditorSceneData;
class RoomEditorSelectedItemButtons;

/// The colour chosen for each palette and the paint chosen for each set of paints. Equal when both maps hold equal
/// entries in the same order.
class RoomEditorAssetPaintData final {
public:
    using Palettes = OrderedMap<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex>;
    using Assets = OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, Handle<PaintableUsingSpinePaletteAsset>>;

    RoomEditorAssetPaintData(Palettes palettes, Assets assets);

    static const std::shared_ptr<const RoomEditorAssetPaintData>& empty();

    const Palettes palettes;
    const Assets assets;

    std::shared_ptr<const RoomEditorAssetPaintData> WithPalettes(Palettes value) const;
    std::shared_ptr<const RoomEditorAssetPaintData> WithAssets(Assets value) const;
    std::shared_ptr<const RoomEditorAssetPaintData> Copy(Option<Palettes> palettes, Option<Assets> assets) const;

    bool operator==(const RoomEditorAssetPaintData& other) const;
};

using AssetPaintDataPtr = std::shared_ptr<const RoomEditorAssetPaintData>;

/// Compares what the pointers point to, so that an equal choice does not notify.
struct SameAssetPaintData {
    bool operator()(const AssetPaintDataPtr& a, const AssetPaintDataPtr& b) const;
};

/// The colours last chosen for each template and each wall or floor paint, for one opening of the editor.
using SelectedPalettesDict = ReactiveDict<SelectedPalettesKey, AssetPaintDataPtr>;

/// Stores a choice under its key. A choice equal to the stored one changes nothing: what follows the key (a catalogue
/// button with its picture, and the drag that the button may be running) is not made again for it.
void StorePaintChoice(const SelectedPalettesDict& selectedPalettesRx, const SelectedPalettesKey& key,
                      AssetPaintDataPtr choice);

/// A template's entry in the catalogue, once it is loaded: none for one that cannot be spawned and dragged.
using SpawnableItemsMemo =
    Memo<InteractableObjectHolderBundleAssetRef, Option<std::shared_ptr<const SpawnableItemWithNoSubCategoryEntry>>>;

/// Loads each template once, and logs why one is left out of the catalogue.
std::shared_ptr<SpawnableItemsMemo> CreteAssetLoadingMemo(IBundleCache& bundleCache);

/// The catalogue entries that the player has looked at, by their addresses, kept across runs.
class SeenItemsStorage final {
public:
    static constexpr auto PREFERENCE_KEY = "roomEditorSeenItems";

    SeenItemsStorage();

    /// Writes only a key that is new.
    void SetAsSeen(const std::string& key) const;
    /// True at once for a key that is seen, else as soon as it is marked.
    RxVal<bool> GetSeenItemRx(const std::string& key) const;

private:
    kit::StoredValue<OrderedSet<std::string>> _seen;
};

/// Whether one catalogue entry has been seen.
class ISeenItemsStorageEntry {
public:
    virtual ~ISeenItemsStorageEntry() = default;

    virtual void SetAsSeen() const = 0;
    virtual RxVal<bool> IsSeenRx() const = 0;
};

using SeenItemsStorageEntryPtr = std::shared_ptr<const ISeenItemsStorageEntry>;

class SeenItemsStorageEntry final : public ISeenItemsStorageEntry {
public:
    SeenItemsStorageEntry(std::string key, std::shared_ptr<const SeenItemsStorage> storage)
        : _key(std::move(key)), _storage(std::move(storage)) {}

    void SetAsSeen() const override { _storage->SetAsSeen(_key); }
    RxVal<bool> IsSeenRx() const override { return _storage->GetSeenItemRx(_key); }

private:
    std::string _key;
    std::shared_ptr<const SeenItemsStorage> _storage;
};

/// Always seen: for entries that never show the new dot.
class SeenItemsStorageEntryNoOp final : public ISeenItemsStorageEntry {
public:
    static const std::shared_ptr<const SeenItemsStorageEntryNoOp>& instance();

    void SetAsSeen() const override {}
    RxVal<bool> IsSeenRx() const override;
};

/// What the open screen publishes into the location.
class OpenedRoomEditorState final {
public:
    OpenedRoomEditorState(RxVal<SelectionStatePtr> stateRx, Handle<RoomEditorPaintEffectInit> paintEffectInit,
                          Option<Handle<InteractableObjectBaseInit>> trashCanInit, RxVal<bool> availableToDeleteRx,
                          Promise<Unit> closePromise, Handle<RoomEditorUIInit> init)
        : stateRx(std::move(stateRx)),
          paintEffectInit(std::move(paintEffectInit)),
          trashCanInit(std::move(trashCanInit)),
          availableToDeleteRx(std::move(availableToDeleteRx)),
          closePromise(std::move(closePromise)),
          init(std::move(init)) {}

    const RxVal<SelectionStatePtr> stateRx;
    const Handle<RoomEditorPaintEffectInit> paintEffectInit;
    const Option<Handle<InteractableObjectBaseInit>> trashCanInit;
    /// Something picked up may be thrown away.
    const RxVal<bool> availableToDeleteRx;
    /// Completing it closes the editor.
    const Promise<Unit> closePromise;
    const Handle<RoomEditorUIInit> init;
};

using OpenedRoomEditorStatePtr = std::shared_ptr<const OpenedRoomEditorState>;

/// A category panel, a sub-category and how it came to be chosen.
struct CategoryClick {
    Handle<RoomEditorCategoryUIInit> category;
    Handle<RoomEditorSubCategoryData> subCategory;
    OnCategoryClickType type;
};

/// The part of the catalogue list that the rest of the screen talks to: its categories, the events it raises and the
/// selection that the screen copies into it.
class RoomEditorItemsLayoutLinks {
public:
    virtual ~RoomEditorItemsLayoutLinks() = default;

    /// One panel per category of the catalogue in use, in its order.
    std::vector<Handle<RoomEditorCategoryUIInit>> categories;
    Subject2<CategoryClick> onCategoryClick;
    /// An object that the catalogue wants treated as clicked.
    Subject2<Handle<InteractableObjectBaseInit>> onSimulateClickOnItem;
    /// A button dragged out of the list left its view.
    Subject2<Unit> onMovedOutsideOfViewport;
    RxRef<Option<SelectedCategory>> selectedCategoryRx{None};
    RxRef<Option<SelectedAssetInScene>> maybeSelectedAssetInScene{None};
    RxRef<Option<SelectableItemDataPtr>> selectedColorableThingRx{None, SameSelectable};

    void SelectCategory(Handle<RoomEditorCategoryUIInit> cat, Handle<RoomEditorSubCategoryData> subCat,
                        OnCategoryClickType type) const {
        onCategoryClick.Push(CategoryClick{std::move(cat), std::move(subCat), type});
    }
};

/// The parts of the open screen that are built in files of their own. Each is asked once at every opening, at its
/// place in the screen's construction, and ties what it makes to the screen's tracker. A part that is not registered
/// is left out: the screen then goes without it.
struct RoomEditorScreenParts {
    /// What `SetupTrashCan` gives: the trash can, when the settings show one, and whether what is held may go into it.
    struct TrashCan {
        Option<Handle<InteractableObjectBaseInit>> trashCanInit;
        RxVal<bool> availableToDeleteRx{RxValStatic(false)};
    };

    std::function<TrashCan(RoomEditorUIInit&)> setupTrashCan;
    /// The catalogue list, with a panel per category. It may also set the screen's `itemsLayout`.
    std::function<std::shared_ptr<RoomEditorItemsLayoutLinks>(RoomEditorUIInit&)> createItemsLayout;
    /// The buttons beside the selected object.
    std::function<void(RoomEditorUIInit&)> setupSelectedItemButtons;
    /// The spread of paint of this opening.
    std::function<Handle<RoomEditorPaintEffectInit>(RoomEditorUIInit&)> createPaintEffect;
    /// For a selected object that carries paint, what shows whether letting it go now would paint; else empty.
    std::function<std::function<void(bool)>(InteractableObjectBaseInit&)> paintTransmitterValidity;
};

/// Each part's own folder fills in its member at start-up.
RoomEditorScreenParts& roomEditorScreenParts();

/// The runtime of the open editor screen. Closing the editor is disposing its tracker.
class RoomEditorUIInit final : public Object {
public:
    using ItemsLayout = RoomEditorItemsLayout;
    using AssetPaintData = RoomEditorAssetPaintData;

    static constexpr auto PREVIOUSLY_OPENED_CATEGORY_KEY = "previouslyOpenedCategory_roomEditor";
    static constexpr int SCREENSHOT_TEXTURE_SIZE = 384;
    static constexpr auto ALL_ITEMS_TEXT = "All Items";
    /// A catalogue folded for a drag opens again this many seconds of game time after the drop.
    static constexpr float AUTO_UNFOLD_SECONDS = 0.4f;

    /// Only `RoomEditorUI::Show` makes one.
    RoomEditorUIInit(RoomEditorUI& backing, IDisposableTracker tracker, Promise<Unit> closePromise,
                     RoomEditorSceneData& args, const PostLoadInitCommonArgs& commonArgs);
    ~RoomEditorUIInit() override;

    RoomEditorUI& backing() const { return *_backing; }
    const ITracker& tracker() const { return _tracker; }
    const Promise<Unit>& closePromise() const { return _closePromise; }
    RoomEditorSceneData& args() const { return *_args; }
    const PostLoadInitCommonArgs& commonArgs() const { return *_commonArgs; }
    /// The catalogue list as the rest of the screen talks to it; never null while the editor is open.
    const std::shared_ptr<RoomEditorItemsLayoutLinks>& itemsLayoutLinks() const { return _itemsLayoutLinks; }
    /// The trash can of this opening, if it has one.
    const Option<Handle<InteractableObjectBaseInit>>& trashCanInit() const { return _trashCan.trashCanInit; }
    const RxVal<bool>& availableToDeleteRx() const { return _trashCan.availableToDeleteRx; }

    /// The rectangles of what the screen shows along the edges of the view, where the location's own panels must not
    /// lie: the buttons top left, the catalogue with its fold button, and the colour strip.
    std::vector<Handle<UiRect>> shownEdgeParts() const;
    /// How far in from the screen's left and right edges the buttons top left, the catalogue with its fold button and
    /// the HUD's buttons beside them reach, in pixels.
    Vector2 coveredSides() const;
    /// Where the catalogue's panel stood on the screen the last time that it was seen wholly unfolded
    /// on a screen of this size, in pixels from the bottom left; none before then.
    Option<Rect> unfoldedCatalogueOnScreen() const;
    /// Where its fold button stood then.
    Option<Rect> unfoldedFoldButtonOnScreen() const;
    /// The category and sub-category open at the last closing, by their analytics names.
    Option<std::pair<std::string, std::string>> previouslyOpenedCategory() const;
    void setPreviouslyOpenedCategory(const Option<std::pair<std::string, std::string>>& value) const;
    /// "category|subCategory"; anything but exactly two parts that are not empty reads as none.
    static Option<std::pair<std::string, std::string>> ParsePreviouslyOpenedCategory(const std::string& text);
    /// The pack that filters the catalogue: none for all items, the previous one while the player chooses.
    static Option<Handle<RoomEditorPack>> SelectedPackOf(const IPackSelection& pack);
    /// The packs menu's title: the pack in use, or before the menu opened, by its name.
    static std::string PackTitle(const IPackSelection& pack);
    /// A pack button shows its icon, or else its pack's name; none is the button of all items.
    static std::string PackButtonLabel(const Option<Handle<RoomEditorPack>>& pack, bool hasIcon);

    /// The fold of the player's actions into states.
    static RxVal<SelectionStatePtr>
    CreateStateRx(RoomEditorSceneData& args, const PostLoadInitCommonArgs& commonArgs,
                  Observable<Unit> toggleCollapseSubj, Observable<Unit> collapseTimeoutSubj, const ITracker& tracker,
                  std::shared_ptr<SpawnableItemsMemo> allSpawnableItemsMemo, Observable<Unit> onPacksButtonClick,
                  Observable<Option<Handle<RoomEditorPack>>> onPackButtonClick, RoomEditorUI& backing,
                  const RoomEditorItemsLayoutLinks& itemsLayout, const SelectedPalettesDict& selectedPalettesRx);

    SelectedPalettesDict selectedPalettesRx;
    RxRef<bool> expandedRx{false};
    RxRef<Option<Handle<RoomEditorPack>>> selectedPackRx{None};
    Subject2<Option<Handle<RoomEditorPack>>> onPackClick;
    Subject2<Unit> toggleCollapseSubj;
    Subject2<Unit> collapseTimeoutSubj;
    std::shared_ptr<SpawnableItemsMemo> allSpawnableItemsMemo;
    std::shared_ptr<const SeenItemsStorage> seenItemsStorage;
    std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> screenshotMakerInit;
    Handle<RoomEditorItemsLayout> itemsLayout;
    RxVal<SelectionStatePtr> stateRx;
    /// The buttons beside the selected object, and what their colour bar offers, while the screen has them.
    Handle<RoomEditorSelectedItemButtons> selectedItemButtons;
    Option<RxVal<Option<SelectableItemDataPtr>>> colorBarThing;
    Option<RxVal<bool>> colorBarShown;

    /// What one colour bar is made of and follows.
    struct ColorButtonsArgs {
        Handle<ColorButton> colorButtonTemplate;
        /// The thing whose palette it offers.
        RxVal<Option<SelectableItemDataPtr>> selectedColorableThingRx;
        SelectedPalettesDict selectedPalettesRx;
        RxVal<Option<SelectedAssetInScene>> maybeSelectedAssetInScene;
        IBundleCache* bundleCache = nullptr;
        /// It owns everything that the bar wires.
        ITracker tracker;
        Handle<kit::DynamicLayout> colorsLayout;
        /// Whether the bar may be shown.
        RxVal<bool> expandedRx;
        Handle<kit::FlowTweenManagerV2> expandCollapseColorsTween;
        /// Tells the bar beside the selected object from another: a thing offers its colours on one of them only.
        bool showColorPaletteOnTopOfItemOnly = false;
        Handle<ScrollView> scrollRect;
    };

    /// A row of the colours of the selected thing's palette, the chosen one marked and scrolled to. A pick is stored
    /// for the thing and paints the object selected in the scene.
    static void SetupColorButtons(const ColorButtonsArgs& args);

private:
    Handle<RoomEditorUI> _backing;
    IDisposableTracker _tracker;
    Promise<Unit> _closePromise;
    Handle<RoomEditorSceneData> _args;
    CommonArgs _commonArgs;
    kit::StoredValue<std::string> _previouslyOpenedCategory;
    RoomEditorScreenParts::TrashCan _trashCan;
    std::shared_ptr<RoomEditorItemsLayoutLinks> _itemsLayoutLinks;
    Handle<RoomEditorPaintEffectInit> _paintEffectInit;
    /// Where the catalogue stood while it was last seen wholly unfolded, with its fold button, and the size of the
    /// screen then.
    struct UnfoldedCatalogue {
        Rect panel;
        Option<Rect> fold;
        Vector2Int screen;
    };
    mutable Option<UnfoldedCatalogue> _unfoldedCatalogue;

    void build(RoomEditorUI& backing, RoomEditorSceneData& args, const PostLoadInitCommonArgs& commonArgs);
    void SetupPresetsPopup();
    void SetupColorButtons();
    void SetupExpandButton();
    void SetupPacksMenu();
    void SetupOpeningCategory();
    void SetupPaintTransmitterCheck();
    /// Ends every paint item of the location, held or not.
    static void TakeAwayPaintItems(const CommonArgs& commonArgs);
};

} // namespace dv::game
