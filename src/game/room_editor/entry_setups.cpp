/*
 * Fills the catalogue's buttons and supplies what pulling an entry out of the list spawns. For
 * objects and single paints, a set-up completes the stored colour choice and follows it as a
 * stream of paint states. Each state queues a preview, which photographs a painted copy of the
 * template and then wires the button's drag and click. The dictionary of stored choices links
 * these steps: a change there brings a new state, picture and spawn function. The factories at the
 * end give the list these set-ups, one action for each number of items in a row.
 */
#include "game/room_editor/entry_setups.h"

#include "engine/assets/instantiate.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/scene_data.h"
#include "game/saving/spawning.h"
#include "game/snapping/initial_look.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/lists/wrapped_item.h"
#include "kit/transforms/hierarchy.h"
#include "services/bundles/bundle_cache.h"
#include "services/screenshots/screenshot_maker.h"

namespace dv::game {

using EntryState = PaintableUsingSpinePalette::EntryState;
using EntriesState = PaintableUsingSpinePalette::EntriesState;
using LoadDefault = std::function<Handle<PaintableUsingSpinePaletteAsset>(const PaintableUsingSpinePaletteAssets&)>;
using FoundPaletteEntry = Option<std::pair<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex>>;

// Colour choices

TovoAnimationColorsPaletteIndex DefaultPaletteIndexFor(const TovoAnimationColorsPalette& palette,
                                                       const PaintableUsingSpinePaletteAsset& asset) {
    // The asset's own default counts only when it names this very palette, compared by address. A
    // default for another palette is logged and passed over, and an asset without one goes
    // straight to the random pick. Two calls for the same asset can therefore differ, so an index
    // has to be stored if it is to stay the same.
    if (const auto& reference = asset.maybeRoomEditorDefaultPaletteIndex()) {
        if (reference->palette.get() == &palette) {
            return reference->index;
        }
        Log::Error("Default palette index `" + reference->index.paletteId() + "` for `" + palette.name() +
                   "` on asset `" + asset.name() +
                   "` is invalid! Default palette will be ignored, and random palette will be used instead.");
    }
    return palette.randomEntryOrDefaultIdx();
}

// Goes through the paintable's entries and fills the gaps in both maps: `palettes` is taken by
// value and returned, while `assets` is changed in place, so the caller gets both. What is already
// known is kept. With nothing stored and two sets whose assets share a palette, one index is
// chosen for the first set and reused for the second.
RoomEditorAssetPaintData::Palettes CompleteObjectChoices(const PaintableUsingSpinePalette& paintable,
                                                         RoomEditorAssetPaintData::Palettes palettes,
                                                         RoomEditorAssetPaintData::Assets& assets,
                                                         const LoadDefault& loadDefault) {
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : paintable.entries()) {
        if (!entry || !entry->assets()) {
            continue;
        }
        const Handle<PaintableUsingSpinePaletteAssets>& set = entry->assets();
        Handle<PaintableUsingSpinePaletteAsset> asset;
        // A known set is left alone even when its stored asset is null, so the default does not
        // replace it.
        if (const auto* known = assets.find(set)) {
            asset = *known;
        } else {
            asset = loadDefault(*set);
            assets.set(set, asset);
        }
        if (asset && asset->palette() && !palettes.find(asset->palette())) {
            palettes.set(asset->palette(), DefaultPaletteIndexFor(*asset->palette(), *asset));
        }
    }
    return palettes;
}

// Takes the paints from `assets` and the colours from `stored`, with the empty choice standing in
// for a null one. A set without an asset is left out, and an asset without a palette goes in
// without an index. A colour missing from the stored choice falls back to the default, which can
// be random and is not written back from here.
PaintableUsingSpinePalette::EntriesStatePtr ObjectStateFor(const PaintableUsingSpinePalette& paintable,
                                                           const RoomEditorAssetPaintData::Assets& assets,
                                                           const AssetPaintDataPtr& stored,
                                                           const LoadDefault& loadDefault) {
    const AssetPaintDataPtr data = stored ? stored : RoomEditorAssetPaintData::empty();
    auto state = std::make_shared<EntriesState>();
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : paintable.entries()) {
        if (!entry || !entry->assets()) {
            continue;
        }
        const Handle<PaintableUsingSpinePaletteAssets>& set = entry->assets();
        const auto* known = assets.find(set);
        const Handle<PaintableUsingSpinePaletteAsset> asset = known ? *known : loadDefault(*set);
        if (!asset) {
            continue;
        }
        if (!asset->palette()) {
            state->states.set(set, EntryState{None, asset, None, {}});
            continue;
        }
        const auto* index = data->palettes.find(asset->palette());
        state->states.set(
            set, EntryState{Some(index ? *index : DefaultPaletteIndexFor(*asset->palette(), *asset)), asset, None, {}});
    }
    return state;
}

// This swatch only shows a colour, so its click does nothing and it has no delay. Both fields
// still get a function, because calling an empty std::function throws.
ColorButtonDataPtr IndicatorFor(const FoundPaletteEntry& found) {
    auto data = std::make_shared<ColorButtonData>();
    data->onClick = [] {};
    data->shouldPlayAppearAnimationDelay = [] { return Option<float>(); };
    if (found && found->first) {
        data->color = found->first->GetMainColor(found->second);
        data->spriteOverride = ColorButtonData::TypicalSpriteOverride(*found->first, found->second);
    } else {
        // Fully transparent, so an entry without a colour shows none while callers still get
        // non-null data.
        data->color = Color{0, 0, 0, 0};
    }
    return data;
}

namespace {

// Goes through the custom object's own property list, which works for a template and for its
// uninitialized copy alike. A holder without an object, or with one of another kind, gives an
// empty handle, so callers need to test only the result.
Handle<PaintableUsingSpinePalette> paintableOf(const InteractableObjectHolder& holder) {
    if (!holder.hasInteractableObject()) {
        return {};
    }
    const auto* custom = dynamic_cast<const CustomInteractable*>(&holder.interactableObject());
    return custom ? GetProperty<PaintableUsingSpinePalette>(custom->properties())
                  : Handle<PaintableUsingSpinePalette>();
}

bool isCustom(const InteractableObjectHolder& holder) {
    return holder.hasInteractableObject() && dynamic_cast<const CustomInteractable*>(&holder.interactableObject());
}

/// Only a custom object takes paint. The camera, the football, the snail race and the treasure cabinet are objects of
/// their own kinds, with no palette to be missing, so their pictures need no excuse; a template without any object
/// still earns one.
bool pictureNeedsNoPalette(const InteractableObjectHolder* holder) {
    return holder && holder->hasInteractableObject() &&
           !dynamic_cast<const CustomInteractable*>(&holder->interactableObject());
}

// Names a paint both in the seen-items storage and when it is looked for in the packs, so the two
// have to go on using the same id.
std::string addressOfPaint(const PaintableUsingSpinePaletteAsset& asset) {
    return asset.assetIdBaseGuid();
}

} // namespace

CatalogueEntrySetups::CatalogueEntrySetups(
    RoomEditorItemsLayout& list, const SelectedPalettesDict& selectedPalettesRx,
    std::shared_ptr<const SeenItemsStorage> seenItemsStorage,
    std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> screenshotMakerInit)
    : _list(list),
      _selectedPalettesRx(selectedPalettesRx),
      _seenItemsStorage(std::move(seenItemsStorage)),
      _maker(std::move(screenshotMakerInit)) {}

IBundleCache& CatalogueEntrySetups::bundleCache() const {
    return _list.roomEditorData().bundleCache();
}

// The set-ups here ask for a default only when the known assets do not mention the set. They check
// the result for null before they use it.
Handle<PaintableUsingSpinePaletteAsset>
CatalogueEntrySetups::loadDefault(const PaintableUsingSpinePaletteAssets& set) const {
    return bundleCache().Load(set.defaultAsset());
}

