/*
 * Runs a nested list of UI sound actions from a component described in JSON, then checks the order
 * of the audio sources it makes and how long they live.
 */
#include "core/types/type_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "kit/actions/ui_actions.h"
#include "kit/register_types.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::kit {
namespace {

struct Doorbell : Component {
    static void describe(TypeBuilder<Doorbell>& type) { type.field("onPress", &Doorbell::onPress); }
    ActionArray onPress;
};

class UiActions : public test::AppTest {
    void registerTypes(TypeRegistry& types) override {
        // The qualifier is needed: a bare registerTypes would find this method first and call
        // itself without end.
        kit::registerTypes(types);
        types.add<Doorbell>("Doorbell");
    }
};

TEST_F(UiActions, NestedSoundsPlayInOrderAndCleanUpAfterThemselves) {
    SceneObject& bell = test::makeObject(R"({"Doorbell": {"onPress": {"actions": [
        {"PlayUiSound": {"audioClip": "sounds/click", "volume": 0.5}},
        {"ActionArray": {"actions": [{"PlayUiSound": "sounds/pop"}]}}]}}})");
    bell.requireComponent<Doorbell>().onPress.Run();

    const std::vector<AudioSource*> sources = app().scenes().components<AudioSource>();
    ASSERT_EQ(sources.size(), 2U);
    EXPECT_EQ(sources[0]->volume(), 0.5f);
    EXPECT_EQ(sources[1]->sceneObject().name(), "pop");
    EXPECT_TRUE(sources[1]->isPlaying());

    // The source's object is due to be destroyed, so a handle watches it instead of the raw
    // pointer. It is still there 0.9 seconds after the clip's length and gone at 1.1.
    const Handle pop(sources[1]->sceneObject());
    stepSeconds(sources[1]->clip()->length() + 0.9f);
    EXPECT_TRUE(pop);
    stepSeconds(0.2f);
    EXPECT_FALSE(pop);
}

} // namespace
} // namespace dv::kit
