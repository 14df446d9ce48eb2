// A location's objects: how they are built from a save, spawned, destroyed and saved again.

#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/collision/collider.h"
#include "engine/storage/data_folder.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/property_restore.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/packed_objects_json.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

#include <map>

namespace dv::game {
namespace {

using Spawning::DeletePurpose;
using ::testing::_;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

/// What the probes of one launch have been through, and what they are to get wrong.
struct Journal {
    // Kept in the order in which they happened, each as the step and the probe's name, such as
    // "create box". `takeEvents` empties it, so an assertion sees what came since the last one.
    std::vector<std::string> events;
    // Events, spelled as in `events`, at which `note` throws. "save ball" makes the ball's saving
    // fail and leaves its other steps alone.
    std::set<std::string> failing;
    /// The pass in which a probe's deferred step is done; 0 for no such step.
    int doneInPass = 0;
    /// By probe, where it differs from `doneInPass`.
    std::map<std::string, int> doneInPassOf;
    // Called after the event is recorded and before a planned failure is thrown. It may be left
    // empty.
    std::function<void(const std::string&)> onEvent;

    // The order matters: an event that is to fail is recorded first, so a test can see that the
    // step was tried as well as that its failure was survived.
    void note(const std::string& event) {
        events.push_back(event);
        if (onEvent) {
            onEvent(event);
        }
        if (failing.contains(event)) {
            throw std::runtime_error(event + " failed");
        }
    }
};

// The journal lives with the app. The tests count on a restart beginning with an empty one: a
// failure planned before `restart()` or `relaunch()` does not trouble the launch that follows.
Journal& journal() {
    return app().local<Journal>();
}

/// Saves a number, and notes each step of its life.
class Probe final : public ISerializedInteractable, public IUpdatable {
public:
    // Nothing to describe, so a template asks for a probe with an empty `"Probe": {}`.
    static void describe(TypeBuilder<Probe>& type) {}

    // The owner's name tells the probes apart, as those of a box and of its nested Lid are noted
    // one after the other.
    void note(const std::string& step) const { journal().note(step + " " + owner().name()); }
    void PostLoadInit(const PostLoadInitCommonArgs&) override { note("post-load"); }
    // Counted and not noted, so that the list of events does not depend on how many frames a test
    // runs.
    void Update() override { ++updates; }
    PropertySaveDataPtr CreateSaveData() const override;

    int number = 0;
    int updates = 0;

private:
    void Initialize(InteractableObjectBaseInit&) override { note("create"); }
};

// What a probe leaves in a save: its number under "n". It goes by an existing property type, under
// which `registerTypes` makes its reader known.
struct ProbeRecord final : ISerializedInteractableSaveData {
    static constexpr auto TYPE = SerializedPropertyType::DisplayedNumber;

    explicit ProbeRecord(int number) : number(number) {}
    static PropertySaveDataPtr read(const Json& obj) { return std::make_shared<ProbeRecord>(obj.at("n").asInt()); }

    SerializedPropertyType GetDataType() const override { return TYPE; }
    void WriteToJObject(Json& obj) const override { obj["n"] = number; }
    // Puts the number back and, if the journal asks for it, leaves a step to be tried in passes
    // afterwards. With `doneInPass` 2 the step notes pass 1 and returns false, then notes pass 2
    // and returns true, which ends it.
    void restore(const PropertyRestore& restore) const override {
        const Handle<Probe> probe = restore.GetProperty<Probe>();
        probe->number = number;
        probe->note("restore");
        if (journal().doneInPass > 0) {
            // The handle is captured by value because the step runs after `restore` has returned.
            // The pass is noted before the answer is worked out, so a planned failure such as
            // "pass 1 box" throws out of the step itself.
            const auto retry = [probe](int pass) {
                probe->note(format("pass {}", pass));
                const auto own = journal().doneInPassOf.find(probe->owner().name());
                // A probe's own entry in `doneInPassOf` goes before the common number. The test is
                // for equality, which is enough because the passes are counted up one by one from
                // 1.
                return pass == (own == journal().doneInPassOf.end() ? journal().doneInPass : own->second);
            };
            restore.setStateFromSaveResults.Add(retry, "Probing", {});
        }
    }

    int number;
};

// Noted before the record is made: when "save ball" is to fail, the exception leaves here and no
// new record comes of it.
PropertySaveDataPtr Probe::CreateSaveData() const {
    note("save");
    return std::make_shared<ProbeRecord>(number);
}

// A location with templates that carry probes or stack on each other. The tests read from the
// journal what happened to the objects, and from the saved text what became of them.
class RegistryTest : public test::LocationTest {
protected:
    // Both halves are needed: the type lets a template name a probe, and the reader turns the
    // saved number back into a `ProbeRecord` when the location is opened again.
    void registerTypes(TypeRegistry& types) override {
        LocationTest::registerTypes(types);
        types.add<Probe>("Probe");
        SerializedInteractableConverter::add(ProbeRecord::TYPE, ProbeRecord::read);
    }

