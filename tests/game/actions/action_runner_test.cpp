/*
 * Runs lists of small note-taking actions and compares the notes with the order, waiting and
 * cancelling that a list promises. Step is the usual action: it notes its start, runs an optional
 * effect, and notes its end if it lasts some seconds. ActionRunnerFixture builds such actions and
 * lists over either test base, and the notes are shared by reference with each action, so one
 * sequence shows how several runs interleave. The last test puts two lists into a toggle and
 * checks its state while one of them plays.
 */
#include "core/types/described.h"
#include "core/types/type_builder.h"
#include "game/actions/toggleable_actions.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using ::testing::ElementsAre;
using Notes = std::vector<std::string>;

/// Notes its start and, after some seconds, its end.
class Step final : public TriggeredAction {
public:
    Step(Notes& notes, std::string name, float seconds, std::function<void()> effect)
        : _notes(notes), _name(std::move(name)), _seconds(seconds), _effect(std::move(effect)) {}

    std::string debugName() const override { return _name; }
    // Clears the flag through the type description: it is the first described part of the common
    // interface and is read as a bool. Another field placed before it there would be changed
    // instead.
    void makeSkippable() {
        ITriggeredActionCommon* common = this;
        *typeOf<ITriggeredActionCommon>().part(common, 0).as<bool>() = false;
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        _notes.push_back(_name + (run.colorOverride ? " in colour" : ""));
        if (_effect) {
            _effect();
        }
        // Without seconds the action ends in the call that started it and leaves no "done" note.
        // With them it uses its own members after the delay, so it must outlive the wait.
        if (_seconds > 0) {
            co_await delay(_seconds);
            _notes.push_back(_name + " done");
        }
    }

    Notes& _notes;
    std::string _name;
    float _seconds;
    std::function<void()> _effect;
};

class NotePlace final : public TriggeredActionWithTarget {
public:
    explicit NotePlace(Notes& notes) : _notes(notes) {}

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        // Takes the position side of the target and throws if the target is something else.
        _notes.push_back(format("at {}{}", target.GetLeftOrThrow().x, run.colorOverride ? " in colour" : ""));
        return {};
    }

    Notes& _notes;
};

class NoteObject final : public TriggeredActionWithInteractableObjectBaseInit {
public:
    explicit NoteObject(Notes& notes) : _notes(notes) {}

private:
    // Wants an object, so its note would show that a target of another kind had reached it.
    Task<> PlayAction_CallFromBaseOnly(Handle<InteractableObjectBaseInit>, ActionRun) override {
        _notes.push_back("object");
        return {};
    }

    Notes& _notes;
};

template <class Base>
class ActionRunnerFixture : public Base {
protected:
    Owned<Step> action(std::string name, float seconds = 0, std::function<void()> effect = {}) {
        return makeOwned<Step>(notes, std::move(name), seconds, std::move(effect));
    }

    template <class Action = TriggeredAction, class... Given>
    static std::vector<Owned<Action>> listOf(Given... given) {
        // The owners are moved in one by one, in the order given; an initializer list would have
        // to copy them.
        std::vector<Owned<Action>> actions;
        (actions.push_back(std::move(given)), ...);
        return actions;
    }

    Notes notes;
};

class ActionRunnerTest : public ActionRunnerFixture<test::AppTest> {};

TEST_F(ActionRunnerTest, WaitsForEachActionAndRefusesASecondWaitingRunMeanwhile) {
    TriggeredActions list(listOf(action("a"), action("wait", 1), action("b")));
    const auto run = list.InvokeAction({});
    stepSeconds(0.9f);
    EXPECT_THAT(notes, ElementsAre("a", "wait"));
    // The refused run has its result at once, with no frame stepped.
    EXPECT_EQ(list.InvokeAction({}).result(), InvocationResult::DidNotStart);

    const auto beside = list.InvokeAction({}, {.needToWaitForPreviousRunToRunAgain = false});
    EXPECT_EQ(finish(run), InvocationResult::Finished);
    EXPECT_THAT(notes, ElementsAre("a", "wait", "a", "wait", "wait done", "b"));
    // The run started beside is still in its wait, as there is just one "wait done", yet the list
    // no longer counts as playing: such a run does not hold it.
    EXPECT_FALSE(list.isPlaying());
    EXPECT_EQ(finish(beside), InvocationResult::Finished);
    // A list with no actions reports that it did not start, not that it finished.
    EXPECT_EQ(TriggeredActions().InvokeAction({}).result(), InvocationResult::DidNotStart);
}

TEST_F(ActionRunnerTest, NeitherAnImmediateRunNorASkippableActionIsWaitedFor) {
    TriggeredActions immediate(listOf(action("wait", 1), action("b")));
    EXPECT_EQ(immediate.InvokeAction({}, {.isImmediate = true}).result(), InvocationResult::Finished);
    EXPECT_FALSE(immediate.isPlaying());

    Owned<Step> skippable = action("skip", 2);
    skippable->makeSkippable();
    TriggeredActions list(listOf(std::move(skippable), action("c")));
    EXPECT_EQ(list.InvokeAction({}).result(), InvocationResult::Finished);
    // Both waits were left running by lists that had already finished. They end after 1 and 2
    // seconds, so 2.1 covers both and gives the order of the last two notes.
    stepSeconds(2.1f);
    EXPECT_THAT(notes, ElementsAre("wait", "b", "skip", "c", "wait done", "skip done"));
}

