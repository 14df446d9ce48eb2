#pragma once

#include "game/ball_games/ball_game_controller.h"
#include "game/objects/forwarders.h"

namespace dv::engine {
class ClipPlayer;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class FootballGameControllerInit;
class FoosballGameControllerInit;
class SurfaceForwarder;

/// Stands for the ball of another object.
class FootballForwarder final : public InteractableObjectPropertyForwarder<FootballInit> {};

/// A football field with its own balls. After a goal the goal's animations play, the scoreboard flashes, the point is
/// counted and the ball rolls back to somewhere near the kick-off point.
class FootballGameController final : public BallGameController {
public:
    using Init = FootballGameControllerInit;

    static void describe(TypeBuilder<FootballGameController>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class FootballGameControllerInit;

    std::vector<Handle<FootballForwarder>> _balls;
    Handle<Transform> _startingPosition;
    float _startingPositionRadius = 1;
    std::vector<Handle<ClipPlayer>> _redTeamGoalAnimations;
    std::vector<Handle<ClipPlayer>> _blueTeamGoalAnimations;
    Handle<SpriteRenderer> _scoreboard;
    float _ballResetDuration = 1.5f;
    float _scoreboardAnimationDuration = 1;
};

class FootballGameControllerInit final : public BallGameControllerInit {
public:
    FootballGameControllerInit(FootballGameController& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    void ResetBall(Handle<FootballInit> maybeFootball, Option<Team> maybeGoal) override;

    SpriteRenderer& scoreboard() const;
    FootballGameController& backing() const { return *_backing; }

private:
    Task<> resetRoutine(Handle<FootballInit> football, Team team);

    Handle<FootballGameController> _backing;
    Vector2 _startingPosition;
    float _radius;
};

/// A foosball table, which plays with the one ball that lies on it. After a goal, or a tap on the button, the ball
/// shrinks away, the goal and the scoreboard light up, the point is counted and the ball is served again.
class FoosballGameController final : public BallGameController {
public:
    using Init = FoosballGameControllerInit;

    static void describe(TypeBuilder<FoosballGameController>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class FoosballGameControllerInit;

    Handle<Transform> _spawnPoint;
    Handle<SurfaceForwarder> _surfaceForwarder;
    Handle<SpriteRenderer> _redTeamGoal;
    Handle<SpriteRenderer> _blueTeamGoal;
    Handle<SpriteRenderer> _scoreboard;
    float _scoreboardAnimationDuration = 1;
    float _teamGoalAnimationDuration = 1;
    float _ballFadeDuration = 0.25f;
};

class FoosballGameControllerInit final : public BallGameControllerInit {
public:
    FoosballGameControllerInit(FoosballGameController& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    void ResetBall(Handle<FootballInit> maybeFootball, Option<Team> maybeGoal) override;

    /// The ball that the table watches; empty while there is none.
    Handle<FootballInit> watchedBall() const { return _maybeFootballData ? _maybeFootballData->first : nullptr; }
    SpriteRenderer& scoreboard() const;
    SpriteRenderer& redTeamGoal() const;
    SpriteRenderer& blueTeamGoal() const;
    FoosballGameController& backing() const { return *_backing; }

private:
    void onSnapped(const Handle<InteractableObjectBaseInit>& object);
    void onUnsnapped(const Handle<InteractableObjectBaseInit>& object);
    Handle<FootballInit> ballOfRequiredType(const Handle<InteractableObjectBaseInit>& object) const;
    Task<> resetRoutine(Handle<FootballInit> football, Option<Team> team);

    Handle<FoosballGameController> _backing;
    Vector2 _spawnPoint;
    Option<std::pair<Handle<FootballInit>, Subscription>> _maybeFootballData;
};

} // namespace dv::game