    void SetUp() override {
        LocationTest::SetUp();
        // A template with this both snaps onto a stacking holder and is one itself, so trays, cups
        // and heirlooms can be piled in any order. What is held hangs at `Top`, one unit up.
        constexpr auto STACKS = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Stacking"}]},
            "SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}], "snapParent": "Top"})";
        constexpr auto TOP = R"("children": {"Top": {"position": [0, 1]}})";
        constexpr auto EATS_ONLY_FOOD =
            R"("ObjectConsumerV2": {"typesFilter": [{"DefaultHolderType": "snap/types/Painting"}]})";
        addTemplate("ball", objectWith("test/toy", R"("Probe": {})"));
        addTemplate("tray", objectWith("test/toy", STACKS, TOP));
        addTemplate("cup", objectWith("test/toy", STACKS, TOP));
        // A bin that eats, which therefore stays, though it takes nothing of this test's in.
        addTemplate("heirloom",
                    objectWith("test/toy", format(R"({}, "Probe": {{}}, {})", STACKS, EATS_ONLY_FOOD), TOP));
        // The Lid has a nested address and a probe of its own, so one spawned box makes two
        // objects, with two sets of events and two records.
        addTemplate("box", objectWith("test/toy", R"("Probe": {})", R"("children": {"Lid": {
            "InteractableObjectHolder": {"addressType": "NestedObjectId", "interactableObject": {"properties": {"Probe": {}}}}}})"));
    }

    /// Each stands on the one before it.
    void stack(std::initializer_list<std::string> names) {
        // Null for the first name, which is spawned at x = 0 and stays there. Each later one is
        // spawned aside at -4 and dragged onto the one before. The pointer is into the caller's
        // list, which outlives the loop.
        const std::string* below = nullptr;
        for (const std::string& name : names) {
            spawn(name, {below ? -4 : 0, GROUND_Y});
            if (below) {
                dragOnto(name, *below);
                // An ASSERT leaves just this helper when it fails; the test that called it goes
                // on.
                ASSERT_EQ(holderObjectOf(object(name)), &object(*below));
            }
            below = &name;
        }
    }

    static std::vector<std::string> takeEvents() { return std::exchange(journal().events, {}); }

