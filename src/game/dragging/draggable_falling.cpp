// From letting go until the object lies still.

#include "engine/collision/collider.h"
#include "engine/loop/application.h"
#include "engine/tween/tweens.h"
#include "game/dragging/drag_traits.h"
#include "game/dragging/draggable.h"
#include "game/dragging/draggable_variants.h"
#include "game/dragging/falling_draggables.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/layers.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/re_snap_union.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/surfaces/surface.h"
#include "game/surfaces/surface_interface.h"
#include "kit/transforms/placement.h"

namespace dv::game {

namespace {

/// Objects wait out here, in x and y, until their saved place is set.
constexpr float PARKING_POSITION = 10000;
/// A bounce must rise this far to make another sound.
constexpr float AUDIBLE_HEIGHT = 0.1f;
/// A thing let go this little farther off than its cord reaches was let go at its end.
constexpr float CORD_TOLERANCE = 0.001f;

const FallDownSettings& orDefault(const Handle<FallDownSettings>& settings) {
    return settings ? *settings : app().local<FallDownSettings>();
}

/// Hangs it again just where it hung on a holder that finds no room for it there now, as a wall does that was made
/// lower or narrower under it since it was hung: it hung there until it was picked up, and a load puts it back there
/// all the same, as the holder's record says. It keeps that place, as a restored thing does, since the holder's own
/// way of placing it would find none and move it elsewhere. A holder that refuses it for anything but room, or that
/// takes nothing of its kind, is left alone. True when it hangs there again.
bool hangAgainWhereItHung(const ReSnapUnion::Holder& place, InteractableObjectBaseInit& init) {
    const auto snapper = init.GetProperty<ICustomSnapper>();
    if (!snapper || !place.holder || init.wasDestroyed() || IsSnappedToSomething(init) ||
        place.holder->refusesAsCircle(init)) {
        return false;
    }
    const SnappingExts::CanSnapAnswer answer =
        SnappingExts::CanSnapSomethingOnIt(*place.holder, *snapper, {.logErrors = false});
    if (answer || !answer.resolvedPair || answer.snapCondition.which() != CanSnapCase::WillFailToSnap) {
        return false;
    }
    init.getTransform().SetPosition2D(place.position);
    place.holder->SnapSomethingOnIt(
        HolderData::CreateAndSetState(*place.holder, *snapper, init, *answer.resolvedPair, true),
        ActionApplyType::ImmediateInitialState, {});
    return IsSnappedToSomething(init);
}

/// Puts it back the way that it was attached when it was picked up. A holder that refuses it where it was let go, as a
/// wall may that has no room for it up there, is asked again with it where it hung then. True when it, or what a recipe
/// made of it, is attached again.
bool putBack(const ReSnapUnion& previous, InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs) {
    const auto isBack = [&init](const Handle<InteractableObjectBaseInit>& put) {
        return put.get() != &init || IsSnappedToSomething(init);
    };
    if (isBack(previous.Resnap(init, commonArgs, false))) {
        return true;
    }
    const ReSnapUnion::Holder* place = previous.AsHolder();
    if (!place || !place->holder || init.wasDestroyed()) {
        return false;
    }
    const Vector2 letGo = init.position2D();
    init.getTransform().SetPosition2D(place->position);
    if (isBack(previous.Resnap(init, commonArgs, false))) {
        return true;
    }
    // Refused there too, it is where the finger left it: moved only to be asked, it would hang in the air where it
    // hung, over whatever has come to hang there since.
    if (!init.wasDestroyed()) {
        init.getTransform().SetPosition2D(letGo);
    }
    return false;
}

class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : _flag(flag) { _flag = true; }
    RaisedFlag(const RaisedFlag&) = delete;
    ~RaisedFlag() { _flag = false; }

private:
    bool& _flag;
};

} // namespace

struct Draggable::Bounce {
    float previousY = 0;
    int previousDirection = 0;
    bool maySound = true;
};

bool Draggable::shouldFallDown() const {
    return !_fallSettings || _fallSettings->shouldFallDown();
}

bool Draggable::wasTakenOffASurface() const {
    return _previousSnapLocation && _previousSnapLocation->AsSurface();
}