// Completes the stored choice for `key`, then derives two streams from it: the paint states and
// the swatch. The completed choice is written back before the streams are made, so both start from
// it and a random default is drawn once, not again for each picture. A paintable without entries
// gives none, and the caller then keeps its constant empty state.
Option<std::pair<RxVal<CatalogueEntrySetups::StatePtr>, RxVal<ColorButtonDataPtr>>>
CatalogueEntrySetups::SetupObjectPalette(const SelectedPalettesKey& key, const PaintableUsingSpinePalette& paintable) {
    if (paintable.entries().empty()) {
        return None;
    }
    const RxVal<Option<AssetPaintDataPtr>> stored = _selectedPalettesRx.Get(key);
    const Option<AssetPaintDataPtr> current = stored.value();
    // CompleteObjectChoices adds the default assets to this copy, and the streams below capture
    // it. A later change of the stored colours reaches this entry's picture, while its paints stay
    // those found here.
    RoomEditorAssetPaintData::Assets assets =
        current && *current ? (*current)->assets : RoomEditorAssetPaintData::Assets();
    const auto load = [this](const PaintableUsingSpinePaletteAssets& set) { return loadDefault(set); };
    RoomEditorAssetPaintData::Palettes palettes = CompleteObjectChoices(
        paintable, current && *current ? (*current)->palettes : RoomEditorAssetPaintData::Palettes(), assets, load);
    const auto choice = std::make_shared<const RoomEditorAssetPaintData>(palettes, assets);
    // Compared by value and written only when something was added, so that setting up an entry
    // whose choice is already complete does not notify those who follow the dictionary.
    if (!current || !*current || !(**current == *choice)) {
        _selectedPalettesRx.Set(key, choice);
    }
    // A handle takes a non-const pointer, hence the cast; the streams only read through it.
    const Handle<PaintableUsingSpinePalette> p(const_cast<PaintableUsingSpinePalette*>(&paintable));
    RxVal<ColorButtonDataPtr> indicator = stored.Map([this, p, assets](const Option<AssetPaintDataPtr>& value) {
        const AssetPaintDataPtr data = value && *value ? *value : RoomEditorAssetPaintData::empty();
        // The swatch has room for one colour: it takes the first entry, in the paintable's order,
        // whose asset has a palette with a stored index. An object with three coloured parts thus
        // shows the colour of the first.
        for (const Handle<PaintableUsingSpinePaletteEntry>& entry : p->entries()) {
            if (!entry || !entry->assets()) {
                continue;
            }
            const auto* known = assets.find(entry->assets());
            const Handle<PaintableUsingSpinePaletteAsset> asset = known ? *known : loadDefault(*entry->assets());
            if (asset && asset->palette()) {
                if (const auto* index = data->palettes.find(asset->palette())) {
                    return IndicatorFor(Some(std::make_pair(asset->palette(), *index)));
                }
            }
        }
        return IndicatorFor(None);
    });
    RxVal<StatePtr> state = stored.Map([this, p, assets](const Option<AssetPaintDataPtr>& value) {
        return ObjectStateFor(*p, assets, value ? *value : AssetPaintDataPtr(),
                              [this](const PaintableUsingSpinePaletteAssets& set) { return loadDefault(set); });
    });
    return Some(std::make_pair(state, indicator));
}

// Does for a single paint what SetupObjectPalette does for an object: completes the stored colour,
// writes it back and maps it to states and swatches. The asset and its set come from the entry, so
// no default asset is loaded, and stored assets are passed on unchanged. None when the asset has
// no palette, as there is then no colour to follow.
Option<std::pair<RxVal<CatalogueEntrySetups::StatePtr>, RxVal<ColorButtonDataPtr>>>
CatalogueEntrySetups::SetupPaintPalette(const RoomEditorPaintAssetTemplateEntry& entry,
                                        const PaintableUsingSpinePalette& paintable) {
    const Handle<PaintableUsingSpinePaletteAsset> asset = entry.asset;
    const Handle<PaintableUsingSpinePaletteAssets> set = entry.paints;
    if (paintable.entries().empty() || !asset || !asset->palette()) {
        return None;
    }
    const SelectedPalettesKey key = entry.selectedPalettesKey();
    const RxVal<Option<AssetPaintDataPtr>> stored = _selectedPalettesRx.Get(key);
    const Option<AssetPaintDataPtr> current = stored.value();
    RoomEditorAssetPaintData::Palettes palettes =
        current && *current ? (*current)->palettes : RoomEditorAssetPaintData::Palettes();
    const RoomEditorAssetPaintData::Assets assets =
        current && *current ? (*current)->assets : RoomEditorAssetPaintData::Assets();
    // A template entry that uses another set than the paint's is logged and skipped, and the
    // remaining ones are still handled. The state stream keeps a copy of this lambda with its
    // reference to `entry`, so the entry has to live as long as the stream; the set-up's
    // subscription holds a shared pointer to it.
    const auto wrongSet = [&entry, set](const PaintableUsingSpinePaletteEntry& paintableEntry) {
        if (paintableEntry.assets() == set) {
            return false;
        }
        Log::Error(format("Paint `{0}` has incorrect paintable assets assigned! Expected `{1}`, got `{2}`",
                          entry.previewTemplateAddress.addressStr(), set ? set->name() : std::string(),
                          paintableEntry.assets() ? paintableEntry.assets()->name() : std::string()));
        return true;
    };
    for (const Handle<PaintableUsingSpinePaletteEntry>& paintableEntry : paintable.entries()) {
        if (!paintableEntry || wrongSet(*paintableEntry)) {
            continue;
        }
        // Kept inside the loop so that a template with no matching entry adds no colour. After the
        // first match the palette is found, and further matches change nothing.
        if (!palettes.find(asset->palette())) {
            palettes.set(asset->palette(), DefaultPaletteIndexFor(*asset->palette(), *asset));
        }
    }
    const auto choice = std::make_shared<const RoomEditorAssetPaintData>(palettes, assets);
    if (!current || !*current || !(**current == *choice)) {
        _selectedPalettesRx.Set(key, choice);
    }
    const Handle<PaintableUsingSpinePalette> p(const_cast<PaintableUsingSpinePalette*>(&paintable));
    RxVal<ColorButtonDataPtr> indicator = stored.Map([p, asset, set](const Option<AssetPaintDataPtr>& value) {
        const AssetPaintDataPtr data = value && *value ? *value : RoomEditorAssetPaintData::empty();
        // A stored colour is shown only if the template really has an entry for this set;
        // otherwise the swatch stays transparent.
        const bool belongs = std::ranges::any_of(
            p->entries(), [set](const Handle<PaintableUsingSpinePaletteEntry>& e) { return e && e->assets() == set; });
        if (belongs) {
            if (const auto* index = data->palettes.find(asset->palette())) {
                return IndicatorFor(Some(std::make_pair(asset->palette(), *index)));
            }
        }
        return IndicatorFor(None);
    });
    const std::shared_ptr<const RoomEditorPaintAssetTemplateEntry> self(std::shared_ptr<void>(), &entry);
    // The state holds at most one set, since each matching entry writes the same key with the same
    // asset. With no match it stays empty, and nothing is painted.
    RxVal<StatePtr> state = stored.Map([p, asset, set, wrongSet](const Option<AssetPaintDataPtr>& value) -> StatePtr {
        const AssetPaintDataPtr data = value && *value ? *value : RoomEditorAssetPaintData::empty();
        auto result = std::make_shared<EntriesState>();
        for (const Handle<PaintableUsingSpinePaletteEntry>& paintableEntry : p->entries()) {
            if (!paintableEntry || wrongSet(*paintableEntry)) {
                continue;
            }
            const auto* index = data->palettes.find(asset->palette());
            result->states.set(
                set,
                EntryState{Some(index ? *index : DefaultPaletteIndexFor(*asset->palette(), *asset)), asset, None, {}});
        }
        return result;
    });
    return Some(std::make_pair(state, indicator));
}