    // Starts the shrinking and returns its tween, or nothing when the object may not be destroyed.
    // The object is still there on return, so a test has to step the time to see it go.
    Option<Tween> destroy(const std::string& name, DeletePurpose purpose = DeletePurpose::Destroy) {
        return Spawning::Destroy(object(name), resolver(), purpose);
    }
};

TEST_F(RegistryTest, TheWorldIsFoundAsItWasLeftAndSavesToTheSameBytes) {
    open(R"({"Table": {"extends": "test/table", "position": [3, -2.5]}})");
    stack({"tray", "cup"});
    spawn("box", {-3, GROUND_Y});
    // A number other than the 0 that a new probe has, so that finding it again proves that the
    // nested object's record was read.
    property<Probe>("Lid").number = 7;
    drag("box", {3, 0});
    ASSERT_EQ(&object("box").IsSnappedToSurface()->GetInit(), &object("Table"));
    // Taken before `close()`, after which the box is no longer there to be asked.
    const Vector2 place = object("box").position2D();
    const IObjectId id = object("box").objectId();
    close();
    const std::string bytes = savedText();
    // Pins the start of the box's record: type 1, then its location with the id it was spawned
    // with, then its position.
    EXPECT_THAT(bytes,
                HasSubstr(format(R"({{"t":1,"loc":{{"t":1,"id":"{}"}},"pos":{{"x":)", id.AsSpawnableObjectId()->v)));

    // A new launch, so that what is found afterwards can have come from the file alone.
    restart();
    open();
    EXPECT_EQ(object("box").objectId(), id);
    EXPECT_EQ(object("box").position2D(), place);
    EXPECT_EQ(property<Probe>("Lid").number, 7);
    EXPECT_EQ(holderObjectOf(object("cup")), &object("tray"));
    save();
    // Byte for byte, so loading neither adds nor reorders anything that the next save would write.
    EXPECT_EQ(savedText(), bytes);
}

TEST_F(RegistryTest, AllAreCreatedThenRestoredThenPostLoadedWhateverOneOfThemThrows) {
    open(format(R"({{"Shelf": {}}})", objectWith("test/thing", R"("Probe": {})")));
    // Throws away what the Shelf noted while the location opened, leaving the list to the box.
    takeEvents();
    spawn("box", {0, GROUND_Y});
    // A fresh spawn has nothing to restore. Creation goes from the box to what is nested in it,
    // and post-load the other way, the Lid before its box.
    EXPECT_THAT(takeEvents(), ElementsAre("create box", "create Lid", "post-load Lid", "post-load box"));
    close();

    // Replaces the whole journal, which also drops the events of the saving at `close()`. The box
    // is to fail twice, in its first pass and in post-load, and every step is done in pass 2.
    journal() = {.failing = {"pass 1 box", "post-load box"}, .doneInPass = 2};
    open();
    // Each phase ends for all three before the next begins. The box throws in pass 1 and is still
    // tried in pass 2, and its failure in post-load does not keep the Lid and the Shelf from
    // theirs.
    EXPECT_THAT(takeEvents(),
                ElementsAre("create box", "create Lid", "create Shelf", "restore box", "restore Lid", "restore Shelf",
                            "pass 1 box", "pass 1 Lid", "pass 1 Shelf", "pass 2 box", "pass 2 Lid", "pass 2 Shelf",
                            "post-load box", "post-load Lid", "post-load Shelf"));
    EXPECT_THAT(log.takeErrors(), Contains(HasSubstr("Exception while retrying action: Probing.")));

    // A step done early is tried no more, and the others keep their order.
    journal() = {.doneInPass = 3, .doneInPassOf = {{"Lid", 1}}};
    reopen();
    std::vector<std::string> passes = takeEvents();
    // Closing and opening again notes saves, creations and restores too; the passes alone matter
    // here.
    std::erase_if(passes, [](const std::string& event) { return !event.starts_with("pass "); });
    // The Lid is done in pass 1, so passes 2 and 3 have two events each: 3 + 2 + 2.
    EXPECT_THAT(passes, ElementsAre("pass 1 box", "pass 1 Lid", "pass 1 Shelf", "pass 2 box", "pass 2 Shelf",
                                    "pass 3 box", "pass 3 Shelf"));

    journal() = {.doneInPass = 10};
    reopen();
    // A step that would be done in pass 10 comes too late: it is given up with one line for each
    // of the three probes, after pass 9 has been tried.
    EXPECT_EQ(log.take("Failed to apply save data after 10 iterations: Probing"), 3);
    EXPECT_THAT(takeEvents(), Contains("pass 9 Lid"));
}

TEST_F(RegistryTest, ARecordThatComesToNoObjectIsPassedOnUntilItDoes) {
    open();
    spawn("box", {0, GROUND_Y});
    property<Probe>("Lid").number = 7;
    close();

    // The first way to lose an object: its creation throws. The Lid is nested in the box and goes
    // missing with it, so both records have to be carried through this launch by the file.
    journal().failing = {"create box"};
    open();
    EXPECT_TRUE(objects("box").empty() && objects("Lid").empty());
    EXPECT_THAT(log.takeErrors(), Contains(HasSubstr("This object will be skipped in loading.")));
    close();

    restart();
    // The second way: in this launch the box's template cannot be loaded. The file is put there
    // after `restart()` and before `open()`, as the location asks for the template when it opens.
    assets().addFile("box.template.json", "{}");
    open();
    EXPECT_THAT(log.takeErrors(), Contains("Failed loading asset from address: `TemplateAddress(box)` ."));

    relaunch();
    // Through two launches without a box, its records were written back each time, so the 7 set at
    // the beginning is still there.
    EXPECT_EQ(property<Probe>("Lid").number, 7);
}

TEST_F(RegistryTest, AnObjectWhoseRecordCannotBeMadeKeepsItsLastOne) {
    // The ball has that number when its record cannot be made, and the next launch gives it what was written.
    const auto relaunchFailing = [&](int number) {
        // The number is changed after the last good save, so what the next launch finds tells
        // which record was written: this one, or the one before it.
        property<Probe>("ball").number = number;
        journal().failing = {"save ball"};
        relaunch();
        // The failure is logged twice, first with the name of the object that it struck and then
        // with the exception's own words.
        EXPECT_THAT(log.takeErrors(),
                    ElementsAre(HasSubstr("Exception while creating save data for `ball`"), "save ball failed"));
        return property<Probe>("ball").number;
    };
    open();
    spawn("ball", {0, GROUND_Y});
    property<Probe>("ball").number = 1;
    save();
    // Saved with 1 and changed to 2; the record of 2 fails, and the file keeps 1.
    EXPECT_EQ(relaunchFailing(2), 1);
    // The record that it was loaded with stands in as well, and a record made since takes its place.
    EXPECT_EQ(relaunchFailing(3), 1);
    property<Probe>("ball").number = 4;
    save();
    // The save just above made a record of 4, which now stands in for the failed record of 5 in
    // place of the 1 from loading.
    EXPECT_EQ(relaunchFailing(5), 4);
}

TEST_F(RegistryTest, AnObjectThatDiesBeforeItIsDeletedIsSavedAsItWasLast) {
    open();
    spawn("ball", {0, GROUND_Y});
    property<Probe>("ball").number = 1;
    save();
    property<Probe>("ball").number = 2;
    // Its scene object goes without a word to the registry, which still has it.
    const std::size_t registered = resolver().idToHolder().size();
    object("ball").sceneObject().destroy();
    step();
    // Without this the test would prove nothing: if the registry had let go of the ball, there
    // would be no dead object for it to save.
    ASSERT_EQ(resolver().idToHolder().size(), registered);
    relaunch();
    // The dead object has no name left to give, hence `NULL`. The second line is the exception's
    // own text, which is not pinned here.
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("Exception while creating save data for `NULL`"), _));
    // Not 2: that number was set after the last record was made and died with the object.
    EXPECT_EQ(property<Probe>("ball").number, 1);
}

