/*
 * Shows the character editor as a popup window and connects its widgets to the screen object that
 * holds the editor's state. `AsWindow` packs showing and closing into a wrapper; each showing
 * creates a `CharacterEditorUIInit`, has `bind` subscribe the widgets to it, and then plays the
 * window's tween. The subscriptions hang on the showing's tracker, which also destroys the screen
 * when it ends. Data flows from the screen's reactive values into the widgets, while clicks and
 * slider moves go back as calls on the screen. What has to follow the layout frame by frame, the
 * slot strip and the opening scroll of the categories, is done in `onUpdate`.
 */
#include "game/character_editor/window.h"

#include "core/math/scalar.h"
#include "engine/loop/clocks.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/line_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/character_editor/editor_buttons.h"
#include "game/clothing/clothes_settings.h"
#include "game/emotions/emotion.h"
#include "kit/buttons/ui_button.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/lists/pooled_items_controller.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/eases.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

namespace {

/// Completes when the tween reaches the end it plays to, at once without one. The end is told in the next frame, not
/// within the tween's own end event: what follows plays the same tween again (a window closed while it still appears
/// begins to close there), and a play begun within that event would be stopped with the one that ended.
Future<Unit> playToEnd(const Handle<FlowTweenManagerV2>& tween, bool forwards) {
    if (!tween) {
        return Future<Unit>(Unit());
    }
    // The callback and the returned future share this promise, so it outlives the call for as long
    // as the tween holds the callback.
    const Promise<Unit> ended;
    // Added before `Run`, so that an end reached within `Run` itself is not missed.
    tween->manager().addOnEndCallback([ended] { ASync::NextFrame([ended] { ended.TryComplete({}); }); });
    tween->Run(forwards ? FlowTweenManagerV2::Action::PlayForwards : FlowTweenManagerV2::Action::PlayBackwards);
    // A tween that already stands at the wanted end may have nothing to play, and then no end
    // event can be counted on. If the event does come as well, `TryComplete` lets the second
    // completion pass without effect.
    if (!tween->manager().isPlaying()) {
        ended.TryComplete({});
    }
    return ended.future();
}

} // namespace

