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

/// Asks a grown-up before an address is opened, and opens it only if they agree.
using LinkGate = std::function<void(const std::string& address)>;

/// The gate that every web link of a label passes. The parental gate sets itself here while it lives, and gives none
/// back when it goes.
void setLinkGate(LinkGate gate);

/// Opens the id of a tapped link as a web address, once a grown-up has passed the gate. Without a gate nothing opens.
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