TEST_F(RegistryTest, WithoutATransporterItsFileIsWrittenBackAndStaysOutOfTheRoom) {
    const std::string cargo =
        R"({"saveDatas":[{"t":1,"loc":{"t":1,"id":"box%1"},"pos":{"x":1.5,"y":0.5,"z":0.5},"prs":[]}]})";
    // Written before the location opens, since that is when the file is read.
    dataFolder().write("Save_Transporter.dat", cargo);
    open();
    save();
    EXPECT_EQ(savedText("Transporter"), cargo);
    // A box that had been built in the room would have left a record of its Lid here.
    EXPECT_THAT(savedText(), Not(HasSubstr("Lid")));
}

TEST_F(RegistryTest, TheLocationOpensWhicheverFileIsCutShort) {
    open();
    spawn("ball", {0, GROUND_Y});
    // The room's own file has to come last. It holds the ball, so damaging it loses the ball for
    // good, while the four rounds before it expect to find one.
    for (const std::string key : {"CharacterSelection", "Transporter", "Timers", "Patients", SCENE_ADDRESS}) {
        SCOPED_TRACE(key);
        close();
        restart();
        // One character short is enough: the closing brace is gone and the JSON no longer parses.
        // The file was written whole by `close()` just before, so each round damages a sound one.
        const std::string damaged = savedText(key).substr(0, savedText(key).size() - 1);
        dataFolder().write(GamePlaySaving::GetPath(key), damaged);
        open();
        EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("loading default. " + GamePlaySaving::GetPath(key))));
        EXPECT_EQ(objects("ball").size(), key == SCENE_ADDRESS ? 0U : 1U);
        save();
        // The next save writes a sound file under the old name, and the damaged text is kept
        // beside it, unchanged.
        EXPECT_EQ(dataFolder().read(GamePlaySaving::GetPath(key) + ".damaged"), damaged);
    }
}

TEST_F(RegistryTest, AnObjectThatIsSavedWhileItFallsIsFoundOnTheGround) {
    open();
    Spawning::Spawn({0, 3, 0}, {"ball"}, commonArgs(), {.fall = true});
    step(3);
    // Makes sure that the save is made in mid-air; a ball that had already landed would pass the
    // check below without testing anything.
    ASSERT_GT(object("ball").position2D().y, 0);
    reopen();
    EXPECT_LT(object("ball").position2D().y, -1.5f);
}

TEST_F(RegistryTest, ANestedObjectWithoutARecordIsBuiltAndARecordWithoutOneIsDropped) {
    open();
    spawn("box", {0, GROUND_Y});
    close();
    // The template changes between save and load: the file has a record of a Lid that the box no
    // longer has, and none of the Flap that it has now.
    addTemplate("box",
                objectWith("test/toy", R"("Probe": {})",
                           R"("children": {"Flap": {"InteractableObjectHolder": {"addressType": "NestedObjectId"}}})"));
    open();
    // The one error is for the Lid's record, and lists the holders that the box does have.
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("All InteractableObjectHolders: [Flap=>NestedId(v: Flap)]")));
    save();
    EXPECT_THAT(savedText(), AllOf(HasSubstr("Flap"), Not(HasSubstr("Lid"))));
}

TEST_F(RegistryTest, ASlowLoadGivesAFrameBackAfterEachTenthOfASecond) {
    open();
    for (int i = 0; i < 5; ++i) {
        Spawning::Spawn({0, GROUND_Y, 0}, {"ball"}, commonArgs(), {.fall = true});
    }
    close();
    std::map<std::string, std::set<int>> frames;
    // Each noted step makes the clock jump 0.06 s, so the second in a frame passes the tenth (0.12
    // s) and the loading has to wait for the next frame. The frame of every step is kept by event.
    journal().onEvent = [&](const std::string& event) {
        frames[event].insert(clocks().frame());
        timeSource().skip(0.06);
    };
    open();
    // Drops the hook, which refers to the local `frames`, before closing the location at the end
    // of the test notes further events.
    journal() = {};
    for (const char* step : {"create ball", "restore ball", "post-load ball"}) {
        // Two steps to a frame spread five balls over three frames, in each of the three phases.
        EXPECT_EQ(frames[step].size(), 3U) << step;
    }
}