// Paints at once instead of returning states: the colour is fixed by the entry's index, and only
// the swatch follows the stored choices. Each set of the template takes the entry's asset that
// belongs to it; a set with no such asset is left out, and if two belong, the later one stays. A
// picture passes a tracker that it disposes after the shot, a spawned item its own.
Option<RxVal<ColorButtonDataPtr>>
CatalogueEntrySetups::SetupMultiPaintPalette(const RoomEditorMultiPaintAssetTemplateEntry& entry,
                                             PaintableUsingSpinePalette& paintable, const ITracker& wholeItemTracker) {
    if (paintable.entries().empty()) {
        return None;
    }
    auto state = std::make_shared<EntriesState>();
    Option<RxVal<ColorButtonDataPtr>> indicator;
    const Handle<TovoAnimationColorsPalette> palette = entry.palette;
    for (const Handle<PaintableUsingSpinePaletteEntry>& paintableEntry : paintable.entries()) {
        if (!paintableEntry || !paintableEntry->assets()) {
            continue;
        }
        const Handle<PaintableUsingSpinePaletteAssets>& set = paintableEntry->assets();
        for (const Handle<PaintableUsingSpinePaletteAsset>& asset : entry.assets) {
            if (!asset || !asset->BelongsToGroup(*set)) {
                continue;
            }
            // The first matching pair of set and asset decides which stored choice the swatch
            // follows, as the key is made from that pair. Later matches add paint but leave the
            // swatch alone.
            if (!indicator) {
                indicator = Some(_selectedPalettesRx.Get(SelectedPalettesKey(PaintAssetPair(set, asset)))
                                     .Map([palette](const Option<AssetPaintDataPtr>& value) {
                                         if (value && *value && palette) {
                                             if (const auto* index = (*value)->palettes.find(palette)) {
                                                 return IndicatorFor(Some(std::make_pair(palette, *index)));
                                             }
                                         }
                                         return IndicatorFor(None);
                                     }));
            }
            state->states.set(set, EntryState{Some(entry.index), asset, None, {}});
        }
    }
    paintable.SetStateAndApplyIfDifferent(state, true, wholeItemTracker);
    return indicator;
}

// Buttons

void CatalogueEntrySetups::sizeButton(RoomEditorItemUI& button, const std::function<Vector2()>& size) const {
    const Vector2 value = size();
    UiRect& rect = button.sceneObject().requireComponent<UiRect>();
    rect.setSize(AXIS_X, value.x);
    rect.setSize(AXIS_Y, value.y);
}

RoomEditorItemUI::CommonArgs CatalogueEntrySetups::commonArgs(std::shared_ptr<const RoomEditorItemUI::IData> icon,
                                                              const ITracker& tracker) const {
    // A button's view is the layout's, and stays on the screen while the closed editor slides away; what the button
    // does ends with the editor all the same, so that nothing more comes out of the catalogue once Exit is tapped, and
    // an item still held over the list goes.
    const DisposableOneUseTracker button(DisposableOneUseTracker::LateUse::Expected);
    // The button's tracker hangs on two others, the list's opening and the entry's own, and ends
    // with whichever of them ends first.
    const ITracker opening = _list.tracker();
    opening.Track(button);
    // When the entry's tracker ends first, the button is taken off the opening's tracker before it
    // is disposed. Without that, an opening would go on holding the finished trackers of all the
    // entries that were set up during it.
    tracker.Track([opening, button] {
        opening.Untrack(button);
        button.Dispose();
    });
    return {std::move(icon), button, Handle<RoomEditorSettingsInit>(&_list.roomEditorData().settings()),
            Handle<RoomEditorSceneData>(&_list.roomEditorData())};
}

// Each kind of entry goes through here, so the list-wide parts, such as the category stream and
// the permission to drag, are the same for all. What differs is the spawn function, the preview
// and `spawnOnClick`, which is true for objects and false for paints and clickable entries.
RoomEditorItemUI::DragArgs CatalogueEntrySetups::dragArgs(SpawnInitFunc spawn, Option<std::function<void()>> preview,
                                                          bool spawnOnClick) const {
    return {_maker,
            Handle<PostLoadInitCommonArgs>(const_cast<PostLoadInitCommonArgs*>(&_list.commonArgs())),
            std::move(spawn),
            std::move(preview),
            spawnOnClick,
            _list.selectedCategoryRx,
            _list.allowDraggingRef()};
}

// Passes a button's events on to the list until `tracker` ends. The list is captured as a plain
// pointer, so it has to outlive that tracker.
void CatalogueEntrySetups::wireDrag(RoomEditorItemUI&, const RoomEditorItemUI::DragEvents& events,
                                    const ITracker& tracker, std::function<void()> onClick) const {
    RoomEditorItemsLayout* list = &_list;
    events.onClick.Subscribe(tracker, [onClick = std::move(onClick)] {
        // Multi-paint entries pass no action, and calling an empty std::function would throw.
        if (onClick) {
            onClick();
        }
    });
    // A null object means that nothing came into the room, so no click is simulated on it.
    events.onSpawned.Subscribe(tracker, [list](const Handle<InteractableObjectBaseInit>& spawned) {
        if (spawned) {
            list->onSimulateClickOnItem.Push(spawned);
        }
    });
    events.onMovedOutsideOfViewport.Subscribe(tracker, [list] { list->onMovedOutsideOfViewport.Push(); });
}

// Looks at the packs as they are at the moment of the call and passes over null ones. With no
// packs at all the answer is false, and the entry is then marked as seen.
bool CatalogueEntrySetups::listedInAnyPack(const InteractableObjectHolderBundleAssetRef& ref) const {
    return std::ranges::any_of(_list.allPacksStates.value(), [&ref](const RoomEditorPackWithIndex& pack) {
        return pack.pack && pack.pack->assets().contains(ref);
    });
}

// The packs list paints by address, which is matched as text against the asset's id; the id is
// worked out once, before the search.
bool CatalogueEntrySetups::paintListedInAnyPack(const PaintableUsingSpinePaletteAsset& asset) const {
    const std::string id = addressOfPaint(asset);
    return std::ranges::any_of(_list.allPacksStates.value(), [&id](const RoomEditorPackWithIndex& pack) {
        return pack.pack && std::ranges::any_of(pack.pack->paintAssets(),
                                                [&id](const PaintAssetRef& paint) { return paint.addressStr() == id; });
    });
}

namespace {

/// A copy of a template, to be pictured and destroyed at once.
SceneObject& copyOf(const InteractableObjectHolder& holderTemplate) {
    return instantiate(holderTemplate.sceneObject());
}

/// The copy lives on until the end of the frame, but it is never initialized, and where the picture left it (at the
/// template's own place, often in the middle of the room) a finger pressing during that frame would find it; so it
/// goes out of reach first.
void discardCopy(SceneObject& copy) {
    copy.transform().setPosition({1315, 1548, 2545});
    kit::DestroySafe(Handle<SceneObject>(&copy));
}

} // namespace

