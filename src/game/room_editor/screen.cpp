#include "engine/render/screen.h"
#include "core/text/strings.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/panel_in_sight.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/category_ui_init.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/screen_tweens.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/touch/interactions.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/toggles/state_toggle.h"
#include "kit/tweening/flow_tween_manager.h"
#include "kit/tweening/tween_timeline.h"
#include "services/screenshots/screenshot_maker.h"

namespace dv::game {

RoomEditorScreenParts& roomEditorScreenParts() {
    return app().local<RoomEditorScreenParts>();
}

Future<Unit> PlayTweenToEnd(const Handle<kit::FlowTweenManagerV2>& tween, bool forwards) {
    if (!tween) {
        return Future<Unit>(Unit());
    }
    const Promise<Unit> ended;
    // Told in the next frame, not within the tween's own end event: what follows may play the same tween again (a
    // popup closed while it still appears begins to close there), and a play begun within that event is stopped
    // together with the one that ended, so its own end would never come. The listener serves this play alone and
    // leaves at the first end it hears, so that showing and closing again and again adds none that stay.
    const Subscription listener = tween->manager().onEnd().Subscribe(
        NoOpDisposableTracker::instance(), [ended](const kit::TweenManager::Event&, const Subscription& own) {
            own.Unsubscribe();
            ASync::NextFrame([ended] { ended.TryComplete({}); });
        });
    // A tween that is destroyed while it plays, with the screen that holds it, never reaches its end: the play ends
    // there instead, so that what waits for it goes on: a popup asked to close while it still grows would otherwise
    // stay over the location for good when the exit closes the editor in the frame in which the popup opens.
    const auto destroyed = std::make_shared<CancellationRegistration>();
    *destroyed = tween->lifetime().onCancel([ended] { ASync::NextFrame([ended] { ended.TryComplete({}); }); });
    ended.future().Subscribe([destroyed](const Unit&) { *destroyed = CancellationRegistration(); });
    tween->Run(forwards ? kit::FlowTweenManagerV2::Action::PlayForwards
                        : kit::FlowTweenManagerV2::Action::PlayBackwards);
    if (!tween->manager().isPlaying()) {
        listener.Unsubscribe();
        ended.TryComplete({});
    }
    return ended.future();
}

void RunTween(const Handle<kit::FlowTweenManagerV2>& tween, kit::FlowTweenManagerV2::Action action) {
    if (tween) {
        tween->Run(action);
    }
}

RoomEditorUI::RoomEditorUI() = default;
RoomEditorUI::~RoomEditorUI() = default;

RoomEditorUIInit& RoomEditorUI::Show(Transform& uiParent, RoomEditorSceneData& args,
                                     const PostLoadInitCommonArgs& commonArgs) {
    using Action = kit::FlowTweenManagerV2::Action;
    const Promise<Unit> closePromise;
    RoomEditorUI& copy = instantiate(*this, {.parent = &uiParent.sceneObject()});
    for (const Handle<kit::FlowTweenManagerV2>& tween :
         {copy._tweenAppear, copy._expandCollapseTweenItems, copy._expandCollapseTweenTopBar, copy._tweenExitButton}) {
        RunTween(tween, Action::StopAndResetToStart);
    }
    RunTween(copy._tweenExitButton, Action::PlayForwards);
    RunTween(copy._tweenAppear, Action::PlayForwards);

    const DisposableTracker tracker;
    const ITracker copyTracker = kit::AsDisposableTracker(copy);
    copyTracker.Track(tracker);

    const Handle<RoomEditorUI> self(&copy);
    closePromise.future().Subscribe([self, tracker, copyTracker](const Unit&) {
        // Everything of this opening ends first, so that the location sees the editor closed while the screen leaves.
        tracker.Dispose();
        if (!self) {
            return;
        }
        std::vector<Future<Unit>> ends;
        for (const Handle<kit::FlowTweenManagerV2>& tween :
             {self->_tweenAppear, self->_expandCollapseTweenItems, self->_tweenExitButton,
              self->_expandCollapseTweenTopBar}) {
            ends.push_back(PlayTweenToEnd(tween, false));
        }
        const auto remaining = std::make_shared<int>(static_cast<int>(ends.size()));
        const auto destroyWhenDone = [self, tracker, copyTracker, remaining] {
            if (--*remaining > 0 || !self) {
                return;
            }
            copyTracker.Untrack(tracker);
            self->sceneObject().destroy();
        };
        for (const Future<Unit>& end : ends) {
            end.Subscribe([destroyWhenDone](const Unit&) { destroyWhenDone(); });
        }
    });

    try {
        copy._init = makeOwned<RoomEditorUIInit>(copy, tracker, closePromise, args, commonArgs);
    } catch (...) {
        // A screen that could not be built leaves nothing of itself in the scene.
        tracker.Dispose();
        copy.sceneObject().destroy();
        throw;
    }
    return *copy._init;
}

RoomEditorUIInit::RoomEditorUIInit(RoomEditorUI& backing, IDisposableTracker tracker, Promise<Unit> closePromise,
                                   RoomEditorSceneData& args, const PostLoadInitCommonArgs& commonArgs)
    : _backing(&backing),
      _tracker(std::move(tracker)),
      _closePromise(std::move(closePromise)),
      _args(&args),
      _commonArgs(&commonArgs),
      _previouslyOpenedCategory(kit::PrefVal::String(PREVIOUSLY_OPENED_CATEGORY_KEY, "")) {
    try {
        build(backing, args, commonArgs);
    } catch (...) {
        // What was set up so far ends while its parts are still here: a catalogue list that went on drawing its
        // pictures each frame would do so on a list that is gone.
        _tracker.Dispose();
        throw;
    }
}

void RoomEditorUIInit::build(RoomEditorUI& backing, RoomEditorSceneData& args,
                             const PostLoadInitCommonArgs& commonArgs) {
    const RoomEditorScreenParts& parts = roomEditorScreenParts();
    // Tracked before anything else, so that it is the first thing to go when the editor closes.
    _tracker.Track([commonArgs = _commonArgs] { TakeAwayPaintItems(commonArgs); });
    seenItemsStorage = std::make_shared<const SeenItemsStorage>();
    allSpawnableItemsMemo = CreteAssetLoadingMemo(args.bundleCache());
    RoomEditorUI::wasEnteredOnce().setValue(true);

    screenshotMakerInit = std::make_shared<services::ScreenshotMakerWithPooledRenderTextures>(
        Vector2Int(SCREENSHOT_TEXTURE_SIZE, SCREENSHOT_TEXTURE_SIZE), _tracker);
    screenshotMakerInit->maker.addToScaleExtra = backing.screenshotAddToScaleExtra();

    if (parts.setupTrashCan) {
        _trashCan = parts.setupTrashCan(*this);
    }

    if (parts.createItemsLayout) {
        _itemsLayoutLinks = parts.createItemsLayout(*this);
    }
    if (!_itemsLayoutLinks) {
        // Without the catalogue's part, as in a screen tested on its own, the list offers nothing.
        _itemsLayoutLinks = std::make_shared<RoomEditorItemsLayoutLinks>();
    }
    _itemsLayoutLinks->onSimulateClickOnItem.Subscribe(
        _tracker, [argsHandle = _args](const Handle<InteractableObjectBaseInit>& item) {
            if (argsHandle && item) {
                argsHandle->ClickedAssetInScene(*item, None);
            }
        });

    SetupPresetsPopup();
    SetupColorButtons();

    stateRx =
        CreateStateRx(args, commonArgs, toggleCollapseSubj, collapseTimeoutSubj, _tracker, allSpawnableItemsMemo,
                      backing.packsButton()->onClick(), onPackClick, backing, *_itemsLayoutLinks, selectedPalettesRx);
    stateRx.Subscribe(_tracker, [links = _itemsLayoutLinks, expanded = expandedRx,
                                 selectedPack = selectedPackRx](const SelectionStatePtr& state) {
        links->selectedCategoryRx.setValue(state->selectedCategory);
        links->selectedColorableThingRx.setValue(state->selectedColorableThing);
        links->maybeSelectedAssetInScene.setValue(state->maybeSelectedAssetInScene);
        expanded.setValue(state->expanded == ExpandState::Expanded);
        selectedPack.setValue(SelectedPackOf(*state->pack));
    });

    SetupExpandButton();
    if (parts.setupSelectedItemButtons) {
        parts.setupSelectedItemButtons(*this);
    }
    SetupPacksMenu();

    if (const Handle<kit::StateToggleEnum<RoomEditorMode>>& modeToggle = backing.roomModeState()) {
        stateRx.Map([](const SelectionStatePtr& state) { return state->mode; })
            .Subscribe(_tracker, [modeToggle](RoomEditorMode mode) {
                if (modeToggle) {
                    modeToggle->SetInstant(mode);
                }
            });
    }

    SetupOpeningCategory();
    SetupPaintTransmitterCheck();

    if (parts.createPaintEffect) {
        _paintEffectInit = parts.createPaintEffect(*this);
    }

    args.openStateRx_onlySetItFromRoomEditorUiInit.setValue(Some(std::make_shared<const OpenedRoomEditorState>(
        stateRx, _paintEffectInit, _trashCan.trashCanInit, _trashCan.availableToDeleteRx, _closePromise,
        Handle<RoomEditorUIInit>(this))));
    commonArgs.ScheduleSceneSort();

    _tracker.Track([argsHandle = _args, state = stateRx, stored = _previouslyOpenedCategory] {
        if (argsHandle) {
            argsHandle->openStateRx_onlySetItFromRoomEditorUiInit.setValue(None);
        }
        const Option<SelectedCategory>& selected = state.value()->selectedCategory;
        const bool known = selected && selected->first && selected->second;
        stored.setValue(known
                            ? selected->first->categoryData()->analyticsName() + "|" + selected->second->analyticsName()
                            : std::string());
    });

    backing.buttonExit()->onClick().Subscribe(_tracker, [promise = _closePromise] { promise.TryComplete(Unit()); });
}

RoomEditorUIInit::~RoomEditorUIInit() {
    // A screen destroyed with its location ends like one that is closed.
    _tracker.Dispose();
}

std::vector<Handle<UiRect>> RoomEditorUIInit::shownEdgeParts() const {
    const RoomEditorUI& screen = backing();
    std::vector<Handle<UiRect>> shown;
    const auto add = [&shown](const Component* part) {
        if (part && part->sceneObject().isActiveInHierarchy()) {
            if (const Handle<UiRect> rect = part->sceneObject().component<UiRect>()) {
                shown.push_back(rect);
            }
        }
    };
    for (const Handle<kit::UIButton>& button :
         {screen.buttonExit(), screen.presetsButton(), screen.packsButton(), screen.expandCollapseButton()}) {
        add(button.get());
    }
    // The catalogue and the colour strip slide off the screen when they fold away, all but an edge of the catalogue.
    for (const Handle<kit::FlowTweenManagerV2>& slid :
         {screen.expandCollapseTweenItems(), screen.expandCollapseColorsTween()}) {
        add(slid.get());
    }
    return shown;
}

Vector2 RoomEditorUIInit::coveredSides() const {
    // The camera asks every frame, also while the screen is being taken down with its location.
    if (!_backing || !_commonArgs) {
        return {};
    }
    const RoomEditorUI& editor = backing();
    const auto placeOf = [](const Component* part) -> Option<Rect> {
        if (part && part->sceneObject().isActiveInHierarchy()) {
            if (const Handle<UiRect> rect = part->sceneObject().component<UiRect>()) {
                return screenRectOf(*rect);
            }
        }
        return None;
    };
    // The colour strip along the bottom is left out: it stands between the sides, however narrow the screen.
    std::array<Rect, 12> parts;
    std::size_t count = 0;
    const auto add = [&](const Option<Rect>& place) {
        if (place && count < parts.size()) {
            parts[count++] = *place;
        }
    };
    for (const Component* button : std::initializer_list<const Component*>{
             editor.buttonExit().get(), editor.presetsButton().get(), editor.packsButton().get()}) {
        add(placeOf(button));
    }
    // The fold button sticks out of the catalogue's edge, and stands with it at the right however far it reaches in.
    const Option<Rect> panel = placeOf(editor.expandCollapseTweenItems().get());
    Option<Rect> catalogue = panel;
    const Option<Rect> fold = placeOf(editor.expandCollapseButton().get());
    if (fold) {
        catalogue = catalogue ? Rect::fromMinMax(glm::min(catalogue->min(), fold->min()),
                                                 glm::max(catalogue->max(), fold->max()))
                              : fold;
    }
    add(catalogue);
    // The camera asks every frame: what it finds with the catalogue wholly open tells where the catalogue will stand
    // once it opens again by itself after a drag, with the small fold button halfway up its edge.
    const auto atItsEnd = [](const Handle<kit::FlowTweenManagerV2>& tween) {
        if (!tween) {
            return true;
        }
        const std::shared_ptr<kit::TweenTimeline> timeline = tween->timeline();
        return !timeline || timeline->duration() <= 0 || timeline->timePassed() >= timeline->duration();
    };
    const SelectionStatePtr state = stateRx.value();
    if (panel && state && state->expanded == ExpandState::Expanded && atItsEnd(editor.expandCollapseTweenItems()) &&
        atItsEnd(editor.tweenAppear())) {
        _unfoldedCatalogue = UnfoldedCatalogue{.panel = *panel, .fold = fold, .screen = screen().size()};
    }
    if (commonArgs().uiManager) {
        UIManagerInit::ShownButtons shown;
        for (const Handle<UiRect>& button : commonArgs().uiManager->shownButtons(shown)) {
            add(placeOf(button.get()));
        }
    }
    return ReachFromTheSides(std::span(parts.data(), count), static_cast<float>(screen().width()));
}

Option<Handle<RoomEditorPack>> RoomEditorUIInit::SelectedPackOf(const IPackSelection& pack) {
    if (dynamic_cast<const IPackSelection::AllAssets*>(&pack)) {
        return None;
    }
    if (const auto* chosen = dynamic_cast<const IPackSelection::Pack*>(&pack)) {
        return Some(chosen->pack);
    }
    if (const auto* choosing = dynamic_cast<const IPackSelection::UserIsChoosingPack*>(&pack)) {
        return choosing->previousPack;
    }
    throw UnmatchedCase(std::string("IPackSelection"));
}

Option<std::pair<std::string, std::string>> RoomEditorUIInit::ParsePreviouslyOpenedCategory(const std::string& text) {
    const std::vector<std::string> parts = Split(text, "|");
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
        return None;
    }
    return Some(std::pair(parts[0], parts[1]));
}