TEST_F(RegistryTest, SpawningIsRefusedWithALog) {
    open();
    const SpawnableLocation taken = *spawn("ball", {0, GROUND_Y}).objectLocation().asSpawnable();
    const std::size_t count = resolver().initToHolder().size();
    // Tries to spawn, checks that nothing was registered, and hands back the errors, so each case
    // below is just its address and its message.
    const auto refusal = [&](const std::string& address, const Spawning::SpawnOptions& options = {}) {
        EXPECT_FALSE(Spawning::Spawn({}, {address}, commonArgs(), options));
        EXPECT_EQ(resolver().initToHolder().size(), count);
        return log.takeErrors();
    };
    EXPECT_THAT(refusal("nothing"), Contains(HasSubstr("only templates. address=`TemplateAddress(nothing)`")));
    EXPECT_THAT(refusal("test/thing"), ElementsAre(HasSubstr("Scene objects can not be added.")));
    // The location of the ball that is already there is forced on the new one, so the two would
    // share an id.
    EXPECT_THAT(refusal("ball", {.locationOverride = taken}), ElementsAre(HasSubstr("it was already added. id=")));
    // The refused balls have left nothing behind in the list of what is updated: there is still
    // one entry.
    EXPECT_EQ(commonArgs().cullingManager().runUpdateOns.runUpdateOn.size(), 1U);
    // Comes last, because nothing can be spawned after it.
    Spawning::setAllowSpawning(false);
    EXPECT_THAT(refusal("ball"), ElementsAre("Spawning is currently disabled globally! Tried to spawn: `ball`"));
}

TEST_F(RegistryTest, AnObjectShrinksAwayWithWhatMayGoAndIsInNoSaveMeanwhile) {
    // The same as a cup under another address, so that the one on top can be told from the cup
    // below, which is to vanish.
    addTemplate("saucer", R"({"extends": "cup"})");
    open();
    stack({"tray", "cup", "heirloom", "saucer"});
    // Refused: no tween is returned, and the pile stays as it was.
    EXPECT_FALSE(destroy("heirloom"));
    EXPECT_EQ(log.take("Trying to destroy object that can not be destroyed."), 1);

    ASSERT_TRUE(destroy("tray"));
    // Destroying the tray takes the cup with it. The heirloom may not go, so it is let go at once,
    // with the saucer still on it.
    EXPECT_FALSE(holderObjectOf(object("heirloom")));
    // The tray and the cup are still in the scene, shrinking, and already missing from what would
    // be saved.
    EXPECT_THAT(resolver().CreateSaveFiles().allSpawnableTemplateAdresses(),
                ElementsAre(TemplateAddress{"heirloom"}, TemplateAddress{"saucer"}));
    stepSeconds(0.2f);
    EXPECT_LT(object("tray").transform().localScale().x, 0.5f);
    stepSeconds(0.1f);
    EXPECT_TRUE(objects("tray").empty() && objects("cup").empty());
    EXPECT_FALSE(resolver().spawnedInits().contains({"tray"}));

    reopen();
    EXPECT_EQ(holderObjectOf(object("saucer")), &object("heirloom"));
}

TEST_F(RegistryTest, AnObjectIsUnregisteredOnceHoweverItsShrinkingEnds) {
    open();
    // The same count serves for the map by id as well, as each object has one entry in either.
    const std::size_t count = resolver().monoToHolder().size();
    int removals = 0;
    const DisposableTracker tracker;
    resolver().objectWasRemoved().Subscribe(tracker, [&](const auto&) { ++removals; });

    spawn("box", {0, GROUND_Y});
    destroy("box");
    // The first ending: the scene object is destroyed underneath the shrinking.
    object("box").sceneObject().destroy();
    step(3);
    spawn("box", {0, GROUND_Y});
    // The second ending: the tween is killed before it is through.
    destroy("box")->kill();
    step(3);
    spawn("box", {0, GROUND_Y});
    destroy("box");
    // The third: a second call while the first still shrinks the box. It must not lead to a second
    // removal.
    destroy("box");
    stepSeconds(0.3f);

    // Three boxes with a Lid each, so 3 × 2 removals, each reported once.
    EXPECT_EQ(removals, 6);
    EXPECT_EQ(resolver().monoToHolder().size(), count);
    EXPECT_EQ(resolver().idToHolder().size(), count);
    // The subscription ends here, so that the boxes and rooms torn down below are not counted.
    tracker.Dispose();

    // The location ends first.
    spawn("box", {0, GROUND_Y});
    // With 60 seconds to shrink, the box is sure to be still there when the location closes. It
    // must not be found in the save.
    Spawning::Destroy(object("box"), resolver(), DeletePurpose::Destroy, 60);
    reopen();
    EXPECT_TRUE(objects("box").empty());
}

TEST_F(RegistryTest, ASceneObjectThatIsDestroyedStaysGoneAfterARestart) {
    open(R"({"Lamp": {"extends": "test/thing", "position": [3, -2.5]},
             "Stool": {"extends": "test/thing", "position": [-3, -2.5]}})");
    // Takes a second to shrink, so that the save below falls in the middle of it. The Stool gets
    // no time at all, which covers both ways.
    Spawning::Destroy(object("Lamp"), resolver(), DeletePurpose::ForceDestroy, 1);
    stepSeconds(0.2f);
    // Killed while it shrinks: it is gone all the same.
    save();
    // The Lamp comes from the location's own file and would be built again at each opening, so its
    // absence has to be written down, as a record of type 101.
    constexpr auto GONE = R"({"t":101,"loc":{"t":0,"id":"Lamp"}})";
    EXPECT_THAT(savedText(), HasSubstr(GONE));
    stepSeconds(1);
    Spawning::Destroy(object("Stool"), resolver(), DeletePurpose::ForceDestroy, 0);

    relaunch();
    EXPECT_TRUE(objects("Lamp").empty() && objects("Stool").empty());
    EXPECT_FALSE(resolver().sceneInits().contains(SceneObjectId{"Lamp"}));
    step(2);
    EXPECT_THROW(sceneObject("Lamp"), std::exception);
    // Nothing in this launch destroyed either of them: the two records are carried over from the
    // file that was loaded.
    save();
    const std::string bytes = savedText();
    EXPECT_THAT(bytes, AllOf(HasSubstr(GONE), HasSubstr(R"({"t":101,"loc":{"t":0,"id":"Stool"}})")));
    relaunch();
    EXPECT_TRUE(objects("Lamp").empty() && objects("Stool").empty());
    save();
    EXPECT_EQ(savedText(), bytes);
}

