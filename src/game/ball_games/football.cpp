/*
 * Rolls a ball over its playing field and turns pushes and collisions into motion.
 * `OnEnterInteractionZone` starts a kick or a bounce, `Update` uses up the speed step by step, and
 * `moveTo` places the ball, for the tween of `TweenToPosition` as well. A new direction goes
 * through `_direction`, whose subscription from `PostLoad` cuts the speed and plays the bounce
 * sound. `_isSnappedToPlayingField` gates the rolling: a surface of the right type sets it and a
 * pick-up clears it. After each step `_onMovementUpdate` hands the ball to its watchers, who can
 * read `rectMin` and `rectMax`.
 */
#include "game/ball_games/football.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/dragging/draggable.h"
#include "game/dragging/hand_held.h"
#include "game/objects/init_parameters.h"
#include "game/objects/type_assets.h"
#include "game/snapping/snapper.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/states/object_state_controller.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/weighable.h"
#include "game/zones/zone_entering.h"
#include "kit/effects/renderers.h"

namespace dv::game {
namespace {

constexpr float TINY_LENGTH = 1e-5f;

/// The normal of the side that a ball travelling that way meets first.
Vector2 GetArbitraryNormal(Vector2 direction) {
    float angle = glm::degrees(std::atan2(direction.y, direction.x));
    // `atan2` gives -180 to 180 degrees; the shift to 0 to 360 lets the ranges below be plain
    // comparisons.
    if (angle < 0) {
        angle += 360;
    }
    // Each side covers a quarter turn round its axis. Direction (0.6, 0.8) is at about 53 degrees,
    // so the ball is taken to hit something above it, whose normal points down. The last return
    // covers the rest, from 315 up through 0 to below 45.
    if (angle >= 45 && angle < 135) {
        return {0, -1};
    }
    if (angle >= 135 && angle < 225) {
        return {1, 0};
    }
    if (angle >= 225 && angle < 315) {
        return {0, 1};
    }
    return {-1, 0};
}

int signOfDotWithLeft(Vector2 direction, bool zeroGivesZero) {
    const float product = glm::dot(direction, Vector2(-1, 0));
    if (product > 0) {
        return 1;
    }
    if (product < 0) {
        return -1;
    }
    // Straight up, straight down or no movement: a rolling ball counts as going right, while a
    // tween asks for 0.
    return zeroGivesZero ? 0 : -1;
}

} // namespace

void Football::describe(TypeBuilder<Football>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &Football::_properties).notNull();
    type.field("_spriteRenderer", &Football::_spriteRenderer).notNull();
    type.field("_minSpeed", &Football::_minSpeed);
    type.field("_maxSpeed", &Football::_maxSpeed);
    type.field("_bounciness", &Football::_bounciness);
    type.field("_friction", &Football::_friction);
    type.field("_bounceAudio", &Football::_bounceAudio);
    type.field("_surfaceType", &Football::_surfaceType).notNull();
    type.field("_inertiaEffectReceiver", &Football::_inertiaEffectReceiver);
    type.field("_specificFootballZones", &Football::_specificFootballZones);
}

Football::Football() {
    // `draggable()`, `zone()` and `GetWeight()` dereference what they find in this list without a
    // check, so it must keep a `Draggable`, an `InteractionZone` and something weighable.
    _properties.push_back(makeOwned<Draggable>());
    _properties.push_back(makeOwned<Snapper>());
    _properties.push_back(makeOwned<HandHeld>());
    _properties.push_back(makeOwned<InteractionZone>());
    _properties.push_back(makeOwned<ZoneEntering>());
    _properties.push_back(makeOwned<ObjectStateController>());
    _properties.push_back(makeOwned<Weighable>(1.f));
}

Owned<InteractableObjectBaseInit> Football::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<FootballInit>(*this, args);
}

