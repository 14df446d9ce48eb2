// Home's kitchen bin and Munch, who eats what is held to its mouth.

#include "game/consumers/object_consumer.h"
#include "game/objects/interactable_object_holder.h"
#include "support/game/play_test.h"

namespace dv::game {
namespace {

class BinsTest : public test::PlayTest {
protected:
    static std::vector<Handle<InteractableObjectBaseInit>> all(std::string_view name) {
        std::vector<Handle<InteractableObjectBaseInit>> found;
        for (const auto* holder : app().scenes().components<InteractableObjectHolder>(Inactive::Include)) {
            if (holder->sceneObject().name() == name && holder->interactableObject().init()) {
                found.push_back(holder->interactableObject().init());
            }
        }
        return found;
    }
    static InteractableObjectBaseInit& object(std::string_view name) {
        const auto found = all(name);
        if (found.empty()) {
            throw std::runtime_error(format("There is no {}.", name));
        }
        return *found.front();
    }
    static std::vector<std::string> inBin() {
        std::vector<std::string> names;
        for (const auto& kept :
             object("KitchenBin").GetProperty<ObjectConsumerV2>()->destructionBuffer()->bufferedObjects()) {
            names.push_back(kept->name());
        }
        return names;
    }

    /// Holds a thing just over the other, and lets go. A small thing floats a little above the finger.
    void feed(const std::string& thing, const std::string& to) {
        player.down(0, thing);
        player.wait(15);
        player.move(0, player.locate(to) - Vector2(0, 60));
        player.wait(45);
        picture("holding_" + thing);
        player.up(0);
        player.wait(60);
    }
    void picture(std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Bins_{}.png", name));
        }
    }
};

TEST_F(BinsTest, TheBinKeepsWhatWentInAndMunchWhatItAteAndATapOnTheLidGivesTheTomatoBack) {
    showMap();
    visit("HomeGroundFloor");
    feed("tomato", "KitchenBin");
    EXPECT_EQ(inBin(), std::vector<std::string>{"tomato"});
    feed("apple", "munch/Mouth");
    picture("fed");
    EXPECT_TRUE(all("apple").empty()) << "Munch has eaten it";

    restart();
    showMap();
    visit("HomeGroundFloor");
    EXPECT_EQ(inBin(), std::vector<std::string>{"tomato"});
    EXPECT_TRUE(all("apple").empty());
    EXPECT_FALSE(object("tomato").sceneObject().isActiveInHierarchy()) << "It is out of sight in the bin";

    player.tap("Lid/Knob");
    player.wait(60);
    picture("given_back");
    EXPECT_TRUE(inBin().empty());
    InteractableObjectBaseInit& tomato = object("tomato");
    EXPECT_TRUE(tomato.sceneObject().isActiveInHierarchy());
    EXPECT_LE(std::abs(tomato.position2D().x - object("KitchenBin").position2D().x), 0.51f);
    EXPECT_TRUE(tomato.IsSnappedToSurface());
}

} // namespace
} // namespace dv::game