// Ties each field to the name it is stored under, so a renamed string no longer finds its stored
// value. The buttons marked `notNull` are dereferenced in `AsWindow` and `bind` without a test;
// the optional widgets are tested before use. Code that starts to rely on an optional one needs
// either a test or the mark here.
void CharacterEditorUI::describe(TypeBuilder<CharacterEditorUI>& type) {
    type.base<Component>();
    type.field("_randomizeButton", &CharacterEditorUI::_randomizeButton).notNull();
    type.field("_undoButton", &CharacterEditorUI::_undoButton).notNull();
    type.field("_saveButton", &CharacterEditorUI::_saveButton).notNull();
    type.field("_copySaveDataButton", &CharacterEditorUI::_copySaveDataButton);
    type.field("_deleteBabyButton", &CharacterEditorUI::_deleteBabyButton);
    type.field("_editBabyButton", &CharacterEditorUI::_editBabyButton);
    type.field("_clickOnCharacterVisualButtonTemplate", &CharacterEditorUI::_clickOnCharacterVisualButtonTemplate);
    type.field("_stateToggleForColorBar", &CharacterEditorUI::_stateToggleForColorBar);
    type.field("_stateToggleForSlider", &CharacterEditorUI::_stateToggleForSlider);
    type.field("_stateToggleForCategoryButtonDesign", &CharacterEditorUI::_stateToggleForCategoryButtonDesign);
    type.field("_selector", &CharacterEditorUI::_selector);
    type.field("_selectorSpeed", &CharacterEditorUI::_selectorSpeed).nonNegative();
    type.field("_slider", &CharacterEditorUI::_slider);
    type.field("_onSkinChange", &CharacterEditorUI::_onSkinChange);
    type.field("_emotionForTestingVoice", &CharacterEditorUI::_emotionForTestingVoice);
    type.field("_mainCharacterTarget", &CharacterEditorUI::_mainCharacterTarget).notNull();
    type.field("_screenshotTarget", &CharacterEditorUI::_screenshotTarget);
    type.field("_screenshotCamera", &CharacterEditorUI::_screenshotCamera);
    type.field("_screenshotTextureSize", &CharacterEditorUI::_screenshotTextureSize);
    type.field("_enableEyeMovement", &CharacterEditorUI::_enableEyeMovement);
    type.field("_itemsLayout", &CharacterEditorUI::_itemsLayout);
    type.field("_colorsLayout", &CharacterEditorUI::_colorsLayout);
    type.field("_colorsScrollRect", &CharacterEditorUI::_colorsScrollRect);
    type.field("_categoriesScrollRect", &CharacterEditorUI::_categoriesScrollRect);
    type.field("_itemsScrollRect", &CharacterEditorUI::_itemsScrollRect);
    type.field("_itemButtonTemplate", &CharacterEditorUI::_itemButtonTemplate);
    type.field("_colorButtonTemplate", &CharacterEditorUI::_colorButtonTemplate);
    type.field("_appearAnimationDelay", &CharacterEditorUI::_appearAnimationDelay).nonNegative();
    type.field("_editorHistoryLengthText", &CharacterEditorUI::_editorHistoryLengthText);
    type.field("_categoryButtonTemplate", &CharacterEditorUI::_categoryButtonTemplate);
    type.field("_subCategoryButtonTemplate", &CharacterEditorUI::_subCategoryButtonTemplate);
    type.field("_closeButton", &CharacterEditorUI::_closeButton).notNull();
    type.field("_confirmDeleteButton", &CharacterEditorUI::_confirmDeleteButton).notNull();
    type.field("_cancelDeleteButton", &CharacterEditorUI::_cancelDeleteButton).notNull();
    type.field("_characterEntryButtonTemplate", &CharacterEditorUI::_characterEntryButtonTemplate);
    type.field("_entriesSpacerBefore", &CharacterEditorUI::_entriesSpacerBefore);
    type.field("_entriesSpacerAfter", &CharacterEditorUI::_entriesSpacerAfter);
    type.field("_entriesScrollRect", &CharacterEditorUI::_entriesScrollRect);
    type.field("_entriesGroup", &CharacterEditorUI::_entriesGroup);
    type.field("_confirmDeletePopup", &CharacterEditorUI::_confirmDeletePopup);
    type.field("_stateToggleForTabletMode", &CharacterEditorUI::_stateToggleForTabletMode);
    type.field("_maxOffsetFromRightEdgeRt", &CharacterEditorUI::_maxOffsetFromRightEdgeRt);
    type.field("_leftSideOfScreen", &CharacterEditorUI::_leftSideOfScreen);
    type.field("_rightSideOfScreen", &CharacterEditorUI::_rightSideOfScreen);
    type.field("_aspectRatioForTabletMode", &CharacterEditorUI::_aspectRatioForTabletMode).nonZero();
    type.field("_worldSpaceBackgroundUI", &CharacterEditorUI::_worldSpaceBackgroundUI);
    type.field("_stateToggleForState", &CharacterEditorUI::_stateToggleForState);
    type.field("_showWindowTween", &CharacterEditorUI::_showWindowTween);
}

