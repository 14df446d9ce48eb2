/*
 * Runs tweens frame by frame at 60 frames to a second of game time and compares the values with
 * ones worked out by hand. Most tests tween the fixture's own value through its helper, which also
 * counts completions; the others move the transform of a new object. A step plays a number of
 * frames, while finish gives a task at most so many frames to end.
 */
#include "engine/tween/tweens.h"

#include "engine/tween/tween_player.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::engine {
namespace {

constexpr float CLOSE = 1e-3f;

class Tweens : public test::AppTest {
protected:
    /// A linear tween of `value` that counts its completions.
    Tween to(float end, float duration) {
        return tweenValue([this] { return value; }, [this](float next) { write(next); }, end, duration)
            .ease(EaseKind::Linear)
            .onComplete([this] { ++completions; });
    }

    static Transform& newTransform() { return SceneObject::create("Toy").transform(); }

    float value = 0;
    int completions = 0;
    // Runs inside the setter just before the value is stored, so a test can end a tween in the
    // middle of its own update.
    std::function<void()> beforeWrite = [] {};

private:
    void write(float next) {
        beforeWrite();
        value = next;
    }
};

TEST_F(Tweens, ReadsItsStartLateFollowsGameTimeAndEndsExactly) {
    const Tween tween = to(0.7f, 1).delay(0.5f);
    step(15);
    // Set during the delay of 30 frames, so this is the start that the tween reads. After 60
    // frames in all it is half way from 10.7 to 0.7, at 5.7.
    value = 10.7f;
    step(45);
    EXPECT_NEAR(value, 5.7f, CLOSE);
    clocks().setTimeScale(0);
    step(60);
    EXPECT_NEAR(value, 5.7f, CLOSE);
    clocks().setTimeScale(1);
    // 30 frames are left, and two are to spare.
    finish(tween.finished(), 32);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.isComplete());
    EXPECT_FALSE(tween.isAlive());
}

TEST_F(Tweens, WithoutDurationCompletesAtItsFirstUpdateEvenInAChain) {
    std::function<void()> again = [&] { to(value + 1, 0).onComplete(again); };
    again();
    EXPECT_EQ(value, 0);
    // Each completion starts the next tween, which waits for the following frame. Three frames
    // make three links, and the chain cannot loop within one frame.
    step(3);
    EXPECT_EQ(value, 3);
}

TEST_F(Tweens, KillStopsItAndCompleteJumpsToTheEnd) {
    const Tween killed = to(1, 1);
    const Task<> waiting = killed.finished();
    step(30);
    killed.kill();
    // After a kill this does nothing: the value stays half way and no completion is counted.
    killed.complete();
    // Whoever waits for a tween is let go by a kill too.
    finish(waiting, 1);
    EXPECT_NEAR(value, 0.5f, CLOSE);
    EXPECT_EQ(completions, 0);

    const Tween completed = to(4, 1);
    completed.complete();
    completed.complete();
    EXPECT_EQ(value, 4);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, MayBeEndedFromItsOwnSetterAndCallback) {
    Tween tween = to(1, 1);
    // The setter asks for the end and only then stores the value of the running update, yet the
    // end value has to be the one that remains.
    beforeWrite = [&] { tween.complete(); };
    step();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completions, 1);

    tween = to(2, 0);
    // The handle is emptied before the kill, so the test holds the tween no longer while its
    // setter is still running.
    beforeWrite = [&] { std::exchange(tween, {}).kill(); };
    step();
    EXPECT_EQ(completions, 1);

    beforeWrite = [] {};
    // Within the callback the tween is already complete, so the first two calls change nothing.
    // The assignment then replaces the handle of the very tween whose callback is running.
    tween = to(3, 1).onComplete([&] {
        tween.complete();
        tween.kill();
        tween = to(5, 0);
    });
    tween.complete();
    step();
    EXPECT_EQ(value, 5);
}

TEST_F(Tweens, AThrowingSetterOrADeadLinkEndsOnlyThatTween) {
    const Tween failing = tweenValue([] { return 0.f; }, [](float) { throw std::runtime_error("clumsy"); }, 1.f, 1);
    Transform& transform = newTransform();
    // The object is destroyed before the tween can end, so its completion must not be heard.
    const Tween linked = tweenScale(transform, {}, 1).onComplete([] { ADD_FAILURE(); });
    to(1, 1);
    transform.sceneObject().destroy();
    step(61);
    EXPECT_TRUE(log.take("clumsy"));
    EXPECT_FALSE(failing.isAlive());
    EXPECT_FALSE(linked.isAlive());
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, LoopsAndPlaysBackwards) {
    const Tween swing = to(1, 0.5f).loops(2, TweenLoop::BackAndForth);
    // 54 frames are 0.9 seconds: half a second up and 0.4 of the half second back, which leaves
    // 0.2.
    step(54);
    EXPECT_NEAR(value, 0.2f, CLOSE);
    finish(swing.finished(), 8);
    EXPECT_EQ(value, 0);

    int rewinds = 0;
    // Without being kept, the tween would be gone after its end and could not be played backwards.
    const Tween door = to(1, 0.5f).keepWhenComplete().onRewind([&] { ++rewinds; });
    step(40);
    door.playBackwards();
    // A tenth of a second is a fifth of the way back, from 1 to 0.8.
    step(6);
    EXPECT_NEAR(value, 0.8f, CLOSE);
    step(40);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(rewinds, 1);
    door.playBackwards();
    step();
    EXPECT_EQ(rewinds, 2) << "whoever waits for the start must hear of it";
}

