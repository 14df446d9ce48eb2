/*
 * Runs one category of the catalogue: its button in the row, the groups of entries behind each
 * sub-category, and the panel of sub-category buttons while one of them is open. The constructor
 * derives everything from the selected category and the pack filter, and keeps the groups of each
 * usable sub-category in _subCategoriesAssets, which the category button, the panel and entriesRx
 * all read. Clicks do not change the selection here: they are pushed to onCategoryClick, and the
 * panel reacts when selectedCategoryRx changes. An open sub-category makes BuildSubCategoryPanel
 * run, with a tracker that bounds the life of what it builds.
 */
#include "core/reactive/zip.h"
#include "engine/assets/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/category_ui_init.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {
namespace {

// An empty list rather than a null pointer, because the readers call groups->empty() without
// testing the pointer. The one static list is shared by each caller.
EntriesGroups noGroups() {
    static const EntriesGroups none = std::make_shared<const std::vector<SubCategoryEntriesGroup>>();
    return none;
}

// The same for built groups: entriesRx gives this while nothing of the category is open, so its
// readers get a list in that case too.
ResolvedEntriesGroups noResolvedGroups() {
    static const ResolvedEntriesGroups none =
        std::make_shared<const std::vector<std::shared_ptr<const SubCategoryEntriesGroupResolved>>>();
    return none;
}

std::string missingButtonText(const RoomEditorSubCategoryData& subCategory, const RoomEditorCategoryData& category) {
    return "No button found for sub-category with buttonLinkId `" + subCategory.buttonLinkId() + "` in category `" +
           category.analyticsName() + "`";
}

/// A page that lists no items of its own, or the transporter's, keeps its sub-category's button up without groups.
bool alwaysShown(const RoomEditorSubCategoryData& subCategory) {
    // One such page is enough, whatever the other pages are. With no pages at all the answer is
    // false, and the button then follows the groups.
    return std::ranges::any_of(subCategory.showDatasNonEmpty(), [](const Owned<IRoomEditorShowData>& page) {
        return !page->canContainAssets() ||
               dynamic_cast<const room_editor_pages::TransporterEditMode*>(page.get()) != nullptr;
    });
}

} // namespace