// Queues the picture and the wiring as one step, so the button gets its drag and click only when
// its turn comes. The step copies the template, paints the copy, takes the picture, throws the
// copy away and then sets up the button. `showing` covers a single paint state, and the spawn
// function made here carries the very state that was pictured, so the object pulled out looks like
// its button.
void CatalogueEntrySetups::previewObject(std::shared_ptr<const IItemData> entry,
                                         Handle<InteractableObjectHolder> holderTemplate,
                                         InteractableObjectHolderBundleAssetRef address, bool isSpawnable,
                                         RoomEditorItemUI& button, const StatePtr& state,
                                         Option<RxVal<ColorButtonDataPtr>> indicator, const ITracker& showing) {
    const Handle<RoomEditorItemUI> buttonHandle(&button);
    _list.previewQueue().Request(
        showing,
        [this, entry, holderTemplate, address, isSpawnable, buttonHandle, state, indicator, showing] {
            // The request runs later, when the template or the button may already be gone.
            if (!holderTemplate || !buttonHandle) {
                return;
            }
            SceneObject& copy = copyOf(*holderTemplate);
            InteractableObjectHolder* holder = copy.component<InteractableObjectHolder>();
            // Holds the paint of the copy alone. It is disposed right after the shot and before
            // the copy is discarded, so nothing tied to the paint outlasts the object.
            DisposableTracker painting;
            // Only a custom object is painted. A spawnable template with an object of another kind
            // passes without a word, while a template without an object, or an editor template
            // that is not custom, is logged. The picture is taken in each case.
            if (holder && isCustom(*holder)) {
                if (const Handle<PaintableUsingSpinePalette> paintable = paintableOf(*holder)) {
                    paintable->SetStateAndApplyIfDifferent(state, true, painting);
                }
            } else if (!isSpawnable || !pictureNeedsNoPalette(holder)) {
                // A spawnable entry names itself by its palette key, an editor entry by its address.
                const auto spawnable = std::dynamic_pointer_cast<const SpawnableItemEntry>(entry);
                Log::Error(format("Furniture `{0}` is not a `{1}`!",
                                  spawnable ? spawnable->selectedPalettesKey().ToString() : address.addressStr(),
                                  "CustomInteractable"));
            }
            // Given only for spawnable templates that have an object. They are worked out after
            // the copy has been put into its initial look, so that they describe what is
            // photographed and not the raw template.
            Option<Bounds> bounds;
            if (isSpawnable && holder && holder->hasInteractableObject()) {
                VisitAndRestoreObjectToInitialStateWithoutInitialization(
                    holder->interactableObject(), copy.transform(),
                    InitialLookArgs{&_list.commonArgs(), bundleCache(), false, copy.transform(), true});
                bounds = Some(holder->GetDefaultSortingData().ToRendererBounds(copy.transform()));
            }
            // The shot gets `showing` and not the local painting tracker, because the picture has
            // to last as long as the button shows it.
            const auto shot = _maker->TakeScreenShotByTeleportingItem(copy, showing, false, bounds);
            painting.Dispose();
            discardCopy(copy);
            // The paint and the copy are already cleared away at this point, so returning leaves
            // nothing behind. The button then has no picture and no drag for this state.
            if (const std::string* error = shot.ifLeft()) {
                Log::Error("error making screenshot for `" + holderTemplate->sceneObject().name() +
                           "` furniture: " + *error);
                return;
            }
            // An object that no pack lists is not announced as new, so it is marked as seen as
            // soon as its picture is ready.
            if (!listedInAnyPack(address)) {
                _seenItemsStorage->SetAsSeen(address.addressStr());
            }
            const Handle<Texture> texture(shot.ifRight()->renderTexture.get());
            auto data = std::make_shared<RoomEditorItemUI::RegularItem>();
            data->texture = texture;
            data->data = entry;
            RoomEditorItemsLayout* list = &_list;
            if (const auto spawnable = std::dynamic_pointer_cast<const SpawnableItemEntry>(entry)) {
                // Both the comparison and the click use the form without a subcategory, so they
                // agree on what counts as chosen. PaletteSource looks for this form too, and the
                // colour bar depends on finding it.
                const auto target = spawnable->ToEntryWithNoSubCategory();
                data->isSelectedRx = list->selectedColorableThingRx.Map(
                    [target](const Option<SelectableItemDataPtr>& s) { return s && *s && (*s)->Equals(*target); });
                data->hiddenForUser = spawnable->hiddenForUser;
                data->colorableDataRx = indicator;
                data->seen = std::make_shared<SeenItemsStorageEntry>(address.addressStr(), _seenItemsStorage);
                const RoomEditorItemUI::DragEvents events = buttonHandle->SetupWithDrag(
                    commonArgs(data, showing), dragArgs(ObjectSpawn(spawnable, state), None, true));
                wireDrag(*buttonHandle, events, showing, [list, target] {
                    list->selectedColorableThingRx.setValue(Some(SelectableItemDataPtr(target)));
                });
            } else if (const auto editor = std::dynamic_pointer_cast<const EditorAssetTemplateEntry>(entry)) {
                // An editor entry is chosen as itself, which is the type that PaletteSource looks
                // for. It gets no swatch of its own, although its colour choice is completed and
                // followed like that of a spawnable object.
                data->isSelectedRx = list->selectedColorableThingRx.Map(
                    [editor](const Option<SelectableItemDataPtr>& s) { return s && *s && (*s)->Equals(*editor); });
                data->textOnHover = Some(holderTemplate->sceneObject().name());
                data->hiddenForUser = true;
                data->seen = SeenItemsStorageEntryNoOp::instance();
                const RoomEditorItemUI::DragEvents events = buttonHandle->SetupWithDrag(
                    commonArgs(data, showing), dragArgs(EditorSpawn(editor, state), None, true));
                wireDrag(*buttonHandle, events, showing, [list, editor] {
                    list->selectedColorableThingRx.setValue(Some(SelectableItemDataPtr(editor)));
                });
            }
        },
        address.addressStr());
}

namespace {

/// Shows nothing of an earlier entry while the picture of this one waits for its turn.
void clearPictures(RoomEditorItemUI& button) {
    for (const Handle<RawImage>& image : button.rawImages()) {
        if (image) {
            image->setTexture({});
        }
    }
}

template <class Entry>
Vector2 templateSize(const Entry& entry) {
    // A missing template counts as 1 by 1, so the size calculation still gets a usable ratio.
    return entry.holderTemplate ? entry.holderTemplate->GetDefaultSortingData().visualBoundsSize() : Vector2(1, 1);
}

} // namespace

// Sizes the button at once and leaves the picture and the wiring to the preview queue. An entry
// with nothing to paint has one constant empty state and so asks for one picture. An entry with a
// palette asks again for each new state, which is how a colour picked in the bar reaches both the
// catalogue picture and the object spawned from it.
void CatalogueEntrySetups::SetupSpawnableTemplateEntry(const std::shared_ptr<const SpawnableItemEntry>& entry,
                                                       RoomEditorItemUI& button, const ITracker& tracker,
                                                       int itemsPerRow) {
    clearPictures(button);
    const Vector2 size = templateSize(*entry);
    // The height goes first and the width second: for a template 3 wide and 2 high the call gets
    // 2, then 3.
    sizeButton(button,
               _list.getCustomRectSize(size.y, size.x, itemsPerRow, Some(entry->holderTemplate), entry->subCat()));
    RxVal<StatePtr> states = RxValStatic(StatePtr(std::make_shared<EntriesState>()));
    Option<RxVal<ColorButtonDataPtr>> indicator;
    if (entry->templatePaintableUsingSpinePaletteOpt) {
        // None comes back for a paintable without entries, and the constant empty state then
        // remains.
        if (auto streams =
                SetupObjectPalette(entry->selectedPalettesKey(), **entry->templatePaintableUsingSpinePaletteOpt)) {
            states = streams->first;
            indicator = Some(streams->second);
        }
    }
    const Handle<RoomEditorItemUI> handle(&button);
    // Each state comes with a tracker of its own. When the next state arrives, that tracker ends,
    // and with it the earlier request and the subscriptions made under it, so an old colour's
    // click and drag do not stay on the button.
    states.SubscribeWithSubTracker(tracker, [this, entry, handle, indicator](const StatePtr& state,
                                                                             const ITracker& own) {
        if (handle) {
            previewObject(entry, entry->holderTemplate, entry->templateAddress, true, *handle, state, indicator, own);
        }
    });
}

