#pragma once

#include "core/reactive/simple_subject.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace dv::engine {
class Label;
}

namespace dv::kit {

/// Reports the id of each link that is tapped in the label on its object.
class RichTextLinkHandler final : public Component, public PressHandler {
public:
    const IRxObservable<std::string>& onLinkClicked() const { return _onLinkClicked; }

    void onPointerClick(const PointerEvent& event) override;

private:
    void onWake() override;

    /// The first camera that has the object in sight, else the main one. It is kept for as long as it lives.
    Camera* GetCamera();

    Handle<Label> _text;
    Subject<std::string> _onLinkClicked;
    Handle<Camera> _currentCamera;
};

/// Opens the id of a tapped link as a web address.
class RichTextOpenWebLinks final : public Component, public PressHandler {
public:
    static void describe(TypeBuilder<RichTextOpenWebLinks>& type);

    void onPointerClick(const PointerEvent& event) override;

private:
    /// Null for a label on an overlay.
    Camera* camera();

    Handle<Label> _text;
    /// By default, that of the label's canvas.
    Handle<Camera> _canvasCamera;

    Handle<Camera> _camera;
};

} // namespace dv::kit