FootballInit::FootballInit(Football& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing), _direction(Vector2{}) {
    useProperties(backing.properties(), *this);
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void FootballInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    _sortingEventHandler = commonArgs.sortingEventHandler;
    const Handle<FootballInit> self(*this);
    // Skips the first emit, since the starting value is no bounce and must neither cut the speed
    // nor make a sound.
    _direction.SubscribeWithoutEmit(sceneObjectTracker(), [self](Vector2 direction) {
        if (self) {
            self->onDirectionChanged(direction);
        }
    });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

Draggable& FootballInit::draggable() const {
    return *game::GetProperty<Draggable>(_backing->properties());
}

Transform& FootballInit::GetTransform() const {
    return draggable().GetTransform();
}

IDraggable& FootballInit::forwardedDraggable() const {
    return draggable();
}

InteractionZone& FootballInit::zone() const {
    return *game::GetProperty<InteractionZone>(_backing->properties());
}

float FootballInit::GetWeight() const {
    return game::GetProperty<IWeighable>(_backing->properties())->GetWeight();
}

SpriteRenderer& FootballInit::spriteRenderer() const {
    return *_backing->_spriteRenderer;
}

bool FootballInit::TryToPickUp(const PickUp& pickUp) {
    // The ball stops and leaves the field before it is picked up, so `Update` does not roll it in
    // the hand. Only a snap to a matching surface makes it playable again.
    Stop();
    _isSnappedToPlayingField = false;
    PickUp own = pickUp;
    own.emitPickUpEvent = true;
    own.playPickUpSound = true;
    own.shouldBlockClickable = false;
    return draggable().TryToPickUp(own);
}

bool FootballInit::IsPlayable() const {
    return draggable().IsInteractable() && _isSnappedToPlayingField;
}

bool FootballInit::IsSurfaceOfRequiredType(const ISurface& surface) const {
    return surface.getSurfaceTypes().contains(_backing->_surfaceType);
}

void FootballInit::SnapToSurface_FromSurfaceOnly(Handle<ISurface> surface) {
    InteractableObjectBaseInit::SnapToSurface_FromSurfaceOnly(surface);
    if (surface && IsSurfaceOfRequiredType(*surface)) {
        _isSnappedToPlayingField = true;
    }
}

void FootballInit::playBounce() {
    if (!_bounceAudioPlayer) {
        _bounceAudioPlayer =
            Some(_backing->_bounceAudio ? audio().CreateAudio(transform(), *_backing->_bounceAudio) : AudioTrack());
    }
    if (const AudioTrack& track = *_bounceAudioPlayer) {
        track->PlayOnce().forget();
    }
}

void FootballInit::onDirectionChanged(Vector2 direction) {
    _xDirectionSign = signOfDotWithLeft(direction, false);
    // Friction aside, a factor of 0.8 turns a speed of 5 into 4 after one bounce and 3.2 after
    // two.
    _speed *= _backing->_bounciness;
    playBounce();
}

void FootballInit::SetDirectionAndSpeed(Vector2 dir, float normalizedSpeed) {
    // The direction comes first: its subscription cuts `_speed`, and the next line then overwrites
    // that with the full speed of the kick. With limits 2 and 5, a value of 0.5 gives 3.5.
    _direction.setValue(glm::length(dir) <= TINY_LENGTH ? Vector2{} : glm::normalize(dir));
    _speed = _backing->_minSpeed + Clamp(normalizedSpeed, 0, 1) * (_backing->_maxSpeed - _backing->_minSpeed);
}

void FootballInit::Stop() {
    _speed = 0;
    // A tween left running would go on moving the ball.
    if (movementTween) {
        movementTween->kill();
        movementTween = None;
    }
}

void FootballInit::moveTo(Vector2 position, Vector2 step) {
    _backing->_inertiaEffectReceiver.ApplyEffect(step, _xDirectionSign, true, false);
    Transform& tr = transform();
    tr.setPosition(Vector3(position, tr.position().z));
    const Vector3 flip = getTransform().GetScaleForXFlipping();
    const Vector2 offset = localOffsetForSorting() * Vector2(flip.x, flip.y);
    // The sorting position is local to the parent, or in world space without one.
    if (Transform* parent = tr.parent()) {
        SetLocalSortingPosition(
            SortingPosition(XY(parent->inverseTransformPoint(Vector3(position + offset, 0))), *parent));
    } else {
        SetLocalSortingPosition(SortingPosition(position + offset, {}));
    }
    if (clocks().frame() % 3 == 0 && _sortingEventHandler) {
        _sortingEventHandler->Sort();
    }
}

void FootballInit::Update() {
    if (!getTransform().sceneObject().isActiveInHierarchy() || _speed <= 0 || !IsPlayable()) {
        return;
    }
    const float dt = clocks().deltaTime();
    _speed -= dt * _backing->_friction;

    const Vector2 p = getTransform().position2D();
    const Vector2 d = _direction.value();
    const float width = currentSortingData().collisionSize().x;
    const Vector3 flip = getTransform().GetScaleForXFlipping();
    const Vector2 offset = localOffsetForSorting() * Vector2(flip.x, flip.y);
    // Leads from the centre to the trailing edge: the sign is -1 when rolling right, so the half
    // width is taken to the left.
    const float halfEdge = width * static_cast<float>(_xDirectionSign) * 0.5f;

    rectMin = p + offset;
    rectMin.x += halfEdge;
    const Vector2 delta = d * _speed * dt;
    moveTo(p + delta, delta);
    // The ball already stands at `p + delta`, so twice the step looks one further ahead. At x 0,
    // with width 1, no offset and a step of 0.1 to the right, x runs from -0.5 to 0.7; to the
    // left, from 0.5 to -0.7.
    rectMax = p + 2.f * delta + offset;
    rectMax.x -= halfEdge;

    // Comes last, because `CheckWallBounce` reads both corners.
    _onMovementUpdate.Push(Handle<FootballInit>(*this));
}

void FootballInit::OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                          Handle<TriggerForwarder> zoneTrigger) {
    // The zone hears of every entry first, even those that the tests below drop as neither kick
    // nor bounce.
    zone().OnEnterInteractionZone(interactingInit, zoneTrigger);
    if (!interactingInit) {
        return;
    }
    const Handle<IDraggable> entering = interactingInit->GetProperty<IDraggable>();
    if (!entering) {
        return;
    }
    if (const Handle<ISurface> surface = interactingInit->IsSnappedToSurface();
        surface && !IsSurfaceOfRequiredType(*surface)) {
        return;
    }
    if (const Handle<ICustomSnapper> snapper = interactingInit->GetProperty<ICustomSnapper>();
        snapper && snapper->IsSnapped()) {
        return;
    }

    Handle<IDraggable> kicker;
    if (entering->IsDragged()) {
        kicker = entering;
    } else if (const Handle<IHandHeld> held = interactingInit->GetProperty<IHandHeld>()) {
        // A thing held by a dragged character kicks as well, with the character's inertia.
        if (const auto hand = held->IsHandHeldSnapped(); hand && hand->character) {
            const Handle<IDraggable> carrier = hand->init().GetProperty<IDraggable>();
            if (carrier && carrier->IsDragged()) {
                kicker = carrier;
            }
        }
    }

    if (kicker) {
        const Vector2 inertia = kicker->inertia();
        if (IsPlayable()) {
            // An inertia of length 0.25 gives 0.5, halfway between the speed limits; from 0.5 on,
            // the clamp keeps the kick at the fastest.
            SetDirectionAndSpeed(inertia, 2 * glm::length(inertia));
        } else if (!_isSnappedToPlayingField && IsSnappedToSurface() && draggable().IsInteractable()) {
            // On a surface that is no playing field the ball does not roll but slides to the side
            // it was pushed.
            draggable().SlideSideways(2 * Sign(inertia.x));
            playBounce();
        }
        return;
    }
    if (_speed > 0 && IsPlayable()) {
        const Vector2 d = _direction.value();
        const Vector2 n = GetArbitraryNormal(d);
        // For direction (0.6, 0.8) the normal is (0, -1), the product -0.8 and the new direction
        // (0.6, -0.8).
        _direction.setValue(d - 2 * glm::dot(d, n) * n);
    }
}