// Nothing is shown by this call itself: it fills in the services and returns the functions that
// the popup's owner runs later. They hold the window by handle, and those that may run after it is
// destroyed test the handle first.
PopupWrapper<Unit> CharacterEditorUI::AsWindow(ShowWindowArgs args, Option<CharacterToEditData> characterToEdit,
                                               Option<Target> maybeScrollTarget,
                                               CharacterEditorUIInit::Services services, RxRef<bool> isVisibleRx) {
    const Handle<CharacterEditorUI> self = this;
    // The window's own field wins over whatever ratio the caller put into the services.
    services.aspectRatioForTabletMode = _aspectRatioForTabletMode;
    // A caller may supply its own source of scroll positions. Otherwise they are read from this
    // window's scroll views, and a window that is gone gives a default place.
    if (!services.scrollPositions) {
        services.scrollPositions = [self] { return self ? self->scrollPositions() : CharacterEditorPlace{}; };
    }
    auto show = [self, args = std::move(args), characterToEdit = std::move(characterToEdit), maybeScrollTarget,
                 services = std::move(services),
                 isVisibleRx](const ITracker& tracker, const PopupWrapper<Unit>::CloseAction& close) {
        self->sceneObject().setActive(true);
        // Subscribed ahead of the rest, so that the window can be closed while it still appears,
        // and also when `bind` stops early for want of forms.
        self->_closeButton->onClick().Subscribe(tracker, [close] { close(Unit()); });
        // The captured services are const inside this lambda and serve every showing, so the
        // confirmation goes into a copy.
        CharacterEditorUIInit::Services withConfirmation = services;
        // Shows the question and returns a future that gives true for delete and false for cancel.
        // The answer does not hide the popup; the end of `popupTracker` does. If that tracker ends
        // before a click, nothing here completes the future, so the caller must not count on an
        // answer.
        withConfirmation.confirmDelete = [self](const ITracker& popupTracker) {
            const Promise<bool> answer;
            // The question may be taken away while it is still coming up, as when Close is let go in the same frame as
            // the bin and the window has gone before the question is up: its buttons then wait for no answer.
            const auto asking = std::make_shared<bool>(true);
            // The buttons are connected once the popup has fully appeared, so a click made while
            // it is still coming up is no answer.
            playToEnd(self->_confirmDeletePopup, true).Subscribe([self, answer, popupTracker, asking] {
                if (!self || !*asking) {
                    return;
                }
                // Both buttons complete the same promise, so the first click decides and a later
                // one changes nothing.
                self->_cancelDeleteButton->onClick().Subscribe(popupTracker, [answer] { answer.TryComplete(false); });
                self->_confirmDeleteButton->onClick().Subscribe(popupTracker, [answer] { answer.TryComplete(true); });
            });
            // Runs for an answered question as well as for one taken away early. The flag is
            // cleared first, since `playToEnd` may report its end after this point.
            popupTracker.Track([self, asking] {
                *asking = false;
                if (self && self->_confirmDeletePopup) {
                    self->_confirmDeletePopup->Run(FlowTweenManagerV2::Action::PlayBackwards);
                }
            });
            return answer.future();
        };
        // The window owns the screen. The callbacks made in `bind` hold it by plain pointer, so
        // they must not be used beyond this tracker.
        self->_screen = std::make_unique<CharacterEditorUIInit>(
            tracker, args, std::move(withConfirmation), characterToEdit, maybeScrollTarget, isVisibleRx,
            [close] { close(Unit()); }, MakeCharacterEditorEditingParts(*self));
        tracker.Track([self] {
            if (self) {
                self->_screen.reset();
            }
        });
        // Done before the tween starts, so the window already has its content while it appears.
        // The future returned next tells when it is fully shown.
        self->bind(*self->_screen, tracker);
        return playToEnd(self->_showWindowTween, true);
    };
    return {"CharacterEditorUI", [self] { self->sceneObject().setActive(false); }, std::move(show),
            [self](const Option<Unit>&) { return self ? playToEnd(self->_showWindowTween, false) : Future<Unit>(); },
            Unit()};
}

