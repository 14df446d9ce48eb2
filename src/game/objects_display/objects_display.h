#pragma once

#include "core/async/task.h"
#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "engine/tween/easing.h"

namespace dv::engine {
class Label;
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class ObjectsDisplayInit;

/// One thing that a display can show: its template, and its picture.
struct ObjectsDisplaySpawnObject {
    std::string templateAddress;
    Handle<Sprite> picture;
};

/// The position of the middle picture among all, as a text.
class ObjectsDisplayCounterDisplay {
public:
    enum class DisplayType { SelectedAnyIndexFromTotal = 0 };
    static void describe(TypeBuilder<ObjectsDisplayCounterDisplay>& type);

    void SetActive(bool isActive) const;
    /// The template with the two numbers in place of {0} and {1}.
    void Apply(int leftNumber, int rightNumber) const;
    DisplayType displayType() const { return _displayType; }

private:
    Handle<Label> _text;
    std::string _template = "{0}/{1}";
    DisplayType _displayType = DisplayType::SelectedAnyIndexFromTotal;
};

/// A small carousel of pictures: scrolling slides the one in the middle out to a side and the next one in from the
/// other. A counter can show which of them is in the middle. Whoever owns the list makes the runtime and scrolls it.
class ObjectsDisplay final : public Component {
public:
    using Init = ObjectsDisplayInit;
    static constexpr std::string_view TWEEN_DETAILS = "Tween details";

    using CounterDisplay = ObjectsDisplayCounterDisplay;

    static void describe(TypeBuilder<ObjectsDisplay>& type);

    SpriteRenderer& movingPart() const { return *_movingPart; }

private:
    friend class ObjectsDisplayInit;

    Handle<Transform> _leftPosition;
    Handle<Transform> _rightPosition;
    Handle<Transform> _centerPosition;
    Handle<SpriteRenderer> _movingPart;
    /// Seconds of each half of a scroll.
    float _tweenDuration = 0.2f;
    EaseKind _appearEase = EaseKind::InQuad;
    EaseKind _disappearEase = EaseKind::InQuad;
    Option<CounterDisplay> _maybeCounterDisplay;
};

class ObjectsDisplayInit final : public Object {
public:
    ObjectsDisplayInit(ObjectsDisplay& backing, std::span<const ObjectsDisplaySpawnObject> spawnObjects,
                       const ITracker& tracker);

    /// Each finishes when the new picture has arrived in the middle. The index moves at once.
    Task<> ScrollToTheLeft();
    Task<> ScrollToTheRight();
    Task<> Scroll(Vector3 disappearPosition, Vector3 appearPosition, Handle<Sprite> newSprite);
    /// Where the moving part stands so that the middle of its picture lies on `point`.
    Vector3 PictureMiddleAt(Vector3 point) const;
    Handle<Sprite> GetNewSpriteAndUpdateIndex(bool isToTheLeft);

    RxVal<int> currentIndex() const { return _currentIndex; }

private:
    Handle<ObjectsDisplay> _backing;
    std::vector<Handle<Sprite>> _sprites;
    RxRef<int> _currentIndex{0};
};

} // namespace dv::game
