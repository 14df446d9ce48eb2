/*
 * Checks components that publish themselves, runners that walk the object tree, and forwarders of
 * application events, inside a simulated app that each test steps by hand. Callbacks append short
 * marks to a string, so one comparison covers which objects were reached, in what order and how
 * often. Weather, Lamp and Room exist just to give the tests something to fetch or visit.
 */
#include "core/types/type_builder.h"
#include "kit/components/application_forwarders.h"
#include "kit/components/component_runners.h"
#include "kit/components/instance_component.h"
#include "support/engine/app_test.h"

namespace dv::kit {
namespace {

using Components = test::AppTest;

class Weather : public FetchInstanceComponent<Weather> {
public:
    void arrive() { m_Status = FetchType::Fetched; }

private:
    // The one second wait leaves the tests a window in which the fetch is still pending.
    Routine Fetch() override {
        co_yield StepWait::seconds(1);
        arrive();
    }
};

TEST_F(Components, TheLastServiceToWakeIsPublished) {
    EXPECT_FALSE(Weather::Instance());
    Weather& older = spawn<Weather>();
    Weather& newer = spawn<Weather>();
    EXPECT_EQ(Weather::Instance(), &newer);
    // Destroying the older service empties the published slot although the newer one is still
    // alive, and no fallback takes its place.
    older.destroyNow();
    EXPECT_FALSE(Weather::Instance());

    spawn<Weather>();
    restart();
    EXPECT_FALSE(Weather::Instance());
}

TEST_F(Components, CallbacksRunOnceAfterTheFetch) {
    std::string ran;
    spawn<Weather>().RegisterRunAfterFetch([&] { ran += "waited "; });
    stepSeconds(0.5f);
    EXPECT_EQ(ran, "");
    // The total is now 1.5 seconds, past the one second wait.
    stepSeconds(1);
    EXPECT_EQ(ran, "waited ");

    Weather& quick = spawn<Weather>();
    // Marks the data as fetched before registering, so the callback runs inside
    // RegisterRunAfterFetch. The later steps prove that it isn't queued for a second run.
    quick.arrive();
    quick.RegisterRunAfterFetch([&] { ran += "at once"; });
    EXPECT_EQ(ran, "waited at once");
    step(2);
    EXPECT_EQ(ran, "waited at once");
}

struct Lamp : Component {};
struct Room : Component {};

TEST_F(Components, RunnersReachTheRightOnes) {
    SceneObject& a = SceneObject::create("a");
    SceneObject& b = a.createChild("b");
    SceneObject& c = b.createChild("c");
    SceneObject& d = a.createChild("d");
    for (SceneObject* object : {&a, &b, &c, &d}) {
        object->addComponent<Lamp>();
    }
    a.addComponent<Room>();
    b.addComponent<Room>();
    d.setActive(false);

    std::string seen;
    const auto note = [&](Component& lamp) { seen += lamp.sceneObject().name(); };
    // The start object b is reported twice before its parent a, hence "bba".
    RunParent<Lamp>(b.transform(), note);
    EXPECT_EQ(std::exchange(seen, ""), "bba");
    // A Room below the start closes off its subtree: b has one, so b and c are skipped. The Room
    // on a itself doesn't stop the walk, and inactive d is still reached.
    RunChildsObjectScope<Lamp, Room>(a.transform(), note);
    EXPECT_EQ(std::exchange(seen, ""), "ad");
    RunAll<Lamp>(note);
    EXPECT_EQ(std::exchange(seen, ""), "abcd");
    kit::Run(a.transform(), note, typeOf<Room>());
    EXPECT_EQ(std::exchange(seen, ""), "a");

    const Handle doomed(b.transform());
    RunChilds<Lamp>(a.transform(), [&](Lamp& lamp) {
        note(lamp);
        // This happens during the visit to a, so b and its child c are gone before the walk could
        // reach them. The inactive d isn't visited either.
        b.destroyNow();
    });
    // The handle was taken while b lived and now points to nothing, so the runner logs a message
    // and leaves the callback uncalled.
    kit::Run(doomed, note, typeOf<Room>());
    EXPECT_EQ(seen, "a");
    EXPECT_EQ(log.take("component == null on static run"), 1);
}

TEST_F(Components, ForwardersPassOnTheApplicationsEvents) {
    std::string heard;
    spawn<ApplicationFocusForwarder>().onFocusChanged().Subscribe([&](bool on) { heard += on ? "F" : "f"; });
    spawn<ApplicationPauseForwarder>().onPauseChanged().Subscribe([&](bool on) { heard += on ? "P" : "p"; });
    spawn<ApplicationQuitForwarder>().quitting().Subscribe([&] { heard += "Q"; });
    app().setFocused(false);
    app().setPaused(true);
    app().setPaused(false);
    stop();
    EXPECT_EQ(heard, "fPpQ");
}

} // namespace
} // namespace dv::kit
