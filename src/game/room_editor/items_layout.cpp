/*
 * Builds the catalogue's list: a panel for each category, pooled buttons, headers, and the entries
 * of the selected sub-category. A selection change is noted when it happens and handled in the
 * late update by rebuild, which either swaps the entries at once or runs a transition of fading
 * out, refilling and fading in. Buttons and headers share one appear cell with the list, which
 * drives them by changing the cell and giving them start times. Delayed steps hang on a tracker
 * made anew for each shown list, so a newer selection stops them. Pictures come from a queue with
 * a budget per frame.
 */
#include "game/room_editor/items_layout.h"

#include "engine/assets/instantiate.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/scroll_view.h"
#include "game/audio/audio_container.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/entry_setups.h"
#include "game/room_editor/group_header.h"
#include "game/room_editor/page_entries.h"
#include "game/room_editor/scene_data.h"
#include "kit/actions/ui_actions.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/hierarchy.h"
#include "services/bundles/bundle_cache.h"
#include "services/screenshots/screenshot_maker.h"

#include <chrono>
#include <cmath>

namespace dv::game {

// Height over width, with the height passed first. An `x` that is zero, subnormal, infinite or NaN
// gives no usable ratio, so it is logged and the item is treated as a square.
float CatalogueAspectRatio(float y, float x, const std::string& context) {
    if (x != 0 && std::isnormal(x)) {
        return y / x;
    }
    Log::Error(format("AspectRatio: x is: {0}. y={1}. context={2}", x, y, context));
    return 1;
}

// Scales an item by its share of the sub-category's widest one. With 620 available, spacing 10 and
// three per row, a cell is (620 - 20) / 3 - 0.1 = 199.9, and three cells with their gaps take
// 619.7, just inside the row. An item 1 wide and 2 high, where the widest is 2 and the scale 1,
// gets 199.9 * 0.5 = 99.95 by 199.9.
Vector2 CatalogueEntrySize(const CatalogueEntrySizeInput& in) {
    const float cell = (in.availableWidth - in.spacingX * static_cast<float>(in.itemsPerRow - 1)) /
                           static_cast<float>(in.itemsPerRow) -
                       0.1f;
    if (in.itemY == 1 && in.itemX == 1) {
        return {cell * in.scale, cell * in.scale};
    }
    const float a = CatalogueAspectRatio(in.itemY, in.itemX, "???");
    float w = in.scale * (cell * (in.itemX / in.maxX));
    w = std::min(in.availableWidth, w);
    w = std::max(w, in.minSize.x);
    // Taken from the already limited width, so the ratio holds. A height that is too small is
    // raised by widening the item: a 4 by 1 item at a width of 199.9 is 49.975 high, and a least
    // height of 60 makes it 240 by 60.
    float h = a * w;
    if (h < in.minSize.y) {
        h = in.minSize.y;
        w = in.minSize.y / a;
    }
    return {w, h};
}

// Keys come from a counter, so the tracker's clean-up removes this request alone and finds nothing
// once it has been rendered. The clean-up holds the queue by a plain pointer, so the queue must
// still exist when the tracker ends.
void CataloguePreviewQueue::Request(const ITracker& tracker, std::function<void()> render, std::string name) {
    const std::uint64_t key = _next++;
    _waiting.set(key, std::make_pair(std::move(name), std::move(render)));
    tracker.Track([this, key] { _waiting.erase(key); });
}

int CataloguePreviewQueue::RunFrame() {
    int rendered = 0;
    // The budget is kept on the application's clock, the device's own in the game: a headless run, whose clock moves
    // only with its frames, then renders the same pictures in each frame however fast the machine is, and so wires the
    // same buttons in time for the same touches, as the same seed must play the same game.
    const auto spent = [start = engine::clocks().now(engine::Clock::Real)] {
        return (engine::clocks().now(engine::Clock::Real) - start) * 1000;
    };
    // The first picture of a frame ignores the budget, so the queue moves on even when one render
    // takes longer than the whole budget. Time is tested between renders only; a render that has
    // begun runs to its end.
    while (rendered < PER_FRAME && !_waiting.empty() && (rendered == 0 || spent() < FRAME_BUDGET_MS)) {
        const std::uint64_t key = _waiting.begin()->first;
        auto [name, render] = std::move(_waiting.begin()->second);
        // Removed before it runs, so a render that throws is not tried again, and one that changes
        // the queue cannot disturb the entry in use.
        _waiting.erase(key);
        ++rendered;
        ++_rendered;
        // Measured on the steady clock for the slowness record alone; it has no say in how many
        // pictures a frame renders.
        const auto before = std::chrono::steady_clock::now();
        try {
            render();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        if (const double* known = _longest.find(name); !known || *known < took) {
            _longest.set(name, took);
        }
    }
    return rendered;
}

std::vector<std::pair<std::string, double>> CataloguePreviewQueue::slowerThan(double ms) const {
    std::vector<std::pair<std::string, double>> slow;
    for (const auto& [name, took] : _longest) {
        if (took > ms) {
            slow.emplace_back(name, took);
        }
    }
    return slow;
}

namespace {

// Copies go under the template's parent, and each gets the list's own cell; without it
// StepAppearState would give the member a private one and it would no longer follow the list.
// Getting and releasing only switch the object on and off.
template <class T>
kit::ObjectPool<T> makeListPool(const Handle<T>& viewTemplate, const RoomEditorItemUI::AppearStateRef& appearStateRef) {
    return kit::ObjectPool<T>(
        [viewTemplate, appearStateRef]() -> Handle<T> {
            SceneObject* parent =
                viewTemplate->transform().parent() ? &viewTemplate->transform().parent()->sceneObject() : nullptr;
            T& made = instantiate(*viewTemplate, {.parent = parent});
            made.appearStateRef = appearStateRef;
            return Handle<T>(&made);
        },
        [](T& element) { element.sceneObject().setActive(true); },
        [](T& element) { element.sceneObject().setActive(false); },
        {.collectionCheck = true, .initialCapacity = 10, .maxSize = 10000});
}

float viewportWidthOf(const kit::DynamicLayout& layout) {
    return layout.scrollView() ? layout.scrollView()->viewport().width() : layout.uiRect().width();
}

bool sameShown(const RoomEditorItemsLayout::Shown& a, const RoomEditorItemsLayout::Shown& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->first == b->first && a->second == b->second;
}

} // namespace

RoomEditorItemsLayout::RoomEditorItemsLayout(
    RoomEditorUI& backing, const ITracker& tracker, const PostLoadInitCommonArgs& commonArgs,
    RoomEditorSceneData& roomEditorData, std::shared_ptr<SpawnableItemsMemo> allSpawnableItemsMemo,
    std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> screenshotMakerInit,
    RxVal<Option<Handle<RoomEditorPack>>> selectedPackRx, const SelectedPalettesDict& selectedPalettesRx,
    std::shared_ptr<const SeenItemsStorage> seenItemsStorage)
    : _backing(&backing),
      _tracker(tracker),
      _commonArgs(const_cast<PostLoadInitCommonArgs*>(&commonArgs)),
      _roomEditorData(&roomEditorData),
      _allSpawnableItemsMemo(std::move(allSpawnableItemsMemo)),
      _screenshotMakerInit(std::move(screenshotMakerInit)),
      _selectedPackRx(std::move(selectedPackRx)),
      _selectedPalettesRx(&selectedPalettesRx),
      _seenItemsStorage(std::move(seenItemsStorage)),
      _maxSizesOfAllItemsInSubcategory([this](const Handle<RoomEditorSubCategoryData>& subCategory) {
          // The largest width and height are gathered separately and start at 0.5, so the divisor
          // in CatalogueEntrySize is not zero even when no item has loaded. Items of 2 by 1 and 1
          // by 3 give 2 by 3.
          Vector2 size{0.5f, 0.5f};
          for (const Owned<IRoomEditorShowData>& page : subCategory->showDatasNonEmpty()) {
              for (const InteractableObjectHolderBundleAssetRef& asset : page->allAssets()) {
                  if (const auto item = (*_allSpawnableItemsMemo)[asset]) {
                      const Vector2 visual = (*item)->holderTemplate->GetDefaultSortingData().visualBoundsSize();
                      size.x = std::max(size.x, visual.x);
                      size.y = std::max(size.y, visual.y);
                  }
              }
          }
          return size;
      }) {
    // The templates never show themselves.
    if (backing.itemTemplate()) {
        backing.itemTemplate()->sceneObject().setActive(false);
    }
    if (backing.groupUiTemplate()) {
        backing.groupUiTemplate()->sceneObject().setActive(false);
    }

    std::vector<RoomEditorPackWithIndex> packs;
    const auto settingsPacks = roomEditorData.settings().backing().packs();
    for (std::size_t index = 0; index < settingsPacks.size(); ++index) {
        packs.push_back({settingsPacks[index], static_cast<int>(index)});
    }
    allPacksStates = RxValStatic(packs);

    // Hidden from the start, so pooled members stay out of sight until a transition or a rebuild
    // changes the cell. It must exist before the pools, which hand this pointer to each copy.
    _appearStateRef = std::make_shared<RoomEditorItemUI::AppearStatePair>(AppearState::Hidden, 0);
    if (backing.itemTemplate()) {
        _itemsPool = makeListPool(backing.itemTemplate(), _appearStateRef);
    }
    if (backing.groupUiTemplate()) {
        _packGroupsPool = makeListPool(backing.groupUiTemplate(), _appearStateRef);
    }

    kit::DynamicLayout& list = layout();
    // Read at once so the first sizes have a width, then once a second, so a changed width reaches
    // the size functions after up to about a second.
    _viewportWidthRx.setValue(viewportWidthOf(list));
    kit::ASync::EveryXSeconds(1, tracker).Subscribe(tracker, [this] {
        _viewportWidthRx.setValue(viewportWidthOf(layout()));
    });
    // The layout's own spacing is kept before anything overrides it, since a sub-category without
    // an override returns to it. The value is set before the subscription, whose first call would
    // otherwise write an unset spacing into the layout.
    _initialSpacing = Vector2(list.spacingX(), list.spacingY());
    _spacingRx.setValue(_initialSpacing);
    _spacingRx.Subscribe(tracker, [this](Vector2 spacing) {
        layout().setSpacingX(spacing.x);
        layout().setSpacingY(spacing.y);
    });

    _setups =
        std::make_shared<CatalogueEntrySetups>(*this, *_selectedPalettesRx, _seenItemsStorage, _screenshotMakerInit);
    makeFactories();
    kit::ASync::onUpdate().Subscribe(tracker, [this] { _previewQueue.RunFrame(); });

    if (commonArgs.floorManager) {
        _elevatorTemplateAddressRx =
            commonArgs.floorManager->elevatorOptRx.Map([](const Handle<Elevator>& elevator) -> Option<TemplateAddress> {
                if (!elevator) {
                    return None;
                }
                return Some(elevator->holder().resourceAddress());
            });
    } else {
        _elevatorTemplateAddressRx = RxValStatic(Option<TemplateAddress>());
    }
    _currentWholeFloorRx =
        commonArgs.initParameters ? commonArgs.currentWholeFloorRx() : RxValStatic(Handle<RoomEditorWholeFloor>());
    RoomEditorSettingsInit& settings = roomEditorData.settings();
    // Compares the two asset sets by address: the flag is set when the editor works on anything
    // other than the user's set.
    _showHiddenPalettes = &settings.currentAssets() != &settings.backing().assetsUser();

    const auto categoryData = roomEditorData.currentAssets().categories();
    std::vector<Handle<RoomEditorCategoryUIInit>> made;
    // Panels are made from the last category to the first and the handles are reversed afterwards,
    // so `categories` follows the order of the data while `_panels` keeps the order of making.
    for (auto it = categoryData.rbegin(); it != categoryData.rend(); ++it) {
        RoomEditorCategoryUIInit::Args args{
            .tracker = tracker,
            .selectedCategoryRx = selectedCategoryRx,
            .allSpawnableItemsMemo = _allSpawnableItemsMemo,
            .factories = _factories,
            .bundleCache = Handle<IBundleCache>(&roomEditorData.bundleCache()),
            .elevatorTemplateAddressRx = _elevatorTemplateAddressRx,
            .commonArgs = _commonArgs,
            .currentWholeFloorRx = _currentWholeFloorRx,
            .categoryButtonTemplate = backing.buttonTemplateCategory(),
            .categoryData = Handle<RoomEditorCategoryData>(it->get()),
            .categoryVisualParent = backing.categoryVisualParent(),
            .showHiddenPalettes = _showHiddenPalettes,
            .selectedPackRx = _selectedPackRx,
            .allPacksStates = allPacksStates,
        };
        // Captures a copy taken while getLayoutItemsList is still empty, so the function does not
        // contain itself, and it stays usable after `args` is moved into the panel.
        args.getLayoutItemsList = [inputs = args](const RoomEditorSubCategoryData& subCategory,
                                                  const Option<Handle<RoomEditorPack>>& packFilter,
                                                  const std::vector<RoomEditorPackWithIndex>& packs,
                                                  const RoomEditorCategoryData&) {
            return GetLayoutItemsList(inputs, subCategory, packFilter, packs);
        };
        Owned<RoomEditorCategoryUIInit> panel = makeOwned<RoomEditorCategoryUIInit>(std::move(args));
        const Handle<RoomEditorCategoryUIInit> handle(panel.get());
        panel->onCategoryClick.Subscribe(tracker, [this](const CategoryClick& click) { onCategoryClick.Push(click); });
        made.push_back(handle);
        _panels.push_back(std::move(panel));
    }
    std::reverse(made.begin(), made.end());
    categories = std::move(made);

    _visibleGroupUIs.clear();
    // Left to the end, since the late update that it subscribes to fills the list with everything
    // set up above.
    watchSelection(tracker);
}

RoomEditorItemsLayout::~RoomEditorItemsLayout() = default;

kit::DynamicLayout& RoomEditorItemsLayout::layout() const {
    return *_backing->itemsLayout();
}

std::size_t RoomEditorItemsLayout::headersAlive() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        _builtHeaders, [](const Handle<RoomEditorLayoutGroupUI>& header) { return bool(header); }));
}

