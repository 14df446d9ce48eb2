#include "drive/player.h"

#include "engine/collision/collider.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <set>

namespace dv::drive {

using namespace engine;

namespace {

constexpr int TAP_FRAMES = 3;
constexpr int HOLD_FRAMES = 12;
constexpr int CARRY_FRAMES = 24;
constexpr int REST_FRAMES = 18;
/// The game holds a finger that drags the view this far from the screen's sides, so the finger keeps within them.
constexpr float PAN_MARGIN = 140;

/// "Name@3" is the third of the objects of that name that a finger can reach, in reading order. It gives the name
/// and the number, or none for a plain name.
std::pair<std::string, Option<int>> countedName(const std::string& name) {
    const std::size_t at = name.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == name.size()) {
        return {name, None};
    }
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + at + 1, name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 1) {
        return {name, None};
    }
    return {name.substr(0, at), Some(number)};
}

std::vector<SceneObject*> objectsNamed(const std::string& counted, Inactive inactive = Inactive::Skip) {
    const std::string name = countedName(counted).first;
    std::vector<SceneObject*> found;
    for (const Transform* transform : app().scenes().components<Transform>(inactive)) {
        SceneObject& object = transform->sceneObject();
        if (name.ends_with(object.name()) && ("/" + object.path()).ends_with("/" + name)) {
            found.push_back(&object);
        }
    }
    return found;
}

/// A thing that the game leaves out while it is far from the view, and where it would be on the screen.
struct FarThing {
    const SceneObject* object = nullptr;
    Vector2 point;
};

/// The nearest of the things of that name that are switched off beside the screen, to its left or right. One that has
/// been seen switched off on the screen, as a cup in a shut cupboard is, stays so however the view moves: it is entered
/// into `stayOff` and left out from then on. One above or below the screen is on another floor.
Option<FarThing> farThingNamed(const std::string& name, std::set<const SceneObject*>& stayOff) {
    const auto width = static_cast<float>(screen().width());
    const auto height = static_cast<float>(screen().height());
    const auto beyond = [width](Vector2 point) { return point.x < 0 ? -point.x : point.x - width; };
    Option<FarThing> nearest;
    for (SceneObject* object : objectsNamed(name, Inactive::Include)) {
        const Option<Vector2> point = object->isActiveInHierarchy() ? None : screenPlaceOf(*object);
        if (!point || stayOff.contains(object)) {
            continue;
        }
        if (isOnScreen(*point)) {
            stayOff.insert(object);
        } else if (point->y >= 0 && point->y <= height && (!nearest || beyond(*point) < beyond(nearest->point))) {
            nearest = FarThing{object, *point};
        }
    }
    return nearest;
}

/// How far the view has moved to the right in the world, in pixels of the screen, counted from where the world's origin
/// would be in the middle of it; none while there is no camera.
Option<float> viewPlace() {
    const Handle<Camera> camera = Camera::main();
    return camera ? Some(-camera->worldToScreen(Vector3(0)).x) : None;
}

PlayError notThere(const std::string& name) {
    return PlayError(objectsNamed(name).empty()
                         ? format("There is no active object named `{}`.", name)
                         : format("`{}` is out of reach: off the screen, covered, or switched off.", name));
}

void requireRunning() {
    if (app().isQuitting()) {
        throw PlayError("The game has quit.");
    }
}

void requireInFront() {
    requireRunning();
    if (app().isPaused()) {
        throw PlayError("The game is paused.");
    }
}

void requireFinger(int finger, bool isDown) {
    requireInFront();
    if (finger < 0 || finger >= MAX_FINGERS) {
        throw PlayError(format("There is no finger {}; they run from 0 to {}.", finger, MAX_FINGERS - 1));
    }
    if (input().isPressed(finger) != isDown) {
        throw PlayError(format("Finger {} is {}.", finger, isDown ? "not down" : "down already"));
    }
}

int freeFinger() {
    int finger = 0;
    while (finger < MAX_FINGERS - 1 && input().isPressed(finger)) {
        ++finger;
    }
    return finger;
}

} // namespace

Player::Player(ThingOfCollider thingOf, PansAt pansAt) : _thingOf(std::move(thingOf)), _pansAt(std::move(pansAt)) {
    if (!_thingOf) {
        _thingOf = [](Collider& collider) { return &collider.sceneObject(); };
    }
    if (!_pansAt) {
        _pansAt = [thingOf = _thingOf](int, Vector2 point) { return isBare(point, thingOf); };
    }
}