TEST_F(RegistryTest, WhatLiesWithinADestroyedSceneObjectIsKeptInItsPlace) {
    // The save says that the Stool is gone before the location is opened for the first time, so
    // the Stool never gets to be an object here.
    dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS),
                       R"({"saveDatas":[{"t":101,"loc":{"t":0,"id":"Stool"}}]})");
    open(format(R"({{"Stool": {{"extends": "test/thing", "position": [-3, -2.5], "children": {{"Cushion": {}}}}}}})",
                objectWith("test/thing", R"("Probe": {})", R"("position": [0, 1])")));
    EXPECT_TRUE(objects("Stool").empty());
    // The Cushion lies one unit above the Stool: -2.5 + 1 = -1.5. It is checked again after two
    // frames, by when the Stool's scene object has gone from around it.
    EXPECT_EQ(object("Cushion").position2D(), Vector2(-3, -1.5f));
    step(2);
    EXPECT_EQ(object("Cushion").position2D(), Vector2(-3, -1.5f));
    EXPECT_TRUE(object("Cushion").sceneObject().isActiveInHierarchy());
}

TEST_F(RegistryTest, AnObjectThatDestroysNoChildrenLetsThemAllFall) {
    addTemplate("stand",
                R"({"extends": "tray", "InteractableObjectHolder": {"destroyMode": "DoNotDestroyAnyChildren"}})");
    open();
    stack({"stand", "cup"});
    // The cup would shrink away with an ordinary tray, as in the test of the pile above; this
    // destroy mode alone makes the difference.
    destroy("stand", DeletePurpose::Trashcan);
    stepSeconds(0.3f);
    settle();
    EXPECT_TRUE(objects("stand").empty());
    EXPECT_EQ(&object("cup").IsSnappedToSurface()->GetInit(), &object("Ground"));
}

/// A shelf of two boards, each a nested surface, and a scene object beside it that may be carried but never deleted.
class ShelfDestroyTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        constexpr auto BOARD =
            R"("extends": "test/table", "InteractableObjectHolder": {"addressType": "NestedObjectId"})";
        addTemplate("shelf",
                    objectWith("test/toy",
                               R"("ObjectGroup": {"baseObjects": ["Lower", "Upper"], "shouldSnapToSurfaces": true})",
                               format(R"("BoxCollider": {{"size": [2, 2.4], "offset": [0, 1.2]}},
            "children": {{"Lower": {{{0}, "position": [0, 0.1]}}, "Upper": {{{0}, "position": [0, 1.3]}}}})",
                                      BOARD)));
        open(format(R"({{"Robot": {}}})", objectWith("test/thing", R"("Draggable": {})", R"("position": [5, -2.5])")));
        spawn("shelf", {0, GROUND_Y});
    }

    // The bare address, to be compared and no more. It is null while the object stands on nothing,
    // as when it falls.
    const ISurface* surfaceUnder(const std::string& name) const { return object(name).IsSnappedToSurface().get(); }
    const ISurface* board(const std::string& name) const { return object(name).GetProperty<ISurface>().get(); }

    /// The shelf has gone with its boards, and the others are where a save finds them.
    void expectTheShelfGoneAndTheRestOnTheGround(std::initializer_list<std::string> others) {
        // The shelf needs some frames to shrink; the limit keeps a shelf that never goes from
        // hanging the test.
        ASSERT_TRUE(stepUntil([&] { return objects("shelf").empty(); }, 200));
        settle();
        EXPECT_TRUE(objects("Upper").empty() && objects("Lower").empty());
        for (const std::string& name : others) {
            ASSERT_EQ(objects(name).size(), 1U) << name;
            EXPECT_EQ(surfaceUnder(name), board("Ground")) << name;
            EXPECT_TRUE(resolver().initToHolder().contains(object(name))) << name;
            // What stood on a board shrank with it as long as it was attached, so this shows that
            // its own size was given back.
            EXPECT_EQ(object(name).transform().lossyScale(), Vector3(1)) << name;
        }
        EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
        // The same again after a save and a load: the ground has to have listed them, or they
        // would not be found on it.
        reopen();
        for (const std::string& name : others) {
            ASSERT_EQ(objects(name).size(), 1U) << name;
            EXPECT_EQ(surfaceUnder(name), board("Ground")) << name;
        }
        EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
    }
};

