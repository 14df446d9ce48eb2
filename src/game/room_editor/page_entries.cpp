/*
 * Turns the pages of a room editor sub-category into groups of entry makers for its picker.
 * GetLayoutItemsList hands each page to PageBuilder, where Dispatch chooses the method by the
 * page's type, and joins the results into one reactive list. A maker runs later, when its entry is
 * wanted, and gives None if the entry cannot be made, so makers keep handles and copies of what
 * they need. Lift and background entries also carry a click action that removes, replaces or
 * spawns the object in the house. RoomEditorRoomPartKinds supplies the tests that recognise those
 * two kinds.
 */
#include "game/room_editor/page_entries.h"

#include "core/reactive/join_all.h"
#include "core/values/unmatched_case.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/camera/camera_controller.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/house/room_editor_assets.h"
#include "game/house/whole_floor.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/paint_assets.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

// One shared instance, made on the first call. The tests it holds may be unset, so the code below
// checks each one before calling it.
RoomEditorRoomPartKinds& RoomEditorRoomPartKinds::registered() {
    static RoomEditorRoomPartKinds kinds;
    return kinds;
}

using Groups = std::vector<SubCategoryEntriesGroup>;
using GroupsRx = RxVal<EntriesGroups>;

namespace {

// The list is shared as const: readers of the value hold the same groups, and nobody can alter
// them under another reader.
GroupsRx constant(Groups groups) {
    return RxValStatic(EntriesGroups(std::make_shared<const Groups>(std::move(groups))));
}

GroupsRx Empty() {
    return constant({});
}

// One group that belongs to no pack, for pages that do not sort their entries by pack.
Groups CommonNoPackEntry(std::vector<CreateDynamicLayoutEntry> entries) {
    Groups groups;
    groups.emplace_back(std::move(entries), None);
    return groups;
}

// Decides what lands in the group outside the packs. Pack handles that are empty count as holding
// nothing.
bool anyPackHolds(const std::vector<RoomEditorPackWithIndex>& packs,
                  const InteractableObjectHolderBundleAssetRef& ref) {
    return std::ranges::any_of(
        packs, [&ref](const RoomEditorPackWithIndex& p) { return p.pack && p.pack->assets().contains(ref); });
}

// Compares the paint's own id with the addresses the pack lists, so the pack's paints need not be
// loaded to find out.
bool packHoldsPaint(const RoomEditorPack& pack, const PaintableUsingSpinePaletteAsset& asset) {
    const std::string& id = asset.assetIdBaseGuid();
    return std::ranges::any_of(pack.paintAssets(), [&id](const PaintAssetRef& ref) { return ref.addressStr() == id; });
}

/// The holder of a paint page's preview template, or none with a word on what it lacks: the template itself, or its
/// holder.
Handle<InteractableObjectHolder> loadPreviewHolder(const IBundleCache& cache, const std::string& address) {
    // The two failures are logged apart, so the log tells a missing template from one without a
    // holder. Callers only need to test the handle.
    const Handle<SceneObject> root = cache.Load<SceneObject>(TemplateAddress{address});
    if (!root) {
        Log::Error(format("Paint `{0}` does not have `{1}`!", address, "IDraggableForwarder"));
        return {};
    }
    InteractableObjectHolder* holder = root->component<InteractableObjectHolder>();
    if (!holder) {
        Log::Error(format("Paint `{0}` does not have `{1}` component!", address, "InteractableObjectHolder"));
        return {};
    }
    return Handle(holder);
}

/// Turns one sub-category's pages into groups of entry makers.
class PageBuilder {
public:
    // Keeps its own copies of the arguments and the packs, as the reactive lists may ask for them
    // after the caller's are gone. The cast is there because the entries take a handle to a
    // sub-category that is not const.
    PageBuilder(const RoomEditorCategoryUIInit::Args& inputs, const RoomEditorSubCategoryData& subCategory,
                Option<Handle<RoomEditorPack>> packFilter, std::vector<RoomEditorPackWithIndex> packs)
        : _in(inputs),
          _subCategory(const_cast<RoomEditorSubCategoryData*>(&subCategory)),
          _packFilter(std::move(packFilter)),
          _packs(std::move(packs)) {}