TEST_F(Tweens, ASequenceChainsJoinsAndEasesItsParts) {
    Transform& transform = newTransform();
    // Lasts two seconds. The scale starts together with the second part and ends at 1.5, and the
    // part without duration comes at the very end. The ease bends the time of the whole sequence.
    const Tween sequence = TweenSequence()
                               .append(to(4, 1))
                               .append(to(0, 1))
                               .join(tweenScale(transform, Vector3(3), 0.5f))
                               .append(to(-1, 0))
                               .ease(EaseKind::InQuad);
    // Half of the time squared is a quarter, so the sequence stands at 0.5 seconds and the value
    // at 2.
    step(60);
    EXPECT_NEAR(value, 2, CLOSE);
    EXPECT_EQ(transform.localScale(), Vector3(1));
    // 108 of 120 frames are 0.9, squared 0.81, which is 1.62 seconds into the sequence. The scale
    // is finished by then.
    step(48);
    EXPECT_NEAR(value, 4 * (2 - 1.62f), CLOSE);
    EXPECT_EQ(transform.localScale(), Vector3(3));
    finish(sequence.finished(), 14);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(completions, 3);

    // Both parts end within one frame, still in their order, so the last one wins.
    TweenSequence().append(to(7, 0)).append(to(8, 0));
    step();
    EXPECT_EQ(value, 8);
    finish(TweenSequence().finished(), 1);

    const Tween part = to(0, 1);
    // The kill reaches the part as well, and the value does not move.
    TweenSequence().append(part).kill();
    step(5);
    EXPECT_EQ(value, 8);
    EXPECT_FALSE(part.isAlive());
}

TEST_F(Tweens, TransformsTurnTheShortWayAndSnap) {
    Transform& transform = newTransform();
    transform.setLocalEulerAngles({0, 0, 350});
    // From 350 to 30 is 40 degrees forwards, not 320 back. Half of that is 370, which reads as 10.
    tweenLocalRotation(transform, {0, 0, 30}, 1).ease(EaseKind::Linear);
    // The last argument snaps the position to whole numbers, so it can be compared exactly.
    tweenPosition(transform, {3, 0, 0}, 1, true);
    step(30);
    EXPECT_NEAR(transform.localEulerAngles().z, 10, 0.01f);
    EXPECT_EQ(transform.position(), Vector3(2, 0, 0));
}

TEST_F(Tweens, ACurveIsFlownAtAnEvenSpeed) {
    Transform& transform = newTransform();
    // The last argument is a speed in units a second. A path of a little over 6 units takes a
    // little over two seconds, so the 110 frames below all lie within the flight.
    const Tween flight = tweenLocalCurve(transform, {1, 0, 0}, {1, 1, 0}, {6, 0, 0}, 3);
    for (int frame = 0; frame < 110; ++frame) {
        const Vector3 before = transform.position();
        step();
        ASSERT_NEAR(glm::distance(before, transform.position()) * 60, 3, 0.7f) << frame;
    }
    finish(flight.finished(), 20);
    EXPECT_EQ(transform.position(), Vector3(6, 0, 0));
}

TEST_F(Tweens, AShakeFadesAndEndsWhereItBegan) {
    Transform& transform = newTransform();
    const Vector3 home(1, 2, -10);
    transform.setPosition(home);
    const Tween shake = tweenShake(transform, {.strength = 2});
    step(6);
    EXPECT_NEAR(glm::distance(transform.position(), home), 2, 0.01f);
    // After 54 frames a fifth of the strength is left.
    step(48);
    EXPECT_NEAR(glm::distance(transform.position(), home), 0.4f, 0.01f);
    finish(shake.finished(), 8);
    EXPECT_EQ(transform.position(), home);
}

TEST_F(Tweens, AnAuthoredPlayerGoesThereAndBack) {
    SceneObject& drawer = test::makeObject(R"({
        "position": [1, 0],
        "TweenPlayer": {"end": [2, 0], "relative": true, "duration": 0.5, "curve": "linear"},
        "children": {"Wheel": {"TweenPlayer": {"property": "LocalRotation", "end": [0, 0, 360], "relative": true,
                                               "ease": "Linear", "passes": -1, "playOnStart": true}}}
    })");
    // The wheel turns once a second without end, and 75 frames are a turn and a quarter. The
    // drawer is not told to play on start and stays where it is.
    step(75);
    EXPECT_NEAR(drawer.child(0).transform().localEulerAngles().z, 90, 0.1f);
    EXPECT_EQ(drawer.transform().position().x, 1);

    auto& player = drawer.requireComponent<TweenPlayer>();
    player.rewind();
    player.playForwards();
    // The running tween keeps its half second, so after 15 frames the drawer is half way along its
    // 2 units.
    player.setDuration(0);
    step(15);
    EXPECT_NEAR(drawer.transform().position().x, 2, CLOSE);
    finish(player.tween().finished(), 16);
    player.playBackwards();
    step(31);
    EXPECT_EQ(drawer.transform().position().x, 1);

    player.kill();
    // After the kill this makes a new tween, with the duration of zero set above. It ends in one
    // frame, 2 units on from where the drawer stands.
    player.play();
    step();
    EXPECT_EQ(drawer.transform().position().x, 3) << "the new tween has the new duration";
}

} // namespace
} // namespace dv::engine
