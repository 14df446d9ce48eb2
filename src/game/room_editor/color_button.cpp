/*
 * Dresses a swatch's image and button from shared data, tying the click and the state override to
 * the caller's tracker, while the image's colour and material stay as set until the next Apply.
 */
#include "game/room_editor/color_button_data.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/ui/ui_image.h"
#include "kit/buttons/ui_button.h"

namespace dv::game {

void ColorButton::describe(TypeBuilder<ColorButton>& type) {
    type.field("_image", &ColorButton::_image);
    type.field("_button", &ColorButton::_button);
}

void ColorButton::Apply(const ColorButtonDataPtr& data, const ITracker& tracker) {
    if (!data) {
        return;
    }
    if (_image) {
        _image->setColor(data->color);
        Handle<Material> material;
        if (data->spriteOverride && data->spriteOverride->first) {
            if (const auto own = data->spriteOverride->first->GetMaterialOverride(data->spriteOverride->second)) {
                material = *own;
                // White, so that the swatch's colour does not tint the entry's own material.
                _image->setColor(Color{1, 1, 1, 1});
            }
        }
        // Set even when empty, so that a material from earlier data does not stay on the image.
        _image->setMaterial(material);
    }
    if (_button && data->onClick) {
        _button->onClick().Subscribe(tracker, [onClick = data->onClick] { onClick(); });
    }
    if (_button && data->stateOverride) {
        _button->SetStateOverride(*data->stateOverride, true);
        // The button can be gone by the time the tracker ends, hence the check.
        tracker.Track([button = _button] {
            if (button) {
                button->RemoveStateOverride(true);
            }
        });
    }
}

} // namespace dv::game