    // The first type that fits wins, and a new kind of page needs a branch here. A page that fits
    // none throws, which GetLayoutItemsList catches and logs, leaving that page empty. Only the
    // Spawnables page passes true and so heeds the pack filter among the item pages; doors,
    // switches and the transporter show their items whichever pack is chosen.
    GroupsRx Dispatch(const IRoomEditorShowData& page) const {
        using namespace room_editor_pages;
        if (const auto* doors = dynamic_cast<const Doors*>(&page)) {
            return Spawnables(doors->itemsPerRow(), doors->assets(), false);
        }
        if (const auto* switches = dynamic_cast<const LightSwitches*>(&page)) {
            return Spawnables(switches->itemsPerRow(), switches->assets(), false);
        }
        if (const auto* floorSwitches = dynamic_cast<const LightSwitchesForWholeFloor*>(&page)) {
            return Spawnables(floorSwitches->itemsPerRow(), floorSwitches->assets(), false);
        }
        // The namespace is spelled out because the method of the same name hides the type inside
        // this class.
        if (const auto* spawnables = dynamic_cast<const room_editor_pages::Spawnables*>(&page)) {
            return Spawnables(spawnables->itemsPerRow(), spawnables->assets(), true);
        }
        if (const auto* transporter = dynamic_cast<const TransporterEditMode*>(&page)) {
            return Spawnables(2, transporter->assets(), false);
        }
        if (const auto* paints = dynamic_cast<const ShowPaintsData*>(&page)) {
            return Paints(*paints);
        }
        if (const auto* multi = dynamic_cast<const ShowPaintsDataMulti*>(&page)) {
            return MultiPaint(*multi);
        }
        if (const auto* zones = dynamic_cast<const room_editor_pages::AnalyticsZoneEditMode*>(&page)) {
            return AnalyticsZoneEditMode(*zones);
        }
        if (const auto* elevator = dynamic_cast<const ElevatorSettings*>(&page)) {
            return Elevator(*elevator);
        }
        if (const auto* backgrounds = dynamic_cast<const BackgroundSettings*>(&page)) {
            return Backgrounds(*backgrounds);
        }
        // These pages have no entries to offer here, so they give an empty list rather than fall
        // through to the throw.
        if (dynamic_cast<const EditorAllItemsMode*>(&page) || dynamic_cast<const PresetSettings*>(&page) ||
            dynamic_cast<const WallEditMode*>(&page)) {
            return Empty();
        }
        throw UnmatchedCase(typeid(page).name());
    }

private:
    // The maker captures copies and not the builder, so it can be kept and run on its own.
    CreateDynamicLayoutEntry spawnableMaker(const InteractableObjectHolderBundleAssetRef& ref, int itemsPerRow,
                                            bool hiddenForUser) const {
        const auto memo = _in.allSpawnableItemsMemo;
        const auto factory = _in.factories.furnitureToEntry;
        const Handle<RoomEditorSubCategoryData> subCategory = _subCategory;
        return
            [memo, factory, subCategory, ref, itemsPerRow, hiddenForUser]() -> Option<kit::IDynamicLayoutEntry::Ref> {
                // Looked up when the entry is wanted, not when the list is built. An item that the
                // memo does not know simply gives no entry.
                const auto item = (*memo)[ref];
                if (!item || !factory) {
                    return None;
                }
                const auto& f = **item;
                return Some(factory(std::make_shared<const SpawnableItemEntry>(f.holderTemplate, f.templateAddress,
                                                                               f.templatePaintableUsingSpinePaletteOpt,
                                                                               subCategory, hiddenForUser),
                                    itemsPerRow));
            };
    }

    // getGroup is asked once for items outside all packs and once for each pack, so an item that
    // two packs hold appears in both groups. It captures by reference, which is fine because
    // CommonPacksOrderingCode has finished with it before this returns.
    GroupsRx Spawnables(int itemsPerRow, const RoomEditorItemSet& assets, bool checkForPack) const {
        const auto getGroup =
            [&](const Option<Handle<RoomEditorPack>>& packGroupOpt) -> Option<SubCategoryEntriesGroup> {
            std::vector<CreateDynamicLayoutEntry> makers;
            for (const InteractableObjectHolderBundleAssetRef& ref : assets) {
                // The filter narrows the items but does not choose the group: with a filter on
                // pack P, an item held by both P and Q is still listed under both, and one held
                // only by Q under neither.
                if (checkForPack && _packFilter && !(*_packFilter)->assets().contains(ref)) {
                    continue;
                }
                // Without a pack, the group takes what no pack holds; with one, it takes what that
                // pack holds.
                const bool passes = packGroupOpt ? (*packGroupOpt)->assets().contains(ref) : !anyPackHolds(_packs, ref);
                if (passes) {
                    makers.push_back(spawnableMaker(ref, itemsPerRow, false));
                }
            }
            // A pack with nothing on this page gets no group at all, rather than an empty one.
            if (makers.empty()) {
                return None;
            }
            return Some(SubCategoryEntriesGroup(std::move(makers), packGroupOpt));
        };
        return constant(CommonPacksOrderingCode(_packs, getGroup));
    }