void Player::wait(int frames) {
    for (int frame = 0; frame < frames && !app().isQuitting(); ++frame) {
        app().step();
    }
}

void Player::until(const std::string& name, int mostFrames) {
    const auto ready = [this](SceneObject* object) { return isReady(*object); };
    for (int frame = 0; std::ranges::none_of(objectsNamed(name), ready); ++frame) {
        requireRunning();
        if (frame >= mostFrames) {
            throw PlayError(format("Gave up after {} frames. {}", mostFrames, notThere(name).what()));
        }
        wait(1);
    }
}

void Player::untilOnMap(const std::string& name, int mostFrames) {
    // On the narrowest screens the farthest house is some slides away.
    constexpr int MOST_SLIDES = 8;
    // A slide that brings the button no nearer than this has met the map's end.
    constexpr float STILL = 1;
    for (int frame = 0; !place(name); ++frame) {
        requireRunning();
        if (frame >= mostFrames) {
            throw PlayError(format("Gave up after {} frames. {}", mostFrames, notThere(name).what()));
        }
        wait(1);
    }
    // The houses past the screen's edge come into view as the map slides towards them, by a finger that crosses the
    // middle of the screen, each way of it by the same share of the screen's width on every screen: 350 pixels on one
    // 1280 wide.
    const Vector2 middle = Vector2(screen().size()) / 2.f;
    const float sweep = middle.x * (350.f / 640);
    for (int slides = 0; slides < MOST_SLIDES && !reach(name); ++slides) {
        const Option<Vector2> before = place(name);
        const float towards = before && before->x < 0 ? 1.f : -1.f;
        drag(middle - Vector2(towards * sweep, 0), middle + Vector2(towards * sweep, 0));
        wait(30);
        const Option<Vector2> after = place(name);
        if (before && after && std::abs(after->x - before->x) < STILL) {
            break;
        }
    }
    until(name, mostFrames);
}

void Player::tap(const Target& target) {
    const int finger = freeFinger();
    down(finger, target);
    wait(TAP_FRAMES - 1);
    // The press alone may have sent the game away.
    input().release(finger);
    wait(1);
}

void Player::dismiss(const std::string& name) {
    if (objectsNamed(name).empty()) {
        return;
    }
    // A popup grows into place, which would take the button from under the finger.
    constexpr int OPENING_FRAMES = 30;
    until(name);
    wait(OPENING_FRAMES);
    tap(name);
    for (int frame = 0; !objectsNamed(name).empty(); ++frame) {
        if (frame >= PATIENCE_FRAMES) {
            throw PlayError(format("`{}` did not go away.", name));
        }
        wait(1);
    }
}

void Player::drag(const Target& from, const Target& to) {
    const int finger = freeFinger();
    const Vector2 start = touchPoint(from);
    const Vector2 end = locate(to);
    down(finger, start);
    wait(HOLD_FRAMES);
    for (int frame = 1; frame <= CARRY_FRAMES; ++frame) {
        move(finger, frame == CARRY_FRAMES ? end : Lerp(start, end, static_cast<float>(frame) / CARRY_FRAMES));
    }
    wait(REST_FRAMES);
    up(finger);
}

