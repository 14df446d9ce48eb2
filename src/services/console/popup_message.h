#pragma once

#include "engine/scene/component.h"

namespace dv::engine {
class Button;
class Label;
} // namespace dv::engine

namespace dv::services {

/// The developers' message box. It starts hidden, and its button hides it again.
class PopupMessage final : public Component {
public:
    enum class MessageStyle { Default = 0, Success = 1, Error = 2 };

    static void describe(TypeBuilder<PopupMessage>& type);

    void Show(std::string title, std::string description, MessageStyle style);

private:
    void onWake() override;

    Handle<Label> _title;
    Handle<Label> _description;
    Handle<Button> _okButton;
};

} // namespace dv::services
