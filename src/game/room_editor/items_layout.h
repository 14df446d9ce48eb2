#pragma once

// The catalogue list of the open editor: the entries of the chosen sub-category, grouped by pack under headers, with
// their pictures, and the scrolling to an entry or a pack.

#include "core/values/lazy.h"
#include "game/room_editor/category_ui_init.h"
#include "game/room_editor/item_ui.h"
#include "kit/lists/object_pool.h"

namespace dv::kit {
class DynamicLayout;
}

namespace dv::game {

class RoomEditorLayoutGroupUI;
class IDraggable;

/// What the size of one entry depends on besides the list: the entry's own proportions, the grid and the scales.
struct CatalogueEntrySizeInput {
    float itemY = 1;
    float itemX = 1;
    int itemsPerRow = 2;
    /// The largest width among the sub-category's spawnable items.
    float maxX = 0.5f;
    /// The list's width inside its paddings.
    float availableWidth = 0;
    float spacingX = 0;
    /// The holder's own scale in the catalogue, times the sub-category's.
    float scale = 1;
    Vector2 minSize;
};

/// The size of an entry in the list. A square of one cell for a (1, 1) entry; otherwise as wide as its share of the
/// widest item, within the list and no smaller than the minimum, and as high as its proportions ask.
Vector2 CatalogueEntrySize(const CatalogueEntrySizeInput& input);

/// y / x, or 1 after an error when x is not a usable number.
float CatalogueAspectRatio(float y, float x, const std::string& context);

/// Pictures of the catalogue waiting to be rendered, a few a frame, so that scrolling never stalls: at most
/// `PER_FRAME`, and no more once a frame has spent `FRAME_BUDGET_MS` of the application's real clock on them. A request
/// whose showing ends before its turn is dropped.
class CataloguePreviewQueue {
public:
    static constexpr int PER_FRAME = 3;
    static constexpr double FRAME_BUDGET_MS = 4;

    /// Renders once its turn comes, unless `tracker` ends first. `name` says whose picture it is.
    void Request(const ITracker& tracker, std::function<void()> render, std::string name = {});
    /// Renders the oldest requests, at most `PER_FRAME`; gives how many.
    int RunFrame();
    std::size_t waiting() const { return _waiting.size(); }
    /// How many it has rendered so far.
    std::size_t rendered() const { return _rendered; }
    /// The pictures that took longer than `ms` milliseconds, by name, with the longest time each took.
    std::vector<std::pair<std::string, double>> slowerThan(double ms) const;

private:
    OrderedMap<std::string, double> _longest;
    std::uint64_t _next = 0;
    std::size_t _rendered = 0;
    OrderedMap<std::uint64_t, std::pair<std::string, std::function<void()>>> _waiting;
};

/// The scrolling list of the open editor's catalogue.
class RoomEditorItemsLayout final : public Object, public RoomEditorItemsLayoutLinks {
public:
    using AppearState = RoomEditorItemUI::AppearState;
    /// The sub-category shown and its group list, compared by identity.
    using Shown = Option<std::pair<Handle<RoomEditorSubCategoryData>, ResolvedEntriesGroups>>;

    RoomEditorItemsLayout(RoomEditorUI& backing, const ITracker& tracker, const PostLoadInitCommonArgs& commonArgs,
                          RoomEditorSceneData& roomEditorData,
                          std::shared_ptr<SpawnableItemsMemo> allSpawnableItemsMemo,
                          std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> screenshotMakerInit,
                          RxVal<Option<Handle<RoomEditorPack>>> selectedPackRx,
                          const SelectedPalettesDict& selectedPalettesRx,
                          std::shared_ptr<const SeenItemsStorage> seenItemsStorage);
    ~RoomEditorItemsLayout() override;

    RoomEditorUI& backing() const { return *_backing; }
    const PostLoadInitCommonArgs& commonArgs() const { return *_commonArgs; }
    RoomEditorSceneData& roomEditorData() const { return *_roomEditorData; }
    /// The life of the opening that the list belongs to.
    const ITracker& tracker() const { return _tracker; }

    RxVal<std::vector<RoomEditorPackWithIndex>> allPacksStates;
    const OrderedMap<Handle<RoomEditorPack>, Handle<RoomEditorLayoutGroupUI>>& visibleGroupUIs() const {
        return _visibleGroupUIs;
    }
    /// Every header made since the last rebuild, also those of packs met twice.
    std::size_t headersAlive() const;
    RoomEditorItemUI::AppearStatePair appearState() const { return *_appearStateRef; }
    kit::DynamicLayout& layout() const;
    const RoomEditorEntryFactories& factories() const { return _factories; }
    CataloguePreviewQueue& previewQueue() { return _previewQueue; }
    const std::shared_ptr<bool>& allowDraggingRef() const { return _allowDraggingRef; }