void Player::pan(const std::string& name, Option<float> x) {
    constexpr int MOST_DRAGS = 8;
    constexpr float NEAR = 6;
    // Clear of the sides, where a carried thing would drag the view along.
    constexpr float SIDE_SHARE = 0.2f;
    constexpr int SETTLE_FRAMES = 20;
    const auto width = static_cast<float>(screen().width());
    // Something in front, such as a menu along the bottom, may hide it near a side: then it goes on to the middle.
    bool towardsMiddle = false;
    Option<float> lastShift;
    std::set<const SceneObject*> stayOff;
    const SceneObject* aim = nullptr;
    for (int drags = 0;; ++drags) {
        // A thing far along the floor is switched off until the view comes near it. Each look notes those that are
        // switched off on the screen, which no pan brings out.
        const Option<FarThing> far = farThingNamed(name, stayOff);
        const Option<Vector2> inSight = place(name);
        if (!inSight && !far) {
            throw notThere(name);
        }
        const Vector2 at = inSight ? *inSight : far->point;
        // The drags so far say nothing of the way to another of that name.
        if (const SceneObject* aimed = inSight ? nullptr : far->object; aimed != aim) {
            aim = aimed;
            lastShift = None;
        }
        const float goal = x               ? *x
                           : towardsMiddle ? width / 2
                                           : Clamp(at.x, width * SIDE_SHARE, width * (1 - SIDE_SHARE));
        const float shift = goal - at.x;
        // A drag that has not brought it nearer has met the end of the view's way.
        const bool isAtEnd = lastShift && std::abs(shift) > std::abs(*lastShift) - 1;
        if (std::abs(shift) <= NEAR || isAtEnd || drags == MOST_DRAGS) {
            if (x || towardsMiddle || reach(name) || drags == MOST_DRAGS) {
                break;
            }
            towardsMiddle = true;
            lastShift = None;
            continue;
        }
        dragView(shift);
        wait(SETTLE_FRAMES);
        lastShift = shift;
    }
    if (!reach(name)) {
        throw notThere(name);
    }
}

void Player::slide(int towards, bool toEnd) {
    constexpr int MOST_DRAGS = 16;
    // A view that a whole drag moves less than this far has met its end.
    constexpr float STILL = 4;
    for (int drags = 1;; ++drags) {
        const Option<float> before = viewPlace();
        if (!before) {
            throw PlayError("There is no view to drag.");
        }
        // As long as one drag can be on this screen.
        dragView(-static_cast<float>(towards * screen().width()));
        settleView();
        const Option<float> after = viewPlace();
        if (!toEnd || !after || std::abs(*after - *before) < STILL) {
            return;
        }
        if (drags == MOST_DRAGS) {
            throw PlayError(format("The view came to no end in {} drags.", MOST_DRAGS));
        }
    }
}

void Player::settleView() {
    constexpr int MOST_FRAMES = 120;
    constexpr int STILL_FRAMES = 3;
    constexpr float STILL = 0.5f;
    Option<float> last = viewPlace();
    for (int frame = 0, still = 0; frame < MOST_FRAMES && still < STILL_FRAMES; ++frame) {
        wait(1);
        const Option<float> now = viewPlace();
        still = now && last && std::abs(*now - *last) < STILL ? still + 1 : 0;
        last = now;
    }
}

void Player::dragView(float shift) {
    requireInFront();
    const auto width = static_cast<float>(screen().width());
    const auto height = static_cast<float>(screen().height());
    const float margin = std::min(PAN_MARGIN, width / 5);
    const float length = Clamp(shift, -(width - 2 * margin), width - 2 * margin);
    const int finger = freeFinger();
    // Along the ceiling first, where hardly anything hangs, then along the floor, then anywhere between.
    std::vector<float> rows{height - 12, height - 28, 12, 28};
    constexpr int MORE_ROWS = 12;
    for (int row = 1; row < MORE_ROWS; ++row) {
        rows.push_back(height * static_cast<float>(MORE_ROWS - row) / MORE_ROWS);
    }
    constexpr float STEP = 16;
    // The longest drag has the fewest places to start from, on a narrow screen only one, which may be on something:
    // then half as long a drag, from more places, still moves the view, and a pan or a slide drags on from there.
    for (float tried = length;; tried /= 2) {
        const float first = std::max(margin, margin - tried);
        const float last = std::min(width - margin, width - margin - tried);
        for (const float y : rows) {
            for (float x = first; x <= last; x += STEP) {
                if (const Vector2 start(x, y); isBackground(finger, start)) {
                    drag(start, start + Vector2(tried, 0));
                    return;
                }
            }
        }
        if (std::abs(tried) < 2 * STEP) {
            break;
        }
    }
    throw PlayError("Nowhere on the screen does a finger come down on the background to drag the view: along every "
                    "row tried, something under it or within a fingertip of it would take it.");
}

bool Player::isBackground(int finger, Vector2 point) const {
    // A finger is not a point: one that came down at the edge of something that sways, as a character does, or
    // that grows into place, as a menu does, could find it under it a frame later.
    constexpr float FINGERTIP = 12;
    const std::array around{Vector2(0), Vector2(-FINGERTIP, 0), Vector2(FINGERTIP, 0), Vector2(0, -FINGERTIP),
                            Vector2(0, FINGERTIP)};
    return std::ranges::all_of(around, [&](Vector2 offset) {
        const Vector2 under = point + offset;
        return !isOnScreen(under) || _pansAt(finger, under);
    });
}