// Works as SetupSpawnableTemplateEntry does but keeps only the states, as an editor entry shows no
// swatch. Completing the choice still matters, because the states, and through them the spawned
// object, take their colours from it.
void CatalogueEntrySetups::SetupEditorAssetTemplateEntry(const std::shared_ptr<const EditorAssetTemplateEntry>& entry,
                                                         RoomEditorItemUI& button, const ITracker& tracker,
                                                         int itemsPerRow) {
    clearPictures(button);
    const Vector2 size = templateSize(*entry);
    sizeButton(button,
               _list.getCustomRectSize(size.y, size.x, itemsPerRow, Some(entry->holderTemplate), entry->subCat()));
    RxVal<StatePtr> states = RxValStatic(StatePtr(std::make_shared<EntriesState>()));
    if (entry->templatePaintableUsingSpinePaletteOpt) {
        if (auto streams =
                SetupObjectPalette(entry->selectedPalettesKey(), **entry->templatePaintableUsingSpinePaletteOpt)) {
            states = streams->first;
        }
    }
    // Made once, since the same address serves to find the object in the packs, to mark it as seen
    // and to name the preview request.
    const InteractableObjectHolderBundleAssetRef address(entry->templateAddress.addressStr());
    const Handle<RoomEditorItemUI> handle(&button);
    states.SubscribeWithSubTracker(tracker, [this, entry, handle, address](const StatePtr& state, const ITracker& own) {
        if (handle) {
            previewObject(entry, entry->holderTemplate, address, false, *handle, state, None, own);
        }
    });
}

// Differs from the object set-ups in what it pictures: the template is only a surface that shows
// the entry's asset, so that asset goes into the state in place of the template's defaults. A
// template that cannot show it is logged here and again when the picture is taken.
void CatalogueEntrySetups::SetupRoomEditorPaintAssetTemplateEntry(
    const std::shared_ptr<const RoomEditorPaintAssetTemplateEntry>& entry, RoomEditorItemUI& button,
    const ITracker& tracker, int itemsPerRow) {
    clearPictures(button);
    // Paints get the ratio 1 to 1, whatever the size of the template that shows them.
    sizeButton(button, _list.getCustomRectSize(1, 1, itemsPerRow, Some(entry->holderTemplate), entry->subCat()));
    // Names the paint but no colour. It is what gets pictured when SetupPaintPalette gives no
    // streams, as for an asset without a palette, so such a paint still appears in the catalogue.
    auto initial = std::make_shared<EntriesState>();
    initial->states.set(entry->paints, EntryState{None, entry->asset, None, {}});
    RxVal<StatePtr> states = RxValStatic(StatePtr(initial));
    Option<RxVal<ColorButtonDataPtr>> indicator;
    // A wrong template does not stop the entry: the picture is still requested with the starting
    // state, and only a missing template ends it there.
    if (!entry->holderTemplate || !isCustom(*entry->holderTemplate)) {
        Log::Error(
            format("Paint `{0}` is not a `{1}`!", entry->previewTemplateAddress.addressStr(), "CustomInteractable"));
    } else if (const Handle<PaintableUsingSpinePalette> paintable = paintableOf(*entry->holderTemplate)) {
        if (auto streams = SetupPaintPalette(*entry, *paintable)) {
            states = streams->first;
            indicator = Some(streams->second);
        }
    }
    const Handle<RoomEditorItemUI> handle(&button);
    states.SubscribeWithSubTracker(tracker, [this, entry, handle, indicator](const StatePtr& state,
                                                                             const ITracker& showing) {
        // Everything is captured by value, since the request runs after this call has returned.
        // The shared pointer to the entry also keeps alive what the streams refer to.
        _list.previewQueue().Request(showing, [this, entry, handle, indicator, state, showing] {
            if (!handle || !entry->holderTemplate) {
                return;
            }
            SceneObject& copy = copyOf(*entry->holderTemplate);
            InteractableObjectHolder* holder = copy.component<InteractableObjectHolder>();
            DisposableTracker painting;
            if (holder && isCustom(*holder)) {
                if (const Handle<PaintableUsingSpinePalette> paintable = paintableOf(*holder)) {
                    // The replacement material goes in for the picture only; PaintSpawn applies
                    // the same paint without it.
                    paintable->SetStateAndApplyIfDifferent(state, true, painting,
                                                           entry->replaceMaterialForPreview.get());
                }
            } else {
                Log::Error(format("Paint `{0}` is not a `{1}`!", entry->previewTemplateAddress.addressStr(),
                                  "CustomInteractable"));
            }
            // All previews use this one maker, so the scale is raised for a single shot and put
            // back straight after. With 0.1 in the maker and 0.2 in the entry the shot uses 0.3,
            // and the next preview finds 0.1 again. A return placed between these steps would
            // leave later pictures scaled too.
            const float extra = _maker->maker.addToScaleExtra;
            _maker->maker.addToScaleExtra = extra + entry->addToPreviewScale;
            const auto shot = _maker->TakeScreenShotByTeleportingItem(copy, showing, false, None);
            _maker->maker.addToScaleExtra = extra;
            painting.Dispose();
            discardCopy(copy);
            if (const std::string* error = shot.ifLeft()) {
                Log::Error("error making screenshot for `" + entry->holderTemplate->sceneObject().name() +
                           "` paint: " + *error);
                return;
            }
            // Without an asset there is no id to look for in the packs, so nothing is marked as
            // seen.
            const std::string seenKey = entry->asset ? addressOfPaint(*entry->asset) : std::string();
            if (entry->asset && !paintListedInAnyPack(*entry->asset)) {
                _seenItemsStorage->SetAsSeen(seenKey);
            }
            RoomEditorItemsLayout* list = &_list;
            auto data = std::make_shared<RoomEditorItemUI::Wallpaper>();
            data->texture = Handle<Texture>(shot.ifRight()->renderTexture.get());
            // The left side holds a single paint; GetPreviewVisual fills the right side of the
            // same picture data with a multi-paint entry.
            data->data = decltype(data->data)::Left(entry);
            data->isSelectedRx = list->selectedColorableThingRx.Map(
                [entry](const Option<SelectableItemDataPtr>& s) { return s && *s && (*s)->Equals(*entry); });
            data->colorableDataRx = indicator;
            data->seen = std::make_shared<SeenItemsStorageEntry>(seenKey, _seenItemsStorage);
            data->hiddenForUser = entry->hiddenForUser;
            // Two templates are in play: the button shows a picture of the holder's template,
            // while dragging uses the one at the drag address, both for the preview over the UI
            // and for the item spawned.
            const RoomEditorItemUI::DragEvents events = handle->SetupWithDrag(
                commonArgs(data, showing), dragArgs(PaintSpawn(entry),
                                                    Some(_list.ActionForSpawningUiPreview(
                                                        TemplateAddress{entry->dragTemplateAddress.addressStr()})),
                                                    false));
            wireDrag(*handle, events, showing,
                     [list, entry] { list->selectedColorableThingRx.setValue(Some(SelectableItemDataPtr(entry))); });
        });
    });
}

