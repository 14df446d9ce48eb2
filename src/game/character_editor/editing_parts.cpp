/*
 * Fills the character editor's window: it spawns the edited character, lays out the category
 * buttons, tap buttons, colour row and item grid, and turns the eyes after a held finger.
 * ShowVisual loads the form's template, builds the editing view and follows the history, whose
 * latest entry is applied to the character. MakeMainData turns a pair of tab indices into the item
 * list, palette and slider of one sub-category, which the two layout methods then draw.
 * Subscriptions, spawned objects and per-frame callbacks hang on an ITracker, so ending the
 * tracker takes them down. The methods share `_allItems`, which ShowVisual collects before the
 * category buttons read it, `_categoryButtons`, which the selector looks up, and `_appearWindow`,
 * which the grid opens and the colour row reads.
 */
#include "game/character_editor/editing_parts.h"

#include "core/reactive/zip.h"
#include "engine/assets/instantiate.h"
#include "engine/input/input.h"
#include "engine/loop/clocks.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/character_editor/colour_bar.h"
#include "game/character_editor/editor_buttons.h"
#include "game/character_editor/previews.h"
#include "game/character_editor/window.h"
#include "game/characters/body_part_save_data.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions/emotion.h"
#include "game/emotions/voices.h"
#include "game/figures/conditions.h"
#include "game/figures/figure.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/palettes.h"
#include "game/figures/skin_presence.h"
#include "game/figures/skin_templates.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/references.h"
#include "game/saving/object_id.h"
#include "game/saving/object_location.h"
#include "kit/buttons/ui_button.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/lists/pooled_items_controller.h"
#include "kit/lists/wrapped_item.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

// Both layouts sort by this key. An item uses its own sorting index, a colour its position in the
// palette's list, and an entry of another kind its hash, which gives a repeatable but arbitrary
// place.
Option<double> CharacterEditorLayoutKey(const IDynamicLayoutEntry& entry) {
    if (const auto* item = entry.valueAs<ItemButtonDataPtr>()) {
        // A cell may hold a null item pointer. It yields no key, and the comparison below then
        // sorts it as 0.
        return *item ? Some((*item)->sortingIndex) : None;
    }
    if (const auto* colour = entry.valueAs<CharacterEditorColorRowEntry>()) {
        return Some(static_cast<double>(colour->data.indexInList));
    }
    return Some(static_cast<double>(entry.hash()));
}

bool CharacterEditorLayoutOrder(const IDynamicLayoutEntry& a, const IDynamicLayoutEntry& b) {
    // In double precision: the skins' keys lie near 90000, where a float cannot tell their authored orders apart.
    return CharacterEditorLayoutKey(a).GetOrElse(0) < CharacterEditorLayoutKey(b).GetOrElse(0);
}

// Divides what is left of the viewport's width after padding and gaps among the cells. With a
// width of 660, paddings of 20 and 20, a spacing of 10 and 3 cells, that is (660 - 40 - 20) / 3 -
// 1 = 199. The subtracted 1 leaves 3 units of slack in that row, so rounding cannot make the cells
// wider than the space they have.
float CharacterEditorItemCellSide(float viewportWidth, float paddingLeft, float paddingRight, float spacingX,
                                  int itemsPerRow) {
    // A count of 0 or less is treated as one cell in a row, which keeps the division below valid.
    const int n = std::max(itemsPerRow, 1);
    return (viewportWidth - paddingLeft - paddingRight - spacingX * static_cast<float>(n - 1)) / static_cast<float>(n) -
           1;
}

// The diff in SetupColorsLayout compares hashes before it calls equals, so two entries that count
// as equal must hash alike. The position takes part, so a colour that moves within the list is
// normally seen as a new entry.
std::int32_t CharacterEditorColorRowEntry::GetHashCode() const {
    return HashFields(data.indexInList, data.pal, data.idx);
}

// Translates the selected item into the id that its grid cell carries, so that SetupItemsLayout
// can look the cell up. Garments and voices are identified by their asset, and a body part by the
// skin it wears at the time of the call.
Option<CharacterEditorItemId> ItemIdToScrollTo(const SelectedItem& item) {
    return item.union_.Fold<Option<CharacterEditorItemId>>(
        Unit(),
        [](Unit, const Handle<BodyPart>& skin) -> Option<CharacterEditorItemId> {
            // A body part that is gone or wears no skin has no cell to scroll to. The grid takes
            // None as nothing selected and goes to its default scroll position.
            if (!skin || !skin->skin().value()) {
                return None;
            }
            return Some(CharacterEditorItemId(Handle<TovoSpineAnimationSkinAssetBase>(skin->skin().value())));
        },
        [](Unit, const ClothesEntrySimple& simple) { return Some(CharacterEditorItemId(simple.asset)); },
        [](Unit, const ClothesEntryMultiSlot& multi) { return Some(CharacterEditorItemId(multi.asset)); },
        [](Unit, const Handle<SpineCharacterVoicesAsset>& voice) { return Some(CharacterEditorItemId(voice)); });
}

