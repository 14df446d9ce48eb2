/*
 * Keeps score for a ball game and decides what happens when a ball meets a side of the pitch.
 * `CheckWallBounce` tests the ball's swept rectangle against the boundaries in order; a plain side
 * turns the ball, while a goal line pushes an event on `_onGoal`, which leads to `ResetBall` and
 * the goal sound. A goal by itself adds no point here: that takes a call of `ScoreIncrease`.
 * Boundaries must have gone through `Init` or `Between` before they are tested, which the
 * constructor sees to.
 */
#include "game/ball_games/ball_game_controller.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/text/text_mesh.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/ball_games/football.h"
#include "game/clickables/clickable_part.h"
#include "game/objects/init_parameters.h"

namespace dv::game {
namespace {

constexpr float TINY_LENGTH = 1e-5f;

} // namespace

void FootballBoundary::describe(TypeBuilder<FootballBoundary>& type) {
    type.field("_start", &FootballBoundary::_start).notNull();
    type.field("_end", &FootballBoundary::_end).notNull();
    type.field("_maybeGoal", &FootballBoundary::_maybeGoal);
}

FootballBoundary FootballBoundary::Between(Vector2 start, Vector2 end, Option<BallGameTeam> goal) {
    FootballBoundary boundary;
    boundary._maybeGoal = goal;
    boundary._startPosition = Vector3(start, 0);
    boundary._endPosition = Vector3(end, 0);
    boundary._boundary = boundary._endPosition - boundary._startPosition;
    const Vector2 along = XY(boundary._boundary);
    const float length = glm::length(along);
    // The direction turned a quarter clockwise, so it points into the playing area: a side from
    // (0, 0) to (0, 10) gives (1, 0). A side without length gets a zero vector instead of a
    // division by zero, and `CrossedBoundary` then never reports it.
    boundary._clockwisePerp = length <= TINY_LENGTH ? Vector2{} : Vector2(along.y, -along.x) / length;
    return boundary;
}

void FootballBoundary::Init() {
    // Copied out first, because assigning the result of `Between` replaces every field, the two
    // handles included.
    const Option<BallGameTeam> goal = _maybeGoal;
    const Handle<Transform> start = _start;
    const Handle<Transform> end = _end;
    *this = Between(XY(start->position()), XY(end->position()), goal);
    // `Between` works in two dimensions and leaves z at 0, so the full positions are put back.
    _startPosition = start->position();
    _endPosition = end->position();
    _start = start;
    _end = end;
}

std::string FootballBoundary::debugName() const {
    return (_start ? _start->sceneObject().name() : std::string()) + "->" +
           (_end ? _end->sceneObject().name() : std::string());
}

bool FootballBoundary::CrossedBoundary(Vector2 rectMin, Vector2 rectMax, Vector2 direction, Vector2& reflection) const {
    reflection = {};
    const float outwards = glm::dot(direction, _clockwisePerp);
    // The normal points inwards, so a negative product means leaving. A ball moving inwards or
    // along the side is let through, which keeps one that has just bounced but still overlaps the
    // side from being turned back again.
    if (outwards >= 0 || !SegmentIntersectsRectangle(XY(_startPosition), XY(_endPosition), rectMin, rectMax)) {
        return false;
    }
    // Mirrors the direction in the side. With normal (1, 0) and direction (-0.6, 0.8), `outwards`
    // is -0.6 and the result is (0.6, 0.8).
    const Vector2 bounced = direction - 2 * outwards * _clockwisePerp;
    reflection = glm::length(bounced) <= TINY_LENGTH ? Vector2{} : glm::normalize(bounced);
    return true;
}

bool FootballBoundary::PointInsideRectangle(Vector2 point, Vector2 rMin, Vector2 rMax) {
    return rMin.x <= point.x && point.x <= rMax.x && rMin.y <= point.y && point.y <= rMax.y;
}

bool FootballBoundary::SegmentIntersectsRectangle(Vector2 p1, Vector2 p2, Vector2 rMin, Vector2 rMax) {
    // Finds a segment that lies wholly inside, which meets none of the four edges.
    if (PointInsideRectangle(p1, rMin, rMax) || PointInsideRectangle(p2, rMin, rMax)) {
        return true;
    }
    const std::array<Vector2, 4> corners{Vector2(rMin.x, rMin.y), Vector2(rMin.x, rMax.y), Vector2(rMax.x, rMax.y),
                                         Vector2(rMax.x, rMin.y)};
    Vector2 ignored;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (SegmentIntersection(p1, p2, corners[i], corners[(i + 1) % corners.size()], ignored)) {
            return true;
        }
    }
    return false;
}

bool FootballBoundary::SegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, Vector2& intersection) {
    intersection = {};
    const Vector2 r = p2 - p1;
    const Vector2 s = p4 - p3;
    const float denominator = r.x * s.y - r.y * s.x;
    // Parallel segments count as not meeting, even when they lie on one line.
    if (denominator == 0) {
        return false;
    }
    // Both values are fractions of the way along a segment, ends included. For (0, 0) to (4, 0)
    // against (1, -1) to (1, 1), the denominator is 8, `onSecond` 0.5 and `onFirst` 0.25, so they
    // meet at (1, 0).
    const float onSecond = (r.x * (p1.y - p3.y) - r.y * (p1.x - p3.x)) / denominator;
    const float onFirst = ((p1.y - p3.y) * s.x - (p1.x - p3.x) * s.y) / denominator;
    if (onSecond < 0 || onSecond > 1 || onFirst < 0 || onFirst > 1) {
        return false;
    }
    intersection = p1 + r * onFirst;
    return true;
}