    // Gives an empty handle after logging where the paint was asked for, so one bad reference
    // costs one entry and not the page.
    Handle<PaintableUsingSpinePaletteAsset> loadPaint(const PaintAssetRef& ref) const {
        const Handle<PaintableUsingSpinePaletteAsset> asset = _in.bundleCache->Load(ref);
        if (!asset) {
            Log::Error(format("Failed to load paint asset `{0}` for sub-category `{1}` in ", ref.addressStr(),
                              _subCategory->buttonLinkId()) +
                           "category `" + _in.categoryData->analyticsName() + "`!",
                       _in.categoryVisualParent);
        }
        return asset;
    }

    // Groups paints by pack as Spawnables does items, but has to load each paint to judge it,
    // because its paint group and its id are known only from the asset. The test therefore runs
    // while the list is built, and the maker asks the cache for the paint again when its entry is
    // wanted.
    GroupsRx Paints(const room_editor_pages::ShowPaintsData& page) const {
        const auto passes = [&](const PaintAssetRef& ref, const Option<Handle<RoomEditorPack>>& packGroupOpt) {
            if (!page.paints()) {
                Log::Error("ShowPaintsData for sub-category `" + _subCategory->buttonLinkId() + "` in category `" +
                               _in.categoryData->analyticsName() + "` does not have paints assigned!",
                           _in.categoryVisualParent);
                return false;
            }
            // The order goes from the paint itself to its packs: it must load and belong to the
            // page's paint group, then pass the pack filter, and only then is it matched to the
            // pack being asked about.
            const Handle<PaintableUsingSpinePaletteAsset> asset = loadPaint(ref);
            if (!asset || !asset->BelongsToGroup(*page.paints())) {
                return false;
            }
            if (_packFilter && !packHoldsPaint(**_packFilter, *asset)) {
                return false;
            }
            if (packGroupOpt) {
                return packHoldsPaint(**packGroupOpt, *asset);
            }
            // For the group outside the packs, the paint must be in none of them. Empty pack
            // handles are passed over.
            return std::ranges::none_of(
                _packs, [&](const RoomEditorPackWithIndex& p) { return p.pack && packHoldsPaint(*p.pack, *asset); });
        };
        // Copied once into a map that all entries of the page share, and handed on as read-only.
        auto replacements = std::make_shared<OrderedMap<Handle<Material>, Handle<Material>>>();
        for (const auto& [from, to] : page.replaceMaterialForPreview()) {
            replacements->set(from, to);
        }
        const SharedMaterialReplacements shared = replacements;
        // The makers read the templates, the scale and the row length from the page when they run,
        // after the reference passed in here has gone.
        const Handle<room_editor_pages::ShowPaintsData> pageHandle(
            const_cast<room_editor_pages::ShowPaintsData*>(&page));
        // This outer function uses the builder, but only while the list is being built. The
        // members the maker needs are first copied to locals, so that [=] below captures those
        // copies and not the builder. Using a member directly inside the inner function would tie
        // each maker to the builder's life.
        const auto maker = [this, pageHandle, shared](const PaintAssetRef& ref) -> CreateDynamicLayoutEntry {
            const Handle<IBundleCache> cache = _in.bundleCache;
            const auto factory = _in.factories.paintToEntry;
            const Handle<RoomEditorSubCategoryData> subCategory = _subCategory;
            const std::string subName = _subCategory->buttonLinkId();
            const std::string categoryName = _in.categoryData->analyticsName();
            const Handle<UiRect> context = _in.categoryVisualParent;
            return [=]() -> Option<kit::IDynamicLayoutEntry::Ref> {
                const auto& page = *pageHandle;
                const std::string previewAddress = page.previewTemplate().addressStr();
                // The preview is checked before the paint, as without its template there is
                // nothing to show the paint on.
                const Handle<InteractableObjectHolder> preview = loadPreviewHolder(*cache, previewAddress);
                if (!preview) {
                    return None;
                }
                const Handle<PaintableUsingSpinePaletteAsset> asset = cache->Load(ref);
                if (!asset) {
                    Log::Error(format("Failed to load paint asset `{0}` for sub-category `{1}` in ", ref.addressStr(),
                                      subName) +
                                   "category `" + categoryName + "`!",
                               context);
                    return None;
                }
                if (!factory) {
                    return None;
                }
                return Some(factory(std::make_shared<const RoomEditorPaintAssetTemplateEntry>(
                                        preview, page.previewTemplate(), page.draggedTemplate(), asset, page.paints(),
                                        page.addToPreviewScale(), subCategory, false, shared),
                                    page.itemsPerRow()));
            };
        };
        const auto getGroup =
            [&](const Option<Handle<RoomEditorPack>>& packGroupOpt) -> Option<SubCategoryEntriesGroup> {
            std::vector<CreateDynamicLayoutEntry> makers;
            for (const PaintAssetRef& ref : page.assets()) {
                if (passes(ref, packGroupOpt)) {
                    makers.push_back(maker(ref));
                }
            }
            if (makers.empty()) {
                return None;
            }
            return Some(SubCategoryEntriesGroup(std::move(makers), packGroupOpt));
        };
        return constant(CommonPacksOrderingCode(_packs, getGroup));
    }

