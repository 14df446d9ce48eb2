/*
 * Runs two kinds of ball table on one pattern: a ball's movement leads to CheckWallBounce, and
 * ResetBall starts a coroutine that blocks dragging, shows the goal, counts the point and puts the
 * ball back. The field resolves a fixed list of balls in PostLoad, while the foosball table
 * watches a ball that lies on its surface and keeps it with its subscription in
 * _maybeFootballData. The coroutines last many frames, so they check the ball again after waiting.
 * Dragging is blocked and freed with the same key.
 */
#include "game/ball_games/football_field.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/animation/clip_player.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/ball_games/football.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/surfaces/surface.h"
#include "kit/effects/renderers.h"

namespace dv::game {
namespace {

constexpr float SHRUNK_SCALE = 0.6f;
constexpr float UNBLOCK_DELAY = 0.1f;
// For one unit along negative y the serve goes 0.1 along positive x, so it is slightly slanted.
const Vector2 SERVE_DIRECTION{0.1f, -1};
constexpr float SERVE_SPEED = 0.25f;

// Returns once the tween has finished, or at once without a renderer. The handle is taken by value
// because the coroutine goes on after the caller's expression has ended, and both lambdas test it
// again since the renderer may go away in between.
Task<> fadeAlpha(Handle<SpriteRenderer> renderer, float alpha, float duration) {
    if (!renderer) {
        co_return;
    }
    const auto get = [renderer] { return renderer ? renderer->color().a : 0.f; };
    const auto set = [renderer](float value) {
        if (renderer) {
            ChangeAlpha(*renderer, value);
        }
    };
    co_await tweenValue<float>(get, set, alpha, duration).linkTo(*renderer).finished();
}

/// Up in the first half, and down again in the second.
Task<> flash(Handle<SpriteRenderer> renderer, float duration) {
    // With a duration of 1 each fade takes 0.5, and the second waits for the first. Without a
    // renderer both return at once, so a reset simply goes on.
    co_await fadeAlpha(renderer, 1, duration / 2);
    co_await fadeAlpha(renderer, 0, duration / 2);
}

// Changes the alpha alone, which is what flash later raises from 0 and brings back to 0.
void hide(const Handle<SpriteRenderer>& renderer) {
    if (renderer) {
        ChangeAlpha(*renderer, 0);
    }
}

} // namespace

// The two references marked notNull are dereferenced without a check later on. Entries of the ball
// and animation lists may be empty, as the loops over them skip those.
void FootballGameController::describe(TypeBuilder<FootballGameController>& type) {
    type.base<BallGameController>();
    type.field("_balls", &FootballGameController::_balls);
    type.field("_startingPosition", &FootballGameController::_startingPosition).notNull();
    type.field("_startingPositionRadius", &FootballGameController::_startingPositionRadius);
    type.field("_redTeamGoalAnimations", &FootballGameController::_redTeamGoalAnimations);
    type.field("_blueTeamGoalAnimations", &FootballGameController::_blueTeamGoalAnimations);
    type.field("_scoreboard", &FootballGameController::_scoreboard).notNull();
    type.field("_ballResetDuration", &FootballGameController::_ballResetDuration);
    type.field("_scoreboardAnimationDuration", &FootballGameController::_scoreboardAnimationDuration);
}

Owned<InteractableObjectBaseInit> FootballGameController::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<FootballGameControllerInit>(*this, args);
}

// The kick-off point and radius are read once here, so moving the transform afterwards does not
// move the place where balls return.
FootballGameControllerInit::FootballGameControllerInit(FootballGameController& backing, const Args& args)
    : BallGameControllerInit(backing, args),
      _backing(backing),
      _startingPosition(XY(backing._startingPosition->position())),
      _radius(backing._startingPositionRadius) {
    hide(backing._scoreboard);
    finishConstruction();
}