Option<Tween> FootballInit::TweenToPosition(Vector2 targetPosition, float duration) {
    const Vector2 start = getTransform().position2D();
    _xDirectionSign = signOfDotWithLeft(targetPosition - start, true);
    const Handle<FootballInit> self(*this);
    // Shared, so that copies of the setter agree on where the last call left the ball; the
    // difference is the step that drives the spin.
    const auto last = std::make_shared<Vector2>(start);
    const auto get = [self] { return self ? self->getTransform().position2D() : Vector2{}; };
    const auto set = [self, last](Vector2 position) {
        if (!self) {
            return;
        }
        const Vector2 step = position - *last;
        *last = position;
        self->moveTo(position, step);
    };
    Tween tween = tweenValue<Vector2>(get, set, targetPosition, duration)
                      .ease(EaseKind::InOutQuad)
                      .linkTo(sceneObject())
                      .linkTo(*this);
    // Kept so that `Stop` can end it, as a pick-up does.
    movementTween = Some(tween);
    return movementTween;
}

Task<> FootballInit::FadeVisualsAlphaTo(float targetAlpha, float duration) {
    const Handle<SpriteRenderer> renderer = _backing->_spriteRenderer;
    const auto get = [renderer] { return renderer ? renderer->color().a : 0.f; };
    const auto set = [renderer](float alpha) {
        if (renderer) {
            ChangeAlpha(*renderer, alpha);
        }
    };
    const Tween fade = tweenValue<float>(get, set, targetAlpha, duration).linkTo(*renderer);
    co_await fade.finished();
}

SaveDataPtr FootballInit::CreateSaveData() const {
    // Speed and direction are not added, so a loaded ball lies still.
    return makeShared<FootballSaveData>(BaseSaveData::of(*this));
}

SaveDataPtr FootballSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<FootballSaveData>(BaseSaveData::ReadFromJObject(obj));
}

SaveDataPtr FootballSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<FootballSaveData>(baseSaveData.MapReferencedObjectIds(mapper));
}

void FootballSaveData::restore(const RestoreArgs& args) const {
    if (expect<FootballInit>(args.init, "Football")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
    }
}

} // namespace dv::game