    // Gives one entry for each colour of a palette, where each entry stands for that colour in all
    // of the page's paints together. The preview is either a plain sprite or an object template
    // with a scale to add.
    GroupsRx MultiPaint(const room_editor_pages::ShowPaintsDataMulti& page) const {
        // Only a starting value: both branches below replace it, or the method returns first.
        MultiPaintPreview preview = MultiPaintPreview::Right(Handle<Sprite>());
        if (const auto* sprite = page.previewTemplate().ifRight()) {
            preview = MultiPaintPreview::Right(*sprite);
        } else {
            const auto& ref = *page.previewTemplate().ifLeft();
            const Handle<InteractableObjectHolder> holder = loadPreviewHolder(*_in.bundleCache, ref.addressStr());
            if (!holder) {
                // A template that cannot be loaded would fail for every colour alike, so the whole
                // page is given up at once.
                return Empty();
            }
            preview = MultiPaintPreview::Left(std::make_tuple(holder, ref, page.addToPreviewScale()));
        }
        std::vector<Handle<PaintableUsingSpinePaletteAsset>> assets;
        std::vector<Handle<TovoAnimationColorsPalette>> palettes;
        for (const PaintAssetRef& ref : page.assets()) {
            const Handle<PaintableUsingSpinePaletteAsset> asset = loadPaint(ref);
            if (!asset || !asset->palette()) {
                continue;
            }
            // A paint is kept only if it has a palette, uses the page's texture in one of its
            // entries and belongs to some group. The others are left out without a message here.
            const bool usesTexture =
                std::ranges::any_of(asset->entries(), [&page](const PaintableUsingSpinePaletteAsset::Entry& e) {
                    return e.texture() == page.texture();
                });
            const bool inGroup = asset->belongsToGroups() && !asset->belongsToGroups()->empty();
            if (!usesTexture || !inGroup) {
                continue;
            }
            // Both lists keep each value once, in the order first met. Two paints that share a
            // palette add two assets but one palette.
            if (std::ranges::find(palettes, asset->palette()) == palettes.end()) {
                palettes.push_back(asset->palette());
            }
            if (std::ranges::find(assets, asset) == assets.end()) {
                assets.push_back(asset);
            }
        }
        // Exactly one palette must remain, because a colour is handed on as an index, which has a
        // meaning only within its own palette. No usable paint at all leaves none, and paints with
        // different palettes leave two or more; both end with an empty page.
        if (palettes.size() != 1) {
            Log::Error("Paints in ShowPaintsDataMulti must have palettes assigned!");
            return Empty();
        }
        const Handle<TovoAnimationColorsPalette> palette = palettes.front();
        std::vector<CreateDynamicLayoutEntry> makers;
        const auto factory = _in.factories.multiPaintToEntry;
        const Handle<RoomEditorSubCategoryData> subCategory = _subCategory;
        const auto drag = page.draggedTemplate();
        const int perRow = page.itemsPerRow();
        for (const auto& [index, colors] : MultiPaintPaletteEntries(*palette, _in.showHiddenPalettes)) {
            // The index, palette and paints are captured by value, so each maker keeps its own
            // colour after the loop has moved on.
            makers.push_back([=]() -> Option<kit::IDynamicLayoutEntry::Ref> {
                if (!factory) {
                    return None;
                }
                return Some(factory(std::make_shared<const RoomEditorMultiPaintAssetTemplateEntry>(
                                        preview, drag, index, palette, assets, subCategory, false),
                                    perRow));
            });
        }
        return constant(CommonNoPackEntry(std::move(makers)));
    }

    // Two entries to a row, not sorted into packs, and each marked as hidden for the user.
    GroupsRx AnalyticsZoneEditMode(const room_editor_pages::AnalyticsZoneEditMode& page) const {
        std::vector<CreateDynamicLayoutEntry> makers;
        for (const InteractableObjectHolderBundleAssetRef& ref : page.assets()) {
            makers.push_back(spawnableMaker(ref, 2, true));
        }
        return constant(CommonNoPackEntry(std::move(makers)));
    }