Option<std::pair<std::string, std::string>> RoomEditorUIInit::previouslyOpenedCategory() const {
    return ParsePreviouslyOpenedCategory(_previouslyOpenedCategory.value());
}

void RoomEditorUIInit::setPreviouslyOpenedCategory(const Option<std::pair<std::string, std::string>>& value) const {
    _previouslyOpenedCategory.setValue(value ? value->first + "|" + value->second : std::string());
}

void RoomEditorUIInit::SetupColorButtons() {
    RunTween(_backing->expandCollapseColorsTween(), kit::FlowTweenManagerV2::Action::StopAndResetToStart);
}

void RoomEditorUIInit::SetupOpeningCategory() {
    const RoomEditorItemsLayoutLinks& links = *_itemsLayoutLinks;
    if (const auto saved = previouslyOpenedCategory()) {
        for (const Handle<RoomEditorCategoryUIInit>& category : links.categories) {
            if (!category || category->categoryData()->analyticsName() != saved->first) {
                continue;
            }
            for (const Owned<RoomEditorSubCategoryData>& subCategory : category->categoryData()->subCategories()) {
                if (subCategory->analyticsName() == saved->second) {
                    links.SelectCategory(category, Handle<RoomEditorSubCategoryData>(subCategory.get()),
                                         OnCategoryClickType::SavedState);
                    return;
                }
            }
            break;
        }
    }
    if (links.categories.empty() || !links.categories.front()) {
        return;
    }
    const Handle<RoomEditorCategoryUIInit>& first = links.categories.front();
    const auto subCategories = first->categoryData()->subCategories();
    if (subCategories.empty()) {
        return;
    }
    links.SelectCategory(first, Handle<RoomEditorSubCategoryData>(subCategories.front().get()),
                         OnCategoryClickType::FirstTimeOpen);
}