// Loads the forms listed in the settings, in their order. An entry whose template or form asset
// fails to load is logged and left out, so the result can be shorter than the settings' list, and
// an index into one is not an index into the other. Settings without a backing give an empty list.
std::vector<CharacterFormDataResolved> ResolveCharacterForms(const ClothesSettingsInit& clothesSettings,
                                                             IBundleCache& bundleCache,
                                                             ITemplatesCache& templatesCache) {
    std::vector<CharacterFormDataResolved> forms;
    if (!clothesSettings.backing) {
        return forms;
    }
    for (const CharacterEditorFormDataWithCharacterRef& entry : clothesSettings.backing->characterForms) {
        const auto loaded = entry.characterTemplateMesh().LoadCustomInteractableTemplate(bundleCache);
        if (!loaded) {
            Log::Error(format("Failed loading prefab: {}", entry.characterTemplateMesh().addressStr()));
            continue;
        }
        const Handle<CharacterEditorFormData> form = bundleCache.Load(entry.formRef(), false);
        if (!form) {
            Log::Error(format("Failed loading prefab: {}", entry.formRef().addressStr()));
            continue;
        }
        // A form without a parsed default look still gets a record, a default-constructed one, so
        // `defaultCharacterSaveData` is not null in the forms returned here.
        auto record = std::make_shared<const CharacterSaveDataResolved>();
        if (const std::shared_ptr<const CharacterSaveData> parsed = entry.parseDefaultCharacterSaveData()) {
            // The look is resolved against the loaded template's own character, so no copy has to
            // be spawned to learn what the default record means for this form.
            const SpineCharacter& shape = *loaded->first;
            // The log callback captures this string by value and puts it before its messages, so
            // that an error tells which template's default record caused it.
            const std::string address = entry.characterTemplateMesh().addressStr();
            record = std::make_shared<const CharacterSaveDataResolved>(parsed->Resolve(
                shape, CharacterResolveArgs{
                           .bundlesCache = bundleCache,
                           .templatesCache = templatesCache,
                           .logError = [address](const std::string& text,
                                                 ErrorCategory) { Log::Error(address + ": " + text); },
                           .characterIdForDebug = Some(IObjectLocation(SpawnableLocation{SpawnableObjectId(
                               TemplateAddress(address), SpawnableInstanceId{"creating-default-character-visual"})})),
                           .limitToDefaults = false,
                           .logErrorIfValueWereNotSet = true}));
        }
        forms.push_back(CharacterFormDataResolved{form, record, loaded->first});
    }
    return forms;
}

namespace {

using kit::DynamicLayout;
using kit::ObjectPool;

// Builds a pool of views copied from a template that already sits in the window. Taking a view
// shows it, giving it back hides it, and its scene object is destroyed when the pool drops it.
template <class T>
ObjectPool<T> poolOf(Handle<T> viewTemplate) {
    return ObjectPool<T>(
        [viewTemplate] {
            // Copies go under the template's own parent, so they land in the same container as the
            // template. The template therefore has to have a parent.
            T& made = instantiate(*viewTemplate, {.parent = &viewTemplate->transform().parent()->sceneObject()});
            return Handle<T>(&made);
        },
        [](T& view) { view.sceneObject().setActive(true); },
        [](T& view) {
            // A view can come back after its scene object was destroyed, for example while the
            // window is being torn down. Going through a Handle detects that, and there is then
            // nothing left to hide.
            if (Handle<SceneObject>(&view.sceneObject())) {
                view.sceneObject().setActive(false);
            }
        },
        typename ObjectPool<T>::Options{
            .collectionCheck = true, .initialCapacity = 10, .maxSize = 10000, .onDestroy = [](T& view) {
                view.sceneObject().destroy();
            }});
}

/// A colour of the row as the row's selection sees it.
struct ColorSelection {
    // None when the choices hold no colour for the shown palette. No cell of the row is marked as
    // chosen then, and the row does not scroll.
    Option<TovoAnimationColorsPaletteIndex> current;
    RxVal<PaletteChoices> palettes;
    std::shared_ptr<const CharacterEditorPaletteData::Action> action;
};

// Sets width and height separately, through the object's UiRect. An object without one keeps its
// size.
void sizeTo(Component& view, Vector2 size) {
    if (const Handle<UiRect> rect = UiRect::of(view.sceneObject())) {
        rect->setSize(AXIS_X, size.x);
        rect->setSize(AXIS_Y, size.y);
    }
}

} // namespace

CharacterEditorScreenParts::CharacterEditorScreenParts(CharacterEditorUI& window) : _window(&window) {}

CharacterEditorScreenParts::~CharacterEditorScreenParts() = default;

// The shown character

