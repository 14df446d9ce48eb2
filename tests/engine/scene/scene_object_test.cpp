/*
 * Checks the life of scene objects and their components: the order of callbacks, destruction from
 * within them, cancelled tasks, searches and notices of change. Probe appends each callback to the
 * fixture's trace and then runs the action that a test has stored for that event. step() drives
 * the frames, and take() hands over the trace and empties it, so an expectation covers what
 * happened since the last take(). Other tests define small components of their own where Probe's
 * callbacks are not enough.
 */
#include "engine/scene/component_scheduler.h"
#include "support/engine/app_test.h"

namespace dv::engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Trace = std::vector<std::string>;

/// Writes down its callbacks, and does what the test tells it to in any of them.
class Probe : public Component {
public:
    // The trace is not owned and has to outlive every callback that writes to it.
    Probe(std::string name, Trace* trace) : _name(std::move(name)), _trace(trace) {}

    // Goes on for a frame after destroying its object and then still reads the probe's members, so
    // the probe's memory has to last until the coroutine ends.
    Task<> destroyOwnObject() {
        co_await nextFrame();
        sceneObject().destroyNow();
        co_await nextFrame();
        note("outlived");
    }

    Task<> waitForEver() {
        // Runs when the coroutine's frame is torn down, whether it finished or was cancelled, and
        // records whether the component was still alive by then.
        const Finally cleanUp([this] { note(isAlive() ? "cleaned alive" : "cleaned dead"); });
        // Turns true only once the component is dead, so "resumed" in a trace would mean that the
        // death came before the cancelling.
        co_await waitUntil([this] { return !isAlive(); });
        note("resumed");
    }