RoomEditorCategoryUIInit::RoomEditorCategoryUIInit(Args args) : _args(std::move(args)) {
    const ITracker& tracker = _args.tracker;
    const RoomEditorCategoryData& category = *_args.categoryData;
    // The callbacks below hold this handle instead of a bare `this` and test it before use, since
    // a value or a click may still arrive when the object is gone.
    const Handle<RoomEditorCategoryUIInit> self(this);

    const kit::UIButtonWithTextAndImage& buttonTemplate = *_args.categoryButtonTemplate;
    _categoryButton = &instantiate(buttonTemplate, {.parent = buttonTemplate.sceneObject().parent()});
    // Each button goes right after the template. The panels are made from the last category to the first, so the
    // row reads in the catalogue's order.
    if (buttonTemplate.sceneObject().parent()) {
        // With the template at place 0 and the categories A, B and C, C is made first and put at
        // 1, then B at 1 pushes C to 2, then A at 1 pushes both on: the row reads A, B, C.
        _categoryButton->sceneObject().setSiblingIndex(buttonTemplate.sceneObject().siblingIndex() + 1);
    }
    _categoryButton->sceneObject().setActive(true);
    kit::TrackObject(tracker, Handle<SceneObject>(&_categoryButton->sceneObject()));

    // The selection names both a category panel and a sub-category. When the first is another
    // panel this gives none, so what hangs on it closes as soon as a different category is chosen.
    _selectedSubCatOpt = _args.selectedCategoryRx.Map([self](const Option<SelectedCategory>& selected) {
        if (selected && self && selected->first == self) {
            return Some(selected->second);
        }
        return Option<Handle<RoomEditorSubCategoryData>>();
    });

    const Handle<RoomEditorCategoryUI>& categoryTemplate = category.categoryUI();
    // The chosen pack and the list of packs travel as one value, so a change in either works out
    // the groups again.
    const auto filters = Zip(_args.selectedPackRx, _args.allPacksStates,
                             [](const Option<Handle<RoomEditorPack>>& pack,
                                const std::vector<RoomEditorPackWithIndex>& packs) { return std::pair(pack, packs); });
    for (const Owned<RoomEditorSubCategoryData>& subCategory : category.subCategories()) {
        // A sub-category without a button in the template is skipped altogether: it gets no entry
        // in _subCategoriesAssets, so it neither keeps the category button up nor appears in the
        // panel. Without a template that holds for every sub-category.
        if (!categoryTemplate || !categoryTemplate->subCategoryButton(subCategory->buttonLinkId())) {
            const Handle<RoomEditorSettingsInit>& settings = _args.commonArgs->initParameters->roomEditorSettings;
            // A sub-category that the settings hide is expected to have no button, so it is
            // skipped quietly. Without settings nothing counts as hidden, and the gap is logged.
            if (!settings || !settings->backing().IsSubCategoryHidden(category, *subCategory)) {
                Log::Error(missingButtonText(*subCategory, category));
            }
            continue;
        }
        const Handle<RoomEditorSubCategoryData> sub(subCategory.get());
        const Handle<RoomEditorCategoryData> categoryData = _args.categoryData;
        const auto getList = _args.getLayoutItemsList;
        using Filter = std::pair<Option<Handle<RoomEditorPack>>, std::vector<RoomEditorPackWithIndex>>;
        // Each new filter value replaces the list being followed with a new one from getList. If
        // the function or either data object is missing, the sub-category simply has no groups.
        const RxVal<EntriesGroups> groups = filters.FlatMap([sub, categoryData, getList](const Filter& filter) {
            if (!getList || !sub || !categoryData) {
                return RxValStatic(noGroups());
            }
            return getList(*sub, filter.first, filter.second, *categoryData);
        });
        // Kept worked out for the panel's whole life, whether or not anyone looks.
        groups.Subscribe(tracker, [](const EntriesGroups&) {});
        _subCategoriesAssets.push_back({groups, sub});
    }

    // Each step is a value of its own, since a zip keeps its sources.
    std::vector<RxVal<bool>> anyGroupsUpTo{RxValStatic(false)};
    // Builds a running "or" over the sub-categories. If the first has no groups, the second has
    // two and the third none, the values are false, false, true, true, and the last one answers
    // for the whole category.
    for (const SubCategoryAssets& assets : _subCategoriesAssets) {
        const RxVal<bool> before = anyGroupsUpTo.back();
        anyGroupsUpTo.push_back(Zip(before, assets.groups, [](bool earlier, const EntriesGroups& groups) {
            return earlier || !groups->empty();
        }));
    }
    // With no usable sub-category this is the false that the list started with.
    const RxVal<bool> hasGroups = anyGroupsUpTo.back();
    Zip(_selectedSubCatOpt, hasGroups, [](const Option<Handle<RoomEditorSubCategoryData>>& open, bool any) {
        return std::pair(open.isSome(), any);
    }).Subscribe(tracker, [self](const std::pair<bool, bool>& look) {
        if (!self || !self->_categoryButton) {
            return;
        }
        const auto [isOpen, any] = look;
        kit::UIButtonWithTextAndImage& button = *self->_categoryButton;
        // The button leaves the row when no sub-category has groups, even while the category is
        // open.
        button.sceneObject().setActive(any);
        const RoomEditorCategoryData& data = *self->_args.categoryData;
        const Handle<Sprite>& sprite = isOpen ? data.iconSelected() : data.icon();
        // The category's name is written only when the sprite for the present state is missing;
        // with a sprite the text is left as it is.
        if (sprite) {
            if (button.image()) {
                button.image()->setSprite(sprite);
            }
        } else if (button.text()) {
            button.text()->setText(data.analyticsName());
        }
    });

    // Going from one sub-category to another of the same category also builds a new panel;
    // untilNext covers only what belongs to the present one.
    _selectedSubCatOpt.SubscribeWithSubTracker(
        tracker, [self](const Option<Handle<RoomEditorSubCategoryData>>& open, const ITracker& untilNext) {
            if (open && self) {
                self->BuildSubCategoryPanel(untilNext);
            }
        });

    _categoryButton->button()->onClick().Subscribe(tracker, [self] {
        if (!self) {
            return;
        }
        const auto subCategories = self->_args.categoryData->subCategories();
        // front() on an empty list would be undefined, so a category without sub-categories
        // ignores the click.
        if (subCategories.empty()) {
            return;
        }
        self->onCategoryClick.Push(CategoryClick{self, Handle<RoomEditorSubCategoryData>(subCategories.front().get()),
                                                 OnCategoryClickType::CategoryClick});
    });
    _categoryButton->button()->SetStateOverrideToAlternativeState(
        _selectedSubCatOpt.Map([](const Option<Handle<RoomEditorSubCategoryData>>& open) { return open.isSome(); }));

    // The groups are kept up to date for each sub-category, but their entries are built only here,
    // for the open one. Each change of its groups builds all its entries anew.
    entriesRx = _selectedSubCatOpt.FlatMap([self](const Option<Handle<RoomEditorSubCategoryData>>& open) {
        if (open && self) {
            for (const SubCategoryAssets& assets : self->_subCategoriesAssets) {
                if (assets.subCategory == *open) {
                    return assets.groups.Map([](const EntriesGroups& groups) {
                        std::vector<std::shared_ptr<const SubCategoryEntriesGroupResolved>> resolved;
                        resolved.reserve(groups->size());
                        for (const SubCategoryEntriesGroup& group : *groups) {
                            // A group whose entries all came to nothing still takes its place,
                            // with an empty list.
                            resolved.push_back(group.Resolve());
                        }
                        return ResolvedEntriesGroups(
                            std::make_shared<const std::vector<std::shared_ptr<const SubCategoryEntriesGroupResolved>>>(
                                std::move(resolved)));
                    });
                }
            }
        }
        return RxValStatic(noResolvedGroups());
    });
}