void CharacterEditorScreenParts::ShowVisual(CharacterEditorUIInit& screen, const CharacterFormDataResolved& form,
                                            const ITracker& tracker) {
    // Without a window or a form asset nothing is spawned and nothing is tracked, so the caller
    // needs no cleanup for this case.
    if (!_window || !form.formData) {
        return;
    }
    CharacterEditorUI& window = *_window;
    const auto& services = screen.services();
    if (!services.bundleCache) {
        Log::Error("The character editor has no bundle cache to show " + form.formData->name() + " with");
        return;
    }
    const auto loaded = form.formData->characterTemplateMesh().LoadCustomInteractableTemplate(*services.bundleCache);
    if (!loaded) {
        Log::Error("Failed to load the character of " + form.formData->name());
        return;
    }
    // A copy of the holder is spawned under the window's target, because edits must change this
    // copy and not the loaded template, which other code can load as well.
    InteractableObjectHolder& holder =
        instantiate(*loaded->second, {.parent = &window._mainCharacterTarget->sceneObject()});
    holder.transform().setLocalPosition(Vector3(0, 0, 0));
    const Handle<SceneObject> object(&holder.sceneObject());
    // Registered before the character is looked up, so the spawned object is still destroyed when
    // the early return below is taken. The handle is tested because the object may already have
    // gone together with its parent.
    tracker.Track([object] {
        if (object) {
            object->destroy();
        }
    });
    const Handle<SpineCharacter> character = GetProperty<SpineCharacter>(holder.interactableObject().properties());
    if (!character) {
        Log::Error("Character prefab " + holder.sceneObject().name() + " is missing its character");
        return;
    }
    character->Initialize({.materialsCache = services.spineMaterialsCache,
                           .rootTransform = holder.transform(),
                           .tracker = tracker,
                           .setupEyeFollowTarget = window._enableEyeMovement,
                           .audioManager = services.audio,
                           .clothesSettings = services.clothesSettings ? services.clothesSettings->backing
                                                                       : Handle<ClothesSettingsInit>(),
                           .bundleCache = services.bundleCache,
                           .templatesCache = services.templatesCache,
                           .controllerOverride = form.formData->animationControllerMain()});

    const Handle<Transform> target = window._mainCharacterTarget;
    // The character is updated by hand once a frame. The target's depth is read anew each time, so
    // the sorting follows the target if it moves, and falls back to 0 once the target is gone.
    ASync::OnUpdateTracked(
        [character, target] {
            if (!character) {
                return false;
            }
            character->Update(1);
            character->SortItself(0, target ? target->position().z : 0);
            return true;
        },
        tracker);

    // The callbacks below keep plain pointers to the history and the screen, so the screen has to
    // outlive the tracker that is passed in.
    CharacterEditorHistory* const history = &screen.history;
    const Handle<ITemplatesCache> templatesCache = services.templatesCache;
    const CharacterEditorInstance visual = CharacterEditorInstance::Create(
        character, form,
        [history, form, character, templatesCache](const TovoSpineFloat& variable) -> SliderData::Action {
            // The order of the three calls matters. The state has to be recorded while the
            // variable still has its old value, and again after SetFloat, or the history would
            // hold the new value on both sides of the change. A slider moved after the character
            // or the templates cache is gone does nothing.
            return [history, form, character, templatesCache, variable](float value, const std::string& sliderId) {
                if (!character || !templatesCache) {
                    return;
                }
                history->RecordBeforeChange(form);
                character->SetFloat(variable, value);
                history->RecordAfterChange(form, *character, Some(sliderId), *templatesCache);
            };
        },
        tracker);

    // Has to run before ShowCategoryButtons, which builds its buttons from `_allItems` and
    // `_seenItems`. Without clothes settings, both stay as they were.
    if (services.clothesSettings) {
        _allItems = CollectAllItems(visual, *services.clothesSettings, screen.formDatas());
        std::vector<CharacterEditorItemId> ids;
        for (const auto& [category, subCategories] : _allItems) {
            for (const auto& [subCategory, items] : subCategories) {
                ids.insert(ids.end(), items.begin(), items.end());
            }
        }
        SeenItems::SeedIfEmpty(_seenItems, ids);
    }

    const CharacterEditorTabs tabs{screen.categoryIdx, screen.subCategoryIdx};
    // Shared because the history subscription uses it long after this method has returned. The
    // scroll setter checks the window and both scroll views on each call, since a layout may lack
    // one of them and the window may close first.
    auto targets = std::make_shared<CharacterEditorVisualTargets>(
        CharacterEditorVisualTargets{.tabs = tabs,
                                     .instantiatedVisualRx = screen.instantiatedVisualRx,
                                     .anythingChangedSubj = screen.anythingChangedSubj,
                                     .colorMemory = &screen.colorMemory,
                                     .setScrolls = [w = _window](float itemsScroll, float colorScroll) {
                                         if (!w) {
                                             return;
                                         }
                                         if (w->_itemsScrollRect) {
                                             w->_itemsScrollRect->setNormalizedPosition(AXIS_Y, itemsScroll);
                                         }
                                         if (w->_colorsScrollRect) {
                                             w->_colorsScrollRect->setNormalizedPosition(AXIS_Y, colorScroll);
                                         }
                                     }});
    CharacterEditorUIInit* const owner = &screen;
    screen.history.latestEntry().SubscribeWithSubTracker(
        tracker,
        [this, owner, visual, targets](const Option<CharacterEditorHistoryEntry>& entry, const ITracker& entryTracker) {
            // The entry is applied first, because the tap buttons depend on the skins and
            // variables that the character has afterwards. The buttons hang on the entry's own
            // tracker, so those of the previous entry go away instead of piling up with each edit.
            ApplyHistoryEntry(entry, visual, *targets);
            SetupTapButtons(*owner, visual, entryTracker);
        });

    ShowCategoryButtons(screen, visual, tabs, tracker);

    // Pairing the indices lets one handler react to a change of either tab level and see both
    // values together. It captures the reactive visual instead of `this`, so it works on whichever
    // visual is current when the tab changes.
    Zip(screen.categoryIdx, screen.subCategoryIdx,
        [](int category, int subCategory) { return std::pair(category, subCategory); })
        .SubscribeWithSubTracker(tracker, [visualRx = screen.instantiatedVisualRx](const std::pair<int, int>& indices,
                                                                                   const ITracker& indicesTracker) {
            ApplySubCategoryActivation(visualRx, indices.first, indices.second, indicesTracker);
        });
}

void CharacterEditorScreenParts::ShowCategoryButtons(CharacterEditorUIInit& screen,
                                                     const CharacterEditorInstance& visual,
                                                     const CharacterEditorTabs& tabs, const ITracker& tracker) {
    // Relies on the window check that ShowVisual has made. Top-level buttons are spawned once for
    // each category and stay until the tracker ends; later changes of their data only reapply the
    // content to the same view.
    CharacterEditorUI& window = *_window;
    (void)screen;
    if (const Handle<CategoryButton> categoryTemplate = window._categoryButtonTemplate) {
        categoryTemplate->sceneObject().setActive(false);
        const Handle<Transform> parent = categoryTemplate->transform().parent();
        for (const RxVal<CategoryButtonData>& dataRx : MakeCategoryButtons(visual, _allItems, tabs, _seenItems)) {
            CategoryButton& view =
                instantiate(*categoryTemplate, {.parent = parent ? &parent->sceneObject() : nullptr});
            TrackObject(tracker, Handle<SceneObject>(&view.sceneObject()));
            view.sceneObject().setActive(true);
            const Handle<CategoryButton> button(&view);
            dataRx.SubscribeWithSubTracker(tracker,
                                           [this, button](const CategoryButtonData& data, const ITracker& dataTracker) {
                                               if (!button) {
                                                   return;
                                               }
                                               button->Apply(data, dataTracker);
                                               // SetupSelector finds the button it has to move to
                                               // through this map. An index is missing from it
                                               // until the button's data has been applied, and the
                                               // selector waits for that.
                                               _categoryButtons.set(data.categoryIdx, button);
                                           });
        }
        // Clearing the map makes the selector wait when the buttons are rebuilt, instead of aiming
        // at views of the previous character.
        tracker.Track([this] { _categoryButtons.clear(); });
    }
    if (const Handle<CategoryButton> subTemplate = window._subCategoryButtonTemplate) {
        // The sub-category buttons depend on the chosen category, so their views come from a pool
        // and are bound again when the list changes, unlike the fixed views above.
        kit::PooledItemsController::SetupSimpleItemsPoolOf1(
            MakeSubCategoryButtons(visual, _allItems, tabs, _seenItems),
            kit::PooledItemsController::TemplateEntrySameParent<CategoryButtonData>(
                subTemplate, [](const CategoryButtonData& data, CategoryButton& view,
                                const ITracker& viewTracker) { view.Apply(data, viewTracker); }),
            tracker);
    }
}

