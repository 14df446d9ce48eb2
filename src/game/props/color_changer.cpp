/*
 * Paints sprites and renderers in one colour, with actions before and after, and lets a colour
 * source pass its colour on through snapping. ApplyColor stops the running change, waits for the
 * actions before, then starts a tween that calls show as it goes and runs the actions after on
 * completion. A colour from a save waits in the changer until PostLoadInit applies it. ColorSource
 * listens to snaps in both directions and calls ApplyColor on the object at the other end.
 */
#include "game/props/color_changer.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"

namespace dv::game {
namespace {

constexpr auto ERROR_MESSAGE = "ColorChanger has no sprites or renderers to change color for. "
                               "Please add at least one sprite renderer or renderer to the color changer.";
constexpr std::string_view COLORS = "clr";

} // namespace

void ColorChanger::describe(TypeBuilder<ColorChanger>& type) {
    type.field("_sprites", &ColorChanger::_sprites).notNull();
    type.field("_renderersToColorWithShader", &ColorChanger::_renderersToColorWithShader).notNull();
    type.field("_changeColorDuration", &ColorChanger::_changeColorDuration);
    type.field("_actionsBeforeChange", &ColorChanger::_actionsBeforeChange);
    type.field("_actionsAfterChange", &ColorChanger::_actionsAfterChange);
}

void ColorChanger::Initialize(InteractableObjectBaseInit& init) {
    for (const Handle<Renderer>& renderer : _renderersToColorWithShader) {
        // The colour is written to the renderer's own properties, so later changes leave the
        // shared material as it was, and its alpha can still be read from there.
        renderer->properties().setColor(MAIN_COLOR, renderer->sharedMaterial().color());
    }
    _actionsBeforeChange.Initialize(init);
    _actionsAfterChange.Initialize(init);
}

void ColorChanger::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Taking the colour out as it is read means that it is applied once.
    if (const Option<Color> restored = std::exchange(_waitingColor, None)) {
        ApplyColor(*restored, true, commonArgs).forget();
    }
    if (colors().empty()) {
        Log::Error(ERROR_MESSAGE, &owner());
    }
}

// ApplyColor starts its tween from the first of these, while a save stores the whole list. With
// any sprites present the renderers are not consulted. A renderer without a colour property
// answers with its material's colour.
std::vector<Color> ColorChanger::colors() const {
    if (!_sprites.empty()) {
        return ToVector(_sprites, [](const auto& sprite) { return sprite->color(); });
    }
    return ToVector(_renderersToColorWithShader, [](const Handle<Renderer>& renderer) {
        return renderer->properties().get<Color>(MAIN_COLOR).GetOrElse(renderer->sharedMaterial().color());
    });
}

void ColorChanger::show(const Color& color) const {
    for (const Handle<SpriteRenderer>& sprite : _sprites) {
        sprite->setColor(color);
    }
    for (const Handle<Renderer>& renderer : _renderersToColorWithShader) {
        // A colour with alpha 1 on a material with alpha 0.5 is set with alpha 0.5. Sprites, in
        // contrast, take the alpha of the given colour.
        renderer->properties().setColor(MAIN_COLOR, color.withAlpha(renderer->sharedMaterial().color().a));
    }
}

void ColorChanger::KillTween() {
    // Raising the count also stops a change that still waits for its actions before and so has no
    // tween to kill.
    ++_generation;
    std::exchange(_tweener, {}).kill();
}

Task<> ColorChanger::ApplyColor(Color color, bool isImmediate, TriggerActionsParams args, CancellationToken token) {
    KillTween();
    const int generation = _generation;
    const Option<Color> start = HeadOption(colors());
    if (!start) {
        Log::Error(ERROR_MESSAGE, maybeOwner());
        co_return;
    }
    // Without initialised arguments the colour is set directly, with no tween and no actions on
    // either side.
    if (!args.isInitialized) {
        show(color);
        co_return;
    }

    const InvokeOptions options{.isImmediate = isImmediate, .token = token};
    if (_actionsBeforeChange.hasActions()) {
        co_await _actionsBeforeChange.InvokeAction(owner().getTransform(), args, options);
        // Another change or a KillTween may have come during the wait. If this change took number
        // 5 and the count is now 6, it ends here and leaves the colour to the later call. The
        // owner may be gone as well, and the lines below need it.
        if (generation != _generation || !hasOwner()) {
            co_return;
        }
    }
    const Handle self(this);
    _tweener = tweenValue<Color>([start] { return *start; }, [self](Color now) { self->show(now); }, color,
                                 _changeColorDuration)
                   .linkTo(owner().sceneObject())
                   .onComplete([self, args, options] {
                       self->_actionsAfterChange.InvokeAction(self->owner().getTransform(), args, options).forget();
                   });
    // The callback holds this very tween, not the field, so cancelling an old token cannot kill a
    // newer change.
    _cancellation = token.onCancel([tween = _tweener] { tween.kill(); });
    // At once, so that a save in this frame has the colour, and a restored one never shows another first.
    if (isImmediate) {
        _tweener.complete();
    }
}

