/*
 * Holds handles to the registered canvases and, in the layout phase of the frame, fits each root
 * canvas to the screen before laying out its rectangle.
 */
#include "engine/ui/ui_system.h"

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace dv::engine {

UiSystem::UiSystem(Application& application) : _hook(application.addHook(Phase::Layout, [this] { layOut(); })) {}

void UiSystem::add(Canvas& canvas) {
    _canvases.emplace_back(canvas);
}

void UiSystem::remove(Canvas& canvas) {
    std::erase(_canvases, Handle(canvas));
}

std::vector<Handle<Canvas>> UiSystem::rootCanvases() const {
    std::vector<Handle<Canvas>> roots;
    std::ranges::copy_if(_canvases, std::back_inserter(roots),
                         [](const Handle<Canvas>& canvas) { return canvas && canvas == &canvas->root(); });
    return roots;
}

void UiSystem::layOut() const {
    for (const Handle<Canvas>& canvas : rootCanvases()) {
        // The loop runs over a copy of the list, and a canvas may have gone since that was made.
        if (canvas) {
            canvas->coverScreen();
            updateLayout(canvas->uiRect());
        }
    }
}

} // namespace dv::engine