TEST_F(ShelfDestroyTest, WhatMayNotGoFallsPastTheLowerBoardToTheGround) {
    drag("Robot", {0, GROUND_Y + 2.6f});
    // Remembered while the boards exist. Later they are just compared with what is under the
    // Robot, so it does no harm that the boards are gone by the end.
    const ISurface* const upper = board("Upper");
    const ISurface* const lower = board("Lower");
    ASSERT_EQ(surfaceUnder("Robot"), upper);
    ASSERT_TRUE(destroy("shelf"));
    // Not for a moment does it lie on a board again, to shrink with the shelf.
    for (int frame = 0; !objects("shelf").empty(); ++frame) {
        ASSERT_LT(frame, 100);
        const ISurface* const under = surfaceUnder("Robot");
        // Null is welcome here: it is the Robot falling. It is checked in every frame because a
        // short stay on a board would not show at the end.
        ASSERT_TRUE(under != upper && under != lower) << frame;
        step();
    }
    expectTheShelfGoneAndTheRestOnTheGround({"Robot"});
}

TEST_F(ShelfDestroyTest, WhatIsPutOnABoardWhileTheShelfShrinksIsLetGoAtItsSize) {
    spawn("ball", {-4, GROUND_Y});
    ASSERT_TRUE(destroy("shelf"));
    // Far enough for the shelf to have begun to shrink, while its boards are still there to be put
    // on.
    step(5);
    // As an action puts a thing in its place, asking no search.
    object("Upper").GetProperty<ISurface>()->SnapSomethingToIt(object("ball"), true);
    object("Lower").GetProperty<ISurface>()->SnapSomethingToIt(object("Robot"), true);
    expectTheShelfGoneAndTheRestOnTheGround({"ball", "Robot"});
}

TEST_F(RegistryTest, WhatAVanishingObjectHeldGoesToItsHolder) {
    open();
    stack({"tray", "cup", "heirloom"});
    Spawning::UnsnapEverythingAndDestroy(object("cup"), commonArgs(), DeletePurpose::Destroy);
    // Gone at once, without a step: this way of destroying has no shrinking to wait for.
    EXPECT_TRUE(objects("cup").empty());
    settle();
    // The tray and the heirloom both go by the stacking type, so the tray can take over what the
    // cup held.
    EXPECT_EQ(holderObjectOf(object("heirloom")), &object("tray"));
}

TEST_F(RegistryTest, WhatAVanishingObjectHeldThatItsHolderDoesNotTakeFallsWithoutAnError) {
    // A plate stacks on the tray, and holds food, which the tray does not.
    addTemplate("plate",
                objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Stacking"}]},
        "SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Food"}], "snapParent": "Top"})",
                           R"("children": {"Top": {"position": [0, 1]}})"));
    addTemplate("cookie",
                objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Food"}]})"));
    open();
    stack({"tray", "plate", "cookie"});
    Spawning::UnsnapEverythingAndDestroy(object("plate"), commonArgs(), DeletePurpose::Destroy);
    EXPECT_TRUE(objects("plate").empty());
    settle();
    EXPECT_FALSE(holderObjectOf(object("cookie")));
    const Handle<ISurface> ground = object("cookie").IsSnappedToSurface();
    // Has to stop the test here, as the next line goes through the handle.
    ASSERT_TRUE(ground);
    EXPECT_EQ(&ground->GetInit(), &object("Ground"));
    EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
}

TEST_F(RegistryTest, APackedGroupIsSpawnedAnyNumberOfTimesInTheRoomOrInTheInterface) {
    open();
    stack({"tray", "cup"});
    // The records name the ids of the tray and the cup that stand in the room, and the cup's place
    // on the tray. Each copy therefore needs new ids that still refer to each other.
    const Json records = Json::array({SaveDataConverter::WriteJson(*object("tray").CreateSaveData()),
                                      SaveDataConverter::WriteJson(*object("cup").CreateSaveData())});
    // The asset holds the records as a string of JSON within JSON, which is why they are written
    // out before they are put in.
    addFile("load.asset.json",
            Json::object({{"PackedObjectsJson", Json::object({{"json", records.write()}})}}).write());
    const std::vector<SaveDataPtr> packed = *assets().load<PackedObjectsJson>("load")->ParseSaveDatas();

    const auto inRoom = *PackedObjectsJson::InstantiateVisual(packed, None, {3, 1, 0}, commonArgs(), true);
    EXPECT_EQ(inRoom.main->position2D(), Vector2(3, 1));
    // The cup at 0 is the one that was packed, and 1 is the copy. It has to stand on the copied
    // tray, not on the first one.
    EXPECT_EQ(holderObjectOf(*objects("cup").at(1)), inRoom.main);

    Transform& panel = SceneObject::create("Panel").transform();
    const auto inUi =
        *PackedObjectsJson::InstantiateVisual(packed, Spawning::UiSettings{panel, true}, {}, commonArgs(), true);
    step();
    EXPECT_EQ(inUi.main->transform().parent(), &panel);
    // In the interface the copies are there to be seen: none of their colliders is on, and the
    // culling does not know them.
    EXPECT_TRUE(std::ranges::none_of(panel.sceneObject().componentsInChildren<Collider>(), &Collider::isEnabled));
    EXPECT_FALSE(commonArgs().cullingManager().ContainsObject(*objects("cup").at(2)));

    // Disposing takes away each copy with all that came with it, and leaves the packed pair alone.
    inRoom.disposable.Dispose();
    inUi.disposable.Dispose();
    EXPECT_EQ(objects("tray").size(), 1U);
    EXPECT_EQ(objects("cup").size(), 1U);
}