TEST_F(ActionRunnerTest, CancellingLetsTheRunningActionEndAndStartsNoOther) {
    TriggeredActions list(listOf(action("a"), action("wait", 1), action("b")));
    CancellationSource source;
    const auto run = list.InvokeAction({}, {.token = source.token()});
    // The cancel comes while "wait" is in its delay. That action still notes its end, "b" is not
    // begun, and a further run with the same token adds no notes at all.
    source.cancel();
    EXPECT_EQ(finish(run), InvocationResult::WasCanceled);
    EXPECT_EQ(list.InvokeAction({}, {.token = source.token()}).result(), InvocationResult::WasCanceled);
    EXPECT_THAT(notes, ElementsAre("a", "wait", "wait done"));
    EXPECT_FALSE(list.isPlaying());
}

TEST_F(ActionRunnerTest, AFailingActionIsLoggedAndTheNextStillRuns) {
    TriggeredActions list(
        listOf(action("a"), action("b"), action("bad", 0, [] { throw std::runtime_error("snag"); }), action("d")));
    EXPECT_EQ(list.InvokeAction({}).result(), InvocationResult::Finished);
    EXPECT_EQ(notes.back(), "d");
    // The index in the message counts from zero, so the third action is the "2th". The exception's
    // own text follows as a separate entry.
    EXPECT_EQ(log.take("Exception while running 2th action bad! No object was passed to log. "
                       "See next error message for stack trace."),
              1);
    EXPECT_EQ(log.take("snag"), 1);
}

TEST_F(ActionRunnerTest, ARunGoesOnWhenAnActionDestroysItsList) {
    std::unique_ptr<TriggeredActions> list;
    // The list is destroyed by its second action, which then still has its own delay to sit out.
    // Both that action and "after" must therefore be kept alive by the run and not by the list
    // alone.
    list = std::make_unique<TriggeredActions>(
        listOf(action("wait", 0.1f), action("destroy", 0.1f, [&] { list.reset(); }), action("after")));
    EXPECT_EQ(finish(list->InvokeAction({})), InvocationResult::Finished);
    EXPECT_EQ(notes.back(), "after");
}

TEST_F(ActionRunnerTest, EachKindOfActionTakesWhatItCanOfTheTarget) {
    TriggeredActionsWithTarget list(
        listOf<ITriggeredActionWithTarget>(action("plain"), makeOwned<NoteObject>(notes), makeOwned<NotePlace>(notes)));
    const auto run = list.InvokeAction(Vector3(3, 0, 0), {}, {.colorOverride = Color::white()});
    EXPECT_EQ(run.result(), InvocationResult::Finished);
    // The target is a position, so the action that wants an object leaves no note and the run
    // still finishes. The colour reaches the action with a target, while the plain one is run
    // without it.
    EXPECT_THAT(notes, ElementsAre("plain", "at 3 in colour"));
}

class TogglePairTest : public ActionRunnerFixture<test::LocationTest> {};

TEST_F(TogglePairTest, RunsTheListOfItsNewStateAndKeepsThatStateWhileTheListPlays) {
    open();
    TriggeredToggleableActions pair;
    // The lists are found by their type, in field order: the first belongs to the on state and the
    // second to the off state.
    const std::vector<TriggeredActions*> lists = fieldsOfType<TriggeredActions>(pair);
    *lists.at(0) = TriggeredActions(listOf(action("on", 0.5f)));
    *lists.at(1) = TriggeredActions(listOf(action("off")));
    TriggeredToggleableActionsInit toggle = pair.Initialize(commonArgs().audioManager());

    // The toggle begins switched off, so asking for that state again starts nothing.
    EXPECT_EQ(toggle.InvokeSpecificAction(false, commonArgs(), false).result(), InvocationResult::DidNotStart);
    const auto run = toggle.InvokeSpecificAction(true, commonArgs(), false);
    EXPECT_EQ(toggle.ToggleAction(commonArgs(), false, false).result(), InvocationResult::DidNotStart);
    // The new state is set when the list starts, not when it ends, and the toggle refused above
    // has not changed it.
    EXPECT_EQ(toggle.maybeIsClicked().value(), (IsToggleableEnabledCondition{true, ActionApplyType::OverTime}));
    finish(run);
    EXPECT_EQ(toggle.ToggleAction(commonArgs(), true, true).result(), InvocationResult::Finished);
    EXPECT_EQ(toggle.maybeIsClicked().value(), (IsToggleableEnabledCondition{false, ActionApplyType::Immediate}));
    EXPECT_THAT(notes, ElementsAre("on", "on done", "off"));
}

} // namespace
} // namespace dv::game