    // Unlike the other items, lifts are looked up while the list is built, and those that the memo
    // does not know get no maker. Their entries are clicked rather than dragged, and show which
    // lift is in place.
    GroupsRx Elevator(const room_editor_pages::ElevatorSettings& page) const {
        std::vector<CreateDynamicLayoutEntry> makers;
        // The makers and click actions keep this pointer into what _in holds, which is one reason
        // why GetLayoutItemsList keeps the builder alive with its result. It is null where there
        // are no common arguments, and a click then does nothing.
        const PostLoadInitCommonArgs* commonArgs = _in.commonArgs ? &*_in.commonArgs : nullptr;
        for (const InteractableObjectHolderBundleAssetRef& ref : page.assets()) {
            const auto item = (*_in.allSpawnableItemsMemo)[ref];
            if (!item) {
                continue;
            }
            const auto f = *item;
            const auto factory = _in.factories.setupClickableEntry;
            const Handle<RoomEditorSubCategoryData> subCategory = _subCategory;
            const RxVal<Option<TemplateAddress>> placed = _in.elevatorTemplateAddressRx;
            const int perRow = page.itemsPerRow();
            makers.push_back([=]() -> Option<kit::IDynamicLayoutEntry::Ref> {
                // A lift that the house was built with stays, and a pick would place nothing: its page offers no
                // lift there, and begins with what can be placed.
                if (!factory || hasLiftOfItsOwn(commonArgs)) {
                    // Asked when the entry is wanted, so it goes by the lift standing at that time
                    // and not by the one there when the list was built.
                    return None;
                }
                const std::string address = f->templateAddress.addressStr();
                // Follows the address of the placed lift, so the mark moves from one entry to the
                // other without a new list.
                const RxVal<bool> selected = placed.Map(
                    [address](const Option<TemplateAddress>& current) { return current && current->v == address; });
                return Some(
                    factory(std::make_shared<const ClickableTemplateEntry>(
                                TemplateOrLabel::Left(std::make_pair(f->holderTemplate, f->templateAddress)),
                                [commonArgs, address] { ClickElevator(commonArgs, address); }, selected, subCategory),
                            perRow));
            });
        }
        return constant(CommonNoPackEntry(std::move(makers)));
    }

    /// Whether the location's lift is one that it was built with rather than one that the picker placed.
    static bool hasLiftOfItsOwn(const PostLoadInitCommonArgs* commonArgs) {
        // With no floor manager, or with no lift standing, nothing is in the way and the picker
        // may make its offers.
        if (!commonArgs || !commonArgs->floorManager) {
            return false;
        }
        const Handle<class Elevator> current = commonArgs->floorManager->elevatorOptRx.value();
        if (!current) {
            return false;
        }
        const auto init = commonArgs->resolver->TryGetObjectInit(
            Handle<InteractableObjectBase>(&current->holder().interactableObject()), false);
        const auto& isPlaced = RoomEditorRoomPartKinds::registered().isElevator;
        // A lift without an init is taken for the house's own. One that has an init is the house's
        // own only if the registered test is set and turns it down.
        return !init || (isPlaced && !isPlaced(*init));
    }

    // Works as a switch. With lift A in place, a click on A removes it and leaves none, while a
    // click on B removes A and spawns B. With none in place, the click simply spawns.
    static void ClickElevator(const PostLoadInitCommonArgs* commonArgs, const std::string& address) {
        if (!commonArgs) {
            return;
        }
        const PostLoadInitCommonArgs& args = *commonArgs;
        if (args.floorManager) {
            if (const Handle<class Elevator> current = args.floorManager->elevatorOptRx.value()) {
                // Copied before the lift is destroyed, because it is compared with the clicked
                // address afterwards, when the holder it came from may be gone.
                const std::string currentAddress = current->holder().resourceAddress().v;
                const auto init = args.resolver->TryGetObjectInit(
                    Handle<InteractableObjectBase>(&current->holder().interactableObject()), true);
                // A lift that the location was built with is part of its house, and nothing would take its place
                // on the floors or bring it back: the picker only replaces or removes the one that it placed.
                const auto& isPlaced = RoomEditorRoomPartKinds::registered().isElevator;
                if (init && isPlaced && !isPlaced(*init)) {
                    return;
                }
                if (init) {
                    // What stands in the cabin is a child's and stays in the house: it falls out before the lift
                    // goes, where destroying the lift with what it holds would take it along.
                    Spawning::UnsnapEverythingAndDestroy(*init, args, Spawning::DeletePurpose::ForceDestroy, false);
                } else {
                    Log::Error("Failed to get init for existing elevator with address " + currentAddress + "!");
                }
                // The clicked lift was the one in place, so removing it was the whole of the
                // request.
                if (currentAddress == address) {
                    return;
                }
            }
        }
        // Spawned far from the origin; no other place is given to it here.
        const Handle<InteractableObjectHolderInit> spawned =
            Spawning::Spawn(Vector3(1000, 1000, 0), TemplateAddress{address}, args);
        if (!spawned) {
            Log::Error(format("Failed to spawn elevator from address {0}", address));
            return;
        }
        // The kind can only be tested on a spawned object, since the test takes its init. One that
        // fails is destroyed again, so that a wrong template leaves nothing behind. With no test
        // registered, whatever was spawned is kept.
        const auto& isElevator = RoomEditorRoomPartKinds::registered().isElevator;
        if (isElevator && !isElevator(spawned->interactableInit())) {
            Log::Error("Spawned elevator does not have RoomEditorElevator component");
            Spawning::Destroy(spawned->interactableInit(), *args.resolver, Spawning::DeletePurpose::Destroy, 0.25f, 0);
        }
    }