void Draggable::Fall(const FallOptions& options) {
    InteractableObjectBaseInit& init = owner();
    if (_isAlreadyFalling) {
        Log::Error("[Draggable] Trying to start falling while already falling: " + init.name(), Handle(init));
        return;
    }
    const RaisedFlag guard(_isAlreadyFalling);
    _fallsOnItsCord = false;

    if (const Vector2 position = init.position2D(); position.x >= PARKING_POSITION && position.y >= PARKING_POSITION) {
        Log::Error(
            format(
                "[Draggable] Trying to start falling while object is in invalid position: {}. This may be caused by "
                "trying to fall an object that is not yet have it's save data position set by surface/snapperHolder!.",
                position),
            Handle(init));
        init.getTransform().SetPosition2D({});
    }
    // A group that may not lie on a surface, such as a swing or a rail of hooks taken off its wall, goes back where it
    // was taken from: landed on a floor, its floor would not take it back when the location loads again.
    if (!shouldFallDown() || !init.objectGroupAllowsToFall()) {
        stayOffTheGround(options);
        return;
    }
    if (init.doNotSort()) {
        return;
    }
    // Only tapped, it comes down where it lay, as a child who lifts a jug and puts it straight down again sees it: a
    // landing sought afresh would fit it in among what has come to lie beside it since, as the slices of a loaf cut
    // beside a jug on the table sent the jug to the table's far end at a tap.
    // The place is where it lay on that surface: a shelf that was carried off with it, or let go under the finger
    // that took it, has taken that place along, and a place kept in the world would leave it hanging in the air where
    // the shelf was.
    Option<EndInteractionData::Lay> lay;
    if (const ReSnapUnion::Surface* place = _previousSnapLocation ? _previousSnapLocation->AsSurface() : nullptr;
        place && place->surface && !place->surface->GetInit().wasDestroyed() && options.onlyTapped &&
        !init.isCharacter()) {
        const Vector2 moved = _surfaceWhenTaken ? whereItStands(*place->surface) - *_surfaceWhenTaken : Vector2(0);
        lay = EndInteractionData::Lay{place->surface, place->position + moved};
    }
    _previousSnapLocation = nullptr;
    _surfaceWhenTaken = None;
    endPickUpJobs();
    if (!_commonArgs) {
        return;
    }
    // Let go by a finger where its cord reaches, or pulled by the cord out of the hand that carried it off, it lands
    // where the cord reaches too: below where it was let go over the floor, the cord would be drawn stretched straight
    // to it. Whatever else makes it fall, as a load that puts it back where it lay, or a hand that held it beyond the
    // reach from the start, leaves it where it falls.
    const Option<float> distance = distanceFromTheCord();
    _fallsOnItsCord = distance && (options.pulledByItsCord ||
                                   (options.isUserAction && *distance <= _limitDistance->maxDistance + CORD_TOLERANCE));
    const auto fallAction = [self = Handle(this), immediately = options.immediately](Vector2 position) {
        self->_fallTweenX.kill();
        self->_fallTweenY.kill();
        const Vector2 landing = self->_fallsOnItsCord ? self->withinTheCord(position) : position;
        immediately ? self->InstantFallAction(landing) : self->FallAction(landing);
    };
    _commonArgs->sortingEventHandler->EndInteraction({.init = init,
                                                      .fallAction = fallAction,
                                                      .setSortingPosition = true,
                                                      .sortingData = init.currentSortingData(),
                                                      .ignoreCharacterSelection = options.ignoreCharacterSelection,
                                                      .includeInactiveSurfaces = options.includeInactiveSurfaces,
                                                      .preferredWorldYPosition = options.preferredWorldYPosition,
                                                      .isUserAction = options.isUserAction,
                                                      .fallsFrom = options.fallsFrom,
                                                      .fingerLetGo = options.fingerLetGo,
                                                      .tappedWhereItLay = lay});
}

Option<float> Draggable::distanceFromWhereItLay() const {
    const ReSnapUnion::Surface* place = _previousSnapLocation ? _previousSnapLocation->AsSurface() : nullptr;
    return place && place->surface ? Some(distance(owner().position2D(), place->position)) : None;
}

