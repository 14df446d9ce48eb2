#pragma once

// What one colour swatch shows: on a catalogue button, or in the colour bar.

#include "core/reactive/tracker.h"
#include "engine/scene/component.h"
#include "game/figures/palettes.h"
#include "kit/buttons/ui_button.h"

namespace dv::engine {
class UiImage;
}

namespace dv::game {

class ColorButtonData final {
public:
    /// The palette entry whose own material the swatch shows in place of its colour.
    using SpriteOverride = std::pair<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex>;

    std::function<void()> onClick;
    /// How the button looks whatever the finger does, such as chosen; none for its ordinary looks.
    Option<kit::UIButton::OverrideVal> stateOverride;
    Color color;
    Option<SpriteOverride> spriteOverride;
    /// None to show at once.
    std::function<Option<float>()> shouldPlayAppearAnimationDelay;

    /// Some when the palette's entry has a material of its own.
    static Option<SpriteOverride> TypicalSpriteOverride(const TovoAnimationColorsPalette& palette,
                                                        const TovoAnimationColorsPaletteIndex& index) {
        if (palette.GetMaterialOverride(index)) {
            return Some(SpriteOverride(
                Handle<TovoAnimationColorsPalette>(const_cast<TovoAnimationColorsPalette*>(&palette)), index));
        }
        return None;
    }
};

using ColorButtonDataPtr = std::shared_ptr<const ColorButtonData>;

/// A colour swatch: its image takes the colour, or the entry's own material as a picture, and a click runs the data's
/// action.
class ColorButton : public Component {
public:
    static void describe(TypeBuilder<ColorButton>& type);

    /// Shows the data until the tracker ends.
    void Apply(const ColorButtonDataPtr& data, const ITracker& tracker);

    const Handle<UiImage>& image() const { return _image; }

private:
    Handle<UiImage> _image;
    Handle<kit::UIButton> _button;
};

} // namespace dv::game