    // Follows the floor being edited and what is snapped to it, and builds the whole list again
    // whenever the current background changes.
    GroupsRx Backgrounds(const room_editor_pages::BackgroundSettings& page) const {
        const RxVal<Handle<InteractableObjectBaseInit>> currentRx = _in.currentWholeFloorRx.FlatMap(
            [](const Handle<RoomEditorWholeFloor>& floor) -> RxVal<Handle<InteractableObjectBaseInit>> {
                // The mapping has to give a reactive value even without a floor, so it gives a
                // constant one that holds no background.
                if (!floor) {
                    return RxValStatic(Handle<InteractableObjectBaseInit>());
                }
                return floor->snapperHolder().currentlySnapped().Map([](const SnappedList& snapped) {
                    const auto& isBackground = RoomEditorRoomPartKinds::registered().isBackground;
                    // Other things may be snapped to the floor as well, so the first object that
                    // passes the test is taken. Without a registered test, no background is found.
                    for (const SnappedState& state : snapped) {
                        const Handle<InteractableObjectBaseInit>& object = state.holderData.snapperObject;
                        if (object && isBackground && isBackground(*object)) {
                            return object;
                        }
                    }
                    return Handle<InteractableObjectBaseInit>();
                });
            });
        // The page is read each time the list is rebuilt, long after this call, hence a handle and
        // not the reference.
        const Handle<room_editor_pages::BackgroundSettings> pageHandle(
            const_cast<room_editor_pages::BackgroundSettings*>(&page));
        const auto memo = _in.allSpawnableItemsMemo;
        const auto factory = _in.factories.setupClickableEntry;
        const Handle<RoomEditorSubCategoryData> subCategory = _subCategory;
        const PostLoadInitCommonArgs* commonArgs = _in.commonArgs ? &*_in.commonArgs : nullptr;
        const RxVal<Handle<RoomEditorWholeFloor>> floorRx = _in.currentWholeFloorRx;
        return currentRx.Map([=](const Handle<InteractableObjectBaseInit>& current) -> EntriesGroups {
            std::vector<CreateDynamicLayoutEntry> makers;
            for (const InteractableObjectHolderBundleAssetRef& ref : pageHandle->assets()) {
                const auto item = (*memo)[ref];
                if (!item) {
                    continue;
                }
                const auto f = *item;
                const std::string address = f->templateAddress.addressStr();
                const int perRow = pageHandle->itemsPerRow();
                makers.push_back([=]() -> Option<kit::IDynamicLayoutEntry::Ref> {
                    if (!factory) {
                        return None;
                    }
                    // May be constant, because a change of background rebuilds the list and with
                    // it this value. A background without a template address leaves every entry
                    // unmarked.
                    const RxVal<bool> selected = RxValStatic(current && current->maybeTemplateAddress() &&
                                                             current->maybeTemplateAddress()->v == address);
                    return Some(
                        factory(std::make_shared<const ClickableTemplateEntry>(
                                    TemplateOrLabel::Left(std::make_pair(f->holderTemplate, f->templateAddress)),
                                    [commonArgs, floorRx, current, address] {
                                        // The floor is read at the click, while the background to
                                        // replace is the one this list was built for.
                                        ClickBackground(commonArgs, floorRx.value(), current, address);
                                    },
                                    selected, subCategory),
                                perRow));
                });
            }
            return std::make_shared<const Groups>(CommonNoPackEntry(std::move(makers)));
        });
    }