// Takes one of two paths by what the entry carries. A sprite needs no photograph and is tinted
// with the palette's main colour, or white when the palette has no such entry. A template is
// painted and photographed. The result is non-null in each case, so after a missing template or a
// failed shot the button has no picture but can still be dragged.
std::shared_ptr<const RoomEditorItemUI::IData>
CatalogueEntrySetups::GetPreviewVisual(const std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry>& entry,
                                       const ITracker& tracker) {
    if (const Handle<Sprite>* sprite = entry->previewData.ifRight()) {
        auto data = std::make_shared<RoomEditorItemUI::Paint>();
        data->sprite = *sprite;
        const ColorEntry* colors = entry->palette ? entry->palette->Get(entry->index) : nullptr;
        data->color = colors ? colors->GetColor(entry->palette->mainColorChannelId()) : Color{1, 1, 1, 1};
        data->data = entry;
        data->hiddenForUser = entry->hiddenForUser;
        return data;
    }
    // The left side must be set here, as a sprite has already returned above.
    const auto& [holderTemplate, previewAddress, extraScale] = *entry->previewData.ifLeft();
    auto data = std::make_shared<RoomEditorItemUI::Wallpaper>();
    data->data = decltype(data->data)::Right(entry);
    // Constant, because a tap on a multi-paint entry does not make it the selected thing.
    data->isSelectedRx = RxValStatic(false);
    data->seen = SeenItemsStorageEntryNoOp::instance();
    data->hiddenForUser = entry->hiddenForUser;
    if (!holderTemplate) {
        return data;
    }
    DisposableTracker painting;
    SceneObject& copy = copyOf(*holderTemplate);
    InteractableObjectHolder* holder = copy.component<InteractableObjectHolder>();
    if (!holder || !isCustom(*holder)) {
        Log::Error(format("Paint `{0}` is not a `{1}`!", previewAddress.addressStr(), "CustomInteractable"));
    } else if (const Handle<PaintableUsingSpinePalette> paintable = paintableOf(*holder)) {
        // Only the paint on the copy is tied to `painting`. The swatch stream returned here comes
        // from the dictionary and goes on after that tracker is disposed.
        data->colorableDataRx = SetupMultiPaintPalette(*entry, *paintable, painting);
    }
    const float extra = _maker->maker.addToScaleExtra;
    _maker->maker.addToScaleExtra = extra + extraScale;
    const auto shot = _maker->TakeScreenShotByTeleportingItem(copy, tracker, false, None);
    // Put back before the result is looked at, so a failed shot does not change the scale for the
    // next entry.
    _maker->maker.addToScaleExtra = extra;
    painting.Dispose();
    discardCopy(copy);
    if (const std::string* error = shot.ifLeft()) {
        Log::Error("error making screenshot for `" + holderTemplate->sceneObject().name() + "` paint: " + *error);
    } else {
        data->texture = Handle<Texture>(shot.ifRight()->renderTexture.get());
    }
    return data;
}

// No paint states are followed, so one request serves the entry for its whole stay, under the
// entry's own tracker. A change of the stored choice reaches the swatch but does not take a new
// picture.
void CatalogueEntrySetups::SetupRoomEditorMultiPaintAssetTemplateEntry(
    const std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry>& entry, RoomEditorItemUI& button,
    const ITracker& tracker, int itemsPerRow) {
    clearPictures(button);
    sizeButton(button, _list.getCustomRectSize(1, 1, itemsPerRow, None, entry->subCat()));
    const Handle<RoomEditorItemUI> handle(&button);
    _list.previewQueue().Request(tracker, [this, entry, handle, tracker] {
        if (!handle) {
            return;
        }
        const std::shared_ptr<const RoomEditorItemUI::IData> icon = GetPreviewVisual(entry, tracker);
        const RoomEditorItemUI::DragEvents events = handle->SetupWithDrag(
            commonArgs(icon, tracker),
            dragArgs(MultiPaintSpawn(entry),
                     Some(_list.ActionForSpawningUiPreview(TemplateAddress{entry->dragTemplateAddress.addressStr()})),
                     false));
        wireDrag(*handle, events, tracker, {});
    });
}

// Handles two forms: a text label is set up at once, while a template first waits in the queue for
// its picture. Both end in the same `setUp`, so tapping and pulling out behave alike whichever
// form the entry has.
void CatalogueEntrySetups::SetupClickableTemplateEntry(const std::shared_ptr<const ClickableTemplateEntry>& entry,
                                                       RoomEditorItemUI& button, const ITracker& tracker,
                                                       int itemsPerRow) {
    clearPictures(button);
    const Handle<RoomEditorItemUI> handle(&button);
    // Its action acts on the room itself and gives no object to the finger: pulled out of the list, the entry does
    // what a tap does, except that pulling out the one that the room already has leaves it there.
    const auto setUp = [this, entry, tracker](RoomEditorItemUI& item,
                                              std::shared_ptr<const RoomEditorItemUI::IData> icon) {
        // Returns the left side on each path, as there is no object to carry. The action runs only
        // when a finger is given and the entry is not yet chosen. The test is whether the option
        // is set, so finger 0 counts as a finger.
        const SpawnInitFunc pulledOut = [entry](Vector3,
                                                Option<int> pickUp) -> Either<std::string, Handle<IDraggable>> {
            if (pickUp && entry->onClick && !entry->isSelectedRx.value()) {
                entry->onClick();
            }
            return Either<std::string, Handle<IDraggable>>::Left(std::string());
        };
        const RoomEditorItemUI::DragEvents events = item.SetupWithDrag(
            commonArgs(std::move(icon), tracker), dragArgs(pulledOut, Some(std::function<void()>([] {})), false));
        // Subscribes to the click alone rather than through wireDrag, so the list hears nothing of
        // spawns or of leaving the viewport from this entry. Unlike pulling out, a tap runs the
        // action even when the entry is already chosen.
        events.onClick.Subscribe(tracker, [entry] {
            if (entry->onClick) {
                entry->onClick();
            }
        });
    };
    if (const std::string* label = entry->holderTemplateOrLabel.ifRight()) {
        sizeButton(button, _list.getCustomRectSize(1, 1, itemsPerRow, None, entry->subCat()));
        // Comes after sizeButton so that the fixed height of 40 wins, while the width stays that
        // of the row. The factory gives the layout the same 40, and the two have to change
        // together.
        button.sceneObject().requireComponent<UiRect>().setSize(AXIS_Y, 40);
        auto data = std::make_shared<RoomEditorItemUI::Text>();
        data->text = *label;
        data->data = entry;
        setUp(button, data);
        return;
    }
    const auto& [holderTemplate, address] = *entry->holderTemplateOrLabel.ifLeft();
    const Vector2 visual = holderTemplate ? holderTemplate->GetDefaultSortingData().visualBoundsSize() : Vector2(1, 1);
    // Each side is capped at five times the other, so that a long thin template still gets a
    // usable button. For 20 wide and 1 high, the height is min(1, 100) = 1 and the width min(20,
    // 5) = 5.
    sizeButton(button, _list.getCustomRectSize(std::min(visual.y, 5 * visual.x), std::min(visual.x, 5 * visual.y),
                                               itemsPerRow, Some(holderTemplate), entry->subCat()));
    const Handle<InteractableObjectHolder> templateHandle = holderTemplate;
    _list.previewQueue().Request(tracker, [this, entry, handle, tracker, templateHandle, setUp] {
        if (!handle || !templateHandle) {
            return;
        }
        SceneObject& copy = copyOf(*templateHandle);
        // Photographed as it stands: these entries have no palette, so there is no paint to apply
        // and no painting tracker to dispose.
        const auto shot = _maker->TakeScreenShotByTeleportingItem(copy, tracker, false, None);
        discardCopy(copy);
        if (const std::string* error = shot.ifLeft()) {
            Log::Error("error making screenshot for `" + templateHandle->sceneObject().name() +
                       "` furniture: " + *error);
            return;
        }
        auto data = std::make_shared<RoomEditorItemUI::RegularItem>();
        data->texture = Handle<Texture>(shot.ifRight()->renderTexture.get());
        data->data = entry;
        data->isSelectedRx = entry->isSelectedRx;
        data->hiddenForUser = true;
        data->seen = SeenItemsStorageEntryNoOp::instance();
        setUp(*handle, data);
    });
}

// Spawning

namespace {

using SpawnResult = Either<std::string, Handle<IDraggable>>;

// Without init parameters or a pick-up function nothing happens here, and the spawned object stays
// where it was put.
void pickUp(const PostLoadInitCommonArgs& commonArgs, IDraggable& draggable, int finger, bool playSound) {
    // The thing goes to the finger that pulls it out of the list, which the list has found free: another finger that
    // rests on the screen, or carries something else, takes nothing over from it.
    if (commonArgs.initParameters && commonArgs.initParameters->pickUpObjectThroughCode) {
        commonArgs.initParameters->pickUpObjectThroughCode(draggable, finger, false, playSound);
    }
}

} // namespace