// Called once for each showing, with the tracker of that showing. The order matters: what even an
// empty editor needs comes first, then the return for missing forms, then the parts that work on
// characters.
void CharacterEditorUI::bind(CharacterEditorUIInit& screen, const ITracker& tracker) {
    const bool authoring = screen.services().insideAuthoringTool;
    // These buttons may be absent from the layout. Their state is set in both directions, so a
    // window reused outside the authoring tool hides them again.
    for (const Handle<UIButton>& button : {_copySaveDataButton, _deleteBabyButton, _editBabyButton}) {
        if (button) {
            button->sceneObject().setActive(authoring);
        }
    }
    if (_editorHistoryLengthText) {
        _editorHistoryLengthText->setActive(authoring);
    }
    if (_clickOnCharacterVisualButtonTemplate) {
        _clickOnCharacterVisualButtonTemplate->sceneObject().setActive(false);
    }
    // The same window object can be shown again, and the popup may have been left part of the way
    // through its closing tween. It is put back to its start without playing.
    if (_confirmDeletePopup) {
        _confirmDeletePopup->Run(FlowTweenManagerV2::Action::StopAndResetToStart);
    }

    const Handle<CharacterEditorUI> self = this;
    screen.isTabletRx().Subscribe(tracker, [self](bool isTablet) {
        if (self) {
            self->_stateToggleForTabletMode.SetInstant(isTablet);
        }
    });
    screen.stateRx.Subscribe(tracker, [self](CharacterEditorUIState state) {
        if (!self) {
            return;
        }
        // This transition is moved on by the `Update` call in `onUpdate`, not by a tracker.
        self->_stateToggleForState.DoTransitionManualUpdate(state);
        // Entering the editing state starts the scroll of the categories by noting the time. Any
        // other state clears it, so a scroll that is still running stops there.
        self->_categoriesScrollInStartedAt =
            state == CharacterEditorUIState::Editor ? Some(engine::clocks().unscaledTime()) : None;
    });
    // Has to stay above the early return, because the background belongs to the layout that is
    // shown even without forms.
    setupWorldSpaceCanvasPart(screen, tracker);
    // With no form to make a character of, the window shows only its layout, and only its close button answers.
    if (screen.services().formDatas.empty()) {
        return;
    }
    setupSlider(screen, tracker);
    setupEntries(screen, tracker);

    // A plain pointer is enough: the button actions below are applied under the tracker whose end
    // destroys the screen.
    CharacterEditorUIInit* const owner = &screen;
    _undoButton->Apply(UIButton::Data([owner] { owner->Undo(); }, screen.history.undoDisabled().Map([](bool disabled) {
                           return disabled ? Some(UIButton::StateOverride::Disabled) : None;
                       })),
                       tracker);
    // Randomize and Save work on the character shown, so they wait for it: the editing screen still shows in the
    // first frames of an opening, before there is one.
    const UIButton::OverrideVal needsCharacter = screen.instantiatedVisualRx.Map(
        [](const Option<CharacterEditorInstance>& visual) -> Option<UIButton::StateOverride> {
            // Both tests are needed, since the option can be filled while the character in it is
            // missing or already destroyed.
            return visual && visual->instance ? None : Some(UIButton::StateOverride::Disabled);
        });
    _randomizeButton->Apply(UIButton::Data([owner] { owner->Randomize(); }, needsCharacter), tracker);
    _saveButton->Apply(UIButton::Data([owner] { owner->Save(); }, needsCharacter), tracker);
}

float CharacterEditorUI::BackgroundRightOffset(float markerX, float leftX, float rightX, float canvasWidth) {
    // Sides that coincide or are swapped would divide by zero or mirror the result; written this
    // way the test catches NaN too. Zero leaves the background at full width.
    if (!(rightX > leftX)) {
        return 0;
    }
    const float t = (markerX - leftX) / (rightX - leftX);
    // A marker outside the screen stops at its edge: at 12 in the example above, `t` is 1.25 and
    // +400 becomes 0.
    return std::clamp(-canvasWidth + t * canvasWidth, -canvasWidth, 0.f);
}

// Lends the background to the world canvas for as long as the window is shown, and fits its right
// edge to the layout in each frame. Without a background or a canvas nothing is moved.
void CharacterEditorUI::setupWorldSpaceCanvasPart(CharacterEditorUIInit& screen, const ITracker& tracker) {
    const Handle<UiRect> background = _worldSpaceBackgroundUI;
    const Handle<UiRect> canvas = screen.args().worldCanvasRt;
    if (!background || !canvas) {
        return;
    }
    background->sceneObject().setActive(true);
    // Must be read before the next line replaces it; the cleanup needs it to give the background
    // back.
    const Handle<Transform> oldParent = background->transform().parent();
    background->transform().setParent(&canvas->transform(), Keep::World);
    const Handle<CharacterEditorUI> self = this;
    // The background would otherwise stay under a canvas that does not belong to the window, and
    // be missing at the next showing.
    tracker.Track([self, background, oldParent] {
        if (self && background && oldParent) {
            background->transform().setParent(oldParent.get(), Keep::World);
        }
    });
    Transform& transform = background->transform();
    const Handle<Camera> camera = screen.args().worldSpaceCamera;
    // Four units past the near plane, so that the camera does not clip the background away. A
    // camera at z -10 with a near plane of 0.3 gives -5.7.
    const float z = camera ? camera->transform().position().z + camera->nearClip() + 4 : 0;
    transform.setLocalPosition(WithZ(transform.localPosition(), z));
    transform.setLocalScale(Vector3(1, 1, 1));
    // Repeated in each frame because the markers move with the layout, the screen's size and the
    // window's tween.
    ASync::OnUpdateTracked(
        [self, background, canvas] {
            if (!background) {
                return false;
            }
            // Stays zero, which is full width, while a marker, the canvas or the window itself is
            // missing.
            float offset = 0;
            if (self && self->_maxOffsetFromRightEdgeRt && self->_leftSideOfScreen && self->_rightSideOfScreen &&
                canvas) {
                offset = BackgroundRightOffset(self->_maxOffsetFromRightEdgeRt->transform().position().x,
                                               self->_leftSideOfScreen->transform().position().x,
                                               self->_rightSideOfScreen->transform().position().x, canvas->width());
            }
            background->setOffsetMin(Vector2(0, 0));
            background->setOffsetMax(Vector2(offset, 0));
            return true;
        },
        tracker);
}