TEST_F(RegistryTest, AGroupWithARecordOfNoObjectIsRefusedWhole) {
    open();
    const IObjectId ball = spawn("ball", {0, GROUND_Y}).objectId();
    // The ball's record gets a new id, since under its own it would be refused for being there
    // already, and the test would fail for the wrong reason.
    const IObjectId copy = SpawnableObjectId::Generate({"ball"});
    const std::vector<SaveDataPtr> records{object("ball").CreateSaveData()->MapReferencedObjectIds(
                                               [&](const IObjectId& id) { return id == ball ? copy : id; }),
                                           std::make_shared<EmptySceneObjectSaveData>(IObjectId().ToObjectLocation())};
    const std::size_t count = resolver().initToHolder().size();
    // The second record has an empty id and comes to no object. That must refuse the good ball
    // before it as well, so the count stays as it was.
    EXPECT_THROW(Spawning::SpawnObjectsFromSavedStates(records, {0, GROUND_Y, 0}, commonArgs()), UnmatchedCase);
    EXPECT_EQ(resolver().initToHolder().size(), count);
}

TEST_F(RegistryTest, ObjectsFarFromTheViewAreSwitchedOffUntilItComesNear) {
    using Range = ObjectCullingManager::SegmentRange;
    EXPECT_EQ(Range::around(10.2f, 2), (Range{8, 13}));
    EXPECT_EQ(Range::around(-3.4f, 2), (Range{-5, -1}));

    open(R"({"Table": {"extends": "test/table", "position": [12, -2.5]}})");
    lookAt(7);
    spawn("ball", {9, GROUND_Y});
    spawn("tray", {5, GROUND_Y});
    // The reference holds through the whole test: an object that is out of view is switched off,
    // not destroyed.
    const Probe& probe = property<Probe>("ball");
    // Counts updates over two frames, so it tells whether the ball really runs and not just what
    // its flag says.
    const auto runs = [&] {
        const int before = probe.updates;
        step(2);
        return probe.updates > before;
    };
    EXPECT_TRUE(runs());

    // The view and its margin now end at x = 2.6, and the tray reaches back to 3.
    lookAt(-7);
    EXPECT_FALSE(runs() || object("ball").sceneObject().isActiveSelf());
    EXPECT_TRUE(object("tray").sceneObject().isActiveSelf());
    // The Table is farther from the view than the ball and stays on all the same.
    EXPECT_TRUE(object("Table").sceneObject().isActiveSelf());

    // A move that nobody reports is noticed when its segment's turn comes.
    object("ball").getTransform().SetPosition2D({-7, GROUND_Y});
    EXPECT_TRUE(stepUntil([&] { return object("ball").sceneObject().isActiveSelf(); }, 40));

    lookAt(7);
    EXPECT_FALSE(runs());
    // The ball is still out of view at -7. Once the culling lets go of it, it has to be switched
    // on again, or it would stay off with nobody left to wake it.
    commonArgs().cullingManager().UnregisterObject(object("ball"), ObjectCullingManager::RemoveReason::Unregister);
    EXPECT_TRUE(runs());
}

TEST_F(RegistryTest, TwentyVisitsLeaveNothingBehind) {
    open();
    stack({"tray", "cup"});
    spawn("box", {3, GROUND_Y});
    // Closes the location, gives the last frames' work time to finish, and counts what is still
    // alive: objects, tasks, tracked work and subscribers. These are compared as one value.
    const auto leftOver = [&] {
        close();
        step(5);
        return std::tuple(allocatedObjectCount(), app().tasks().taskCount(), ASync::applicationTracker().trackedCount(),
                          ASync::onUpdate().subscriberCount(), ASync::onLateUpdate().subscriberCount());
    };
    std::vector counts{leftOver()};
    // With the count above this makes 23, of which the last 20 are kept and the first three
    // dropped. Each visit loads and saves the same tray, cup and box.
    for (int visit = 0; visit < 22; ++visit) {
        open();
        counts.push_back(leftOver());
    }
    // What is loaded or made on first use stays, so the first visits are not compared.
    counts.erase(counts.begin(), counts.end() - 20);
    EXPECT_THAT(counts, Each(counts.front()));
}

} // namespace
} // namespace dv::game
