#pragma once

#include "drive/touchables.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>

namespace dv::drive {

/// The player could not do what was asked. The message says why.
class PlayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where a finger goes: a screen point (y up), or the name of an active scene object. The end of a path, such as
/// "Keypad/Delete", tells apart objects of the same name.
using Target = std::variant<std::string, Vector2>;

/// Plays the current headless application as a child would: with fingers and the back key, which enter where real
/// ones do. Each action runs the frames that it takes, and throws `PlayError` if it cannot be done.
class Player {
public:
    static constexpr int PATIENCE_FRAMES = 1800;

    /// By default every collider stands for its own object, and a finger drags the view where it touches nothing.
    explicit Player(ThingOfCollider thingOf = {}, PansAt pansAt = {});

    /// Ends early if the game quits.
    void wait(int frames);
    /// Waits until there is an active object of that name and, if it has anything touchable, a finger can reach it.
    void until(const std::string& name, int mostFrames = PATIENCE_FRAMES);
    /// For a button of the house map, which slides sideways: waits until the button is there, and slides the map
    /// until a finger can reach it, or the map's end, on a screen of any size.
    void untilOnMap(const std::string& name, int mostFrames = PATIENCE_FRAMES);

    void tap(const Target& target);
    /// For the button of a popup that may not have come: taps it once it is within reach, and waits until it has gone.
    void dismiss(const std::string& name);
    /// Holds long enough not to be taken for a tap, carries in a straight line, and rests before letting go.
    void drag(const Target& from, const Target& to);
    /// Drags the view sideways, as often as it takes, until the named object is near `x` pixels from the left, or as
    /// near as the view goes; without `x`, until it is clear of the screen's sides, or in the middle if something in
    /// front hides it there. It must then be within reach.
    void pan(const std::string& name, Option<float> x = None);
    /// Drags the view towards its left end (`towards` -1) or its right end (1): once, as far as one drag on this screen
    /// goes, or with `toEnd` as often as it takes to come to that end, where a drag moves it no further.
    void slide(int towards, bool toEnd);

    // One finger at a time, one frame each.
    void down(int finger, const Target& target);
    void move(int finger, const Target& target);
    void up(int finger);

    void back();
    /// Sends the game to the background, which takes the fingers away.
    void pause();
    void resume();
    void quit();

    /// Draws the screen as it is now into a PNG file.
    void shot(const std::filesystem::path& file);

    /// All that a finger can reach now.
    std::vector<Touchable> touchables() const;
    /// Where a finger would touch the named object; none if it is not there or is out of reach.
    Option<Vector2> reach(const std::string& name) const;
    /// The same, but for an object that is covered or off the screen its place all the same.
    Vector2 locate(const Target& target) const;
    /// Where the named object is, reachable or not; none if no active object has that name.
    Option<Vector2> place(const std::string& name) const;

private:
    Option<Vector2> reach(engine::SceneObject& object) const;
    bool isReady(engine::SceneObject& object) const;
    Vector2 touchPoint(const Target& target) const;
    /// Whether a finger that came down there, or a fingertip's breadth from there, would drag the view.
    bool isBackground(int finger, Vector2 point) const;
    /// One drag that moves the view that many pixels to the right (or left, if negative), or as far as one drag on
    /// this screen can.
    void dragView(float shift);
    /// Waits until the view, which may glide on after a drag or spring back from its end, has come to rest.
    void settleView();

    ThingOfCollider _thingOf;
    PansAt _pansAt;
};

} // namespace dv::drive