// Follows the slider that the current main data asks for. Each new value comes with its own
// tracker, so the subscriptions made for one slider do not carry over to the next.
void CharacterEditorUI::setupSlider(CharacterEditorUIInit& screen, const ITracker& tracker) {
    const Handle<CharacterEditorUI> self = this;
    screen.mainRx()
        .Map([](const Option<MainData>& main) { return main ? main->showSlider : None; })
        .SubscribeWithSubTracker(tracker, [self](const Option<SliderShowData>& show, const ITracker& sliderTracker) {
            if (!self) {
                return;
            }
            // Comes before the return below, because the toggle also has to change when there is
            // no slider to show.
            self->_stateToggleForSlider.DoTransition(show.isSome(), sliderTracker);
            const Handle<CharacterEditorSlider> slider = self->_slider;
            if (!show || !slider) {
                return;
            }
            // The range is set ahead of the value, so the value is not measured against the
            // previous slider's limits. The change handler is connected last, so this setup does
            // not reach the new action.
            slider->setRange(show->min, show->max);
            show->data.value.Subscribe(sliderTracker, [slider](float value) {
                if (slider) {
                    // A value that comes from the screen must not be reported as a change by the
                    // player, or it would run the action that set it.
                    slider->SetValueWithoutNotify(value);
                }
            });
            slider->onValueChanged().Subscribe(sliderTracker,
                                               [action = show->data.action, id = show->sliderId](float value) {
                                                   // The holder and the function inside it can each be
                                                   // empty, so both are tested.
                                                   if (action && *action) {
                                                       (*action)(value, id);
                                                   }
                                               });
        });
}

// Keeps one button in the strip for each entry of the screen. The services are gathered once and
// copied into the callback, which applies them to every button it fills.
void CharacterEditorUI::setupEntries(CharacterEditorUIInit& screen, const ITracker& tracker) {
    if (!_characterEntryButtonTemplate) {
        return;
    }
    const auto& services = screen.services();
    const CharacterEntryButton::Services entryServices{
        .materialsCache = services.spineMaterialsCache,
        .audio = services.audio,
        .clothesSettings = services.clothesSettings ? services.clothesSettings->backing : Handle<ClothesSettingsInit>(),
        .bundleCache = services.bundleCache,
        .templatesCache = services.templatesCache,
        .worldCanvas = screen.args().worldCanvasRt ? Handle<Transform>(&screen.args().worldCanvasRt->transform())
                                                   : Handle<Transform>(),
        .worldSpaceCamera = screen.args().worldSpaceCamera};
    const RxVal<Option<int>> selectedIdx = screen.strip.selectedIdx;
    const Handle<UiRect> spacerAfter = _entriesSpacerAfter;
    kit::PooledItemsController::SetupSimpleItemsPoolOf1(
        screen.entriesRx(),
        kit::PooledItemsController::TemplateEntrySameParent<CharacterEntryButtonData>(
            _characterEntryButtonTemplate,
            [entryServices, selectedIdx](const CharacterEntryButtonData& data, CharacterEntryButton& view,
                                         const ITracker& viewTracker) {
                view.Apply(data, viewTracker, entryServices, selectedIdx);
            }),
        tracker, [spacerAfter](const std::vector<CharacterEntryButtonData>&, const ITracker&) {
            if (spacerAfter) {
                // Buttons added by the pool can land behind the end spacer, so it is sent to the
                // back after the entries change. The index, 1048576, is simply larger than any
                // number of entries here.
                spacerAfter->sceneObject().setSiblingIndex(1 << 20);
            }
        });
}