// The first non-empty page speaks for the whole sub-category. None tells the callers to use
// `_initialSpacing`.
Option<Vector2> RoomEditorItemsLayout::GetSpacingOverride(const Option<SelectedCategory>& selected) {
    if (!selected || !selected->second) {
        return None;
    }
    const auto pages = selected->second->showDatasNonEmpty();
    if (pages.empty()) {
        return None;
    }
    return pages.front()->spacingOverride();
}

Vector2 RoomEditorItemsLayout::maxSizeOfItemsIn(const RoomEditorSubCategoryData& subCategory) {
    return _maxSizesOfAllItemsInSubcategory[Handle<RoomEditorSubCategoryData>(
        const_cast<RoomEditorSubCategoryData*>(&subCategory))];
}

// Returns a function, not a size, so each call uses the current viewport width and the spacing of
// the current selection. `perRow` sits behind a shared pointer so that copies of the function
// share the correction: an itemsPerRow of 0 is logged once, becomes 2, and stays 2.
std::function<Vector2()> RoomEditorItemsLayout::getCustomRectSize(float itemY, float itemX, int itemsPerRow,
                                                                  Option<Handle<InteractableObjectHolder>> maybeHolder,
                                                                  Handle<RoomEditorSubCategoryData> subCat) {
    auto perRow = std::make_shared<int>(itemsPerRow);
    return [this, itemY, itemX, perRow, maybeHolder, subCat] {
        if (*perRow < 1) {
            Log::Error(format("Invalid itemsPerRow={0} when calculating custom rect size!", *perRow));
            *perRow = 2;
        }
        const kit::DynamicLayout& list = layout();
        const Vector2 spacing = GetSpacingOverride(selectedCategoryRx.value()).GetOrElse(_initialSpacing);
        const float mult = maybeHolder && *maybeHolder ? (*maybeHolder)->roomEditorUiScaleMultiplier() : 1.f;
        const float g = subCat ? subCat->globalItemScaleMulti() : 1.f;
        return CatalogueEntrySize({
            .itemY = itemY,
            .itemX = itemX,
            .itemsPerRow = *perRow,
            .maxX = subCat ? maxSizeOfItemsIn(*subCat).x : 0.5f,
            .availableWidth = _viewportWidthRx.value() - list.paddingLeft() - list.paddingRight(),
            .spacingX = spacing.x,
            .scale = mult * g,
            .minSize = _backing->minFurnitureSizeInUI(),
        });
    };
}