PropertySaveDataPtr ColorChanger::CreateSaveData() const {
    return makeShared<ColorChangerSaveData>(colors());
}

// Only stores the colour for PostLoadInit, which has the arguments that ApplyColor needs. An empty
// save changes nothing.
void ColorChanger::SetStateFromSave(const ColorChangerSaveData& saveData) {
    const std::size_t count = saveData.colors.size();
    if (count == 0) {
        return;
    }
    // The number of saved colours must equal the number of sprites or of renderers. Three colours
    // fit three sprites, but just the first is used, for all of them. Any other number is logged
    // and the present colour stays.
    if (count == _sprites.size() || count == _renderersToColorWithShader.size()) {
        _waitingColor = saveData.colors.front();
        return;
    }
    Log::Error(format("[ColorChanger] Save cannot be applied for sprites: [{}]  saveData.colors.Length={}, "
                      "_sprites.Length={}, _renderersToColorWithShader.Length={}",
                      MkStr(ToVector(_sprites, [](const auto& sprite) { return sprite->sceneObject().name(); }), ","),
                      count, _sprites.size(), _renderersToColorWithShader.size()));
}

ValidationErrors ColorChanger::Validate() const {
    if (_sprites.empty() && _renderersToColorWithShader.empty()) {
        return {{ERROR_MESSAGE, ErrorCategory::Critical_EmptyCollection}};
    }
    // Compares each sprite with the first one by squared distance over all four channels. A
    // difference of 0.001 in one channel gives 0.000001, which is above the threshold and is
    // reported. Missing sprites count as equal, and with no sprites at all this is not called, so
    // front() is not reached on an empty list.
    const auto differs = [this](const Handle<SpriteRenderer>& sprite) {
        if (!sprite || !_sprites.front()) {
            return false;
        }
        const Color& a = sprite->color();
        const Color& b = _sprites.front()->color();
        const Vector4 difference(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
        return glm::dot(difference, difference) >= 9.99999944e-11f;
    };
    if (std::ranges::any_of(_sprites, differs)) {
        return {{"All the colors in ColorChanger are expected to have same color by default.",
                 ErrorCategory::TodoForRelease_MightCauseVisualBugs}};
    }
    return {};
}

PropertySaveDataPtr ColorChangerSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<ColorChangerSaveData>(ToVector(obj.at(COLORS).elements(), readColor));
}

void ColorChangerSaveData::WriteToJObject(Json& obj) const {
    obj[COLORS] = Json::array(ToVector(colors, [](const Color& color) { return toJson(color); }));
}

void ColorChangerSaveData::restore(const PropertyRestore& restore) const {
    // An object that has no changer is passed over without a message.
    if (const auto changer = restore.GetProperty<ColorChanger>()) {
        changer->SetStateFromSave(*this);
    }
}

void ColorSource::describe(TypeBuilder<ColorSource>& type) {
    type.field("color", &ColorSource::_color);
    type.field("indicatorSprites", &ColorSource::_indicatorSprites).notNull();
}

void ColorSource::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    for (const Handle<SpriteRenderer>& sprite : _indicatorSprites) {
        sprite->setColor(_color);
    }
    // Colour and arguments are copied because the subscriptions outlive this call. Objects without
    // a ColorChanger are ignored.
    const auto paint = [color = _color, args = CommonArgs(commonArgs)](Handle<InteractableObjectBaseInit> object) {
        if (const auto changer = object ? object->GetProperty<ColorChanger>() : nullptr) {
            changer->ApplyColor(color, false, args).forget();
        }
    };
    const ITracker& tracker = owner().sceneObjectTracker();
    if (const auto holder = owner().GetProperty<ICustomSnapperHolder>()) {
        holder->onSnap().Subscribe(tracker,
                                   [paint](const SnappedState& state) { paint(state.holderData.snapperObject); });
    }
    if (const auto snapper = owner().GetProperty<ICustomSnapper>()) {
        snapper->snapData().Subscribe(tracker, [paint](const Option<SnapperData>& snap) {
            // An empty value means that there is no holder to paint. Nothing here turns a colour
            // back, so a painted holder keeps it after the two part.
            if (snap) {
                paint(snap->holderObject());
            }
        });
    }
}

} // namespace dv::game