void RoomEditorUIInit::TakeAwayPaintItems(const CommonArgs& commonArgs) {
    // A paint item is only ever the editor's: still in a finger or lying in the room when the editor closes, nothing
    // could take it any more, and let go over a wall it would paint the wall with the editor shut. It goes while the
    // editor is still open, so that a wall or a floor that it is over lets go of it, and of its spread of paint.
    if (!commonArgs || !commonArgs->resolver) {
        return;
    }
    ObjectResolver& resolver = *commonArgs->resolver;
    std::vector<Handle<InteractableObjectBaseInit>> paintItems;
    for (const auto& [object, holder] : resolver.initToHolder()) {
        if (object && !object->wasDestroyed() && object->HasProperty<RoomEditorPaintTransmitter>()) {
            paintItems.push_back(object);
        }
    }
    for (const Handle<InteractableObjectBaseInit>& paintItem : paintItems) {
        if (paintItem && !paintItem->wasDestroyed()) {
            Spawning::Destroy(*paintItem, resolver, Spawning::DeletePurpose::ForceDestroy, 0);
        }
    }
}

void RoomEditorUIInit::SetupPaintTransmitterCheck() {
    const CommonArgs commonArgs = _commonArgs;
    stateRx.Map([](const SelectionStatePtr& state) { return state->maybeSelectedAssetInScene; })
        .SubscribeWithSubTracker(
            _tracker, [commonArgs](const Option<SelectedAssetInScene>& selected, const ITracker& untilNext) {
                if (!selected || !selected->first) {
                    return;
                }
                const Handle<InteractableObjectBaseInit> item = selected->first;
                const auto& transmitterOf = roomEditorScreenParts().paintTransmitterValidity;
                std::function<void(bool)> setValid = transmitterOf ? transmitterOf(*item) : nullptr;
                if (!setValid) {
                    return;
                }
                kit::ASync::onUpdate().Subscribe(untilNext, [item, setValid = std::move(setValid), commonArgs] {
                    if (!item || !commonArgs) {
                        return;
                    }
                    const Handle<IDraggable> draggable = item->GetProperty<IDraggable>();
                    const bool dragged = draggable && draggable->IsDragged() && commonArgs->interactedObjects &&
                                         commonArgs->interactedObjects->GetActiveInteraction(item).isSome();
                    setValid(dragged);
                });
            });
}

Option<Rect> RoomEditorUIInit::unfoldedCatalogueOnScreen() const {
    if (!_unfoldedCatalogue || _unfoldedCatalogue->screen != screen().size()) {
        return None;
    }
    return _unfoldedCatalogue->panel;
}

Option<Rect> RoomEditorUIInit::unfoldedFoldButtonOnScreen() const {
    if (!_unfoldedCatalogue || _unfoldedCatalogue->screen != screen().size()) {
        return None;
    }
    return _unfoldedCatalogue->fold;
}

} // namespace dv::game