void FootballGameControllerInit::PostLoad(const PostLoadInitCommonArgs& args) {
    BallGameControllerInit::PostLoad(args);
    // The balls are other objects, which the registry knows only now.
    const Handle<FootballGameControllerInit> self(*this);
    for (const Handle<FootballForwarder>& forwarder : _backing->_balls) {
        // An empty forwarder, or one whose ball cannot be resolved, is passed over and the other
        // balls are still watched.
        const Handle<FootballInit> ball = forwarder ? forwarder->GetProperty(*args.resolver) : nullptr;
        if (!ball) {
            continue;
        }
        ball->onMovementUpdate().Subscribe(sceneObjectTracker(), [self](const Handle<FootballInit>& moved) {
            if (self && moved) {
                self->CheckWallBounce(*moved);
            }
        });
    }
}

SpriteRenderer& FootballGameControllerInit::scoreboard() const {
    return *_backing->_scoreboard;
}

// Without a goal nothing happens here, unlike at the foosball table, where a reset needs no team.
// The caller does not wait for the routine.
void FootballGameControllerInit::ResetBall(Handle<FootballInit> maybeFootball, Option<Team> maybeGoal) {
    if (maybeFootball && maybeFootball->IsPlayable() && maybeGoal) {
        resetRoutine(maybeFootball, *maybeGoal).forget();
    }
}

Task<> FootballGameControllerInit::resetRoutine(Handle<FootballInit> football, Team team) {
    const std::string key = blockingKey();
    football->draggable().Disable(key);
    football->Stop();

    // A copy of the team's list, so the loops below do not depend on the controller's own vector
    // while the routine is suspended.
    std::vector<Handle<ClipPlayer>> animations;
    switch (team) {
    case Team::Red:
        animations = _backing->_redTeamGoalAnimations;
        break;
    case Team::Blue:
        animations = _backing->_blueTeamGoalAnimations;
        break;
    default:
        throw UnmatchedCase(team);
    }
    // All clips start before the first wait, so they play side by side: clips of 1 and 3 seconds
    // hold the routine for about 3, not 4.
    for (const Handle<ClipPlayer>& animation : animations) {
        if (animation) {
            animation->play();
        }
    }
    for (const Handle<ClipPlayer>& animation : animations) {
        // The handle is tested again every frame, so a clip player that goes away ends its wait.
        while (animation && animation->isPlaying()) {
            co_await nextFrame();
        }
    }

    co_await flash(_backing->_scoreboard, _backing->_scoreboardAnimationDuration);
    // The point counts after the flash, and it counts even if the ball has gone by now.
    ScoreIncrease(team);

    if (football) {
        // The offset is a random point in the unit circle times a random length up to _radius, so
        // it never exceeds _radius and tends towards the centre. With radius 1, a length of 0.5
        // and the point (0.6, 0), the ball goes 0.3 to the side.
        const Vector2 target = _startingPosition + rng().range(0.f, _radius) * rng().insideUnitCircle();
        if (const Option<Tween> tween = football->TweenToPosition(target, _backing->_ballResetDuration)) {
            co_await tween->finished();
        }
    }
    // The ball may have gone during the roll back. If no tween was given, dragging is freed
    // without a wait.
    if (football) {
        football->draggable().Enable(key);
    }
}

void FoosballGameController::describe(TypeBuilder<FoosballGameController>& type) {
    type.base<BallGameController>();
    type.field("_spawnPoint", &FoosballGameController::_spawnPoint).notNull();
    type.field("_surfaceForwarder", &FoosballGameController::_surfaceForwarder).notNull();
    type.field("_redTeamGoal", &FoosballGameController::_redTeamGoal).notNull();
    type.field("_blueTeamGoal", &FoosballGameController::_blueTeamGoal).notNull();
    type.field("_scoreboard", &FoosballGameController::_scoreboard).notNull();
    type.field("_scoreboardAnimationDuration", &FoosballGameController::_scoreboardAnimationDuration);
    type.field("_teamGoalAnimationDuration", &FoosballGameController::_teamGoalAnimationDuration);
    type.field("_ballFadeDuration", &FoosballGameController::_ballFadeDuration);
}