    /// The spacing of the first page of the chosen sub-category, when it has its own.
    static Option<Vector2> GetSpacingOverride(const Option<SelectedCategory>& selected);

    void ScrollToSelectedItem(const Option<ITracker>& notInstantly);
    void ScrollToItem(const Option<ITracker>& notInstantly, const TemplateAddress& item);
    void ScrollToY(const Option<ITracker>& notInstantly, Option<float> optY);
    void ScrollToItemGroup(const Option<ITracker>& notInstantly, const RoomEditorPack& pack);

    /// A size function for one entry, read each time the list places it.
    std::function<Vector2()> getCustomRectSize(float itemY, float itemX, int itemsPerRow,
                                               Option<Handle<InteractableObjectHolder>> maybeHolder,
                                               Handle<RoomEditorSubCategoryData> subCat);
    /// The largest visual width and height of the spawnable items of a sub-category's pages, at least (0.5, 0.5).
    Vector2 maxSizeOfItemsIn(const RoomEditorSubCategoryData& subCategory);

    /// What spawning an item out of the list does at once: the screen's spawn actions and the item's pick-up sound.
    void OnSpawnDraggableItem(IDraggable& draggable, bool playPickUpSound);
    /// Readies the drag of a paint's button copy: loads the paint item's template and plays its pick-up sound.
    std::function<void()> ActionForSpawningUiPreview(const TemplateAddress& address);

private:
    friend class CatalogueEntrySetups;

    void watchSelection(const ITracker& tracker);
    void rebuild(const Shown& previous, const Shown& current, const ITracker& tracker);
    void clearLayout();
    void destroyHeaders();
    void addGroup(const SubCategoryEntriesGroupResolved& group, const ITracker& tracker, bool withHeader);
    Option<Handle<RoomEditorLayoutGroupUI>> SetupGroupUIIfNeeded(const SubCategoryEntriesGroupResolved& group,
                                                                 const ITracker& tracker);
    std::vector<Handle<RoomEditorItemUI>> visibleButtonsOf(const SubCategoryEntriesGroupResolved& group) const;
    void setAppearState(AppearState state);
    void transition(Shown previous, Shown current, const ITracker& tracker);
    void makeFactories();

    Handle<RoomEditorUI> _backing;
    ITracker _tracker;
    Handle<PostLoadInitCommonArgs> _commonArgs;
    Handle<RoomEditorSceneData> _roomEditorData;
    std::shared_ptr<SpawnableItemsMemo> _allSpawnableItemsMemo;
    std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> _screenshotMakerInit;
    RxVal<Option<Handle<RoomEditorPack>>> _selectedPackRx;
    const SelectedPalettesDict* _selectedPalettesRx;
    std::shared_ptr<const SeenItemsStorage> _seenItemsStorage;

    RoomEditorItemUI::AppearStateRef _appearStateRef;
    Option<kit::ObjectPool<RoomEditorItemUI>> _itemsPool;
    Option<kit::ObjectPool<RoomEditorLayoutGroupUI>> _packGroupsPool;
    RxRef<float> _viewportWidthRx{0};
    Vector2 _initialSpacing;
    RxRef<Vector2> _spacingRx;
    Memo<Handle<RoomEditorSubCategoryData>, Vector2> _maxSizesOfAllItemsInSubcategory;
    std::shared_ptr<bool> _allowDraggingRef = std::make_shared<bool>(true);
    RoomEditorEntryFactories _factories;
    RxVal<Option<TemplateAddress>> _elevatorTemplateAddressRx;
    RxVal<Handle<RoomEditorWholeFloor>> _currentWholeFloorRx;
    bool _showHiddenPalettes = false;
    OrderedMap<Handle<RoomEditorPack>, Handle<RoomEditorLayoutGroupUI>> _visibleGroupUIs;
    /// Headers of this build, one per pack group, whichever pack they show.
    std::vector<Handle<RoomEditorLayoutGroupUI>> _builtHeaders;
    std::vector<kit::IDynamicLayoutEntry::Ref> _addedEntries;
    CataloguePreviewQueue _previewQueue;
    std::shared_ptr<class CatalogueEntrySetups> _setups;
    std::vector<Owned<RoomEditorCategoryUIInit>> _panels;
};

/// The catalogue list of one opening of the screen, with the screen's choices, memo, pictures and seen items; it makes
/// the screen's picture maker and seen items when the screen has none yet, and is the screen's `itemsLayout`.
std::shared_ptr<RoomEditorItemsLayout> CreateItemsLayout(RoomEditorUIInit& screen, RoomEditorSceneData& roomEditorData,
                                                         const PostLoadInitCommonArgs& commonArgs);

} // namespace dv::game