    // Actions by the name of the event; an event without an entry is only written down.
    std::map<std::string, std::function<void()>> on;

private:
    // The event is written before its action runs, so it is in the trace even if the action
    // destroys the probe. No member is touched after the action.
    void note(const std::string& event) {
        _trace->push_back(_name + " " + event);
        if (on.contains(event)) {
            on[event]();
        }
    }
    void onWake() override { note("wake"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    std::string _name;
    Trace* _trace;
};

class SceneObjectTest : public test::AppTest {
protected:
    Probe& probe(SceneObject& object) { return object.addComponent<Probe>(object.name(), &trace); }
    Trace take() { return std::exchange(trace, {}); }

    Trace trace;
};

TEST_F(SceneObjectTest, CallbacksComeInOrderAndNothingWakesUntilItIsActiveInAScene) {
    Owned<SceneObject> detached = SceneObject::createDetached("a");
    probe(*detached);
    probe(detached->createChild("b"));
    // Disabled on an active object: it wakes and is destroyed with the others, but is never
    // enabled, started or updated.
    probe(detached->createChild("off")).setEnabled(false);
    SceneObject& hidden = SceneObject::create("hidden");
    hidden.setActive(false);
    SceneObject& a = hidden.adopt(std::move(detached));
    step();
    EXPECT_THAT(take(), IsEmpty());

    // Without a parent the tree is no longer under the inactive object. It wakes at once, without
    // a frame, and every wake comes before the first enable.
    a.setParent(nullptr);
    EXPECT_THAT(take(), ElementsAre("a wake", "b wake", "off wake", "a enable", "b enable"));
    step();
    EXPECT_THAT(take(), ElementsAre("a start", "b start", "a update", "b update"));

    a.setActive(false);
    step();
    // Being switched on again brings only an enable: wake and start come once in a life.
    a.setActive(true);
    step();
    EXPECT_THAT(take(), ElementsAre("a disable", "b disable", "a enable", "b enable", "a update", "b update"));

    a.destroy();
    // Asking twice must not bring a second round of callbacks. The objects still get their update
    // in the next frame before they go.
    a.destroy();
    step();
    EXPECT_THAT(take(),
                ElementsAre("a update", "b update", "a disable", "b disable", "a destroy", "b destroy", "off destroy"));
}

TEST_F(SceneObjectTest, DestructionIsDeferredThenHandlesDie) {
    SceneObject& parent = SceneObject::create("parent");
    const Handle<SceneObject> child = parent.createChild("child");
    const Handle<Transform> transform = child->transform();
    child->setActive(false);
    const CancellationToken lifetime = child->lifetime();
    // Destroying the parent takes the inactive child along, but only in the next frame; until then
    // its handles and its lifetime token are good.
    parent.destroy();
    EXPECT_TRUE(child);
    EXPECT_FALSE(lifetime.isCancelled());

    step();
    EXPECT_FALSE(child);
    EXPECT_FALSE(transform);
    EXPECT_TRUE(lifetime.isCancelled());
    EXPECT_THROW(child->name(), DeadHandleError);
}

TEST_F(SceneObjectTest, AnyCallbackMayDestroyItsObjectItsParentOrItself) {
    // Five ways to destroy, each tried in six callbacks. They differ in whether they act at once
    // or later, and in whether they take the component, its object, the sibling too or the whole
    // scene.
    const std::vector<std::function<void(Probe&)>> blows = {
        [](Probe& self) { self.sceneObject().destroyNow(); },
        [](Probe& self) { self.sceneObject().destroy(); },
        [](Probe& self) { self.sceneObject().root().destroyNow(); },
        [](Probe& self) { self.destroyNow(); },
        [](Probe& self) { app().scenes().unloadNow(*self.sceneObject().scene()); },
    };
    const std::size_t objectsBefore = liveObjectCount();
    for (const std::string event : {"wake", "enable", "start", "update", "disable", "destroy"}) {
        for (const auto& blow : blows) {
            SCOPED_TRACE(event + " " + std::to_string(&blow - blows.data()));
            const Handle<Scene> scene = app().scenes().create("room");
            const Handle<SceneObject> root = scene->createObject("root");
            // Kept inactive while it is built, so that the action is in place before the first
            // wake.
            root->setActive(false);
            const Handle<SceneObject> object = root->createChild("victim");
            const Handle<Probe> victim = probe(*object);
            probe(root->createChild("sibling"));
            victim->on[event] = [&] { blow(*victim); };

            root->setActive(true);
            step();
            // The object may have survived, as when only the component was destroyed or when the
            // event is one that comes at the end. Destroying it here brings on the disable and
            // destroy callbacks for those cases.
            if (object) {
                object->destroy();
            }
            step();
            EXPECT_FALSE(victim);
            if (scene) {
                app().scenes().unloadNow(*scene);
            }
            const Trace events = take();
            EXPECT_EQ(std::ranges::count(events, "victim destroy"), 1);
            // The counts have to match, whether the victim was enabled once or destroyed before it
            // came to that. The sibling's wake and destroy are paired in the same way.
            EXPECT_EQ(std::ranges::count(events, "victim enable"), std::ranges::count(events, "victim disable"));
            EXPECT_EQ(std::ranges::count(events, "sibling wake"), std::ranges::count(events, "sibling destroy"));
            EXPECT_EQ(liveObjectCount(), objectsBefore);
        }
    }
}

TEST_F(SceneObjectTest, ACoroutineMayDestroyItsOwnObject) {
    const Handle<Probe> self = probe(SceneObject::create("a"));
    finish(self->destroyOwnObject());
    EXPECT_EQ(trace.back(), "a outlived");
    // With the coroutine finished, nothing keeps the probe's memory any longer.
    EXPECT_EQ(self.remains(), nullptr);
}

TEST_F(SceneObjectTest, OneFailingComponentDoesNotStopTheOthers) {
    probe(SceneObject::create("bad")).on["update"] = [] { throw std::runtime_error("broken toy"); };
    probe(SceneObject::create("good"));
    step(2);
    // Two errors in two frames: a component that throws is logged and still updated in the next
    // frame.
    EXPECT_EQ(log.take("broken toy"), 2);
    EXPECT_EQ(std::ranges::count(trace, "good update"), 2);
}

// Belongs to no component, so what cancels it depends on where it is started.
Task<> sleepLong() {
    co_await delay(1000);
}

TEST_F(SceneObjectTest, UnloadingCancelsTheScenesTasksAndFreesEverything) {
    Probe& survivor = probe(SceneObject::create("survivor"));
    const std::size_t objectsBefore = allocatedObjectCount();
    Scene& scene = app().scenes().create("room");
    // From here on, new objects go into the room, while the survivor stays in the scene that was
    // active before.
    app().scenes().setActive(scene);
    Probe& toy = probe(SceneObject::create("toy"));
    const Task<> member = toy.waitForEver();
    Task<> inherited;
    Task<> escaped;
    Task<> survivors;
    // Three tasks started in the same callback: one directly, which goes with the toy's scene; one
    // through the application's tasks, which does not; and one that belongs to the survivor in the
    // other scene.
    toy.on["start"] = [&] {
        inherited = sleepLong();
        escaped = app().tasks().run(sleepLong);
        survivors = survivor.waitForEver();
    };
    step();
    // With both disabled and the trace emptied, neither updates nor the toy's disable can mix with
    // what the unloading writes.
    survivor.setEnabled(false);
    toy.setEnabled(false);
    take();

    finish(app().scenes().unload(scene));
    // The task is cancelled and cleans up while its component is still alive; the destruction
    // follows.
    EXPECT_THAT(take(), ElementsAre("toy cleaned alive", "toy destroy"));
    EXPECT_EQ(member.status(), TaskStatus::Cancelled);
    EXPECT_EQ(inherited.status(), TaskStatus::Cancelled);
    EXPECT_FALSE(escaped.isDone());
    EXPECT_FALSE(survivors.isDone());
    EXPECT_EQ(&app().scenes().active(), &app().scenes().persistent());
    step();
    EXPECT_EQ(allocatedObjectCount(), objectsBefore);
}

TEST_F(SceneObjectTest, AnObjectCanOutliveItsScene) {
    Scene& scene = app().scenes().create("room", "scenes/room");
    const Handle<SceneObject> kept = scene.createObject("box").createChild("kept");
    kept->keepAcrossScenes();
    app().scenes().unloadNow(*app().scenes().findScene("scenes/room"));
    // The path no longer contains the box: keeping the object took it out of its parent, which
    // went with the scene.
    EXPECT_EQ(kept->path(), "kept");
    EXPECT_EQ(app().scenes().findObject("box"), nullptr);
}

TEST_F(SceneObjectTest, IdleComponentsLeaveTheFrameLists) {
    struct Idle : Component {};
    for (int count = 0; count < 20; ++count) {
        spawn<Idle>();
    }
    probe(SceneObject::create("busy"));
    step(2);
    // Only the probe is left; the twenty components that override no callback are not listed.
    EXPECT_EQ(app().components().listedCount(), 1U);
}

TEST_F(SceneObjectTest, SearchesGoDepthFirstAndRespectActivity) {
    struct Tag {
        virtual ~Tag() = default;
    };
    // Tag is not a component itself, so the searches below have to find components by any base
    // class.
    struct Tagged : Component, Tag {};
    SceneObject& root = SceneObject::create("root");
    SceneObject& left = root.createChild("left");
    SceneObject& right = root.createChild("right");
    Tag* onRight = &right.addComponent<Tagged>();
    Tag* deep = &left.createChild("deep").addComponent<Tagged>();
    // The left branch is searched to its end before the right one, so the deeper component comes
    // first.
    EXPECT_THAT(root.componentsInChildren<Tag>(), ElementsAre(deep, onRight));

    left.setActive(false);
    // An index below zero puts the child first, which turns the order round in the search that
    // includes the inactive.
    right.setSiblingIndex(-5);
    EXPECT_THAT(root.componentsInChildren<Tag>(), ElementsAre(onRight));
    EXPECT_THAT(root.componentsInChildren<Tag>(Inactive::Include), ElementsAre(onRight, deep));
    EXPECT_EQ(root.find("left/deep")->component<Tag>(), deep);
    // A path starts at the direct children; a grandchild is not found by its name alone.
    EXPECT_EQ(root.find("deep"), nullptr);
    EXPECT_EQ(right.createChild("leaf").componentInParents<Tag>(), onRight);
    EXPECT_THROW(root.requireComponent<Tag>(), std::runtime_error);
    // An object cannot be put under its own descendant, which would close a circle.
    EXPECT_THROW(root.setParent(&right), std::invalid_argument);
    EXPECT_THROW(root.child(2), std::out_of_range);
}

TEST_F(SceneObjectTest, NoticesReachInactiveComponentsToo) {
    struct Listener : Component {
        Trace heard;
        // Comes on attaching, even under an inactive root where nothing wakes, so the watching
        // starts here.
        void onAttached() override {
            heard.push_back("attached");
            watchLayer(true);
        }
        void onLayerChanged() override { heard.push_back("layer"); }
        void onParentChanged() override { heard.push_back("parent"); }
        void onChildrenChanged() override { heard.push_back("children"); }
    };
    SceneObject& root = SceneObject::create("root");
    root.setActive(false);
    SceneObject& object = root.createChild("object");
    const Listener& listener = object.addComponent<Listener>();
    object.setLayer(3);
    object.setLayer(3);
    root.setParent(&SceneObject::create("other"));
    object.createChild("child").destroyNow();
    // The second setLayer(3) changes nothing and is not heard. Moving the root reaches the
    // component one level down, and the child's coming and going are heard as one notice each.
    EXPECT_THAT(listener.heard, ElementsAre("attached", "layer", "parent", "children", "children"));
}

TEST_F(SceneObjectTest, LayerChangesReachOnlyThoseThatWatch) {
    struct Watcher : Component {
        Trace* heard = nullptr;
        std::string name;
        Watcher* stopsWatching = nullptr;
        void watch(bool watch) { watchLayer(watch); }
        void onLayerChanged() override {
            heard->push_back(name);
            if (stopsWatching) {
                stopsWatching->watch(false);
            }
        }
    };
    Trace heard;
    SceneObject& object = SceneObject::create("object");
    auto& deaf = object.addComponent<Watcher>();
    auto& first = object.addComponent<Watcher>();
    auto& second = object.addComponent<Watcher>();
    auto& third = object.addComponent<Watcher>();
    for (auto [watcher, name] : {std::pair(&deaf, "deaf"), std::pair(&first, "first"), std::pair(&second, "second"),
                                 std::pair(&third, "third")}) {
        watcher->heard = &heard;
        watcher->name = name;
    }
    // Watching starts in another order than the components were added in, and the notices follow
    // the order of watching.
    third.watch(true);
    first.watch(true);
    second.watch(true);
    object.setLayer(1);
    EXPECT_THAT(heard, ElementsAre("third", "first", "second"));

    // One told first may make a later one stop watching, and that one hears nothing more.
    heard.clear();
    third.stopsWatching = &second;
    object.setLayer(2);
    EXPECT_THAT(heard, ElementsAre("third", "first"));

    heard.clear();
    // Cleared because second has already stopped. Destroying third then has to take it off the
    // list, which leaves first alone.
    third.stopsWatching = nullptr;
    third.destroyNow();
    object.setLayer(3);
    object.setLayer(3);
    EXPECT_THAT(heard, ElementsAre("first"));
    first.watch(false);
    object.setLayer(4);
    // The trace was not emptied, so the single entry is the earlier one and layer 4 added none.
    EXPECT_THAT(heard, ElementsAre("first"));
}

} // namespace
} // namespace dv::engine