// A scroll view that the layout lacks leaves its part of the place at the default.
CharacterEditorPlace CharacterEditorUI::scrollPositions() const {
    CharacterEditorPlace place;
    if (_colorsScrollRect) {
        place.colorScroll = _colorsScrollRect->normalizedPosition().y;
    }
    if (_itemsScrollRect) {
        place.itemsScroll = _itemsScrollRect->normalizedPosition().y;
    }
    if (_categoriesScrollRect) {
        place.categoriesScroll = _categoriesScrollRect->normalizedPosition().y;
    }
    return place;
}

// The distance from one slot to the next: an entry 180 wide with a spacing of 20 gives 200. It is
// measured on the template, so it is known even while the strip is empty, and it must match the
// real layout, or snapping stops beside the slots.
float CharacterEditorUI::entryStep() const {
    const Handle<UiRect> entry =
        _characterEntryButtonTemplate ? UiRect::of(_characterEntryButtonTemplate->sceneObject()) : Handle<UiRect>();
    const float width = entry ? entry->size().x : 0;
    return width + (_entriesGroup ? _entriesGroup->spacing() : 0);
}

// Runs in every frame, so it follows a resized screen or a changed number of entries without being
// told.
void CharacterEditorUI::snapEntries(CharacterEditorUIInit& screen) {
    if (!_entriesScrollRect || !_entriesScrollRect->content()) {
        return;
    }
    // The spaces at both ends let the first and the last slot reach the middle, whatever the screen's width.
    const Handle<UiRect> entry =
        _characterEntryButtonTemplate ? UiRect::of(_characterEntryButtonTemplate->sceneObject()) : Handle<UiRect>();
    if (entry) {
        const float spacing = _entriesGroup ? _entriesGroup->spacing() : 0;
        // The group adds its spacing between the spacer and the first entry, so it is taken off
        // here. A viewport of 1000, an entry of 200 and a spacing of 20 give 400 - 20 = 380; the
        // entry then starts at 400 and its middle is at 500, the viewport's middle. An entry wider
        // than the viewport gives zero, not a negative width.
        const float side = std::max(0.f, (_entriesScrollRect->viewport().width() - entry->width()) / 2 - spacing);
        for (const Handle<UiRect>& spacer : {_entriesSpacerBefore, _entriesSpacerAfter}) {
            // An unchanged width is not set again, so a frame without a resize leaves the layout
            // alone.
            if (spacer && spacer->width() != side) {
                spacer->setSize(AXIS_X, side);
            }
        }
    }
    Transform& content = _entriesScrollRect->content()->transform();
    const Vector3 position = content.localPosition();
    // Counts the entries and not the children of the content, which also include the two spacers.
    const int count = static_cast<int>(screen.entriesRx().value().size());
    // The strip decides where the content belongs. It is told of dragging and speed so that it can
    // tell a strip in the player's hand, or still gliding, from one at rest.
    const float x = screen.strip.Snap(position.x, entryStep(), count, _entriesScrollRect->isDragging(),
                                      _entriesScrollRect->velocity());
    if (x != position.x) {
        content.setLocalPosition(WithX(position, x));
    }
}

void CharacterEditorUI::onUpdate() {
    // The toggles are updated even without a screen, so a transition begun before the screen went
    // can still finish.
    _stateToggleForState.Update();
    _stateToggleForColorBar.Update();
    if (!_screen) {
        return;
    }
    snapEntries(*_screen);
    if (_categoriesScrollInStartedAt && _categoriesScrollRect) {
        // Unscaled time lets the scroll run while game time is slowed or paused. The cap at 1
        // makes a long frame land on the end instead of past it.
        const float t = std::min(1.f, (engine::clocks().unscaledTime() - *_categoriesScrollInStartedAt) /
                                          CATEGORIES_SCROLL_IN_SECONDS);
        // Fast at first and slow at the end: halfway, at `t` 0.5, this is 1 - 0.125 = 0.875, and
        // the position is 0.65 + 0.35 * 0.875, about 0.956. The scroll runs from 0.65 to 1.
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        _categoriesScrollRect->setNormalizedPosition(AXIS_Y, 0.65f + (1 - 0.65f) * eased);
        // Cleared only after the last position was set. From then on the list is the player's to
        // scroll; until then each frame overwrites its position.
        if (t >= 1) {
            _categoriesScrollInStartedAt = None;
        }
    }
}

} // namespace dv::game