    /// A new background stands at the height of the floor being edited, the ground floor's being the world's origin,
    /// and in the middle of the view. At the origin an upper floor's would stand behind the ground floor's walls.
    static Vector3 backgroundPlace(const PostLoadInitCommonArgs& args, const RoomEditorWholeFloor& floor) {
        // Only x comes from the camera. With the camera at x 12 and the floor at height 8, the
        // background goes to (12, 8, 0).
        const float x = args.cameraController().MainCamera().transform().position().x;
        return {x, floor.GetInit().getTransform().position2D().y, 0};
    }

    // A switch like ClickElevator: a click on the current background removes it, and a click on
    // another replaces it. Nothing here touches the list itself; it follows from what is snapped
    // to the floor.
    static void ClickBackground(const PostLoadInitCommonArgs* commonArgs, const Handle<RoomEditorWholeFloor>& floor,
                                const Handle<InteractableObjectBaseInit>& current, const std::string& address) {
        if (!commonArgs) {
            return;
        }
        const PostLoadInitCommonArgs& args = *commonArgs;
        if (current) {
            // Taken before the object is destroyed, as the comparison below comes after that.
            const Option<TemplateAddress> currentAddress = current->maybeTemplateAddress();
            // Let go of the floor first and destroyed after, so that the snapper is not left
            // holding an object that is gone.
            SnappingExts::UnsnapThisFromEverything(*current, true, true);
            Spawning::Destroy(*current, *args.resolver, Spawning::DeletePurpose::ForceDestroy, 0, 0);
            if (currentAddress && currentAddress->v == address) {
                return;
            }
        }
        // The removal above needs no floor, but the new background takes both its height and its
        // snapper from one.
        if (!floor) {
            return;
        }
        const Handle<InteractableObjectHolderInit> spawned =
            Spawning::Spawn(backgroundPlace(args, *floor), TemplateAddress{address}, args);
        if (!spawned) {
            Log::Error(format("Failed to spawn bg from address {0}", address));
            return;
        }
        InteractableObjectBaseInit& init = spawned->interactableInit();
        const auto& isBackground = RoomEditorRoomPartKinds::registered().isBackground;
        // Both checks come before the snapping, and a spawned object that fails either is
        // destroyed, so it does not stay in the house loose and out of the picker's reach.
        if (isBackground && !isBackground(init)) {
            Log::Error("Spawned bg does not have RoomEditorBackground component");
            Spawning::Destroy(init, *args.resolver, Spawning::DeletePurpose::Destroy, 0.25f, 0);
            return;
        }
        // Without this property the object could not be snapped to the floor, and the list finds
        // the current background only among what is snapped there.
        if (!init.HasProperty<ICustomSnapper>()) {
            Log::Error("Spawned bg does not have snapper component");
            Spawning::Destroy(init, *args.resolver, Spawning::DeletePurpose::Destroy, 0.25f, 0);
            return;
        }
        // This is what makes the new background the current one: the floor's snapped list changes,
        // Backgrounds finds the object in it, and the list is rebuilt with its entry marked. It is
        // not reported as an action of the user, is not forced, and logs its errors.
        SnappingExts::TrySnappingSomethingOnIt(
            floor->snapperHolder(), init, args,
            {.isUserAction = false, .isImmediate = true, .debugLog = false, .force = false, .logErrors = true});
    }

    RoomEditorCategoryUIInit::Args _in;
    Handle<RoomEditorSubCategoryData> _subCategory;
    // None means that no pack was chosen and everything passes. When set, it narrows the
    // Spawnables and paint pages only.
    Option<Handle<RoomEditorPack>> _packFilter;
    // All packs with their place in the order, whichever of them is chosen as the filter.
    std::vector<RoomEditorPackWithIndex> _packs;
};

} // namespace

// Asks for the entries outside all packs first, then for each pack by rising index: packs with
// indexes 3, 1 and 2 come out as outside, 1, 2, 3. getGroup is called once more than there are
// packs, and where it gives None the group is left out.
std::vector<SubCategoryEntriesGroup> CommonPacksOrderingCode(
    const std::vector<RoomEditorPackWithIndex>& allPacksStates,
    const std::function<Option<SubCategoryEntriesGroup>(const Option<Handle<RoomEditorPack>>&)>& getGroup) {
    Groups groups;
    if (auto outside = getGroup(None)) {
        groups.push_back(std::move(*outside));
    }
    std::vector<RoomEditorPackWithIndex> ordered = allPacksStates;
    // Sorts a copy, as the caller's list is const. The sort is stable, so packs with equal indexes
    // stay in the order given.
    std::ranges::stable_sort(ordered, {}, &RoomEditorPackWithIndex::index);
    for (const RoomEditorPackWithIndex& pack : ordered) {
        if (auto group = getGroup(Some(pack.pack))) {
            groups.push_back(std::move(*group));
        }
    }
    return groups;
}