void Draggable::stayOffTheGround(const FallOptions& options) {
    InteractableObjectBaseInit& init = owner();
    const CommonArgs commonArgs = init.maybeCommonArgs();
    // A copy, since going back may start another pick-up.
    const std::shared_ptr<const ReSnapUnion> previous = _previousSnapLocation;
    if (!previous) {
        if (commonArgs && init.objectId().AsSpawnableObjectId() && init.holder().canBeThrownIntoTrashCan()) {
            Spawning::Destroy(init, *commonArgs->resolver, Spawning::DeletePurpose::Destroy);
        }
        return;
    }
    const auto home = init.GetProperty<ReturnToSnapperHolder>();
    const bool isWire = home && init.HasProperty<ICustomSnapper>() && init.HasProperty<IWireElement>();
    if (commonArgs && !isWire) {
        if (putBack(*previous, init, *commonArgs)) {
            return;
        }
        // Its own holder is the other place that may take it. Where it has none, or its own refuses it too, the holder
        // that it hung on takes it back where it hung after all, when room alone stood in the way.
        if (home) {
            home->Fall({.immediately = options.immediately, .isUserAction = options.isUserAction});
        }
        const ReSnapUnion::Holder* place = previous->AsHolder();
        if (!init.wasDestroyed() && !IsSnappedToSomething(init) && !(place && hangAgainWhereItHung(*place, init))) {
            Log::Error(format("[Draggable] {} may not fall, and was put back neither where it was let go nor where it "
                              "was taken from ({}): it is left loose at {}.",
                              init.name(), previous->ToString(), init.position2D()),
                       Handle(init));
        }
    } else if (home) {
        home->Fall({.immediately = options.immediately, .isUserAction = options.isUserAction});
    }
}

float Draggable::reachOfTheCord(Vector2 at, float x) const {
    if (!_fallsOnItsCord || !_limitDistance || !_limitDistance->transformToLimitDistanceFrom) {
        return x;
    }
    const Vector2 anchor = XY(_limitDistance->transformToLimitDistanceFrom->position());
    const float length = _limitDistance->maxDistance;
    const float below = at.y - anchor.y;
    const float across = std::sqrt(std::max(length * length - below * below, 0.f));
    return anchor.x + Clamp(x - anchor.x, -across, across);
}

float Draggable::slideOnTheCord(Vector2 landing, float slideEnd) const {
    const float reached = reachOfTheCord(landing, slideEnd);
    if (reached == slideEnd) {
        return slideEnd;
    }
    // A landing that the cord does not reach, as at the end of a top that ends short of its reach, stays where it is.
    return reachOfTheCord(landing, landing.x) == landing.x ? reached : landing.x;
}

Vector2 Draggable::withinTheCord(Vector2 landing) const {
    const float x = reachOfTheCord(landing, landing.x);
    if (x == landing.x) {
        return landing;
    }
    const Handle<ISurface> surface = owner().IsSnappedToSurface();
    if (!surface) {
        return {x, landing.y};
    }
    // Nor past the end of the top that it lands on, where a load would find it floating and put it back on the top.
    const float slid = Surface::SlideEndWithRoom(*surface, owner(), landing, x);
    const auto* top = dynamic_cast<const Surface*>(surface.get());
    return {top ? top->KeptOnIt(owner(), slid) : slid, landing.y};
}

void Draggable::InstantFallAction(Vector2 position) {
    SetWorldPosition2D(*draggingTransform, position);
}

void Draggable::FallAction(Vector2 position) {
    _fallTweenX = FallX(position, inertia().x);
    _fallTweenY = FallY(position);
}

void Draggable::SlideSideways(float inertiaX) {
    _fallTweenX.kill();
    _fallTweenX = FallX(fallStart(), inertiaX);
}

void Draggable::ReplaceFall(Vector2 position, float inertiaX) {
    _fallTweenX.kill();
    _fallTweenY.kill();
    _fallTweenX = FallX(position, inertiaX);
    _fallTweenY = FallY(position);
}