Owned<InteractableObjectBaseInit> FoosballGameController::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<FoosballGameControllerInit>(*this, args);
}

// Listens to the surface from construction on, so that snaps after this point reach onSnapped. If
// the forwarder yields no surface, the table watches no ball.
FoosballGameControllerInit::FoosballGameControllerInit(FoosballGameController& backing, const Args& args)
    : BallGameControllerInit(backing, args), _backing(backing), _spawnPoint(XY(backing._spawnPoint->position())) {
    hide(backing._redTeamGoal);
    hide(backing._blueTeamGoal);
    hide(backing._scoreboard);
    if (const Handle<Surface> surface = backing._surfaceForwarder->GetProperty()) {
        const Handle<FoosballGameControllerInit> self(*this);
        surface->onSnap().Subscribe(sceneObjectTracker(), [self](const Handle<InteractableObjectBaseInit>& object) {
            if (self) {
                self->onSnapped(object);
            }
        });
        surface->onUnSnap().Subscribe(sceneObjectTracker(), [self](const Handle<InteractableObjectBaseInit>& object) {
            if (self) {
                self->onUnsnapped(object);
            }
        });
    }
    finishConstruction();
}

void FoosballGameControllerInit::PostLoad(const PostLoadInitCommonArgs& args) {
    BallGameControllerInit::PostLoad(args);
    const Handle<FoosballGameControllerInit> self(*this);
    // A click passes no team, so the ball is served again without a flash or a point. With no
    // watched ball, ResetBall gets an empty handle and does nothing.
    clickablePart().onClick().Subscribe(sceneObjectTracker(), [self] {
        if (self) {
            self->ResetBall(self->watchedBall(), None);
        }
    });
    // What the save put on the table lay there before anyone listened.
    if (const Handle<Surface> surface = _backing->_surfaceForwarder->GetProperty(); surface && !_maybeFootballData) {
        // The first fitting ball becomes the watched one; a different one after it is merely
        // logged.
        for (const auto& object : surface->snappedObjects()) {
            onSnapped(object);
        }
    }
}

SpriteRenderer& FoosballGameControllerInit::scoreboard() const {
    return *_backing->_scoreboard;
}
SpriteRenderer& FoosballGameControllerInit::redTeamGoal() const {
    return *_backing->_redTeamGoal;
}
SpriteRenderer& FoosballGameControllerInit::blueTeamGoal() const {
    return *_backing->_blueTeamGoal;
}

// Empty if the object is missing or is no football, if there is no surface, or if the surface is
// not of the type that the ball requires.
Handle<FootballInit>
FoosballGameControllerInit::ballOfRequiredType(const Handle<InteractableObjectBaseInit>& object) const {
    const Handle<Surface> surface = _backing->_surfaceForwarder->GetProperty();
    const Handle<FootballInit> ball = object ? object->GetProperty<FootballInit>() : nullptr;
    return ball && surface && ball->IsSurfaceOfRequiredType(*surface) ? ball : nullptr;
}

void FoosballGameControllerInit::onSnapped(const Handle<InteractableObjectBaseInit>& object) {
    const Handle<FootballInit> ball = ballOfRequiredType(object);
    if (!ball) {
        return;
    }
    // One ball is watched at a time. A repeated snap of the same ball returns quietly, which
    // prevents a second subscription and thus double bounce checks.
    if (_maybeFootballData) {
        if (_maybeFootballData->first != ball) {
            Log::Error("Multiple footballs snapped to foosball game controller. This is not supported.");
        }
        return;
    }
    const Handle<FoosballGameControllerInit> self(*this);
    Subscription subscription =
        ball->onMovementUpdate().Subscribe(sceneObjectTracker(), [self](const Handle<FootballInit>& moved) {
            if (self && moved) {
                self->CheckWallBounce(*moved);
            }
        });
    // The subscription is stored beside its ball so that onUnsnapped can end exactly this one.
    _maybeFootballData = Some(std::pair(ball, std::move(subscription)));
}

