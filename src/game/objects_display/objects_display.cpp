/*
 * Shows one picture out of a list and scrolls to its neighbours, going round at the ends. A scroll
 * first picks the new sprite and moves the index, which updates the counter, and then slides the
 * old picture out, swaps the sprite and slides the new one in. One renderer serves for both
 * pictures, so they are never on screen together.
 */
#include "game/objects_display/objects_display.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/label.h"

namespace dv::game {

void ObjectsDisplayCounterDisplay::describe(TypeBuilder<ObjectsDisplayCounterDisplay>& type) {
    type.field("_text", &ObjectsDisplayCounterDisplay::_text).notNull();
    type.field("_template", &ObjectsDisplayCounterDisplay::_template);
    type.field("_displayType", &ObjectsDisplayCounterDisplay::_displayType);
}

void ObjectsDisplayCounterDisplay::SetActive(bool isActive) const {
    if (_text) {
        _text->sceneObject().setActive(isActive);
    }
}

// Starts from `_template` each time, since the label's own text has lost its placeholders after
// the first call. "{0}/{1}" with 2 and 5 becomes "2/5".
void ObjectsDisplayCounterDisplay::Apply(int leftNumber, int rightNumber) const {
    if (!_text) {
        return;
    }
    std::string text = _template;
    for (const auto& [placeholder, number] : {std::pair("{0}", leftNumber), std::pair("{1}", rightNumber)}) {
        // Replaces repeated placeholders too. The search can restart from the beginning because
        // the digits put in never form a new placeholder, so the loop ends.
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder)) {
            text.replace(at, 3, std::to_string(number));
        }
    }
    _text->setText(std::move(text));
}

void ObjectsDisplay::describe(TypeBuilder<ObjectsDisplay>& type) {
    type.base<Component>();
    type.field("_leftPosition", &ObjectsDisplay::_leftPosition).notNull();
    type.field("_rightPosition", &ObjectsDisplay::_rightPosition).notNull();
    type.field("_centerPosition", &ObjectsDisplay::_centerPosition).notNull();
    type.field("_movingPart", &ObjectsDisplay::_movingPart).notNull();
    type.field("_tweenDuration", &ObjectsDisplay::_tweenDuration);
    type.field("_appearEase", &ObjectsDisplay::_appearEase);
    type.field("_disappearEase", &ObjectsDisplay::_disappearEase);
    type.field("_maybeCounterDisplay", &ObjectsDisplay::_maybeCounterDisplay);
}

ObjectsDisplayInit::ObjectsDisplayInit(ObjectsDisplay& backing, std::span<const ObjectsDisplaySpawnObject> spawnObjects,
                                       const ITracker& tracker)
    : _backing(backing) {
    // The sprites are copied out because the span need not outlive the constructor.
    for (const ObjectsDisplaySpawnObject& object : spawnObjects) {
        _sprites.push_back(object.picture);
    }
    if (!_sprites.empty()) {
        // The sprite has to be set before the position, as `PictureMiddleAt` reads the pivot from
        // the sprite now on the part. The part keeps its own z and takes x and y from the centre
        // point.
        backing._movingPart->setSprite(_sprites.front());
        Transform& moving = backing._movingPart->transform();
        moving.setPosition(PictureMiddleAt(WithZ(backing._centerPosition->position(), moving.position().z)));
    }
    if (const auto& counter = backing._maybeCounterDisplay;
        counter && counter->displayType() == ObjectsDisplay::CounterDisplay::DisplayType::SelectedAnyIndexFromTotal) {
        // The subscription lasts as long as `tracker`, which may be longer than this object or its
        // scene, so the callback holds a handle and checks it at each change.
        const Handle<ObjectsDisplayInit> self(*this);
        // Counted from 0: the first picture shows 0.
        _currentIndex.Subscribe(tracker, [self](int index) {
            if (self && self->_backing && self->_backing->_maybeCounterDisplay) {
                self->_backing->_maybeCounterDisplay->Apply(index, static_cast<int>(self->_sprites.size()));
            }
        });
        counter->SetActive(true);
    }
}

Handle<Sprite> ObjectsDisplayInit::GetNewSpriteAndUpdateIndex(bool isToTheLeft) {
    if (_sprites.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(_sprites.size());
    const int index = _currentIndex.value();
    // With three pictures, left from 0 gives 2 and right from 2 gives 0. A single picture is its
    // own neighbour, and the scroll then brings the same one back.
    const int next = isToTheLeft ? (index == 0 ? count - 1 : index - 1) : (index == count - 1 ? 0 : index + 1);
    _currentIndex.setValue(next);
    return _sprites[static_cast<std::size_t>(next)];
}

// The old picture leaves on the left and the previous one in the list comes in from the right.
Task<> ObjectsDisplayInit::ScrollToTheLeft() {
    const Handle<Sprite> sprite = GetNewSpriteAndUpdateIndex(true);
    co_await Scroll(_backing->_leftPosition->position(), _backing->_rightPosition->position(), sprite);
}

Task<> ObjectsDisplayInit::ScrollToTheRight() {
    const Handle<Sprite> sprite = GetNewSpriteAndUpdateIndex(false);
    co_await Scroll(_backing->_rightPosition->position(), _backing->_leftPosition->position(), sprite);
}

Vector3 ObjectsDisplayInit::PictureMiddleAt(Vector3 point) const {
    const SpriteRenderer& part = *_backing->_movingPart;
    if (!part.sprite()) {
        return point;
    }
    // Each object's picture has its own pivot, most at its foot, where it stands in the world: on the display it is the
    // middle of the picture that stands on the point.
    const Vector2 middle = part.sprite()->localRect().center() * Vector2(part.transform().lossyScale());
    // If the picture's middle is 0.5 above its pivot and the part's scale is 2, the pivot goes 1
    // below the point. The z is left alone.
    return point - Vector3(middle, 0);
}

// The duration applies to each half, so a whole scroll takes twice `_tweenDuration`.
Task<> ObjectsDisplayInit::Scroll(Vector3 disappearPosition, Vector3 appearPosition, Handle<Sprite> newSprite) {
    Transform& moving = _backing->_movingPart->transform();
    co_await tweenPosition(moving, PictureMiddleAt(disappearPosition), _backing->_tweenDuration)
        .ease(_backing->_disappearEase)
        .finished();
    // The scene may have gone while the tween ran. `moving` belongs to the moving part, so it must
    // not be touched before this check.
    if (!_backing || !_backing->_movingPart) {
        co_return;
    }
    // Swapped while the part stands at the disappearing position, and before the next two lines,
    // whose offsets depend on the new sprite's pivot.
    _backing->_movingPart->setSprite(newSprite);
    moving.setPosition(PictureMiddleAt(appearPosition));
    co_await tweenPosition(moving, PictureMiddleAt(_backing->_centerPosition->position()), _backing->_tweenDuration)
        .ease(_backing->_appearEase)
        .finished();
}

} // namespace dv::game
