/*
 * Supplies the parts of the element kinds that are more than a plain read and write of one
 * property: lists of targets, particle colours, animator parameters, material colours and nested
 * elements. For a kind built on ElementBase, Extract provides the start value, Lerp blends it with
 * the state's value, and Apply writes the result at each step. The nesting kind implements the
 * element interface directly and hands each call to its children.
 */
#include "kit/toggles/toggle_elements.h"

#include "core/values/unmatched_case.h"

namespace dv::kit::StateToggleElement {

void ToggleSceneObjects::Apply(const Target& objects, const bool& on) const {
    for (const Handle<SceneObject>& object : objects) {
        object->setActive(on);
    }
}

// One active object is enough to count as on, and an empty list counts as off. Applying the result
// to a mixed list would therefore switch all of its objects on, not restore the mixture.
bool ToggleSceneObjects::Extract(const Target& objects) const {
    return std::ranges::any_of(objects, [](const Handle<SceneObject>& object) { return object->isActiveSelf(); });
}

void ToggleParticlesEmissions::Apply(const Target& systems, const bool& on) const {
    for (const Handle<ParticleSystem>& system : systems) {
        ObjectProperties::emitting.set(*system, on);
    }
}

// The first system speaks for the whole list, unlike ToggleSceneObjects, which asks for any. The
// check for an empty list must come first, as front() needs an element.
bool ToggleParticlesEmissions::Extract(const Target& systems) const {
    return !systems.empty() && ObjectProperties::emitting.get(*systems.front());
}

Gradient ParticleSystemColor::LerpGradients(float percentage, const Gradient& from, const Gradient& to) {
    // Keys are blended in pairs by their place, which needs equal counts. Going from two colour
    // keys to three shows the target gradient from the first step on, even at 0.
    if (from.colorKeys().size() != to.colorKeys().size() || from.alphaKeys().size() != to.alphaKeys().size()) {
        return to;
    }
    // Starts as a copy of the target's keys; each entry is read before it is replaced.
    std::vector<Gradient::ColorKey> colors = to.colorKeys();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = {Blends::continuous(percentage, from.colorKeys()[i].color, colors[i].color),
                     Blends::continuous(percentage, from.colorKeys()[i].time, colors[i].time)};
    }
    std::vector<Gradient::AlphaKey> alphas = to.alphaKeys();
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        // Both the value and its time move. From alpha 0 at time 0.2 to alpha 1 at time 0.6, half
        // way gives alpha 0.5 at time 0.4.
        alphas[i] = {Blends::continuous(percentage, from.alphaKeys()[i].alpha, alphas[i].alpha),
                     Blends::continuous(percentage, from.alphaKeys()[i].time, alphas[i].time)};
    }
    return {std::move(colors), std::move(alphas)};
}

ColorRange ParticleSystemColor::Lerp(float percentage, const ColorRange& from, const ColorRange& to) const {
    // The target's present mode decides which fields count, not the modes of the two values. While
    // the target is in Color mode, a gradient in either value is ignored. It is read anew at each
    // step, so the target must still exist.
    const ColorRange::Mode mode = target()->start().color.mode;
    switch (mode) {
    case ColorRange::Mode::Color:
        return ColorRange::of(Blends::continuous(percentage, from.color, to.color));
    case ColorRange::Mode::Gradient:
    case ColorRange::Mode::RandomColor:
        return ColorRange::of(LerpGradients(percentage, from.gradient, to.gradient));
    case ColorRange::Mode::TwoColors:
        // In the two-sided modes `color` and `gradient` serve as the second bound, next to
        // `minColor` and `minGradient`.
        return ColorRange::between(Blends::continuous(percentage, from.minColor, to.minColor),
                                   Blends::continuous(percentage, from.color, to.color));
    case ColorRange::Mode::TwoGradients:
        return ColorRange::between(LerpGradients(percentage, from.minGradient, to.minGradient),
                                   LerpGradients(percentage, from.gradient, to.gradient));
    }
    // The switch has no default, so a compiler can warn of a mode left out. A value that matches
    // no case ends here.
    throw UnmatchedCase(mode);
}