void FoosballGameControllerInit::onUnsnapped(const Handle<InteractableObjectBaseInit>& object) {
    const Handle<FootballInit> ball = ballOfRequiredType(object);
    // Only the watched ball's leaving counts: a second one that was never watched changes nothing.
    if (!ball || !_maybeFootballData || _maybeFootballData->first != ball) {
        return;
    }
    // Ends the movement reports before the pair is dropped; the empty option then lets the next
    // snapped ball be watched.
    _maybeFootballData->second.Unsubscribe();
    _maybeFootballData = None;
}

void FoosballGameControllerInit::ResetBall(Handle<FootballInit> maybeFootball, Option<Team> maybeGoal) {
    if (maybeFootball && maybeFootball->IsPlayable()) {
        resetRoutine(maybeFootball, maybeGoal).forget();
    }
}

// The ball is moved while it is faded out, so the jump to the spawn point is not seen. The goal
// and the scoreboard flash in between, one after the other.
Task<> FoosballGameControllerInit::resetRoutine(Handle<FootballInit> football, Option<Team> team) {
    if (!football) {
        co_return;
    }
    const std::string key = blockingKey();
    Draggable& draggable = football->draggable();
    draggable.Disable(key);
    football->Stop();

    // Shrinks during the fade. The same priority is used below to take this target back.
    draggable.setTargetScale(SHRUNK_SCALE, ScaleTweenPriority::Draggable);
    co_await football->FadeVisualsAlphaTo(0, _backing->_ballFadeDuration);

    // No team means a plain new serve: both flashes and the score are skipped.
    if (team) {
        Handle<SpriteRenderer> goal;
        switch (*team) {
        case Team::Blue:
            goal = _backing->_blueTeamGoal;
            break;
        case Team::Red:
            goal = _backing->_redTeamGoal;
            break;
        default:
            throw UnmatchedCase(*team);
        }
        co_await flash(goal, _backing->_teamGoalAnimationDuration);
        co_await flash(_backing->_scoreboard, _backing->_scoreboardAnimationDuration);
        ScoreIncrease(*team);
    }
    if (!football) {
        co_return;
    }

    football->getTransform().SetPosition2D(_spawnPoint);
    Transform& tr = football->transform();
    // Sets z to 0 and keeps the x and y just given.
    tr.setPosition(WithZ(XY(tr.position()), 0.f));
    const Vector3 flip = football->getTransform().GetScaleForXFlipping();
    // The sorting offset is mirrored along with the ball: an offset of (0.5, -0.25) with a flip of
    // (-1, 1) adds (-0.5, -0.25) to the spawn point.
    const Vector2 sorting = _spawnPoint + football->localOffsetForSorting() * Vector2(flip.x, flip.y);
    // The sorting position is local to the parent, so the world point is converted first. Without
    // a parent the world point is used as it is.
    if (Transform* parent = tr.parent()) {
        football->SetLocalSortingPosition(
            SortingPosition(XY(parent->inverseTransformPoint(Vector3(sorting, 0))), *parent));
    } else {
        football->SetLocalSortingPosition(SortingPosition(sorting, {}));
    }
    // The ball's sorting position has changed, so the order is worked out again before the ball
    // fades in.
    if (commonArgs && commonArgs->sortingEventHandler) {
        commonArgs->sortingEventHandler->Sort();
    }

    // None removes the shrunken target, so the ball grows back while it fades in.
    football->draggable().setTargetScale(None, ScaleTweenPriority::Draggable);
    co_await football->FadeVisualsAlphaTo(1, _backing->_ballFadeDuration);
    if (!football) {
        co_return;
    }
    football->SetDirectionAndSpeed(SERVE_DIRECTION, SERVE_SPEED);
    // The ball is already moving here, and dragging stays blocked for this short time after the
    // serve.
    co_await delay(UNBLOCK_DELAY);
    if (football) {
        football->draggable().Enable(key);
    }
}

} // namespace dv::game
