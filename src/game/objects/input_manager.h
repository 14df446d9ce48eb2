#pragma once

#include "core/collections/ordered_map.h"
#include "core/reactive/ref.h"
#include "core/reactive/subject.h"
#include "game/forward.h"

namespace dv::game {

/// The line of sight through a point of the screen.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
};

/// Where a finger is, on the screen and in the world.
struct TouchPositions {
    /// Pixels, y up.
    Vector3 mousePosition;
    Vector3 worldPosition;
    Ray ray;

    static TouchPositions fromScreen(const Camera& camera, Vector2 screenPosition);
    static TouchPositions fromWorld(const Camera& camera, Vector2 worldPosition);
};

struct FingerEvent {
    int fingerId = 0;
    TouchPositions positions;
};

/// What an object that follows a finger needs to know.
class IInputManager {
public:
    virtual ~IInputManager() = default;

    virtual Observable<FingerEvent> touchUp() const = 0;
    /// Every frame, also for a finger that rests.
    virtual Observable<FingerEvent> touchHeld() const = 0;
};

/// Turns the frame's fingers into events with world positions. A held finger is kept away from the sides of the screen,
/// so that what it drags stays in sight; touching down and lifting are reported where they happen.
class InputManager final : public Object, public IInputManager {
public:
    /// Kept free at the left and right sides, in the pixels of a screen `HUD_HEIGHT` tall. It grows with the screen's
    /// height as the HUD's buttons do: in bare pixels a finger on a taller screen, as one of 2520 by 1080, carried a
    /// thing in under the drawer's button in the corner, where at a floor's end nothing could be reached any more.
    static constexpr float SCREEN_EDGE_DRAG_OFFSET = 120;
    /// The height that the HUD's buttons are laid out for.
    static constexpr float HUD_HEIGHT = 720;
    /// The pixels kept free at either side of this screen.
    static float ScreenEdgeDragOffset();

    /// The two flags free the right and the left edge, where the room editor then has something to drop on.
    InputManager(Camera& gameCamera, IVal<bool> roomEditorRightSideExpandedAndActive,
                 IVal<bool> roomEditorTrashCanActive);

    /// Its owner calls this once a frame; the events fire inside it.
    void Update();

    Observable<FingerEvent> touchDown() const { return _touchDown; }
    Observable<FingerEvent> touchUp() const override { return _touchUp; }
    Observable<FingerEvent> touchHeld() const override { return _touchHeld; }

    /// The fingers that are down. One is entered after its event has fired, and taken out before.
    const OrderedMap<int, TouchPositions>& touchDictionary() const { return _touchDictionary; }
    int GetTouchCount() const { return static_cast<int>(_touchDictionary.size()); }
    TouchPositions CreatePositions(Vector2 screenPosition) const;
    /// Where a finger held at that point is reported: away from the sides, as the held events have it.
    TouchPositions HeldPositions(Vector2 screenPosition) const;
    /// Whether a held finger may go right to the left side, as it may on its way to the room editor's bin.
    bool leftSideIsFree() const { return _roomEditorTrashCanActive.value(); }
    /// Where a finger held at that point would be reported with the left side kept free, as it is in play.
    TouchPositions HeldPositionsInPlay(Vector2 screenPosition) const;

private:
    TouchPositions heldPositions(Vector2 screenPosition, bool leftSideFree) const;

    Handle<Camera> _cachedCamera;
    IVal<bool> _roomEditorRightSideExpandedAndActive;
    IVal<bool> _roomEditorTrashCanActive;
    OrderedMap<int, TouchPositions> _touchDictionary;
    Subject2<FingerEvent> _touchDown;
    Subject2<FingerEvent> _touchUp;
    Subject2<FingerEvent> _touchHeld;
};

} // namespace dv::game