// Captures the state that the picture was painted with, so the object comes out in the colours
// shown on the button. The order matters: the object is painted before a finger takes it, and the
// list is told last, when the object is complete. Errors come back as text in the left side and
// are not logged here.
CatalogueEntrySetups::SpawnInitFunc
CatalogueEntrySetups::ObjectSpawn(const std::shared_ptr<const SpawnableItemEntry>& entry, StatePtr state) {
    RoomEditorItemsLayout* list = &_list;
    return [list, entry, state](Vector3 position, Option<int> pickUpBy) -> SpawnResult {
        const PostLoadInitCommonArgs& commonArgs = list->commonArgs();
        const std::string key = entry->selectedPalettesKey().ToString();
        const Handle<InteractableObjectHolderInit> spawned =
            Spawning::Spawn(position, TemplateAddress{entry->templateAddress.addressStr()}, commonArgs);
        if (!spawned) {
            return SpawnResult::Left(format("error spawning `{0}` furniture!", key));
        }
        InteractableObjectBaseInit& init = spawned->interactableInit();
        const Handle<IDraggable> draggable = init.GetProperty<IDraggable>();
        if (!draggable) {
            // The object is already in the room at this point, so it is destroyed before the error
            // is returned; otherwise it would stay there although the caller was told of a
            // failure.
            Spawning::Destroy(init, *commonArgs.resolver, Spawning::DeletePurpose::ForceDestroy, 0, 0);
            return SpawnResult::Left(format("no `{0}` on `{1}` furniture!", "IDraggable", key));
        }
        if (const Handle<PaintableUsingSpinePalette> paintable = init.GetProperty<PaintableUsingSpinePalette>()) {
            // Tied to the object's own tracker and not to the button's, so the paint stays when
            // the catalogue entry goes away.
            paintable->SetStateAndApplyIfDifferent(state, false, init.sceneObjectTracker());
        }
        // With no finger given the object is left at `position`, and the list is still told of it.
        if (pickUpBy) {
            pickUp(commonArgs, *draggable, *pickUpBy, true);
        }
        list->OnSpawnDraggableItem(*draggable, true);
        return SpawnResult::Right(draggable);
    };
}

// Follows the steps of ObjectSpawn but names the template's address in its errors instead of the
// palette key, and passes false where ObjectSpawn passes true when it tells the list. A change in
// the order of spawning, painting and picking up belongs in both.
CatalogueEntrySetups::SpawnInitFunc
CatalogueEntrySetups::EditorSpawn(const std::shared_ptr<const EditorAssetTemplateEntry>& entry, StatePtr state) {
    RoomEditorItemsLayout* list = &_list;
    return [list, entry, state](Vector3 position, Option<int> pickUpBy) -> SpawnResult {
        const PostLoadInitCommonArgs& commonArgs = list->commonArgs();
        const std::string address = entry->templateAddress.addressStr();
        const Handle<InteractableObjectHolderInit> spawned =
            Spawning::Spawn(position, TemplateAddress{address}, commonArgs);
        if (!spawned) {
            return SpawnResult::Left(format("error spawning `{0}` furniture!", address));
        }
        InteractableObjectBaseInit& init = spawned->interactableInit();
        const Handle<IDraggable> draggable = init.GetProperty<IDraggable>();
        if (!draggable) {
            Spawning::Destroy(init, *commonArgs.resolver, Spawning::DeletePurpose::ForceDestroy, 0, 0);
            return SpawnResult::Left(format("no `{0}` on `{1}` furniture!", "IDraggable", address));
        }
        if (const Handle<PaintableUsingSpinePalette> paintable = init.GetProperty<PaintableUsingSpinePalette>()) {
            paintable->SetStateAndApplyIfDifferent(state, false, init.sceneObjectTracker());
        }
        if (pickUpBy) {
            pickUp(commonArgs, *draggable, *pickUpBy, true);
        }
        list->OnSpawnDraggableItem(*draggable, false);
        return SpawnResult::Right(draggable);
    };
}

namespace {

/// Spawns a paint item, or why not; one that lacks what it needs is shrunk away.
using SpawnedPaint =
    std::tuple<Handle<IDraggable>, Handle<PaintableUsingSpinePalette>, Handle<InteractableObjectBaseInit>>;

// Shared by the two kinds of paint, which both need an item that can be carried and painted. On
// success all three handles are set, so the callers use them without further checks.
Either<std::string, SpawnedPaint> spawnPaintItem(const PostLoadInitCommonArgs& commonArgs, const std::string& address,
                                                 Vector3 position) {
    using Result = Either<std::string, SpawnedPaint>;
    const Handle<InteractableObjectHolderInit> spawned =
        Spawning::Spawn(position, TemplateAddress{address}, commonArgs);
    if (!spawned) {
        return Result::Left(format("error spawning `{0}` paint!", address));
    }
    InteractableObjectBaseInit& init = spawned->interactableInit();
    const Handle<IDraggable> draggable = init.GetProperty<IDraggable>();
    const Handle<PaintableUsingSpinePalette> paintable = init.GetProperty<PaintableUsingSpinePalette>();
    // For a paint, unlike for an object, a missing paintable is a failure too, since carrying the
    // paint is the item's whole purpose. If both are missing, the message names the draggable.
    if (!draggable || !paintable) {
        Spawning::Destroy(init, *commonArgs.resolver, Spawning::DeletePurpose::ForceDestroy, 0.25f, 0);
        return Result::Left(
            format("no `{0}` on `{1}` paint!", !draggable ? "IDraggable" : "PaintableUsingSpinePalette", address));
    }
    return Result::Right(SpawnedPaint(draggable, paintable, Handle<InteractableObjectBaseInit>(&init)));
}

} // namespace

// Reads the stored colour when the item is pulled out and not when the button is set up, so it
// takes the choice as it stands at that moment. The dictionary is captured by pointer and has to
// outlive the returned function.
CatalogueEntrySetups::SpawnInitFunc
CatalogueEntrySetups::PaintSpawn(const std::shared_ptr<const RoomEditorPaintAssetTemplateEntry>& entry) {
    RoomEditorItemsLayout* list = &_list;
    const SelectedPalettesDict* palettes = &_selectedPalettesRx;
    return [list, palettes, entry](Vector3 position, Option<int> pickUpBy) -> SpawnResult {
        const PostLoadInitCommonArgs& commonArgs = list->commonArgs();
        const auto made = spawnPaintItem(commonArgs, entry->dragTemplateAddress.addressStr(), position);
        if (const std::string* error = made.ifLeft()) {
            return SpawnResult::Left(*error);
        }
        const auto& [draggable, paintable, init] = *made.ifRight();
        // Stays none when the asset has no palette or no colour is stored for it; the paint is
        // then applied without an index. No random default is drawn here.
        Option<TovoAnimationColorsPaletteIndex> index;
        if (entry->asset && entry->asset->palette()) {
            const Option<AssetPaintDataPtr> stored = palettes->Get(entry->selectedPalettesKey()).value();
            if (stored && *stored) {
                if (const auto* chosen = (*stored)->palettes.find(entry->asset->palette())) {
                    index = Some(*chosen);
                }
            }
        }
        auto state = std::make_shared<EntriesState>();
        state->states.set(entry->paints, EntryState{index, entry->asset, None, {}});
        paintable->SetStateAndApplyIfDifferent(state, true, init->sceneObjectTracker());
        if (pickUpBy) {
            // Unlike the object spawns, this one plays no pick-up sound and does not call
            // OnSpawnDraggableItem.
            pickUp(commonArgs, *draggable, *pickUpBy, false);
        }
        return SpawnResult::Right(draggable);
    };
}