void CharacterEditorScreenParts::SetupTapButtons(CharacterEditorUIInit& screen, const CharacterEditorInstance& visual,
                                                 const ITracker& tracker) {
    // Puts invisible-list-free tap areas on the character's bones, each leading to the tab of its
    // body part. It runs for each history entry, because the conditions of an area can turn out
    // differently after an edit.
    CharacterEditorUI& window = *_window;
    const Handle<UIButton> buttonTemplate = window._clickOnCharacterVisualButtonTemplate;
    if (!buttonTemplate || !visual.instance || !visual.formData.formData || !screen.services().clothesSettings) {
        return;
    }
    SpineCharacter& character = *visual.instance;
    TovoSpineAnimationInit& animation = character.animationInit();
    // The conditions below are checked against this one snapshot of the worn skins, so all areas
    // of one pass are judged by the same look.
    const ActiveSkins shown = SkinsShownForTaps(visual);
    const TovoSpineConditions::SampleFromDictionary skins(shown);
    const auto& transforms = character.characterAnimation().overriddenTransforms();
    const float characterZ = character.characterAnimation().transform().position().z;
    // Counts the buttons that were really made. Areas skipped for a missing bone or an unmet
    // condition take no depth step.
    int n = 0;
    for (const auto* click : visual.formData.formData->clickOnCharacterVisualData()) {
        // Each area is handled in its own try block, so an exception from one of them is logged
        // and the remaining areas still get their buttons.
        try {
            const auto& d = *click;
            const std::string& boneName = d.transformNameToCenter().name();
            const Handle<Transform>* bone = transforms.find(boneName);
            if (!bone || !*bone) {
                Log::Error("Could not find overridden transform for `" + boneName + "`");
                continue;
            }
            if (d.hasConditions()) {
                const TovoSpineConditions::Data data{.variables = animation.variables(),
                                                     .skinsPresent = skins,
                                                     .animationNames = animation.animationNames(),
                                                     .animationController = &animation.animationsController(),
                                                     .templatesCache = screen.services().templatesCache.get()};
                // An area with conditions gets a button only while they hold; one without any
                // skips the check. `useOrLogic` comes from the area's own data, so areas of one
                // form can combine their conditions differently.
                if (!TovoSpineConditions::CheckIfConditionsAreMet(d.conditions(), data, true, d.useOrLogic())) {
                    continue;
                }
            }
            UIButton& button = instantiate(*buttonTemplate, {.parent = &(*bone)->sceneObject()});
            TrackObject(tracker, Handle<SceneObject>(&button.sceneObject()));
            button.sceneObject().setActive(true);
            Transform& transform = button.transform();
            // The offset is applied in the bone's space, so the button follows the bone. Depth is
            // then overridden in world space, where the bone's own depth would otherwise decide
            // it.
            transform.setLocalPosition(Vector3(d.offset().x, d.offset().y, 0));
            const Vector3 world = transform.position();
            // Every button gets a depth of its own, so overlapping areas do not tie. With the
            // character at z 10, the first lies at 8, the second at about 7.967 and the fourth at
            // 7.9. The cast matters: an integer n / 30 would be 0 for the first thirty buttons.
            transform.setPosition(Vector3(world.x, world.y, characterZ - 2 - static_cast<float>(n) / 30));
            ++n;
            sizeTo(button, d.boxSize());
            const CharacterEditorTabs tabs{screen.categoryIdx, screen.subCategoryIdx};
            button.onClick().Subscribe(
                tracker, [visual, target = d.target(), tabs, settings = screen.services().clothesSettings] {
                    GoToCategoryOfBodyPart(visual, target, *settings, tabs);
                });
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

// The main data

Option<MainData> CharacterEditorScreenParts::MakeMainData(CharacterEditorUIInit& screen,
                                                          const CharacterEditorInstance& visual, int categoryIdx,
                                                          int subCategoryIdx, bool isTablet, const ITracker& tracker) {
    // Gathers what one sub-category shows. Without a window or a character, or with an index that
    // is out of range, the answer is None, which the layouts draw as an empty grid and an empty
    // colour row.
    if (!_window || !visual.instance) {
        return None;
    }
    CharacterEditorUI& window = *_window;
    const Handle<SpineCharacter> character = visual.instance;
    const Handle<CharacterEditorUI> w = _window;
    character->animationInit().skinChanged().Subscribe(tracker, [w, character] {
        if (w && character) {
            w->_onSkinChange.Invoke(*character, true, false);
        }
    });
    // Items of this list may play their appearing animation while this holds a value. It is
    // emptied after two frames, so cells that are bound later, for example by scrolling, show up
    // at once.
    auto appear = std::make_shared<Option<float>>(Some(0.f));
    tracker.Track(ASync::AfterXFrames(2, [appear] { *appear = None; }));

    // Both bounds are tested before the index is cast to an unsigned type, where -1 would turn
    // into a huge position. A category slot can also hold a null handle.
    if (categoryIdx < 0 || categoryIdx >= static_cast<int>(visual.categories.size()) ||
        !visual.categories[std::size_t(categoryIdx)]) {
        return None;
    }
    const CharacterEditorFormData::CategoryData& category = *visual.categories[std::size_t(categoryIdx)];
    const auto subCategories = category.subCategories();
    if (subCategoryIdx < 0 || subCategoryIdx >= static_cast<int>(subCategories.size())) {
        return None;
    }
    const CharacterEditorFormData::SubCategoryData& subCategory = subCategories[std::size_t(subCategoryIdx)];

    window._stateToggleForCategoryButtonDesign.SetInstant(category.designType());
    SetupSelector(categoryIdx, tracker);

    ItemButtonState selectedState = ItemButtonState::SelectedDesign1;
    // The highlight of a chosen cell follows the design of its category. A design type without a
    // case here throws instead of silently taking the look of another one.
    switch (category.designType()) {
    case CategoryButtonDesignType::Design1:
        selectedState = ItemButtonState::SelectedDesign1;
        break;
    case CategoryButtonDesignType::Design2:
        selectedState = ItemButtonState::SelectedDesign2;
        break;
    default:
        throw UnmatchedCase(category.designType());
    }

    const auto& services = screen.services();
    CharacterEditorUIInit* const owner = &screen;
    auto ctx = std::make_shared<CharacterEditorItemListContext>(CharacterEditorItemListContext{
        .spineCharacter = character,
        .instance = visual,
        .anythingChangedObs = screen.anythingChangedSubj,
        .subCat = &subCategory,
        .formDatas = screen.formDatas(),
        .seenItems = _seenItems,
        .selectedState = selectedState,
        .history = &screen.history,
        .templatesCache = services.templatesCache,
        .clothesSettings = services.clothesSettings,
        .colorMemory = &screen.colorMemory,
        .emotionForTestingVoice = Handle<const ITovoSpineCharacterEmotion>(window._emotionForTestingVoice),
        .shouldPlayAppearAnimation = appear,
        .appearAnimationDelay = window._appearAnimationDelay,
        .currentPlace =
            [owner] {
                // The scroll positions come from the screen's service when it has one and are
                // default values otherwise. The tab indices are then overwritten with the current
                // ones, so the place names the tabs that are open now, whatever the service filled
                // in.
                CharacterEditorPlace place =
                    owner->services().scrollPositions ? owner->services().scrollPositions() : CharacterEditorPlace{};
                place.categoryIdx = owner->categoryIdx.value();
                place.subCategoryIdx = owner->subCategoryIdx.value();
                return place;
            },
        .currentVisual = [owner] { return owner->instantiatedVisualRx.value(); }});
    // A tap may end this list while its handler still reads the context: it stays until the frame is over.
    tracker.Track([ctx] { ASync::NextFrame([ctx] {}); });

    const RxVal<MaybeCharacterEditorPaletteData> paletteRx = CreateMaybePaletteRx(
        ctx->selectedItemRx, visual,
        CharacterEditorColorEditing{
            .history = &screen.history, .character = character, .templatesCache = services.templatesCache});

    // Holds what belongs to the current build of the list only. It is emptied at each forced
    // rebuild and also when the outer tracker ends, so subscriptions of an old list do not outlive
    // it.
    const DisposableTracker listTracker;
    tracker.Track([listTracker] { listTracker.Dispose(); });
    const RxRef<std::vector<ItemButtonDataPtr>> items(MakeItemList(*ctx, listTracker));
    // Read after MakeItemList has worked on the context, so both values reflect what building the
    // list left there. They are copies: a later tap changes the context's selection but not the
    // item that the grid first scrolls to.
    const Option<SelectedItem> initialSelectedItem = ctx->selectedItemRx.value();
    const Option<SliderShowData> showSlider = ctx->showSlider;
    // The old list's subscriptions are dropped before the new list is made, or both would react to
    // the same change. The reactive `items` object stays the same, so the grid receives a new list
    // without a new MainData.
    ctx->forceUpdate.Subscribe(tracker, [ctx, items, listTracker] {
        listTracker.Dispose();
        items.setValue(MakeItemList(*ctx, listTracker));
    });

    return MainData{.items = items,
                    .instance = visual,
                    .itemsPerRow = subCategory.ItemsPerRow(isTablet),
                    .maybePaletteRx = paletteRx,
                    .initialSelectedItem = initialSelectedItem,
                    .showSlider = showSlider};
}

// Moves the selector towards the button of the open category at a steady speed and, once there,
// keeps it on the button.
void CharacterEditorScreenParts::SetupSelector(int categoryIdx, const ITracker& tracker) {
    const Handle<CharacterEditorUI> w = _window;
    auto reached = std::make_shared<bool>(false);
    ASync::OnUpdateTracked(
        [this, w, reached, categoryIdx] {
            if (!w || !w->_selector) {
                return false;
            }
            const Handle<CategoryButton>* button = _categoryButtons.find(categoryIdx);
            // The button may not be registered yet, so the callback goes on and looks again in the
            // next frame.
            if (!button || !*button) {
                return true;
            }
            Transform& selector = w->_selector->transform();
            const Vector3 to = (*button)->transform().position();
            // After the arrival the position is copied each frame, so the selector sticks to its
            // button when the bar of buttons scrolls.
            if (*reached) {
                selector.setPosition(to);
                return true;
            }
            const Vector3 from = selector.position();
            const float step = w->_selectorSpeed * clocks().deltaTime();
            const Vector3 gap = to - from;
            const float distance = glm::length(gap);
            // Within one step the target is taken exactly, which prevents overshooting and also
            // covers a distance of 0, where the division would fail. With a speed of 10, a frame
            // of 0.02 seconds and a gap of 1, the step is 0.2 and the selector covers a fifth of
            // the gap.
            selector.setPosition(distance <= step ? to : from + gap / distance * step);
            if (glm::length(to - selector.position()) < 0.01f) {
                *reached = true;
            }
            return true;
        },
        tracker);
}

// The colour row

void CharacterEditorScreenParts::SetupColorsLayout(CharacterEditorUIInit& screen, const RxVal<Option<MainData>>& mainRx,
                                                   const ITracker& tracker) {
    if (!_window || !_window->_colorButtonTemplate || !_window->_colorsLayout) {
        return;
    }
    CharacterEditorUI& window = *_window;
    const Handle<CharacterEditorColorButton> buttonTemplate = window._colorButtonTemplate;
    const Handle<DynamicLayout> layout = window._colorsLayout;
    const ObjectPool<CharacterEditorColorButton> pool = poolOf(buttonTemplate);
    // The pool's views go with the tracker, so a reopened editor starts from a fresh pool.
    tracker.Track([pool] { pool.Discard(); });
    buttonTemplate->sceneObject().setActive(false);
    layout->maybeSorting = CharacterEditorLayoutOrder;
    (void)screen;

    // Follows the palette of whichever MainData is current. With no MainData it yields an empty
    // palette, which empties the row.
    const RxVal<MaybeCharacterEditorPaletteData> paletteRx =
        mainRx.FlatMap([](const Option<MainData>& main) -> RxVal<MaybeCharacterEditorPaletteData> {
            return main ? main->maybePaletteRx : RxValStatic(MaybeCharacterEditorPaletteData());
        });
    const RxVal<Option<ColorSelection>> selection =
        paletteRx.FlatMap([](const MaybeCharacterEditorPaletteData& data) -> RxVal<Option<ColorSelection>> {
            if (!data || !*data) {
                return RxValStatic(Option<ColorSelection>());
            }
            const std::shared_ptr<const CharacterEditorPaletteData> palette = *data;
            // The chosen colour is looked up again at each change of the choices. Capturing the
            // palette as a shared pointer keeps it alive for as long as this mapping is in use.
            return palette->palettes.Map([palette](const PaletteChoices& choices) -> Option<ColorSelection> {
                const TovoAnimationColorsPaletteIndex* found = choices.find(palette->palette);
                return Some(ColorSelection{found ? Some(*found) : None, palette->palettes, palette->action});
            });
        });

    const Handle<CharacterEditorUI> w = _window;
    const std::shared_ptr<Option<float>> appearWindow = _appearWindow;
    const kit::ViewSetup<CharacterEditorColorRowEntry, CharacterEditorColorButton> setup =
        [selection, appearWindow, w](const CharacterEditorColorRowEntry& entry, CharacterEditorColorButton& view,
                                     const ITracker& viewTracker) {
            const CharacterEditorColorEntryData& e = entry.data;
            const TovoAnimationColorsPaletteIndex idx = e.idx;
            const float delay = w ? w->_appearAnimationDelay : 0.03f;
            view.Apply(
                CharacterEditorColorButton::Data{
                    .onClick =
                        [selection, idx] {
                            // The selection is read at the time of the click. The diff below keeps
                            // the cell of an unchanged colour without binding it again, so an
                            // action captured at binding could belong to an item that is no longer
                            // selected.
                            if (const Option<ColorSelection> current = selection.value()) {
                                (*current->action)(idx);
                            }
                        },
                    .stateOverride = selection.Map([idx](const Option<ColorSelection>& current) {
                        // The mark follows the selection reactively, so choosing another colour
                        // restyles the two cells concerned without rebuilding the row.
                        return current && current->current == Some(idx) ? Some(UIButton::StateOverride::Alternative)
                                                                        : None;
                    }),
                    .color = e.pal ? e.pal->GetMainColor(idx) : Color(1, 1, 1, 1),
                    .spriteOverride = e.pal ? CharacterEditorColorButton::Data::TypicalSpriteOverride(*e.pal, idx)
                                            : std::function<Handle<Sprite>(const ITracker&)>(),
                    .shouldPlayAppearAnimationDelay = [appearWindow, delay]() -> Option<float> {
                        // The item grid opens this window for two frames whenever it gets a new
                        // list. Colours bound in that time are animated, each with the same delay,
                        // and those bound later appear at once.
                        if (!*appearWindow) {
                            return None;
                        }
                        *appearWindow = Some(delay);
                        return Some(delay);
                    }},
                viewTracker);
        };

    // The entries now in the layout. Keeping them lets a new palette be compared with the old one,
    // so that colours present in both keep their cells.
    auto shown = std::make_shared<std::vector<IDynamicLayoutEntry::Ref>>();
    paletteRx.Subscribe(tracker, [w, layout, buttonTemplate, pool, setup, shown,
                                  selection](const MaybeCharacterEditorPaletteData& data) {
        if (!w || !layout) {
            return;
        }
        std::vector<IDynamicLayoutEntry::Ref> next;
        for (const CharacterEditorColorEntryData& e : ColorEntriesOf(data)) {
            next.push_back(kit::WrappedItem::A(CharacterEditorColorRowEntry{e}, buttonTemplate, pool, setup));
        }
        const auto holds = [](const std::vector<IDynamicLayoutEntry::Ref>& list, const IDynamicLayoutEntry& entry) {
            return std::ranges::any_of(list, [&](const IDynamicLayoutEntry::Ref& other) {
                return other->hash() == entry.hash() && other->equals(entry);
            });
        };
        // Removal comes before adding. With A, B and C shown and B, C and D wanted, A is removed,
        // D is added, and `kept` ends up as the old B, the old C and the new D.
        for (const auto& old : *shown) {
            if (!holds(next, *old)) {
                layout->Remove(old);
            }
        }
        std::vector<IDynamicLayoutEntry::Ref> kept;
        for (const auto& entry : next) {
            if (!holds(*shown, *entry)) {
                layout->Add(entry);
                kept.push_back(entry);
            } else {
                // The old entry object is kept, not its equal from `next`, because that object is
                // the one the layout was given and the one a later Remove has to name.
                kept.push_back(*std::ranges::find_if(*shown, [&](const IDynamicLayoutEntry::Ref& old) {
                    return old->hash() == entry->hash() && old->equals(*entry);
                }));
            }
        }
        *shown = std::move(kept);
        w->_stateToggleForColorBar.DoTransitionManualUpdate(ColorBarShown(shown->size()));
        const Option<ColorSelection> current = selection.value();
        if (current && current->current && w->_colorsScrollRect) {
            // Entries added just above need their places worked out before the search for the
            // chosen colour can give a position. When the colour is not found, the scroll stays
            // where it is.
            layout->UpdateEntries();
            const TovoAnimationColorsPaletteIndex chosen = *current->current;
            const Option<float> position = layout->FindNormalizedVerticalPosition(
                [chosen](const IDynamicLayoutEntry& entry) {
                    const auto* colour = entry.valueAs<CharacterEditorColorRowEntry>();
                    return colour && colour->data.idx == chosen;
                },
                true);
            if (position) {
                w->_colorsScrollRect->setNormalizedPosition(AXIS_Y, *position);
            }
        }
    });
    // `shown` is emptied together with the layout, so the two do not disagree about which cells
    // exist.
    tracker.Track([layout, shown] {
        if (layout) {
            layout->Clear();
        }
        shown->clear();
    });
}

// The item grid

void CharacterEditorScreenParts::SetupItemsLayout(CharacterEditorUIInit& screen, const RxVal<Option<MainData>>& mainRx,
                                                  const ITracker& tracker) {
    if (!_window || !_window->_itemButtonTemplate || !_window->_itemsLayout) {
        return;
    }
    CharacterEditorUI& window = *_window;
    const auto& services = screen.services();
    const Handle<ItemButton> buttonTemplate = window._itemButtonTemplate;
    const Handle<DynamicLayout> layout = window._itemsLayout;
    const ObjectPool<ItemButton> pool = poolOf(buttonTemplate);
    tracker.Track([pool] { pool.Discard(); });

    // Pictures of the rig need both a target and a camera. Without them `_screenshots` is not made
    // here, and the picture callback in SetupItemButton returns an empty handle while it is null.
    if (window._screenshotTarget && window._screenshotCamera) {
        _screenshots = std::make_unique<SpineCharacterScreenshotMaker>(
            window._screenshotTarget, window._screenshotCamera, window._screenshotTextureSize,
            SpineCharacterScreenshotMaker::Services{.materialsCache = services.spineMaterialsCache,
                                                    .audio = services.audio,
                                                    .clothesSettings = services.clothesSettings
                                                                           ? services.clothesSettings->backing
                                                                           : Handle<ClothesSettingsInit>(),
                                                    .bundleCache = services.bundleCache,
                                                    .templatesCache = services.templatesCache},
            tracker);
        _screenshots->WarmUp(screen.formDatas());
    }
    // Cells only queue their pictures; the queue is worked off here, once a frame, so that binding
    // a full grid does not render in the middle of the layout.
    ASync::OnUpdateTracked(
        [this] {
            _pictures.RunFrame();
            return true;
        },
        tracker);
    tracker.Track([this] { _pictures.Clear(); });

    buttonTemplate->sceneObject().setActive(false);
    layout->maybeSorting = CharacterEditorLayoutOrder;

    const Handle<CharacterEditorUI> w = _window;
    CharacterEditorUIInit* const owner = &screen;
    // Computed when asked, so it uses the viewport's width of that moment. Once the window or one
    // of its parts is gone, a cell of 100 by 100 stands in.
    const auto cellSize = [w](int itemsPerRow) -> Vector2 {
        if (!w || !w->_itemsLayout || !w->_itemsScrollRect) {
            return Vector2(100, 100);
        }
        const DynamicLayout& grid = *w->_itemsLayout;
        const float side = CharacterEditorItemCellSide(w->_itemsScrollRect->viewport().width(), grid.paddingLeft(),
                                                       grid.paddingRight(), grid.spacingX(), itemsPerRow);
        return Vector2(side, side);
    };

    mainRx.SubscribeWithSubTracker(tracker, [this, w, owner, layout, buttonTemplate, pool,
                                             cellSize](const Option<MainData>& main, const ITracker& mainTracker) {
        if (!w || !layout) {
            return;
        }
        const RxVal<std::vector<ItemButtonDataPtr>> itemsRx =
            main ? main->items : RxValStatic(std::vector<ItemButtonDataPtr>());
        const int itemsPerRow = main ? main->itemsPerRow : 3;
        const Option<SelectedItem> initialSelected = main ? main->initialSelectedItem : None;
        const Option<CharacterEditorInstance> instance = main ? Some(main->instance) : None;
        // One flag for each MainData, shared by the lists it produces. Only the first of them sets
        // the scroll position; a forced rebuild of the same sub-category leaves the player where
        // they were.
        auto initial = std::make_shared<bool>(true);
        const kit::ViewSetup<ItemButtonDataPtr, ItemButton> setup =
            [this, owner, instance, itemsPerRow, cellSize](const ItemButtonDataPtr& data, ItemButton& view,
                                                           const ITracker& viewTracker) {
                sizeTo(view, cellSize(itemsPerRow));
                SetupItemButton(*owner, instance, *data, view, viewTracker);
            };
        itemsRx.SubscribeWithSubTracker(
            mainTracker,
            [this, w, layout, buttonTemplate, pool, setup, cellSize, itemsPerRow, initial, initialSelected,
             hasMain = main.isSome()](const std::vector<ItemButtonDataPtr>& items, const ITracker& listTracker) {
                if (!w || !layout) {
                    return;
                }
                *_appearWindow = Some(0.f);
                listTracker.Track(ASync::AfterXFrames(2, [appearWindow = _appearWindow] { *appearWindow = None; }));
                // Waiting pictures belong to cells that are about to be cleared, so the queue is
                // emptied before the layout and before new cells add their requests.
                _pictures.Clear();
                layout->Clear();
                // The grid is rebuilt in full, unlike the colour row. The order of adding does not
                // decide the order on screen, since the layout sorts by
                // CharacterEditorLayoutOrder.
                for (const ItemButtonDataPtr& data : items) {
                    layout->Add(kit::WrappedItem::A(data, buttonTemplate, pool, setup,
                                                    [cellSize, itemsPerRow] { return cellSize(itemsPerRow); }));
                }
                // The flag is used up before the early returns, so a first list that cannot scroll
                // does not pass its turn on to the next one.
                const bool wasInitial = std::exchange(*initial, false);
                if (!wasInitial || !hasMain || !w->_itemsScrollRect) {
                    return;
                }
                const Option<CharacterEditorItemId> wanted =
                    initialSelected ? ItemIdToScrollTo(*initialSelected) : Option<CharacterEditorItemId>();
                if (!wanted) {
                    w->_itemsScrollRect->setNormalizedPosition(AXIS_Y, 1);
                    return;
                }
                // The new cells have to be laid out before the search, or there would be no
                // position to find. A selected item that is missing from the list is logged and
                // the scroll is left alone.
                layout->UpdateEntries();
                const Option<float> position = layout->FindNormalizedVerticalPosition(
                    [wanted](const IDynamicLayoutEntry& entry) {
                        const auto* item = entry.valueAs<ItemButtonDataPtr>();
                        return item && *item && (*item)->id == *wanted;
                    },
                    true);
                if (!position) {
                    Log::Error("Failed to find item to scroll to");
                    return;
                }
                w->_itemsScrollRect->setNormalizedPosition(AXIS_Y, *position);
            });
    });
    tracker.Track([layout] {
        if (layout) {
            layout->Clear();
        }
    });
}

void CharacterEditorScreenParts::SetupItemButton(CharacterEditorUIInit& screen,
                                                 const Option<CharacterEditorInstance>& instance,
                                                 const ItemButtonData& data, ItemButton& view,
                                                 const ITracker& viewTracker) {
    // Chooses how a cell is drawn. A preview takes precedence: a voice falls back to its own icons
    // and label only when it has none, and any other item without a preview gets an empty icon.
    if (data.voice && !data.previewData) {
        const SpineCharacterVoicesAsset& voice = *data.voice;
        view.ApplyIconAndLabel(data, viewTracker, voice.iconInUI(), voice.iconInUISelected(), voice.iconOverlay(),
                               voice.labelInUI());
        return;
    }
    if (!data.previewData) {
        view.ApplyIcon(data, viewTracker, {});
        return;
    }
    const ICharacterEditorFormItemPreview& preview = *data.previewData;
    switch (preview.kind()) {
    case ICharacterEditorFormItemPreview::Case::Icon:
        // The casts are unchecked and rely on `kind()` naming the concrete type, so a new preview
        // type must report a kind of its own and get a case here.
        view.ApplyIcon(data, viewTracker, static_cast<const ItemPreviewUsingIconData&>(preview).icon());
        return;
    case ICharacterEditorFormItemPreview::Case::IconAndLabel: {
        const auto& icon = static_cast<const ItemPreviewUsingIconAndLabelData&>(preview);
        view.ApplyIconAndLabel(data, viewTracker, icon.icon(), icon.iconSelected(), icon.iconOverlay(), icon.label());
        return;
    }
    case ICharacterEditorFormItemPreview::Case::SpineRigPanned:
    case ICharacterEditorFormItemPreview::Case::SpineRigCentered:
        break;
    default:
        throw UnmatchedCase(preview.kind());
    }

    // The picture of the rig wearing the item.
    const Handle<ICharacterEditorFormItemPreview> previewData = data.previewData;
    const std::function<void(SpineCharacter&)> applyToPreview = data.applyToPreview;
    const Handle<ITemplatesCache> templatesCache = screen.services().templatesCache;
    const Handle<CharacterEditorFormData> form =
        instance ? instance->formData.formData : Handle<CharacterEditorFormData>();
    const Handle<SpineCharacter> live = instance ? instance->instance : Handle<SpineCharacter>();
    CharacterEditorUIInit* const owner = &screen;
    const std::string debugText = data.id.ToString();
    const CharacterEditorItemId id = data.id;
    const bool logStates = view.editorLogStates();
    // The counter makes each request's key unique. If it stands at 7, an item whose id text is
    // `hat` gets `hat#8`, and binding the same item again gives `hat#9`, so an old cell and a new
    // one do not share a key.
    const std::string key = format("{}#{}", data.id.ToPrefStr(), ++_pictureRequests);
    view.ApplyModel(
        data, viewTracker, screen.anythingChangedSubj,
        [this, key](std::function<void()> render) { _pictures.Request(key, std::move(render)); },
        [this, owner, previewData, applyToPreview, templatesCache, form, live, debugText, id,
         logStates](const ITracker& pictureTracker) -> Handle<RenderTexture> {
            // Checked when the picture is due and not when the cell is bound, because any of these
            // can have gone in between.
            if (!_screenshots || !previewData || !templatesCache || !form) {
                return {};
            }
            const Handle<SpineCharacter> model = _screenshots->PreviewModel(*form);
            if (!model) {
                return {};
            }
            std::shared_ptr<const CharacterSaveDataResolved> base;
            // The item is shown on the look being edited. The current history entry provides it
            // when it has data; otherwise a snapshot of the shown character is taken, and with
            // neither there is no picture.
            if (const Option<CharacterEditorHistoryEntry> top = owner->history.currentState(); top && top->data) {
                base = top->data;
            } else if (live) {
                base = std::make_shared<const CharacterSaveDataResolved>(live->CreateSaveData2(false, true));
            } else {
                return {};
            }
            return RenderItemPicture(*_screenshots, *model, *previewData, *base, applyToPreview, id, logStates,
                                     *templatesCache, debugText, pictureTracker);
        });
}

// The eyes

void CharacterEditorScreenParts::FollowHeldFinger(CharacterEditorUIInit& screen, const ITracker& tracker) {
    // Feeds the gaze once a frame, also while nothing is held. It is then given None, so that it
    // can tell a released finger from one that rests in place.
    CharacterEditorUIInit* const owner = &screen;
    ASync::OnUpdateTracked(
        [this, owner] {
            const engine::Input& fingers = engine::input();
            Option<Vector3> pressedAt;
            if (fingers.isPointerHeld()) {
                const Handle<Camera>& camera = owner->args().worldSpaceCamera;
                const Vector2 screenPoint = fingers.pointerPosition();
                // Without a world camera, the screen point itself is used, at depth 0.
                pressedAt = Some(camera ? camera->screenToWorld(screenPoint) : Vector3(screenPoint, 0));
            }
            // Unscaled time keeps the eyes moving when game time is slowed or paused. The visual
            // is read each frame, so the gaze turns to a newly shown character without a new
            // subscription.
            _gaze.Update(clocks().unscaledTime(), pressedAt, owner->instantiatedVisualRx.value());
            return true;
        },
        tracker);
}

// Callers get the parts through their base type. The parts refer to the window but do not own it,
// and the caller owns the parts.
std::unique_ptr<CharacterEditorEditingParts> MakeCharacterEditorScreenParts(CharacterEditorUI& window) {
    return std::make_unique<CharacterEditorScreenParts>(window);
}

} // namespace dv::game