// The spawn actions run with or without the sound. A missing container, sound or clip just means
// silence.
void RoomEditorItemsLayout::OnSpawnDraggableItem(IDraggable& draggable, bool playPickUpSound) {
    if (const Owned<kit::ActionArray>& actions = _backing->onSpawnItem()) {
        actions->Run();
    }
    if (!playPickUpSound) {
        return;
    }
    const Handle<AudioContainer> container = draggable.pickUpAudio();
    if (!container) {
        return;
    }
    if (const auto sound = container->GetSound(_roomEditorData->bundleCache()); sound && sound->clip) {
        kit::PlayUiSound::PlayUiSoundStatic(sound->clip, 1, 1);
    }
}

std::function<void()> RoomEditorItemsLayout::ActionForSpawningUiPreview(const TemplateAddress& address) {
    return [this, address] { _setups->SpawnUiPreview(address); };
}

// Watching the selection

void RoomEditorItemsLayout::watchSelection(const ITracker& tracker) {
    // Joins the selection with the entries of its category, so a change of either one arrives
    // here. No category gives an empty value; a category without a sub-category still counts as
    // shown, with a null handle.
    const RxVal<Shown> watched =
        selectedCategoryRx.FlatMap([](const Option<SelectedCategory>& selected) -> RxVal<Shown> {
            if (!selected || !selected->first) {
                return RxValStatic(Shown());
            }
            const Handle<RoomEditorSubCategoryData> subCategory = selected->second;
            return selected->first->entriesRx.Map([subCategory](const ResolvedEntriesGroups& groups) {
                return Shown(std::make_pair(subCategory, groups));
            });
        });
    // Changes within a frame are taken together, after the frame's updates.
    auto previous = std::make_shared<Shown>();
    // Starts true so that a selection made before the subscription is handled in the first late
    // update.
    auto pending = std::make_shared<bool>(true);
    auto child = std::make_shared<DisposableTracker>();
    tracker.Track([child] { child->Dispose(); });
    watched.Subscribe(tracker, [pending](const Shown&) { *pending = true; });
    kit::ASync::onLateUpdate().Subscribe(tracker, [this, watched, previous, child, pending] {
        if (!*pending) {
            return;
        }
        *pending = false;
        // Only the value at the end of the frame counts: going to another sub-category and back to
        // the same groups within one frame compares equal and changes nothing.
        const Shown current = watched.value();
        if (sameShown(*previous, current)) {
            return;
        }
        // Ends the former list's delayed steps, scrolls and header subscriptions before the new
        // list is built; a late refill for the old selection could otherwise overwrite the new
        // one.
        child->Dispose();
        *child = DisposableTracker();
        const Shown before = std::exchange(*previous, current);
        rebuild(before, current, *child);
    });
}

