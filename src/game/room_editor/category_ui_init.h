#pragma once

// One category's panel of the catalogue at run time, and the groups of entries that a sub-category's pages make.

#include "core/reactive/subject.h"
#include "game/room_editor/room_editor_ui_init.h"
#include "kit/lists/layout_entry.h"

namespace dv::kit {
class UIButtonWithTextAndImage;
}

namespace dv::game {

class RoomEditorCategoryData;
class RoomEditorWholeFloor;
class SpawnableItemEntry;
class EditorAssetTemplateEntry;
class ClickableTemplateEntry;
class RoomEditorPaintAssetTemplateEntry;
class RoomEditorMultiPaintAssetTemplateEntry;

/// A pack of the settings' list, with its place there, which orders the pack groups.
struct RoomEditorPackWithIndex {
    Handle<RoomEditorPack> pack;
    int index = 0;

    bool operator==(const RoomEditorPackWithIndex&) const = default;
};

/// Builds one entry of the catalogue list when it is asked for; none leaves it out.
using CreateDynamicLayoutEntry = std::function<Option<kit::IDynamicLayoutEntry::Ref>()>;

class SubCategoryEntriesGroupResolved;

/// The entries of one group of a sub-category, not yet built: those of one pack, or those of no pack.
class SubCategoryEntriesGroup final {
public:
    SubCategoryEntriesGroup(std::vector<CreateDynamicLayoutEntry> entries, Option<Handle<RoomEditorPack>> maybePackData)
        : entries(std::move(entries)), maybePackData(std::move(maybePackData)) {}

    const std::vector<CreateDynamicLayoutEntry> entries;
    const Option<Handle<RoomEditorPack>> maybePackData;

    /// Builds every entry in order and keeps those that could be built.
    std::shared_ptr<const SubCategoryEntriesGroupResolved> Resolve() const;
};

/// A group whose entries are built.
class SubCategoryEntriesGroupResolved final {
public:
    SubCategoryEntriesGroupResolved(std::vector<kit::IDynamicLayoutEntry::Ref> entries,
                                    Option<Handle<RoomEditorPack>> maybePackData)
        : entries(std::move(entries)), maybePackData(std::move(maybePackData)) {}

    const std::vector<kit::IDynamicLayoutEntry::Ref> entries;
    const Option<Handle<RoomEditorPack>> maybePackData;
};

using EntriesGroups = std::shared_ptr<const std::vector<SubCategoryEntriesGroup>>;
using ResolvedEntriesGroups =
    std::shared_ptr<const std::vector<std::shared_ptr<const SubCategoryEntriesGroupResolved>>>;

/// How the catalogue list turns each kind of entry into a view, at so many items a row.
struct RoomEditorEntryFactories {
    std::function<kit::IDynamicLayoutEntry::Ref(std::shared_ptr<const SpawnableItemEntry>, int)> furnitureToEntry;
    std::function<kit::IDynamicLayoutEntry::Ref(std::shared_ptr<const EditorAssetTemplateEntry>, int)>
        setupEditorItemEntry;
    std::function<kit::IDynamicLayoutEntry::Ref(std::shared_ptr<const ClickableTemplateEntry>, int)>
        setupClickableEntry;
    std::function<kit::IDynamicLayoutEntry::Ref(std::shared_ptr<const RoomEditorPaintAssetTemplateEntry>, int)>
        paintToEntry;
    std::function<kit::IDynamicLayoutEntry::Ref(std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry>, int)>
        multiPaintToEntry;
};

/// One category's panel: its button, its sub-category buttons and the groups of the open sub-category.
class RoomEditorCategoryUIInit final : public Object {
public:
    using OnCategoryClickType = game::OnCategoryClickType;
    using SubCategoryEntriesGroup = game::SubCategoryEntriesGroup;
    using SubCategoryEntriesGroupResolved = game::SubCategoryEntriesGroupResolved;

    struct Args {
        ITracker tracker;
        RxVal<Option<SelectedCategory>> selectedCategoryRx;
        std::shared_ptr<SpawnableItemsMemo> allSpawnableItemsMemo;
        RoomEditorEntryFactories factories;
        Handle<IBundleCache> bundleCache;
        RxVal<Option<TemplateAddress>> elevatorTemplateAddressRx;
        CommonArgs commonArgs;
        RxVal<Handle<RoomEditorWholeFloor>> currentWholeFloorRx;
        Handle<kit::UIButtonWithTextAndImage> categoryButtonTemplate;
        Handle<RoomEditorCategoryData> categoryData;
        Handle<UiRect> categoryVisualParent;
        bool showHiddenPalettes = false;
        RxVal<Option<Handle<RoomEditorPack>>> selectedPackRx;
        RxVal<std::vector<RoomEditorPackWithIndex>> allPacksStates;
        /// The groups that a sub-category's pages make with this pack filter and these packs; the catalogue list
        /// gives it. Without one, no sub-category has groups.
        std::function<RxVal<EntriesGroups>(const RoomEditorSubCategoryData&, const Option<Handle<RoomEditorPack>>&,
                                           const std::vector<RoomEditorPackWithIndex>&, const RoomEditorCategoryData&)>
            getLayoutItemsList;
    };

    /// The groups of one sub-category that has a button in the category's template.
    struct SubCategoryAssets {
        RxVal<EntriesGroups> groups;
        Handle<RoomEditorSubCategoryData> subCategory;
    };

    explicit RoomEditorCategoryUIInit(Args args);

    const Handle<RoomEditorCategoryData>& categoryData() const { return _args.categoryData; }
    /// The groups of this category's open sub-category; empty while none of them is open.
    RxVal<ResolvedEntriesGroups> entriesRx;
    Subject2<CategoryClick> onCategoryClick;

    kit::UIButtonWithTextAndImage& categoryButton() const { return *_categoryButton; }
    std::span<const SubCategoryAssets> subCategoriesAssets() const { return _subCategoriesAssets; }
    /// The open sub-category, while it is one of this category's.
    const RxVal<Option<Handle<RoomEditorSubCategoryData>>>& selectedSubCatOpt() const { return _selectedSubCatOpt; }
    /// The panel of sub-category buttons while one of them is open.
    const Handle<RoomEditorCategoryUI>& subCategoryPanel() const { return _subCategoryPanel; }

private:
    void BuildSubCategoryPanel(const ITracker& untilNext);

    Args _args;
    Handle<kit::UIButtonWithTextAndImage> _categoryButton;
    RxVal<Option<Handle<RoomEditorSubCategoryData>>> _selectedSubCatOpt;
    std::vector<SubCategoryAssets> _subCategoriesAssets;
    Handle<RoomEditorCategoryUI> _subCategoryPanel;
};

} // namespace dv::game
