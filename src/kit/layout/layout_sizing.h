#pragma once

#include "engine/ui/grid_layout.h"

namespace dv::engine {
class Label;
}

// Additions to the engine's layout.

namespace dv::kit {

/// For a wrapper: it asks for the room that its first child with a say in layout asks for, and gives that child its
/// preferred size. Without such a child it has no opinion.
class LayoutSizePassthrough final : public UiComponent, public LayoutSource, public LayoutController {
public:
    LayoutSizes layoutSizes(Axis axis) override;
    int layoutPriority() const override;
    void arrange(Axis axis) override;

private:
    void onWake() override { uiRect(); }

    LayoutSource* childSource() const;

    mutable Handle<LayoutSource> _layoutElement;
    mutable Handle<UiRect> _rt;
};

/// Lets a label ask for the width of its text, up to a limit.
class MaxWidthLayoutElement final : public Component {
public:
    static void describe(TypeBuilder<MaxWidthLayoutElement>& type);

private:
    void onAfterUpdate() override;

    Handle<LayoutElement> _layoutElement;
    Handle<Label> _text;
    float _maxWidth = 620;
};

/// A grid whose last line is aligned by itself, so that two cells under a row of four can sit in the middle.
class GridLayoutCentered final : public GridLayout {
    bool alignsLastLineAlone() const override { return true; }
};

} // namespace dv::kit