void AnimatorParameterTarget::describe(TypeBuilder<AnimatorParameterTarget>& type) {
    type.field("animator", &AnimatorParameterTarget::animator).notNull();
    type.field("parameterName", &AnimatorParameterTarget::parameterName);
}

// Looked up by name on each call. Null means either that there is no animator or that it has no
// such parameter.
const AnimatorParameter* AnimatorParameterTarget::GetCurrentParameter() const {
    return animator ? animator->findParameter(parameterName) : nullptr;
}

ValidationErrors AnimatorParameterTarget::Validate(AnimatorParameterKind kind) const {
    const AnimatorParameter* parameter = GetCurrentParameter();
    // A missing animator is reported in this way too. It must be ruled out before `kind` is read
    // below, and it counts as less severe than a parameter of the wrong kind.
    if (!parameter) {
        return {CustomErrorWithRef(format("Parameter `{}` not found", parameterName), ObjectErrorRef{animator, ""},
                                   ErrorCategory::TodoForRelease_MightNotFullyWork)};
    }
    if (parameter->kind != kind) {
        return {CustomErrorWithRef(format("Parameter `{}` is not of type `{}`", parameterName, enumName(kind)),
                                   ObjectErrorRef{animator, ""}, ErrorCategory::Critical_BadSetup)};
    }
    return {};
}

void MaterialPropertyTarget::describe(TypeBuilder<MaterialPropertyTarget>& type) {
    type.field("spriteRenderer", &MaterialPropertyTarget::spriteRenderer).notNull();
    type.field("propertyName", &MaterialPropertyTarget::propertyName).nonEmpty();
}

void MaterialProperty::Apply(const Target& to, const Color& color) const {
    to.spriteRenderer->properties().setColor(to.propertyName, color);
}

Color MaterialProperty::Extract(const Target& from) const {
    // If no colour is stored under that name, a transition starts from clear, whatever the
    // renderer shows at the time.
    return from.spriteRenderer->properties().get<Color>(from.propertyName).GetOrElse(Color::clear());
}

void DelegateToAnotherStateToggle::describe(TypeBuilder<DelegateToAnotherStateToggle>& type) {
    type.field("_commentWhyWeNeedThis", &DelegateToAnotherStateToggle::_commentWhyWeNeedThis);
    type.field("_elements", &DelegateToAnotherStateToggle::_elements).notNull().shortForm();
}

void DelegateToAnotherStateToggle::Update(float percentage, int toIndex) {
    for (const Owned<IElementBase>& element : _elements) {
        // Percentage and index go through unchanged: the children share the outer toggle's states
        // and timing.
        element->Update(percentage, toIndex);
    }
}

void DelegateToAnotherStateToggle::RegisterTransitionStart() {
    for (const Owned<IElementBase>& element : _elements) {
        element->RegisterTransitionStart();
    }
}

Handle<Object> DelegateToAnotherStateToggle::MaybeGetObjectTarget() const {
    // Asks the first child only, whereas the toggle itself goes on until an element gives a live
    // object.
    return _elements.empty() ? Handle<Object>() : _elements.front()->MaybeGetObjectTarget();
}

void DelegateToAnotherStateToggle::bindStates(std::span<const ToggleState> states) {
    for (const Owned<IElementBase>& element : _elements) {
        // An empty slot is passed over, as in the toggle's own binding.
        if (element) {
            element->bindStates(states);
        }
    }
}

ValidationErrors DelegateToAnotherStateToggle::validateStates(std::span<const ToggleState> states) const {
    // The qualified name is needed, since the member function hides the free one. Its prefixes
    // nest: an error in a child carries the child's place here, and then this element's place in
    // the outer list.
    return StateToggleElement::validateStates(_elements, states);
}

void DelegateToAnotherStateToggle::SetValuesCount(std::span<const ToggleState> states) {
    for (const Owned<IElementBase>& element : _elements) {
        // The children need a list with at least one state, so the caller's duty not to pass an
        // empty one carries through.
        element->SetValuesCount(states);
    }
}

} // namespace dv::kit::StateToggleElement
