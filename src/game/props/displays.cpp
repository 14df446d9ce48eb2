/*
 * Drives three displays: sprite overlays copied from a template, a number of one or two digits,
 * and a line drawn through transforms. Overlays and number save what they show and restore it
 * through AddOverlay and SetNumber, so the limit and the choice of digits apply to loaded values
 * too. The line has nothing to save, as Update copies its points afresh from the transforms.
 */
#include "game/props/displays.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/property_restore.h"

namespace dv::game {

void OverlaySprites::describe(TypeBuilder<OverlaySprites>& type) {
    type.field("_rules", &OverlaySprites::_rules);
    type.field("_template", &OverlaySprites::_template).notNull();
    type.field("_limitCount", &OverlaySprites::_limitCount);
}

void OverlaySprites::Initialize(InteractableObjectBaseInit& init) {
    // The template is only a pattern to copy and stays hidden. AddOverlay switches on each copy it
    // makes.
    _template->sceneObject().setActive(false);
}

void OverlaySprites::AddOverlay(Handle<Sprite> sprite) {
    // A sprite that already shows is not added again and keeps its place in the queue, so adding
    // it twice does not make it newer.
    if (std::ranges::any_of(_appliedOverlays, [&](const auto& overlay) { return overlay->sprite() == sprite; })) {
        return;
    }
    SpriteRenderer& overlay = instantiate(*_template, {.parent = _template->sceneObject().parent()});
    overlay.setSprite(sprite);
    overlay.sceneObject().setActive(true);
    _appliedOverlays.emplace_back(overlay);
    // The limit counts the new one too, so that no more than the limit ever show.
    while (_limitCount && std::ssize(_appliedOverlays) > std::max(*_limitCount, 0)) {
        _appliedOverlays.front()->sceneObject().destroy();
        _appliedOverlays.pop_front();
    }
}

PropertySaveDataPtr OverlaySprites::CreateSaveData() const {
    std::vector<InteractableObjectHolderRef> keys;
    for (const Handle<SpriteRenderer>& overlay : _appliedOverlays) {
        // Overlays are saved by rule key, oldest first. If several rules share a sprite, the first
        // one's key is used, and a sprite that no rule names is left out of the save.
        for (const auto& [key, sprite] : _rules) {
            if (sprite == overlay->sprite()) {
                keys.push_back(key);
                break;
            }
        }
    }
    return makeShared<OverlaySpritesSaveData>(std::move(keys));
}

PropertySaveDataPtr OverlaySpritesSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<OverlaySpritesSaveData>(ToVector(obj.at("arr").elements(), [](const Json& key) {
        return InteractableObjectHolderRef(key.at("address").asString(),
                                           static_cast<ObjectIdType>(key.at("refAddressType").asInt()));
    }));
}

void OverlaySpritesSaveData::WriteToJObject(Json& obj) const {
    obj["arr"] = Json::array(ToVector(overlays, [](const InteractableObjectHolderRef& key) {
        return Json::object({{"address", key.address()}, {"refAddressType", static_cast<int>(key.refAddressType())}});
    }));
}

void OverlaySpritesSaveData::restore(const PropertyRestore& restore) const {
    if (const auto property = restore.GetPropertyOrLog<OverlaySprites>()) {
        // Going through the saved keys on the outside keeps their order, so the same overlay is
        // the oldest after loading. Keys that no longer match a rule are dropped.
        for (const InteractableObjectHolderRef& saved : overlays) {
            for (const auto& [key, sprite] : property->objectsFilter()) {
                if (key == saved) {
                    property->AddOverlay(sprite);
                }
            }
        }
    }
}

void DisplayedNumber::describe(TypeBuilder<DisplayedNumber>& type) {
    type.field("_singleDigit", &DisplayedNumber::_singleDigit).notNull();
    type.field("_doubleDigit1", &DisplayedNumber::_doubleDigit1).notNull();
    type.field("_doubleDigit2", &DisplayedNumber::_doubleDigit2).notNull();
    type.field("_digitSpriteNumbers", &DisplayedNumber::_digitSpriteNumbers).notNull();
}

void DisplayedNumber::SetNumber(int number) {
    // Only the last two digits are shown and remembered: 347 becomes 47, shown as 4 and 7, while
    // 105 becomes 5 and uses the single digit.
    const int n = number % 100;
    // The single renderer and the pair are switched in opposition, so a change from 9 to 10 hides
    // the one and shows the other two.
    _singleDigit->sceneObject().setActive(n < 10);
    _doubleDigit1->sceneObject().setActive(n > 9);
    _doubleDigit2->sceneObject().setActive(n > 9);
    if (n < 10) {
        showDigit(*_singleDigit, n);
    } else {
        showDigit(*_doubleDigit1, n / 10);
        showDigit(*_doubleDigit2, n % 10);
    }
    _number = n;
}

void DisplayedNumber::showDigit(SpriteRenderer& renderer, int digit) const {
    // The digit is an index into the sprite list, so the sprites must be in order from 0 to 9. A
    // digit outside the list is logged and the renderer keeps its former sprite.
    if (digit >= 0 && digit < std::ssize(_digitSpriteNumbers)) {
        renderer.setSprite(_digitSpriteNumbers[digit]);
    } else {
        Log::Error(format("Digit sprite pack does not contain sprite for number {}. Total sprites: {}", digit,
                          _digitSpriteNumbers.size()),
                   &renderer);
    }
}

PropertySaveDataPtr DisplayedNumber::CreateSaveData() const {
    // A display that was never set saves NO_NUMBER, which restore skips, so it stays unset after
    // loading instead of showing a number.
    return makeShared<DisplayedNumberSaveData>(_number.GetOrElse(DisplayedNumberSaveData::NO_NUMBER));
}

ValidationErrors DisplayedNumber::Validate() const {
    if (_digitSpriteNumbers.size() == 10) {
        return {};
    }
    return {{"This component should contain 10 digits from 0 to 9", ErrorCategory::Critical_BadSetup}};
}

PropertySaveDataPtr DisplayedNumberSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<DisplayedNumberSaveData>(obj.at("n").asInt());
}

void DisplayedNumberSaveData::WriteToJObject(Json& obj) const {
    obj["n"] = number;
}

void DisplayedNumberSaveData::restore(const PropertyRestore& restore) const {
    if (const auto property = restore.GetProperty<DisplayedNumber>(); property && number != NO_NUMBER) {
        property->SetNumber(number);
    }
}

void LineRendererFromTransforms::describe(TypeBuilder<LineRendererFromTransforms>& type) {
    type.field("_points", &LineRendererFromTransforms::_points).notNull();
    type.field("_renderer", &LineRendererFromTransforms::_renderer).notNull();
}

void LineRendererFromTransforms::Update() {
    if (_renderer->sceneObject().isActiveInHierarchy()) {
        // Stops at the shorter of the two lists: with four transforms and three line points, the
        // fourth transform is ignored. The line's point count is not changed here.
        for (std::size_t i = 0; i < std::min(_points.size(), _renderer->points().size()); ++i) {
            _renderer->setPoint(i, _points[i]->position());
        }
    }
}

} // namespace dv::game