Tween Draggable::FallX(Vector2 position, float inertiaX) {
    app().local<FallingDraggables>().enter(*this);
    const FallDownSettings& settings = orDefault(_fallSettings);
    const Vector2 start = fallStart();
    const float push = Clamp(inertiaX, -1, 1);
    const float direction = Sign(position.x == start.x ? push : position.x - start.x);
    const float distance = glm::distance(start, position);

    float endX = position.x;
    float way = distance;
    if (direction == Sign(push)) {
        endX = Lerp(position.x + push * settings.force(), position.x + push * std::min(distance, 1.f),
                    settings.friction());
        // It slides on past its landing only as far as the surface leaves it room, as the landing was chosen to, and
        // no farther than its cord reaches.
        endX = slideOnTheCord(position, endX);
        if (const Handle<ISurface> surface = owner().IsSnappedToSurface()) {
            endX = Surface::SlideEndWithRoom(*surface, owner(), position, endX);
        }
        way = std::abs(endX - start.x);
    }
    _fallEnd.x = endX;
    const auto get = [this] { return _fallFrame.place.x; };
    const auto set = [this, position, direction](float x) { SetterX(x, position, static_cast<int>(direction)); };
    return tweenValue<float>(get, set, endX, way / settings.fallDownSpeedX())
        .ease(settings.fallDownCurveX())
        .linkTo(*this)
        .linkTo(*draggingTransform)
        .onComplete([this] { stopSliding(); });
}

void Draggable::SetterX(float x, Vector2 landing, int direction) {
    if (std::isnan(x)) {
        return;
    }
    const float currentX = _fallFrame.place.x;
    const auto hasReachedLanding = [&](float at) { return direction < 0 ? at <= landing.x : at >= landing.x; };
    if (hasReachedLanding(x) && !hasGroundUnderLeadingEdge({x, landing.y}, direction)) {
        stopSliding();
        // The edge ends the slide, but never the way to the landing, which was chosen to fit.
        if (!hasReachedLanding(currentX)) {
            _fallFrame.place.x = landing.x;
            moveAlongFall(true);
        }
        return;
    }
    if (_maybeInertiaEffectReceiver) {
        _maybeInertiaEffectReceiver->ApplyEffect({currentX - x, 0}, direction, isFlipped(), _invert);
    }
    _fallFrame.place.x = x;
    moveAlongFall(true);
}

bool Draggable::hasGroundUnderLeadingEdge(Vector2 position, int direction) const {
    const SortingData& footprint = owner().currentSortingData();
    Vector2 edge =
        position + footprint.localBottomAreaCenterOffset2D() * XY(owner().getTransform().GetWorldScaleForXFlipping());
    edge.x += static_cast<float>(direction) * footprint.collisionSize().x / 2;

    const Handle<ISurface> surface = owner().IsSnappedToSurface();
    return std::ranges::any_of(
        collisionWorld().overlapPoint(inWorldNow(edge), Layers::maskOf(Layers::SURFACE)),
        [&](const Handle<Collider>& ground) { return !surface || ground == &surface->cachedCollider(); });
}

void Draggable::stopSliding() {
    _fallTweenX.kill();
    _inertiaData.Populate({});
}

Tween Draggable::FallY(Vector2 position) {
    app().local<FallingDraggables>().enter(*this);
    const FallDownSettings& settings = orDefault(_fallSettings);
    const Vector2 start = fallStart();
    const float distance = glm::distance(start, position);
    const auto bounce = std::make_shared<Bounce>(start.y);

    _fallEnd.y = position.y;
    const auto get = [this] { return _fallFrame.place.y; };
    const auto set = [this, position, bounce](float y) { SetterY(y, position.y, *bounce); };
    const auto land = [this, position, distance, bounce] {
        if (bounce->maySound) {
            playSound(_fallOnSurfaceAudioPlayer, _fallOnSurfaceAudio);
        }
        // Where it landed is where the surface has carried the landing to.
        const Vector2 landing = inWorldNow(position);
        for (const auto& listener : owner().HasProperties<ILandingListener>()) {
            listener->Landed(landing, distance);
        }
    };
    return tweenValue<float>(get, set, position.y, distance / settings.fallDownSpeedY())
        .ease(settings.fallDownCurveY())
        .linkTo(*this)
        .linkTo(*draggingTransform)
        .onComplete(land);
}

