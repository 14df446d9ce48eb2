/*
 * Shows and hides the exit panel, and ties a back handler to it. With no handler registered, a
 * back press opens the dialog, which registers one; the next press runs that handler and closes
 * it.
 */
#include "services/back_button/back_window.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/back_button/back_manager.h"
#include "services/screen_elements/gui_elements_manager.h"
#include "services/sound/sound_manager.h"

namespace dv::services {

void BackWindow::describe(TypeBuilder<BackWindow>& type) {
    type.base<Component>();
    type.field("m_CloseButton", &BackWindow::m_CloseButton).notNull();
    type.field("m_ConfirmButton", &BackWindow::m_ConfirmButton).notNull();
    type.field("m_Panel", &BackWindow::m_Panel).notNull();
}

void BackWindow::onStart() {
    const ITracker tracker = AsDisposableTracker(*this);
    m_CloseButton->onClick().Subscribe(tracker, [this] {
        SoundManager::Instance()->CreateAudioElement("ButtonClick", transform());
        ShowDialog(false);
    });
    m_ConfirmButton->onClick().Subscribe(tracker, [this] {
        SoundManager::Instance()->CreateAudioElement("ButtonClick", transform());
        app().quit();
    });
}

void BackWindow::ShowDialog(bool value) {
    // The panel's active flag is the dialog's state. Without this return, a second
    // ShowDialog(true) would register another handler and overwrite the pointer needed to
    // unregister the first.
    if (value == m_Panel->isActiveSelf()) {
        return;
    }
    GuiElementsManager::Instance()->SetElementStatus(GuiElementsManager::DOCK, "ExitDialog", value);
    m_Panel->setActive(value);
    const Handle<BackManager> back = BackManager::Instance();
    // Closing stores the null that Unregister gives, so no stale handler is kept.
    m_BackEntity =
        value ? back->Register([self = Handle(this)] { self->ShowDialog(false); }) : back->Unregister(m_BackEntity);
}

} // namespace dv::services
