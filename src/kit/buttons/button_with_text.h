#pragma once

#include "engine/scene/component.h"

namespace dv::engine {
class Label;
class UiImage;
} // namespace dv::engine

namespace dv::kit {

class UIButton;

/// Lets one reference reach a button and its label.
class UIButtonWithText : public Component {
public:
    static void describe(TypeBuilder<UIButtonWithText>& type);

    const Handle<UIButton>& button() const { return _button; }
    const Handle<Label>& text() const { return _text; }

private:
    Handle<UIButton> _button;
    Handle<Label> _text;
};

/// The same with the button's picture.
class UIButtonWithTextAndImage final : public UIButtonWithText {
public:
    static void describe(TypeBuilder<UIButtonWithTextAndImage>& type);

    const Handle<UiImage>& image() const { return _image; }

private:
    Handle<UiImage> _image;
};

} // namespace dv::kit
