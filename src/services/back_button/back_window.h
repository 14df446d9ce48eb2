/*
 * A component whose panel and back handler change together in ShowDialog.
 */
#pragma once

#include "kit/components/instance_component.h"

namespace dv::engine {
class Button;
}

namespace dv::services {

class BackEntity;

/// Asks whether to leave the application.
class BackWindow final : public InstanceComponent<BackWindow> {
public:
    static void describe(TypeBuilder<BackWindow>& type);

    void ShowDialog(bool value);

private:
    void onStart() override;

    Handle<Button> m_CloseButton;
    Handle<Button> m_ConfirmButton;
    Handle<SceneObject> m_Panel;
    // Kept from opening to closing, because unregistering needs this same pointer.
    std::shared_ptr<BackEntity> m_BackEntity;
};

} // namespace dv::services