void Player::down(int finger, const Target& target) {
    requireFinger(finger, false);
    input().press(finger, touchPoint(target));
    wait(1);
}

void Player::move(int finger, const Target& target) {
    requireFinger(finger, true);
    input().move(finger, locate(target));
    wait(1);
}

void Player::up(int finger) {
    requireFinger(finger, true);
    input().release(finger);
    wait(1);
}

void Player::back() {
    requireInFront();
    input().pressBack();
    wait(1);
}

void Player::pause() {
    requireInFront();
    input().cancelAll();
    app().setFocused(false);
    app().setPaused(true);
}

void Player::resume() {
    requireRunning();
    if (!app().isPaused()) {
        throw PlayError("The game is not paused.");
    }
    app().setPaused(false);
    app().setFocused(true);
    wait(1);
}

void Player::quit() {
    app().quit();
}

void Player::shot(const std::filesystem::path& file) {
    renderSystem().capture().savePng(file);
}

std::vector<Touchable> Player::touchables() const {
    std::vector<Touchable> found;
    for (const Scene* scene : app().scenes().all()) {
        for (SceneObject* root : scene->rootObjects()) {
            std::ranges::copy_if(findTouchables(*root, _thingOf), std::back_inserter(found),
                                 [](const Touchable& touchable) { return touchable.point.isSome(); });
        }
    }
    return found;
}

Option<Vector2> Player::reach(SceneObject& object) const {
    const std::vector<Touchable> parts = findTouchables(object, _thingOf);
    if (parts.empty()) {
        return screenPlaceOf(object).Filter(isOnScreen);
    }
    // A character is meant before the cup in its hand.
    const auto itself = std::ranges::find(parts, Handle(object), &Touchable::object);
    const auto chosen = itself != parts.end()
                            ? itself
                            : std::ranges::find(parts, true, [](const Touchable& part) { return part.point.isSome(); });
    return chosen != parts.end() ? chosen->point : None;
}

bool Player::isReady(SceneObject& object) const {
    return reach(object) || findTouchables(object, _thingOf).empty();
}

Option<Vector2> Player::reach(const std::string& name) const {
    const Option<int> number = countedName(name).second;
    std::vector<Vector2> points;
    for (SceneObject* object : objectsNamed(name)) {
        if (const Option<Vector2> point = reach(*object)) {
            if (!number) {
                return point;
            }
            points.push_back(*point);
        }
    }
    // Row by row from the top (the screen counts from the bottom), and from the left within a row. A row is as tall
    // for the same share of a screen 720 high or taller, where a menu's things are drawn larger, so that a count
    // means the same thing there.
    const float rowHeight = std::max(24.f, static_cast<float>(screen().height()) / 30);
    std::ranges::sort(points, std::greater(), &Vector2::y);
    for (auto row = points.begin(); row != points.end();) {
        const auto next = std::ranges::find_if(
            row, points.end(), [top = row->y, rowHeight](Vector2 point) { return top - point.y >= rowHeight; });
        std::ranges::sort(row, next, {}, &Vector2::x);
        row = next;
    }
    return number && *number <= static_cast<int>(points.size()) ? Some(points[*number - 1]) : None;
}

Vector2 Player::locate(const Target& target) const {
    const auto* name = std::get_if<std::string>(&target);
    if (!name) {
        return std::get<Vector2>(target);
    }
    const Option<Vector2> point = place(*name);
    return point ? *point : throw notThere(*name);
}

Option<Vector2> Player::place(const std::string& name) const {
    Option<Vector2> point = reach(name);
    for (SceneObject* object : objectsNamed(name)) {
        point = point | screenPlaceOf(*object);
    }
    return point;
}

Vector2 Player::touchPoint(const Target& target) const {
    if (const auto* name = std::get_if<std::string>(&target)) {
        const Option<Vector2> point = reach(*name);
        return point ? *point : throw notThere(*name);
    }
    if (!isOnScreen(std::get<Vector2>(target))) {
        throw PlayError("The point is off the screen.");
    }
    return std::get<Vector2>(target);
}

} // namespace dv::drive