void Draggable::SetterY(float y, float landingY, Bounce& bounce) {
    const int direction = (y > bounce.previousY) - (y < bounce.previousY);
    if (bounce.maySound && (direction == 0 || (direction == 1 && bounce.previousDirection == -1))) {
        playSound(_fallOnSurfaceAudioPlayer, _fallOnSurfaceAudio);
        bounce.maySound = false;
    }
    bounce.previousDirection = direction;
    bounce.previousY = y;
    bounce.maySound |= std::abs(landingY - y) > AUDIBLE_HEIGHT;
    _fallFrame.place.y = y;
    moveAlongFall(false);
}

Vector2 Draggable::fallStart() {
    FallFrame& frame = _fallFrame;
    if (isFalling()) {
        followParent();
        return frame.place;
    }
    Transform* parent = draggingTransform->parent();
    frame.parent = parent;
    frame.parentWas = parent ? parent->localToWorld() : Matrix4(1);
    frame.toParent = parent ? parent->worldToLocal() : Matrix4(1);
    frame.wasHandedOn = false;
    frame.place = XY(draggingTransform->position());
    return frame.place;
}

bool Draggable::hasMovedUnderFall() const {
    const FallFrame& frame = _fallFrame;
    const Transform* parent = frame.parent.get();
    if (frame.wasHandedOn) {
        return true;
    }
    if (!parent) {
        return false;
    }
    // A change of depth alone, as each sort makes, leaves the fall where it was.
    const Matrix4& now = parent->localToWorld();
    const Matrix4& was = frame.parentWas;
    return now[0] != was[0] || now[1] != was[1] || now[2] != was[2] || now[3].x != was[3].x || now[3].y != was[3].y;
}

void Draggable::followParent() {
    FallFrame& frame = _fallFrame;
    Transform* parent = draggingTransform->parent();
    if (parent == frame.parent.get()) {
        return;
    }
    // Given another parent during the fall, it goes on from where the last one had carried it, and with the new one.
    // A parent that is gone leaves it where it is now.
    const Transform* was = frame.parent.get();
    const bool wasGone = !was && !frame.parent.isEmpty();
    const bool carried = !wasGone && hasMovedUnderFall();
    const Matrix4 toWorld = was ? was->localToWorld() * frame.toParent : frame.toParent;
    frame.parent = parent;
    frame.parentWas = parent ? parent->localToWorld() : Matrix4(1);
    frame.toParent = carried ? (parent ? parent->worldToLocal() * toWorld : toWorld)
                             : (parent ? parent->worldToLocal() : Matrix4(1));
    frame.wasHandedOn = carried;
    if (wasGone) {
        frame.place = XY(draggingTransform->position());
    }
}

void Draggable::moveAlongFall(bool alongX) {
    followParent();
    if (!hasMovedUnderFall()) {
        // The world is still the one that the fall was aimed in.
        alongX ? SetX(*draggingTransform, _fallFrame.place.x) : SetY(*draggingTransform, _fallFrame.place.y);
        return;
    }
    const Vector2 local = XY(Vector3(_fallFrame.toParent * Vector4(_fallFrame.place, 0, 1)));
    if (_fallFrame.parent) {
        SetLocalPosition2D(*draggingTransform, local);
    } else {
        SetWorldPosition2D(*draggingTransform, local);
    }
}

Vector2 Draggable::inWorldNow(Vector2 place) const {
    if (!hasMovedUnderFall()) {
        return place;
    }
    const Vector3 local(_fallFrame.toParent * Vector4(place, 0, 1));
    const Transform* parent = _fallFrame.parent.get();
    return parent ? XY(parent->transformPoint(local)) : XY(local);
}

Option<Vector2> Draggable::fallEnd() const {
    if (!isFalling()) {
        return None;
    }
    // A tween that has ended, or a slide that an edge stopped, leaves that way where it is now.
    return inWorldNow({_fallTweenX.isAlive() ? _fallEnd.x : _fallFrame.place.x,
                       _fallTweenY.isAlive() ? _fallEnd.y : _fallFrame.place.y});
}

void Draggable::TryCompleteFall() {
    // Copies, since a landing may start the next fall.
    for (const Tween& tween : {_fallTweenX, _fallTweenY}) {
        tween.complete();
    }
}

} // namespace dv::game
