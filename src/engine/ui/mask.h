#pragma once

#include "engine/ui/ui_rect.h"

namespace dv::engine {

/// Lets the graphics below its object show only on the opaque part of the object's own graphic, or inside its rectangle
/// if it has no graphic. They can be touched only inside the rectangle.
class Mask final : public UiComponent {
public:
    static void describe(TypeBuilder<Mask>& type);

    /// Whether the object's own graphic is seen as well.
    bool showsGraphic() const { return _showGraphic; }
    void setShowsGraphic(bool shows) { _showGraphic = shows; }

protected:
    void onWake() override { uiRect(); }

private:
    bool _showGraphic = true;
};

} // namespace dv::engine