// Chooses by sub-category: another one, or nothing shown before or now, goes through transition,
// while new groups in the same one are swapped in place.
void RoomEditorItemsLayout::rebuild(const Shown& previous, const Shown& current, const ITracker& tracker) {
    if (!current || !previous || current->first != previous->first) {
        transition(previous, current, tracker);
        return;
    }
    // The same sub-category with another group list: at once, without fading or scrolling. A transition that this
    // cuts short would leave the list hidden, so it is shown.
    destroyHeaders();
    _spacingRx.setValue(GetSpacingOverride(selectedCategoryRx.value()).GetOrElse(_initialSpacing));
    clearLayout();
    for (const auto& group : *current->second) {
        addGroup(*group, tracker, true);
    }
    layout().UpdateEntries();
    if (_appearStateRef->first != AppearState::Visible) {
        for (const auto& group : *current->second) {
            for (const Handle<RoomEditorItemUI>& button : visibleButtonsOf(*group)) {
                // Game time has already reached 0, so the member jumps to shown on its next step.
                // A time left over from the cut transition could hold it at the hidden end until
                // then.
                button->stateChangeTime = 0;
            }
        }
        for (const Handle<RoomEditorLayoutGroupUI>& header : _builtHeaders) {
            if (header) {
                header->stateChangeTime = 0;
            }
        }
        setAppearState(AppearState::Visible);
    }
}