// Makes a fresh panel from the category's template and wires up its buttons. Subscriptions and the
// panel itself go to untilNext, not to the tracker of the whole object, or each opening would add
// another set that stays.
void RoomEditorCategoryUIInit::BuildSubCategoryPanel(const ITracker& untilNext) {
    const Handle<RoomEditorCategoryUI>& panelTemplate = _args.categoryData->categoryUI();
    if (!panelTemplate) {
        return;
    }
    SceneObject* parent = _args.categoryVisualParent ? &_args.categoryVisualParent->sceneObject() : nullptr;
    RoomEditorCategoryUI& panel = instantiate(*panelTemplate, {.parent = parent});
    _subCategoryPanel = &panel;
    kit::TrackObject(untilNext, Handle<SceneObject>(&panel.sceneObject()));

    const Handle<RoomEditorCategoryUIInit> self(this);
    for (const SubCategoryAssets& assets : _subCategoriesAssets) {
        const Handle<RoomEditorSubCategoryData> sub = assets.subCategory;
        // The constructor asked the template for this button; here the copy is asked, since the
        // copy's button is the one to show and to subscribe to.
        const Handle<kit::UIButton> button = panel.subCategoryButton(sub->buttonLinkId());
        if (!button) {
            Log::Error(missingButtonText(*sub, *_args.categoryData), &panel);
            continue;
        }
        if (alwaysShown(*sub)) {
            button->sceneObject().setActive(true);
        } else {
            // The button comes and goes with the groups while the panel is open, for example when
            // a pack filter leaves this sub-category empty.
            assets.groups.Subscribe(untilNext, [button](const EntriesGroups& groups) {
                if (button) {
                    button->sceneObject().setActive(!groups->empty());
                }
            });
        }
        button->onClick().Subscribe(untilNext, [self, sub] {
            if (self) {
                self->onCategoryClick.Push(CategoryClick{self, sub, OnCategoryClickType::SubCategoryClick});
            }
        });
        // Comparing the sub-category alone is enough to mark its button, as the panel is built
        // only while this category is the selected one.
        button->SetStateOverrideToAlternativeState(_args.selectedCategoryRx.Map(
            [sub](const Option<SelectedCategory>& selected) { return selected && selected->second == sub; }));
    }
}

} // namespace dv::game