// Leaves the painting to SetupMultiPaintPalette, which applies it at once under the item's own
// tracker. The swatch stream that it returns is meant for buttons and is dropped here.
CatalogueEntrySetups::SpawnInitFunc
CatalogueEntrySetups::MultiPaintSpawn(const std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry>& entry) {
    RoomEditorItemsLayout* list = &_list;
    return [this, list, entry](Vector3 position, Option<int> pickUpBy) -> SpawnResult {
        const PostLoadInitCommonArgs& commonArgs = list->commonArgs();
        const auto made = spawnPaintItem(commonArgs, entry->dragTemplateAddress.addressStr(), position);
        if (const std::string* error = made.ifLeft()) {
            return SpawnResult::Left(*error);
        }
        const auto& [draggable, paintable, init] = *made.ifRight();
        SetupMultiPaintPalette(*entry, *paintable, init->sceneObjectTracker());
        if (pickUpBy) {
            pickUp(commonArgs, *draggable, *pickUpBy, false);
        }
        return SpawnResult::Right(draggable);
    };
}

// Gives the list the draggable of the loaded template itself: nothing is copied or spawned into
// the room. Each thing that can be lacking is logged with the address and ends the call, so the
// list is told only of a template that can be dragged.
void CatalogueEntrySetups::SpawnUiPreview(const TemplateAddress& address) {
    const Handle<InteractableObjectHolder> holder = bundleCache().Load<InteractableObjectHolder>(address);
    if (!holder) {
        Log::Error(format("error loading `{0}` paint for screenshot!", address.v));
        return;
    }
    if (!isCustom(*holder)) {
        Log::Error(format("paint `{0}` is not a `{1}`!", address.v, "CustomInteractable"));
        return;
    }
    // Cannot be null, as isCustom has just made the same cast with success.
    const auto* custom = dynamic_cast<const CustomInteractable*>(&holder->interactableObject());
    const Handle<IDraggable> draggable = GetProperty<IDraggable>(custom->properties());
    if (!draggable) {
        Log::Error(format("no `{0}` on `{1}` paint!", "IDraggable", address.v));
        return;
    }
    _list.OnSpawnDraggableItem(*draggable, true);
}

// The list's factories

namespace {

/// One set-up action for each number of items a row, made on first use and shared by every entry that asks.
template <class Data>
class SetupMemo {
public:
    using Setup = kit::ViewSetup<std::shared_ptr<const Data>, RoomEditorItemUI>;
    using Kind = void (CatalogueEntrySetups::*)(const std::shared_ptr<const Data>&, RoomEditorItemUI&, const ITracker&,
                                                int);

    SetupMemo(CatalogueEntrySetups* setups, Kind kind) : _setups(setups), _kind(kind) {}

    // Asking for 3, 4 and then 3 again makes two actions, and the third call returns the first
    // one. A std::map does not move its elements as it grows, so a returned reference stays valid
    // for as long as the memo lives.
    const Setup& operator[](int itemsPerRow) {
        auto found = _made.find(itemsPerRow);
        if (found == _made.end()) {
            // Captures copies of the two members and not the memo itself, so a copy of the action
            // works even after the memo is gone.
            Setup setup = [setups = _setups, kind = _kind, itemsPerRow](
                              const std::shared_ptr<const Data>& entry, RoomEditorItemUI& button,
                              const ITracker& tracker) { (setups->*kind)(entry, button, tracker, itemsPerRow); };
            found = _made.emplace(itemsPerRow, std::move(setup)).first;
        }
        return found->second;
    }

private:
    CatalogueEntrySetups* _setups;
    Kind _kind;
    std::map<int, Setup> _made;
};

} // namespace

// Without an item template or a pool it returns before it sets any factory. The factories share
// ownership of their memos but hold the layout and its set-ups by plain pointer, so both of these
// have to outlive them.
void RoomEditorItemsLayout::makeFactories() {
    CatalogueEntrySetups* setups = _setups.get();
    const Handle<RoomEditorItemUI> itemTemplate = _backing->itemTemplate();
    if (!itemTemplate || !_itemsPool) {
        return;
    }
    const kit::ObjectPool<RoomEditorItemUI> pool = *_itemsPool;
    auto setupItem =
        std::make_shared<SetupMemo<SpawnableItemEntry>>(setups, &CatalogueEntrySetups::SetupSpawnableTemplateEntry);
    auto setupEditorItem = std::make_shared<SetupMemo<EditorAssetTemplateEntry>>(
        setups, &CatalogueEntrySetups::SetupEditorAssetTemplateEntry);
    auto setupClickable =
        std::make_shared<SetupMemo<ClickableTemplateEntry>>(setups, &CatalogueEntrySetups::SetupClickableTemplateEntry);
    auto setupPaint = std::make_shared<SetupMemo<RoomEditorPaintAssetTemplateEntry>>(
        setups, &CatalogueEntrySetups::SetupRoomEditorPaintAssetTemplateEntry);
    auto setupMultiPaint = std::make_shared<SetupMemo<RoomEditorMultiPaintAssetTemplateEntry>>(
        setups, &CatalogueEntrySetups::SetupRoomEditorMultiPaintAssetTemplateEntry);

    _factories.furnitureToEntry = [this, itemTemplate, pool, setupItem](std::shared_ptr<const SpawnableItemEntry> data,
                                                                        int itemsPerRow) {
        // Measures the template as the set-up does and passes the same arguments for the size, so
        // the place that the layout reserves and the button's own size agree. The same holds for
        // editor entries below.
        const Vector2 visual = templateSize(*data);
        return kit::WrappedItem::A(
            data, itemTemplate, pool, (*setupItem)[itemsPerRow],
            getCustomRectSize(visual.y, visual.x, itemsPerRow, Some(data->holderTemplate), data->subCat()));
    };
    _factories.setupEditorItemEntry = [this, itemTemplate, pool, setupEditorItem](
                                          std::shared_ptr<const EditorAssetTemplateEntry> data, int itemsPerRow) {
        const Vector2 visual = templateSize(*data);
        return kit::WrappedItem::A(
            data, itemTemplate, pool, (*setupEditorItem)[itemsPerRow],
            getCustomRectSize(visual.y, visual.x, itemsPerRow, Some(data->holderTemplate), data->subCat()));
    };
    _factories.setupClickableEntry = [this, itemTemplate, pool, setupClickable](
                                         std::shared_ptr<const ClickableTemplateEntry> data, int itemsPerRow) {
        std::function<Vector2()> size;
        // Splits on the entry's form as the set-up does: only an entry with a template has
        // something to measure, and one whose template is missing counts as 1 by 1.
        if (const auto* withTemplate = data->holderTemplateOrLabel.ifLeft()) {
            const Handle<InteractableObjectHolder> holder = withTemplate->first;
            const Vector2 visual = holder ? holder->GetDefaultSortingData().visualBoundsSize() : Vector2(1, 1);
            size = getCustomRectSize(visual.y, visual.x, itemsPerRow, Some(holder), data->subCat());
        } else {
            const std::function<Vector2()> row = getCustomRectSize(1, 1, itemsPerRow, None, data->subCat());
            // Asks for the row's width each time the size is needed and adds the fixed height, so
            // a label follows a change in width.
            size = [row] { return Vector2(row().x, 40); };
        }
        return kit::WrappedItem::A(data, itemTemplate, pool, (*setupClickable)[itemsPerRow], size);
    };
    _factories.paintToEntry = [this, itemTemplate, pool, setupPaint](
                                  std::shared_ptr<const RoomEditorPaintAssetTemplateEntry> data, int itemsPerRow) {
        // The ratio of 1 to 1 matches the one in the paint's set-up, so a change to either needs
        // the other.
        return kit::WrappedItem::A(data, itemTemplate, pool, (*setupPaint)[itemsPerRow],
                                   getCustomRectSize(1, 1, itemsPerRow, Some(data->holderTemplate), data->subCat()));
    };
    _factories.multiPaintToEntry = [this, itemTemplate, pool,
                                    setupMultiPaint](std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry> data,
                                                     int itemsPerRow) {
        // No template is passed for the size, as in the set-up, because an entry shown by a sprite
        // has none.
        return kit::WrappedItem::A(data, itemTemplate, pool, (*setupMultiPaint)[itemsPerRow],
                                   getCustomRectSize(1, 1, itemsPerRow, None, data->subCat()));
    };
}

} // namespace dv::game