void RoomEditorItemsLayout::clearLayout() {
    layout().Clear();
    _addedEntries.clear();
}

// Headers are destroyed here, not given back to the pool, so both records of them are emptied in
// the same step.
void RoomEditorItemsLayout::destroyHeaders() {
    for (const Handle<RoomEditorLayoutGroupUI>& header : _builtHeaders) {
        if (header) {
            kit::DestroySafeSceneObject(header);
        }
    }
    _builtHeaders.clear();
    _visibleGroupUIs.clear();
}

// Writes into the shared cell in place; a new pointer would cut off the members that hold the old
// one. The counter makes even a repeated state new, as from (Hidden, 4) to (Hidden, 5).
void RoomEditorItemsLayout::setAppearState(AppearState state) {
    *_appearStateRef = {state, _appearStateRef->second + 1};
}

// Puts a group's entries into the layout, with a gap before and after when it has a pack and a
// header template exists. The transition passes false for the header, since it makes its headers
// when the appearing starts.
void RoomEditorItemsLayout::addGroup(const SubCategoryEntriesGroupResolved& group, const ITracker& tracker,
                                     bool withHeader) {
    const Handle<RoomEditorLayoutGroupUI>& headerTemplate = _backing->groupUiTemplate();
    if (group.maybePackData && headerTemplate) {
        auto spacer = std::make_shared<const kit::DynamicLayoutSpacing>(Vector2(460, headerTemplate->spaceBefore()));
        layout().Add(spacer);
        _addedEntries.push_back(spacer);
    }
    for (const kit::IDynamicLayoutEntry::Ref& entry : group.entries) {
        layout().Add(entry);
        _addedEntries.push_back(entry);
    }
    // Comes after the entries, because the header looks up their records in the layout's table.
    if (withHeader) {
        SetupGroupUIIfNeeded(group, tracker);
    }
    if (group.maybePackData && headerTemplate) {
        auto spacer = std::make_shared<const kit::DynamicLayoutSpacing>(Vector2(460, headerTemplate->spaceAfter()));
        layout().Add(spacer);
        _addedEntries.push_back(spacer);
    }
}

