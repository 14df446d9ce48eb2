/*
 * Builds the popup that asks whether to reset the saved game and reports the answer as a bool.
 * ToPopup hands the popup manager the steps of a showing: hide at once, wire the buttons and play
 * the tween forwards, then play it backwards on closing. Nothing is deleted here; the caller acts
 * on a true result.
 */
#include "services/popups/clear_save_popup.h"

#include "core/types/type_builder.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/scene/scene_object.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/popups/popup_tween.h"

namespace dv::services {

void ClearSavePopup::describe(TypeBuilder<ClearSavePopup>& type) {
    type.base<Component>();
    type.field("_closeButton", &ClearSavePopup::_closeButton).notNull();
    type.field("_resetButton", &ClearSavePopup::_resetButton).notNull();
    type.field("_background", &ClearSavePopup::_background).notNull();
    type.field("_tweenShow", &ClearSavePopup::_tweenShow).notNull();
    type.field("_cleanAnimation", &ClearSavePopup::_cleanAnimation).notNull();
}

// The default result is false, so a close by the back key leaves the save alone.
PopupWrapper<bool> ClearSavePopup::ToPopup() {
    const Handle<ClearSavePopup> self = this;
    return {"ClearSavePopup", [self] { self->hideInstantly(); },
            [self](const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close) {
                // Each showing starts with hideInstantly, which switches the background off, so it
                // has to come back on here.
                self->_background->sceneObject().setActive(true);
                self->wire(tracker, close);
                return PlayToEnd(*self->_tweenShow, true);
            },
            [self](const Option<bool>&) { return PlayToEnd(*self->_tweenShow, false); }, false};
}

void ClearSavePopup::hideInstantly() {
    _tweenShow->manager().stopAndResetToStart();
    // While it is set aside, it must not take the touches that are meant for the other popup.
    _background->sceneObject().setActive(false);
}

// The tracker is disposed when a showing ends, so a popup that was set aside is wired afresh
// without doubled listeners.
void ClearSavePopup::wire(const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close) {
    _closeButton->onClick().Subscribe(tracker, [close] { close(false); });
    _background->onClick().Subscribe(tracker, [close] { close(false); });
    _resetButton->onClick().Subscribe(tracker, [animation = _cleanAnimation, tracker, close] {
        animation->play();
        // The clip is polled on each update. This goes on calling close(true) while the closing
        // tween runs, but the first close has already decided the result. The other two buttons
        // stay live until the clip stops, and a click on them then gives false.
        ASync::onUpdate().Subscribe(tracker, [animation, close] {
            if (animation && !animation->isPlaying()) {
                close(true);
            }
        });
    });
}

Handle<ClearSavePopup> TovoResetDialogV2Resources::popupTemplate() {
    return assets().loadResource<ClearSavePopup>("ClearSavePopup");
}

} // namespace dv::services
