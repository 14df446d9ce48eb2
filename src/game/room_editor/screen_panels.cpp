// The screen's smaller panels: the presets button and popup, the packs menu and the fold of the catalogue.

#include "core/json/json.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/house/whole_floor.h"
#include "game/hud/ui_manager.h"
#include "game/location/loading_screen.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/floor_preset.h"
#include "game/room_editor/presets.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/screen_tweens.h"
#include "game/saving/save_file.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/popups/popup_manager.h"

namespace dv::game {

// Presets

Option<RoomEditorPresetPair> RoomEditorPresetPair::Of(const Handle<RoomEditorWholeFloor>& floor,
                                                      const std::vector<Handle<RoomEditorFloorPreset>>& presets) {
    // A pair needs a floor and exactly two presets, neither of them null. Zero, one or three
    // presets give None, and SetupPresetsPopup then hides the button.
    if (!floor || presets.size() != 2 || !presets[0] || !presets[1]) {
        return None;
    }
    const Handle<RoomEditorFloorPreset>& first = presets[0];
    const Handle<RoomEditorFloorPreset>& second = presets[1];
    // No flag tells the two presets apart, so the length of their JSON decides: the shorter one
    // counts as empty. With lengths 120 and 4800 the first is empty; with 4800 and 120 the second
    // is. On equal lengths the comparison is false, so the second is taken as empty.
    const bool firstIsEmpty = first->json().size() < second->json().size();
    return Some(RoomEditorPresetPair{.emptyPreset = firstIsEmpty ? first : second,
                                     .furnishedPreset = firstIsEmpty ? second : first,
                                     .floor = floor});
}

namespace room_editor_presets {

// Both ways to fail end in None with a logged error, so a caller that gets a value can count on at
// least one record.
Option<std::vector<SaveDataPtr>> ParseRecords(const std::string& json, const std::string& emptyPresetName) {
    std::vector<SaveDataPtr> records;
    try {
        const Json array = Json::parse(json);
        // Valid JSON of another kind, such as `{}`, does not throw here. It leaves the records
        // empty and is turned down by the check below, with that check's message.
        if (array.isArray()) {
            records = SaveFile::readRecords(array);
        }
    } catch (...) {
        Log::Error("RoomEditorPresetsPopup: the preset of `" + emptyPresetName +
                   "` is not a JSON array of records: " + messageOf(std::current_exception()));
        return None;
    }
    if (records.empty()) {
        Log::Error("No valid preset for empty data found in file `" + emptyPresetName + "`!");
        return None;
    }
    return Some(std::move(records));
}

// The work is spread over frames: the loading screen goes on now, the floor is loaded in the next
// frame, and the screen goes off in the frame after that. The function returns before the floor
// has changed.
void Load(const RoomEditorPresetPair& pair, const std::string& json, const PostLoadInitCommonArgs& commonArgs,
          Handle<ILoadingScreen> loadingScreen) {
    const std::string emptyName = pair.emptyPreset ? pair.emptyPreset->name() : std::string();
    // Parsing comes before anything visible happens, so a bad preset leaves both the loading
    // screen and the floor untouched.
    Option<std::vector<SaveDataPtr>> parsed = ParseRecords(json, emptyName);
    if (!parsed) {
        return;
    }
    if (loadingScreen) {
        loadingScreen->SetEnabled(true, LOADING_TAG);
    }
    // The records must outlive this call, as the load runs a frame later. Sharing them lets the
    // callback be copied without copying the vector.
    const auto records = std::make_shared<const std::vector<SaveDataPtr>>(std::move(*parsed));
    const Handle<RoomEditorWholeFloor> floor = pair.floor;
    const CommonArgs args(&commonArgs);
    // Not tied to the editor: the loading screen must go even if the editor or the floor has gone meanwhile.
    kit::ASync::NextFrame([floor, args, records, loadingScreen] {
        // An exception from the load is caught and logged here, because the code below must still
        // run to take the loading screen away.
        try {
            if (floor && args) {
                floor->LoadSaveDatasForThisFloorOnly(*args, *records);
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        kit::ASync::NextFrame([loadingScreen] {
            if (loadingScreen) {
                loadingScreen->SetEnabled(false, LOADING_TAG);
            }
        });
    });
}

} // namespace room_editor_presets

// The close buttons and the tween are not marked as required, and the code that uses them copes
// without them. The two choice buttons and the image are used unchecked, so they must be set.
void RoomEditorPresetsPopup::describe(TypeBuilder<RoomEditorPresetsPopup>& type) {
    type.base<Component>();
    type.field("_closeButtons", &RoomEditorPresetsPopup::_closeButtons);
    type.field("_emptyButton", &RoomEditorPresetsPopup::_emptyButton).notNull();
    type.field("_presetButton", &RoomEditorPresetsPopup::_presetButton).notNull();
    type.field("_presetImage", &RoomEditorPresetsPopup::_presetImage).notNull();
    type.field("_tweenShow", &RoomEditorPresetsPopup::_tweenShow);
}

// Puts the tween at its start as soon as the popup wakes, before any showing has played it.
void RoomEditorPresetsPopup::onWake() {
    RunTween(_tweenShow, kit::FlowTweenManagerV2::Action::StopAndResetToStart);
}

// Builds a fresh wrapper for one showing. Its callbacks hold a handle instead of `this` and test
// it, since the popup may be destroyed while the wrapper still exists. The choice buttons and the
// close buttons all report through the same close action, each with its own result.
services::PopupWrapper<RoomEditorPresetsPopup::Result> RoomEditorPresetsPopup::ToPopup() {
    using Wrapper = services::PopupWrapper<Result>;
    const Handle<RoomEditorPresetsPopup> self(this);
    auto show = [self](const ITracker& tracker, const Wrapper::CloseAction& close) {
        if (!self) {
            return Future<Unit>(Unit());
        }
        // Empty entries in the list are skipped. The subscriptions use the tracker handed to this
        // showing, so clicks from one showing are not tied to the popup's whole life.
        for (const Handle<kit::UIButton>& button : self->_closeButtons) {
            if (button) {
                button->onClick().Subscribe(tracker, [close] { close(Result::Closed); });
            }
        }
        self->_emptyButton->onClick().Subscribe(tracker, [close] { close(Result::Empty); });
        self->_presetButton->onClick().Subscribe(tracker, [close] { close(Result::Preset); });
        return PlayTweenToEnd(self->_tweenShow, true);
    };
    // The result is ignored: the tween runs backwards whichever button was pressed. Without a
    // popup the future is complete at once, so closing does not wait on something that is gone.
    auto closeWithResult = [self](const Option<Result>&) {
        return self ? PlayTweenToEnd(self->_tweenShow, false) : Future<Unit>(Unit());
    };
    return Wrapper(
        "RoomEditorPresetsPopup",
        [self] {
            if (self) {
                RunTween(self->_tweenShow, kit::FlowTweenManagerV2::Action::StopAndResetToStart);
            }
        },
        std::move(show), std::move(closeWithResult), Result::Closed);
}

// Closes only a popup that has an instance at the moment, but forgets the wrapper either way, so a
// second call does nothing.
void RoomEditorPresetsPopup::CloseIfShown() {
    if (_shown && _shown->maybeVisibleInstance()) {
        _shown->CloseWithoutResult();
    }
    _shown = None;
}

// The returned future gives the user's final choice. The sprite is set first so that the popup
// opens with the right picture, and the wrapper is kept in `_shown` so that CloseIfShown can reach
// it later.
Future<RoomEditorPresetsPopup::Result> RoomEditorPresetsPopup::Show(Handle<Sprite> sprite) {
    _presetImage->setSprite(std::move(sprite));
    const services::PopupWrapper<Result> popup = ToPopup();
    _shown = popup;
    if (const Handle<services::PopupManager> manager = services::PopupManager::Instance()) {
        manager->ShowPopupNewSystem(popup);
    } else {
        Log::Error("RoomEditorPresetsPopup: there is no popup manager to show it.");
        // Closed is the answer that makes the caller in SetupPresetsPopup do nothing, so a missing
        // manager acts like a dismissed popup.
        return Future<Result>(Result::Closed);
    }
    return popup.finalResultFuture();
}

// Keeps the presets button in step with the current floor. A click opens the popup, its result
// picks one preset of the pair, and Load puts that preset on the floor.
void RoomEditorUIInit::SetupPresetsPopup() {
    const Handle<kit::UIButton> button = _backing->presetsButton();
    const Handle<RoomEditorPresetsPopup> popup = _backing->presetsPopup();
    const Handle<Sprite> sprite = _args->roomEditorPresetsSprite();
    const CommonArgs commonArgs = _commonArgs;
    // Follows two things at once: which floor is current, and that floor's presets. Without a
    // floor the value is a constant None, so the subscriber below still runs and hides the button.
    const RxVal<Option<RoomEditorPresetPair>> pairRx =
        _commonArgs->currentWholeFloorRx().FlatMap([](const Handle<RoomEditorWholeFloor>& floor) {
            if (!floor) {
                return RxValStatic(Option<RoomEditorPresetPair>());
            }
            return floor->floorPresets.Map([floor](const std::vector<Handle<RoomEditorFloorPreset>>& presets) {
                return RoomEditorPresetPair::Of(floor, presets);
            });
        });
    // `untilNext` lasts until the next pair or the end of the editor. Tying the click handler to
    // it keeps handlers for earlier floors from piling up on the one button.
    pairRx.SubscribeWithSubTracker(_tracker, [button, popup, sprite, commonArgs](
                                                 const Option<RoomEditorPresetPair>& pair, const ITracker& untilNext) {
        if (!button) {
            return;
        }
        const bool offered = pair && sprite;
        button->sceneObject().setActive(offered);
        if (!offered || !popup) {
            return;
        }
        // A choice that comes after the editor or this floor's button has gone is not taken.
        const auto live = std::make_shared<bool>(true);
        // The flag is cleared before the popup is closed, so a result that the closing itself sets
        // off already finds it false.
        untilNext.Track([live, popup] {
            *live = false;
            if (popup) {
                popup->CloseIfShown();
            }
        });
        // The pair is captured by value, so a click works with the floor and presets that were on
        // offer when it was wired.
        button->onClick().Subscribe(untilNext, [pair = *pair, popup, sprite, commonArgs, live] {
            if (!popup) {
                return;
            }
            popup->Show(sprite).Subscribe([pair, commonArgs, live](RoomEditorPresetsPopup::Result result) {
                // The user may take any time to answer, so everything the load relies on is tested
                // again here and not only at the click.
                if (!*live || result == RoomEditorPresetsPopup::Result::Closed || !commonArgs || !pair.floor) {
                    return;
                }
                // Closed has already returned above, so anything other than Empty means the
                // furnished preset.
                const Handle<RoomEditorFloorPreset>& chosen =
                    result == RoomEditorPresetsPopup::Result::Empty ? pair.emptyPreset : pair.furnishedPreset;
                if (!chosen) {
                    return;
                }
                const Handle<ILoadingScreen> loadingScreen =
                    commonArgs->uiManager ? Handle<ILoadingScreen>(&commonArgs->uiManager->loadingScreen())
                                          : Handle<ILoadingScreen>();
                room_editor_presets::Load(pair, chosen->json(), *commonArgs, loadingScreen);
            });
        });
    });
}

// Packs

std::string RoomEditorUIInit::PackTitle(const IPackSelection& pack) {
    // There are two ways to have no pack, None and a null handle. Both give the text for all
    // items, as does a pack without a display name.
    const auto nameOf = [](const Option<Handle<RoomEditorPack>>& chosen) {
        return chosen && *chosen ? (*chosen)->displayName().GetOrElse(ALL_ITEMS_TEXT) : std::string(ALL_ITEMS_TEXT);
    };
    if (dynamic_cast<const IPackSelection::AllAssets*>(&pack)) {
        return ALL_ITEMS_TEXT;
    }
    if (const auto* chosen = dynamic_cast<const IPackSelection::Pack*>(&pack)) {
        return nameOf(Some(chosen->pack));
    }
    // While the user is still choosing, the title keeps the name of the previous pack.
    if (const auto* choosing = dynamic_cast<const IPackSelection::UserIsChoosingPack*>(&pack)) {
        return nameOf(choosing->previousPack);
    }
    // A new kind of selection needs a branch above, or showing the title throws.
    throw UnmatchedCase(std::string("IPackSelection"));
}

// An icon replaces the text altogether. Unlike PackTitle, a pack without a display name gives an
// empty label here and not the text for all items; that text is kept for None.
std::string RoomEditorUIInit::PackButtonLabel(const Option<Handle<RoomEditorPack>>& pack, bool hasIcon) {
    if (hasIcon) {
        return {};
    }
    if (!pack) {
        return ALL_ITEMS_TEXT;
    }
    return *pack ? (*pack)->displayName().GetOrElse(std::string()) : std::string();
}

void RoomEditorUIInit::SetupPacksMenu() {
    RoomEditorUI& screen = *_backing;
    if (const Handle<Transform>& background = screen.packsBg()) {
        if (SceneObject* parent = background->sceneObject().parent()) {
            // Makes the background the last of its siblings: among five children it gets index 4.
            background->sceneObject().setSiblingIndex(parent->childCount() - 1);
        }
    }
    const RxVal<PackSelectionPtr> packRx = stateRx.Map([](const SelectionStatePtr& state) { return state->pack; });
    packRx.Map([](const PackSelectionPtr& pack) { return PackTitle(*pack); })
        .Subscribe(_tracker, [title = screen.packNameTitle()](const std::string& text) {
            if (title) {
                title->setText(text);
            }
        });
    // The menu opens closed. Playing its tween backwards from the end now would flash it open at every opening, so
    // only a change of the choice plays it.
    const RxVal<bool> choosingRx = packRx.Map([](const PackSelectionPtr& pack) {
        return dynamic_cast<const IPackSelection::UserIsChoosingPack*>(pack.get()) != nullptr;
    });
    // Jumps straight to the end that fits the current choice, without playing the tween.
    RunTween(screen.tweenPacks(), choosingRx.value() ? kit::FlowTweenManagerV2::Action::StopAndResetToEnd
                                                     : kit::FlowTweenManagerV2::Action::StopAndResetToStart);
    choosingRx.SubscribeWithoutEmit(_tracker, [tween = screen.tweenPacks()](bool choosing) {
        RunTween(tween, choosing ? kit::FlowTweenManagerV2::Action::PlayForwards
                                 : kit::FlowTweenManagerV2::Action::PlayBackwards);
    });

    // The template stays in the scene but inactive. Each button is a copy placed under the same
    // parent, so it has to be activated itself.
    const Handle<kit::UIButtonWithTextAndImage> buttonTemplate = screen.buttonTemplatePack();
    buttonTemplate->sceneObject().setActive(false);
    const auto createButton = [&](const Option<Handle<RoomEditorPack>>& pack, const Handle<Sprite>& icon) {
        kit::UIButtonWithTextAndImage& button =
            instantiate(*buttonTemplate, {.parent = buttonTemplate->sceneObject().parent()});
        button.sceneObject().setActive(true);
        if (button.image()) {
            button.image()->setSprite(icon);
            button.image()->sceneObject().setActive(!icon.isEmpty());
        }
        // The click handler outlives this function, so it copies the pack and the subject and does
        // not use the lambda's references. The button for all items pushes None.
        button.button()->onClick().Subscribe(_tracker, [onClick = onPackClick, pack] { onClick.Push(pack); });
        if (button.text()) {
            button.text()->setText(PackButtonLabel(pack, !icon.isEmpty()));
        }
    };
    const RoomEditorSettings& settings = _args->settings().backing();
    createButton(None, settings.allItemsPackIcon());
    for (const Handle<RoomEditorPack>& pack : settings.packs()) {
        // A null entry in the settings still gets a button, with neither icon nor label.
        createButton(Some(pack), pack ? pack->uiIcon() : Handle<Sprite>());
    }
}

// Fold and unfold

void RoomEditorUIInit::SetupExpandButton() {
    using Timer = std::tuple<bool, Option<float>, ExpandState>;
    // Gathers the parts of the state that go with the automatic unfolding, so the handler below
    // need not see the whole selection.
    const RxVal<Timer> timerState = stateRx.Map([](const SelectionStatePtr& state) {
        return Timer(state->isDraggingSomething(), state->lastItemWasDroppedAtTime, state->expanded);
    });
    Zip(timerState, _args->wallEditMode(), [](const Timer& timer, bool) { return timer; })
        .SubscribeWithSubTracker(
            _tracker, [timeout = collapseTimeoutSubj](const Timer& timer, const ITracker& untilNext) {
                const auto& [dragging, droppedAt, expanded] = timer;
                // Only a catalogue that folded by itself gets a timer. One that the user folded
                // stays folded until something else changes the state.
                switch (expanded) {
                case ExpandState::CollapsedManual:
                case ExpandState::Expanded:
                    return;
                case ExpandState::CollapsedAutoExpandLater: {
                    // Without a drop time there is nothing to count from. The wait starts when a
                    // later value brings one.
                    if (!droppedAt) {
                        return;
                    }
                    // The wait counts from the drop and not from this call. For a drop at 12.0
                    // seen at 12.5, elapsed is 0.5 and the delay is AUTO_UNFOLD_SECONDS less 0.5.
                    // If the time is already up, the timeout is pushed at once. A pending delay is
                    // tied to `untilNext`, so a newer value replaces it.
                    const float elapsed = clocks().gameTime() - *droppedAt;
                    if (elapsed >= AUTO_UNFOLD_SECONDS) {
                        timeout.Push();
                    } else {
                        kit::ASync::WithDelayTracked(
                            AUTO_UNFOLD_SECONDS - elapsed, [timeout] { timeout.Push(); }, untilNext);
                    }
                    return;
                }
                }
                // Every case above returns, so this is reached only by a value the switch does not
                // list.
                throw UnmatchedCase(expanded);
            });

    const Handle<kit::UIButton> button = _backing->expandCollapseButton();
    // The click only pushes a request. The button and the tweens below change when the new state
    // comes back through `stateRx`.
    button->onClick().Subscribe(_tracker, [toggle = toggleCollapseSubj] { toggle.Push(); });
    // Both folded states count as not expanded, whether the user or the editor did the folding.
    const RxVal<bool> isExpanded =
        stateRx.Map([](const SelectionStatePtr& state) { return state->expanded == ExpandState::Expanded; });
    button->SetStateOverrideToAlternativeState(isExpanded);
    // Unlike the packs menu, this subscription also handles the current value, so both tweens head
    // for the right end from the start.
    isExpanded.Subscribe(_tracker, [items = _backing->expandCollapseTweenItems(),
                                    topBar = _backing->expandCollapseTweenTopBar()](bool expanded) {
        const auto action = expanded ? kit::FlowTweenManagerV2::Action::ResumeForwards
                                     : kit::FlowTweenManagerV2::Action::ResumeBackwards;
        RunTween(items, action);
        RunTween(topBar, action);
    });
}

} // namespace dv::game
