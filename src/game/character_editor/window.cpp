#include "game/character_editor/window.h"

#include "core/math/scalar.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/line_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "kit/buttons/ui_button.h"
#include "kit/tweening/eases.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

namespace {

/// Completes when the tween reaches the end it plays to, at once without one.
Future<Unit> playToEnd(const Handle<FlowTweenManagerV2>& tween, bool forwards) {
    if (!tween) {
        return Future<Unit>(Unit());
    }
    const Promise<Unit> ended;
    tween->manager().addOnEndCallback([ended] { ended.TryComplete({}); });
    tween->Run(forwards ? FlowTweenManagerV2::Action::PlayForwards : FlowTweenManagerV2::Action::PlayBackwards);
    if (!tween->manager().isPlaying()) {
        ended.TryComplete({});
    }
    return ended.future();
}

} // namespace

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
    type.field("_mainCharacterTarget", &CharacterEditorUI::_mainCharacterTarget).notNull();
    type.field("_enableEyeMovement", &CharacterEditorUI::_enableEyeMovement);
    type.field("_categoriesScrollRect", &CharacterEditorUI::_categoriesScrollRect);
    type.field("_appearAnimationDelay", &CharacterEditorUI::_appearAnimationDelay).nonNegative();
    type.field("_editorHistoryLengthText", &CharacterEditorUI::_editorHistoryLengthText);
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
    type.field("_aspectRatioForTabletMode", &CharacterEditorUI::_aspectRatioForTabletMode).nonZero();
    type.field("_stateToggleForState", &CharacterEditorUI::_stateToggleForState);
    type.field("_showWindowTween", &CharacterEditorUI::_showWindowTween);
}

PopupWrapper<Unit> CharacterEditorUI::AsWindow(ShowWindowArgs args, Option<CharacterToEditData> characterToEdit,
                                               Option<Target> maybeScrollTarget,
                                               CharacterEditorUIInit::Services services, RxRef<bool> isVisibleRx) {
    const Handle<CharacterEditorUI> self = this;
    services.aspectRatioForTabletMode = _aspectRatioForTabletMode;
    auto show = [self, args = std::move(args), characterToEdit = std::move(characterToEdit), maybeScrollTarget,
                 services = std::move(services),
                 isVisibleRx](const ITracker& tracker, const PopupWrapper<Unit>::CloseAction& close) {
        self->sceneObject().setActive(true);
        self->_closeButton->onClick().Subscribe(tracker, [close] { close(Unit()); });
        CharacterEditorUIInit::Services withConfirmation = services;
        withConfirmation.confirmDelete = [self](const ITracker& popupTracker) {
            const Promise<bool> answer;
            playToEnd(self->_confirmDeletePopup, true).Subscribe([self, answer, popupTracker] {
                if (!self) {
                    return;
                }
                self->_cancelDeleteButton->onClick().Subscribe(popupTracker, [answer] { answer.TryComplete(false); });
                self->_confirmDeleteButton->onClick().Subscribe(popupTracker, [answer] { answer.TryComplete(true); });
            });
            popupTracker.Track([self] {
                if (self && self->_confirmDeletePopup) {
                    self->_confirmDeletePopup->Run(FlowTweenManagerV2::Action::PlayBackwards);
                }
            });
            return answer.future();
        };
        self->_screen = std::make_unique<CharacterEditorUIInit>(
            tracker, args, std::move(withConfirmation), characterToEdit, maybeScrollTarget, isVisibleRx,
            [close] { close(Unit()); }, MakeCharacterEditorEditingParts());
        tracker.Track([self] {
            if (self) {
                self->_screen.reset();
            }
        });
        self->bind(*self->_screen, tracker);
        return playToEnd(self->_showWindowTween, true);
    };
    return {"CharacterEditorUI", [self] { self->sceneObject().setActive(false); }, std::move(show),
            [self](const Option<Unit>&) { return self ? playToEnd(self->_showWindowTween, false) : Future<Unit>(); },
            Unit()};
}

void CharacterEditorUI::bind(CharacterEditorUIInit& screen, const ITracker& tracker) {
    const bool authoring = screen.services().insideAuthoringTool;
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
        self->_stateToggleForState.DoTransitionManualUpdate(state);
        self->_categoriesScrollInStartedAt =
            state == CharacterEditorUIState::Editor ? Some(engine::clocks().unscaledTime()) : None;
    });

    CharacterEditorUIInit* const owner = &screen;
    _undoButton->Apply(UIButton::Data([owner] { owner->Undo(); }, screen.history.undoDisabled().Map([](bool disabled) {
                           return disabled ? Some(UIButton::StateOverride::Disabled) : None;
                       })),
                       tracker);
    _randomizeButton->Apply(UIButton::Data([owner] { owner->Randomize(); }), tracker);
    _saveButton->Apply(UIButton::Data([owner] { owner->Save(); }), tracker);
}

float CharacterEditorUI::entryStep() const {
    const float width = _characterEntryButtonTemplate ? _characterEntryButtonTemplate->size().x : 0;
    return width + (_entriesGroup ? _entriesGroup->spacing() : 0);
}

void CharacterEditorUI::snapEntries(CharacterEditorUIInit& screen) {
    if (!_entriesScrollRect || !_entriesScrollRect->content()) {
        return;
    }
    Transform& content = _entriesScrollRect->content()->transform();
    const Vector3 position = content.localPosition();
    const int count = static_cast<int>(screen.entriesRx().value().size());
    const float x = screen.strip.Snap(position.x, entryStep(), count, _entriesScrollRect->isDragging(),
                                      _entriesScrollRect->velocity());
    if (x != position.x) {
        content.setLocalPosition(WithX(position, x));
    }
}

void CharacterEditorUI::onUpdate() {
    _stateToggleForState.Update();
    _stateToggleForColorBar.Update();
    if (!_screen) {
        return;
    }
    snapEntries(*_screen);
    if (_categoriesScrollInStartedAt && _categoriesScrollRect) {
        const float t = std::min(1.f, (engine::clocks().unscaledTime() - *_categoriesScrollInStartedAt) /
                                          CATEGORIES_SCROLL_IN_SECONDS);
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        _categoriesScrollRect->setNormalizedPosition(AXIS_Y, 0.65f + (1 - 0.65f) * eased);
        if (t >= 1) {
            _categoriesScrollInStartedAt = None;
        }
    }
}

} // namespace dv::game