Option<Handle<RoomEditorLayoutGroupUI>>
RoomEditorItemsLayout::SetupGroupUIIfNeeded(const SubCategoryEntriesGroupResolved& group, const ITracker& tracker) {
    if (!group.maybePackData || !_packGroupsPool) {
        return None;
    }
    const Handle<RoomEditorPack> pack = *group.maybePackData;
    const Handle<RoomEditorLayoutGroupUI> header(&_packGroupsPool->get());
    header->sceneObject().setSiblingIndex(0);
    std::vector<std::shared_ptr<const kit::DynamicLayoutEntry>> records;
    const auto& table = layout().Entries();
    for (const kit::IDynamicLayoutEntry::Ref& entry : group.entries) {
        if (const std::shared_ptr<kit::DynamicLayoutEntry>* record = table.find(entry)) {
            records.push_back(*record);
        }
    }
    header->Apply(tracker, *pack, std::move(records));
    // The map finds one header by pack, for scrolling and fading out. The vector keeps each header
    // made, so destroyHeaders also reaches one that a second group with the same pack replaced in
    // the map.
    _visibleGroupUIs.set(pack, header);
    _builtHeaders.push_back(header);
    return Some(header);
}

// Gives the buttons in the order of the group's entries, which becomes the order of fading.
// Entries that have no view at the moment, or whose view carries no RoomEditorItemUI, are left out
// and take no time in a fade.
std::vector<Handle<RoomEditorItemUI>>
RoomEditorItemsLayout::visibleButtonsOf(const SubCategoryEntriesGroupResolved& group) const {
    std::vector<Handle<RoomEditorItemUI>> buttons;
    const auto& table = layout().Entries();
    for (const kit::IDynamicLayoutEntry::Ref& entry : group.entries) {
        const std::shared_ptr<kit::DynamicLayoutEntry>* record = table.find(entry);
        if (!record || !(*record)->maybeVisible || !(*record)->maybeVisible->view) {
            continue;
        }
        if (const Handle<RoomEditorItemUI> button =
                Handle<RoomEditorItemUI>((*record)->maybeVisible->view->sceneObject().component<RoomEditorItemUI>())) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

// Runs as a chain: fade the previous list out, then rebuildPass, then two frames later appear,
// then appearDone. The delayed links hang on `tracker`, so ending it stops the chain where it
// stands.
void RoomEditorItemsLayout::transition(Shown previous, Shown current, const ITracker& tracker) {
    const float itemDuration = _backing->itemTemplate() ? _backing->itemTemplate()->visibilityChangeDuration() : 0;
    const float passDuration = _backing->appearAnimDuration();
    // A count of 0 is divided as 1, which avoids a division by zero; a single member gets the
    // whole pass.
    const auto stepOf = [passDuration](int count) { return passDuration / static_cast<float>(count < 2 ? 1 : count); };

    const auto appearDone = [this, tracker] {
        setAppearState(AppearState::Visible);
        // Scrolling to a newly selected object starts only after the fade in. Each selection
        // disposes the scroll before it, so two animations do not pull at the same list. The
        // current value is not replayed, because rebuildPass has already scrolled to it.
        const auto scrolls = std::make_shared<DisposableTracker>();
        tracker.Track([scrolls] { scrolls->Dispose(); });
        maybeSelectedAssetInScene.SubscribeWithoutEmit(tracker, [this, scrolls](const Option<SelectedAssetInScene>&) {
            scrolls->Dispose();
            *scrolls = DisposableTracker();
            ScrollToSelectedItem(Some(ITracker(*scrolls)));
        });
    };

    const auto appear = [this, current, tracker, stepOf, itemDuration, appearDone] {
        const float t0 = clocks().gameTime();
        float t = t0;
        setAppearState(AppearState::Appearing);
        // Counts members over the groups so far, so later groups use a smaller step. With a pass
        // of 0.6 s, a header and two buttons start at 0, 0.2 and 0.4 s; a next group of three
        // buttons without a header brings the count to 6 and the step to 0.1, so they start at
        // 0.6, 0.7 and 0.8 s. `t` ends at 0.9, and the last member still needs `itemDuration` to
        // finish.
        int count = 0;
        for (const auto& group : *current->second) {
            const std::vector<Handle<RoomEditorItemUI>> buttons = visibleButtonsOf(*group);
            count += static_cast<int>(buttons.size());
            const Option<Handle<RoomEditorLayoutGroupUI>> header = SetupGroupUIIfNeeded(*group, tracker);
            if (header) {
                ++count;
            }
            const float step = stepOf(count);
            if (header) {
                (*header)->stateChangeTime = t;
                t += step;
            }
            for (const Handle<RoomEditorItemUI>& button : buttons) {
                button->stateChangeTime = t;
                t += step;
            }
        }
        kit::ASync::WithDelayTracked(t - t0 + itemDuration, appearDone, tracker);
    };

    const auto rebuildPass = [this, current, tracker, appear] {
        setAppearState(AppearState::Hidden);
        clearLayout();
        destroyHeaders();
        _spacingRx.setValue(GetSpacingOverride(selectedCategoryRx.value()).GetOrElse(_initialSpacing));
        if (!current) {
            return;
        }
        for (const auto& group : *current->second) {
            addGroup(*group, tracker, false);
        }
        // The first update lays out the entries, from which the scroll target is read; the second
        // lets the layout react to the new scroll position, so that the appearing finds the
        // buttons there.
        layout().UpdateEntries();
        ScrollToSelectedItem(None);
        layout().UpdateEntries();
        tracker.Track(kit::ASync::AfterXFrames(2, appear));
    };

    if (!previous) {
        rebuildPass();
        return;
    }
    const float t0 = clocks().gameTime();
    float t = t0;
    setAppearState(AppearState::Disappearing);
    int count = 0;
    // The layout still holds the previous entries here, so their buttons can be found and timed
    // before rebuildPass clears them.
    for (const auto& group : *previous->second) {
        const std::vector<Handle<RoomEditorItemUI>> buttons = visibleButtonsOf(*group);
        count += static_cast<int>(buttons.size());
        const float step = stepOf(count);
        if (group->maybePackData) {
            if (const Handle<RoomEditorLayoutGroupUI>* header = _visibleGroupUIs.find(*group->maybePackData)) {
                if (*header) {
                    (*header)->stateChangeTime = t;
                }
                t += step;
            }
        }
        for (const Handle<RoomEditorItemUI>& button : buttons) {
            button->stateChangeTime = t;
            t += step;
        }
    }
    // Waits for the last member's start and its whole animation; clearing earlier would cut off
    // the fade.
    kit::ASync::WithDelayTracked(t - t0 + itemDuration, rebuildPass, tracker);
}

// Makes the list and, where the screen does not have them yet, the parts it shares; later calls
// reuse those. The screen gets only a handle, so the caller has to keep the returned pointer for
// the list to live.
std::shared_ptr<RoomEditorItemsLayout> CreateItemsLayout(RoomEditorUIInit& screen, RoomEditorSceneData& roomEditorData,
                                                         const PostLoadInitCommonArgs& commonArgs) {
    if (!screen.screenshotMakerInit) {
        screen.screenshotMakerInit = std::make_shared<services::ScreenshotMakerWithPooledRenderTextures>(
            Vector2Int(RoomEditorUIInit::SCREENSHOT_TEXTURE_SIZE, RoomEditorUIInit::SCREENSHOT_TEXTURE_SIZE),
            screen.tracker());
        screen.screenshotMakerInit->maker.addToScaleExtra = screen.backing().screenshotAddToScaleExtra();
    }
    if (!screen.seenItemsStorage) {
        screen.seenItemsStorage = std::make_shared<const SeenItemsStorage>();
    }
    if (!screen.allSpawnableItemsMemo) {
        screen.allSpawnableItemsMemo = CreteAssetLoadingMemo(roomEditorData.bundleCache());
    }
    auto list = std::make_shared<RoomEditorItemsLayout>(
        screen.backing(), screen.tracker(), commonArgs, roomEditorData, screen.allSpawnableItemsMemo,
        screen.screenshotMakerInit, screen.selectedPackRx, screen.selectedPalettesRx, screen.seenItemsStorage);
    screen.itemsLayout = Handle<RoomEditorItemsLayout>(list.get());
    return list;
}

// Scrolling

void RoomEditorItemsLayout::ScrollToSelectedItem(const Option<ITracker>& notInstantly) {
    // Only a spawnable object with a template address can be looked up. Otherwise an instant call
    // goes to position 1, while an animated one leaves the list where it is.
    const Option<SelectedAssetInScene> selected = maybeSelectedAssetInScene.value();
    if (selected && selected->first &&
        selected->first->objectId().GetObjectIdType() == ObjectIdType::SpawnableObjectId) {
        if (const Option<TemplateAddress> address = selected->first->maybeTemplateAddress()) {
            ScrollToItem(notInstantly, *address);
            return;
        }
    }
    if (!notInstantly) {
        ScrollToY(None, Some(1.f));
    }
}

// The same address text is tried twice: first against the template address of spawnable entries,
// then against the asset guid of paints. valueAs gives null for an entry of another kind, so the
// tests pass over it.
void RoomEditorItemsLayout::ScrollToItem(const Option<ITracker>& notInstantly, const TemplateAddress& item) {
    kit::DynamicLayout& list = layout();
    const auto isSpawnable = [&item](const kit::IDynamicLayoutEntry& entry) {
        const auto* data = entry.valueAs<std::shared_ptr<const SpawnableItemEntry>>();
        return data && *data && (*data)->templateAddress.addressStr() == item.v;
    };
    Option<float> target = list.FindNormalizedVerticalPosition(isSpawnable, false);
    if (!target) {
        const auto isPaint = [&item](const kit::IDynamicLayoutEntry& entry) {
            const auto* data = entry.valueAs<std::shared_ptr<const RoomEditorPaintAssetTemplateEntry>>();
            return data && *data && (*data)->asset && (*data)->asset->assetIdBaseGuid() == item.v;
        };
        target = list.FindNormalizedVerticalPosition(isPaint, false);
    }
    ScrollToY(notInstantly, target);
}

void RoomEditorItemsLayout::ScrollToY(const Option<ITracker>& notInstantly, Option<float> optY) {
    const Handle<ScrollView> scroll = layout().scrollView();
    if (!scroll) {
        return;
    }
    if (!optY) {
        if (!notInstantly) {
            scroll->setNormalizedPosition(AXIS_Y, 1);
        }
        return;
    }
    const float y = std::clamp(*optY, 0.f, 1.f);
    if (!notInstantly) {
        scroll->setNormalizedPosition(AXIS_Y, y);
        return;
    }
    const float start = scroll->normalizedPosition().y;
    const float startTime = clocks().gameTime();
    // Moves in a straight line over 0.25 s of game time. From 1 to 0.2, after 0.1 s `v` is 0.4 and
    // the position 1 + 0.4 * (0.2 - 1) = 0.68. Returning false ends the updates, at the target or
    // once the scroll view is gone.
    kit::ASync::OnUpdateTracked(
        [scroll, start, startTime, y] {
            if (!scroll) {
                return false;
            }
            const float v = std::clamp((clocks().gameTime() - startTime) / 0.25f, 0.f, 1.f);
            scroll->setNormalizedPosition(AXIS_Y, std::clamp(start + v * (y - start), 0.f, 1.f));
            return v < 1;
        },
        *notInstantly);
}

// Works only while the pack has a live header, which a transition destroys in rebuildPass and
// makes again in appear; a call between the two logs an error and leaves the list where it is. The
// const_cast serves the key type only.
void RoomEditorItemsLayout::ScrollToItemGroup(const Option<ITracker>& notInstantly, const RoomEditorPack& pack) {
    const Handle<RoomEditorLayoutGroupUI>* header =
        _visibleGroupUIs.find(Handle<RoomEditorPack>(const_cast<RoomEditorPack*>(&pack)));
    if (!header || !*header) {
        Log::Error("Trying to scroll to pack `" + pack.name() + "`, but it is not in the items layout!");
        return;
    }
    ScrollToY(notInstantly, Some(layout().FindNormalizedVerticalPosition((*header)->currentRect, false)));
}

} // namespace dv::game
