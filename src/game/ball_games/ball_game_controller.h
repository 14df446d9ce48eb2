#pragma once

#include "core/reactive/subject.h"
#include "game/actions/triggered_actions.h"
#include "game/audio/audio_track.h"
#include "game/food/food_bag.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class TextMesh;
}

namespace dv::game {

class BallGameControllerInit;
class ClickablePart;
class ClickablePartInit;
class FootballInit;

enum class BallGameTeam { Red = 0, Blue = 1 };

/// One side of a playing area, from `_start` to `_end`. The area lies to its right, so that the sides of a closed
/// boundary run clockwise round it. A goal line belongs to the team whose goal it is.
class FootballBoundary {
public:
    static void describe(TypeBuilder<FootballBoundary>& type);

    /// Takes the ends where they are now; they are not followed later.
    void Init();
    /// Does a ball that sweeps that rectangle travelling that way leave through this side? If so, `reflection` is the
    /// way it bounces back.
    bool CrossedBoundary(Vector2 rectMin, Vector2 rectMax, Vector2 direction, Vector2& reflection) const;
    const Option<BallGameTeam>& maybeGoal() const { return _maybeGoal; }
    std::string debugName() const;

    /// The corners are taken as they are given, without ordering them.
    static bool SegmentIntersectsRectangle(Vector2 p1, Vector2 p2, Vector2 rMin, Vector2 rMax);
    static bool PointInsideRectangle(Vector2 point, Vector2 rMin, Vector2 rMax);
    static bool SegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, Vector2& intersection);

    /// For tests and for games made in code.
    static FootballBoundary Between(Vector2 start, Vector2 end, Option<BallGameTeam> goal = None);

private:
    Handle<Transform> _start;
    Handle<Transform> _end;
    Option<BallGameTeam> _maybeGoal;

    Vector3 _startPosition{};
    Vector3 _endPosition{};
    Vector3 _boundary{};
    Vector2 _clockwisePerp{};
};

/// A net or a bag of things that are no food, such as balls: a tap opens it into them.
class SpawnerBag final : public BagPropertyBase {
public:
    static void describe(TypeBuilder<SpawnerBag>& type);
};

/// A ball game: its boundaries bounce the balls and count goals, two texts show the scores, and a button sets both
/// to zero. The tenth goal of a team wins, and the designer's win actions run. How a ball comes back after a goal is
/// up to the game. Nothing of it is saved.
class BallGameController : public InteractableObjectBase {
public:
    using Team = BallGameTeam;
    using Init = BallGameControllerInit;

    static void describe(TypeBuilder<BallGameController>& type);

    /// The team whose goal was hit, and the ball.
    Observable<std::pair<Team, Handle<FootballInit>>> onGoal() const { return _onGoal; }
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

protected:
    friend class BallGameControllerInit;

    /// What else it is, such as the group of its pitch and the things on it.
    std::vector<Owned<ISerializedInteractable>> _properties;
    Handle<AudioContainer> _goalAudio;
    Handle<AudioContainer> _scoreIncreaseAudio;
    Handle<ClickablePart> _clickablePart;
    Handle<TextMesh> _redTeamText;
    Handle<TextMesh> _blueTeamText;
    TriggeredActions _actionsOnWin;
    std::vector<FootballBoundary> _boundaries;
    Subject2<std::pair<Team, Handle<FootballInit>>> _onGoal;
};

class BallGameControllerInit : public InteractableObjectBaseInit {
public:
    using Team = BallGameTeam;
    static constexpr std::uint32_t MAX_SCORE = 9;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;

    /// A goal in that team's goal: a point for the other team.
    void ScoreIncrease(Team team);
    void ResetScores();
    virtual void SetScoreRed(std::uint32_t score);
    virtual void SetScoreBlue(std::uint32_t score);
    std::uint32_t redTeamScore() const { return _redTeamScore; }
    std::uint32_t blueTeamScore() const { return _blueTeamScore; }
    /// The bounce and goal test of one step of a ball.
    void CheckWallBounce(FootballInit& football);
    /// Brings the ball back after a goal, or after a tap on the button when there is no goal.
    virtual void ResetBall(Handle<FootballInit> maybeFootball, Option<Team> maybeGoal) {}

    ClickablePartInit& clickablePart() const { return *_clickablePartInit; }
    /// The key that blocks a ball while the game brings it back.
    std::string blockingKey() const;

protected:
    BallGameControllerInit(BallGameController& backing, const Args& args);
    /// Ends the construction: a derived constructor calls this last.
    void finishConstruction();

    CommonArgs commonArgs;

private:
    void onExpire() override;
    void playOnce(Option<AudioTrack>& track, const Handle<AudioContainer>& sound);
    void SetScoreTeam(std::uint32_t score, std::uint32_t& scoreRef, const Handle<TextMesh>& text);

    Handle<BallGameController> _backing;
    Owned<ClickablePartInit> _clickablePartInit;
    Option<AudioTrack> _goalAudioPlayer;
    Option<AudioTrack> _scoreIncreaseAudioPlayer;
    std::uint32_t _redTeamScore = 0;
    std::uint32_t _blueTeamScore = 0;
};

} // namespace dv::game