void SpawnerBag::describe(TypeBuilder<SpawnerBag>& type) {
    type.base<BagPropertyBase>();
}

void BallGameController::describe(TypeBuilder<BallGameController>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &BallGameController::_properties);
    type.field("_goalAudio", &BallGameController::_goalAudio);
    type.field("_scoreIncreaseAudio", &BallGameController::_scoreIncreaseAudio);
    type.field("_clickablePart", &BallGameController::_clickablePart).notNull();
    type.field("_redTeamText", &BallGameController::_redTeamText).notNull();
    type.field("_blueTeamText", &BallGameController::_blueTeamText).notNull();
    type.field("_actionsOnWin", &BallGameController::_actionsOnWin);
    type.field("_boundaries", &BallGameController::_boundaries);
}

BallGameControllerInit::BallGameControllerInit(BallGameController& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    for (FootballBoundary& boundary : backing._boundaries) {
        boundary.Init();
    }
    backing._actionsOnWin.Initialize(*this);
    _clickablePartInit = makeOwned<ClickablePartInit>(*backing._clickablePart, *this);
    // The handle lets the callbacks do nothing once this object is gone.
    const Handle<BallGameControllerInit> self(*this);
    _clickablePartInit->onClick().Subscribe(sceneObjectTracker(), [self] {
        if (self) {
            self->SetScoreRed(0);
            self->SetScoreBlue(0);
        }
    });
    backing._onGoal.Subscribe(sceneObjectTracker(), [self](const std::pair<Team, Handle<FootballInit>>& goal) {
        if (!self) {
            return;
        }
        self->ResetBall(goal.second, Some(goal.first));
        self->playOnce(self->_goalAudioPlayer, self->_backing->_goalAudio);
    });
}

void BallGameControllerInit::finishConstruction() {
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void BallGameControllerInit::onExpire() {
    if (_clickablePartInit) {
        _clickablePartInit->expire();
    }
    InteractableObjectBaseInit::onExpire();
}

void BallGameControllerInit::PostLoad(const PostLoadInitCommonArgs& args) {
    // Kept for `ScoreIncrease`, which passes it to the win actions.
    commonArgs = CommonArgs(args);
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(args);
    }
    InteractableObjectBaseInit::PostLoad(args);
}

SaveDataPtr BallGameControllerInit::CreateSaveData() const {
    return makeShared<EmptySceneObjectSaveData>(objectLocation());
}

std::vector<ClickableData> BallGameControllerInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    return {ClickableData(*_clickablePartInit, true)};
}

std::string BallGameControllerInit::blockingKey() const {
    return std::to_string(hashCode());
}

void BallGameControllerInit::playOnce(Option<AudioTrack>& track, const Handle<AudioContainer>& sound) {
    // An empty option means not tried yet; one that holds null means there is no sound to play.
    // The track is therefore asked for once and then used again.
    if (!track) {
        track = Some(sound ? audio().CreateAudio(transform(), *sound) : AudioTrack());
    }
    if (const AudioTrack& player = *track) {
        player->PlayOnce().forget();
    }
}

void BallGameControllerInit::SetScoreTeam(std::uint32_t score, std::uint32_t& scoreRef, const Handle<TextMesh>& text) {
    scoreRef = score;
    if (text) {
        text->setText(std::to_string(score));
    }
}

void BallGameControllerInit::SetScoreRed(std::uint32_t score) {
    SetScoreTeam(score, _redTeamScore, _backing->_redTeamText);
}

void BallGameControllerInit::SetScoreBlue(std::uint32_t score) {
    SetScoreTeam(score, _blueTeamScore, _backing->_blueTeamText);
}

void BallGameControllerInit::ResetScores() {
    SetScoreRed(0);
    SetScoreBlue(0);
}

void BallGameControllerInit::ScoreIncrease(Team team) {
    switch (team) {
    case Team::Blue:
        SetScoreRed(_redTeamScore + 1);
        break;
    case Team::Red:
        SetScoreBlue(_blueTeamScore + 1);
        break;
    default:
        throw UnmatchedCase(team);
    }
    // The check comes after the increase: 9 becomes 10, which exceeds `MAX_SCORE`. Both scores are
    // back at zero before the win actions start, and the usual score sound is left out.
    if (_redTeamScore > MAX_SCORE || _blueTeamScore > MAX_SCORE) {
        ResetScores();
        _backing->_actionsOnWin.InvokeAction(TriggerActionsParams(commonArgs)).forget();
        return;
    }
    playOnce(_scoreIncreaseAudioPlayer, _backing->_scoreIncreaseAudio);
}

void BallGameControllerInit::CheckWallBounce(FootballInit& football) {
    for (const FootballBoundary& boundary : _backing->_boundaries) {
        Vector2 reflection;
        if (!boundary.CrossedBoundary(football.rectMin, football.rectMax, football.direction().value(), reflection)) {
            continue;
        }
        if (const auto team = boundary.maybeGoal()) {
            _backing->_onGoal.Push({*team, Handle<FootballInit>(football)});
        } else if (SqrMagnitude(reflection) >= 1e-10f) {
            // The reflection is zero or a unit vector, so the test above drops only the zero.
            // Setting the direction also makes the ball lose speed and play its bounce sound.
            football.direction().setValue(glm::normalize(reflection));
        }
        // One side at most is handled a step, the first that matches, so in a corner the order of
        // `_boundaries` decides.
        return;
    }
}

} // namespace dv::game