// Gives the colours of a palette in the order the picker shows them. A palette that inherits from
// others gives their colours and none of its own. For inherited A and B with 3 colours each and C
// with 5, the order is A0, B0, A1, B1, A2, B2 and then C0 to C4. The pairs hold plain pointers to
// the colours and do not own them.
std::vector<std::pair<TovoAnimationColorsPaletteIndex, const ColorEntry*>>
MultiPaintPaletteEntries(const TovoAnimationColorsPalette& palette, bool showHiddenPalettes) {
    using Pair = std::pair<TovoAnimationColorsPaletteIndex, const ColorEntry*>;
    std::vector<Pair> entries;
    if (palette.inheritPalettes().empty()) {
        entries = palette.entriesPairsInSerializedOrder_slow();
    } else {
        // Palettes of the same length go together, the largest such group first.
        std::vector<std::pair<int, std::vector<Handle<TovoAnimationColorsPalette>>>> byCount;
        for (const Handle<TovoAnimationColorsPalette>& inherited : palette.inheritPalettes()) {
            if (!inherited) {
                continue;
            }
            const int count = inherited->entriesCount();
            // Few lengths are expected to differ, so a search through a list does, and it keeps
            // the lengths in the order first met.
            auto found = std::ranges::find(byCount, count,
                                           &std::pair<int, std::vector<Handle<TovoAnimationColorsPalette>>>::first);
            if (found == byCount.end()) {
                byCount.push_back({count, {inherited}});
            } else {
                found->second.push_back(inherited);
            }
        }
        // Size means the number of palettes, not of colours: two palettes of 3 go before one of 5.
        // Groups of equal size stay in the order in which their lengths first appeared.
        std::ranges::stable_sort(byCount, std::greater<>(), [](const auto& group) { return group.second.size(); });
        for (const auto& [count, members] : byCount) {
            // The index is the outer loop, so colours at the same place in each palette stand side
            // by side instead of one palette after the other.
            for (int i = 0; i < count; ++i) {
                for (const Handle<TovoAnimationColorsPalette>& member : members) {
                    if (const auto pair = member->GetByIndex(i)) {
                        entries.push_back(*pair);
                    }
                }
            }
        }
    }
    // Done last, so that hidden colours are dropped without shifting the pairing by index above. A
    // pair without a colour entry is kept, as there is nothing that marks it hidden.
    std::erase_if(entries, [showHiddenPalettes](const Pair& pair) {
        return !showHiddenPalettes && pair.second && pair.second->hideInProduction();
    });
    return entries;
}

// Pages are handled one by one, and their groups are joined in page order. Groups of the same pack
// from different pages stay separate: a page with two groups and a page with one give three.
RxVal<EntriesGroups> GetLayoutItemsList(const RoomEditorCategoryUIInit::Args& inputs,
                                        const RoomEditorSubCategoryData& subCategory,
                                        const Option<Handle<RoomEditorPack>>& maybePackFilter,
                                        const std::vector<RoomEditorPackWithIndex>& allPacksStates) {
    const auto builder = std::make_shared<PageBuilder>(inputs, subCategory, maybePackFilter, allPacksStates);
    std::vector<GroupsRx> pages;
    for (const Owned<IRoomEditorShowData>& owned : subCategory.showDatasNonEmpty()) {
        const IRoomEditorShowData& page = *owned;
        // A page that throws costs only itself. It is logged and stands as an empty list, so the
        // other pages of the sub-category still show.
        try {
            pages.push_back(builder->Dispatch(page));
        } catch (...) {
            Log::Error("Error getting layout entries for sub-category `" + subCategory.buttonLinkId() +
                       "` in category `" +
                       (inputs.categoryData ? inputs.categoryData->analyticsName() : std::string()) +
                       "` for showData `" + shortTypeName(typeid(page)) + "`. See next exception.");
            Log::Exception(std::current_exception());
            pages.push_back(Empty());
        }
    }
    // The builder is captured though the body does not use it: this keeps it, and the arguments
    // that lift and background clicks point into, alive along with the list. The groups are copied
    // into a new list, since those of the pages are shared and const.
    return JoinAll(pages).Map([builder](const std::vector<EntriesGroups>& lists) -> EntriesGroups {
        auto flat = std::make_shared<Groups>();
        for (const EntriesGroups& list : lists) {
            for (const SubCategoryEntriesGroup& group : *list) {
                flat->push_back(group);
            }
        }
        return flat;
    });
}

} // namespace dv::game
