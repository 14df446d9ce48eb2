#pragma once

#include "drive/game_things.h"
#include "drive/player.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/tutorial_hooks.h"
#include "game/saving/property_save_data.h"
#include "game/saving/save_data.h"
#include "support/engine/app_test.h"

#include <map>

namespace dv::game {
class GameControllerInit;
}

namespace dv::test {

/// Runs each test beside the real services, in a small location that is built by the real set-up.
///
///     addTemplate("cup", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject":
///                               {"properties": {"Snapper": {...}}}}})");
///     open(R"({"Table": {"extends": "test/table", "position": [3, -2.5]}})");
///     spawn("cup", {-2, -2.5});
///     drag("cup", {3, 0});
///     reopen();
///     EXPECT_TRUE(object("cup").IsSnappedToSurface());
///
/// It has two floors, each from x = -14 to 14. The lower one is centred on y = 0, with its ground, "Ground", from
/// y = -3.4 to -1.6; the upper one is 7.2 higher. The view starts on the lower, from x = -6.4 to 6.4.
///
/// These templates are there to be placed or extended. The pivot of each is the middle of its bottom edge.
/// - "test/thing": a scene object without properties, 1 by 1, with a collider.
/// - "test/toy": the same, but spawnable and with a `Draggable`.
/// - "test/table": a scene object, 2 wide and 1 high, with a `Surface` along its top.
class LocationTest : public AppTest {
protected:
    static constexpr auto SCENE_ADDRESS = "TestRoom";
    /// A height at which things stand on the lower floor's ground.
    static constexpr float GROUND_Y = -2.5f;
    static constexpr float FLOOR_HEIGHT = 7.2f;

    LocationTest();
    ~LocationTest() override;

    // Content. It outlasts a restart; a later file replaces an earlier one of its path.

    void addFile(const std::string& path, const std::string& text);
    void addTemplate(const std::string& address, const std::string& json) { addFile(address + ".template.json", json); }
    /// The JSON of an object that extends `base`, with more properties and any other members:
    /// `objectWith("test/toy", R"("Snapper": {})", R"("position": [1, 0])")`.
    static std::string objectWith(std::string_view base, std::string_view properties, std::string_view members = "");

    // Visits. Each throws if it does not get there.

    /// Opens the location, and returns when it can be played. The texts are the scene objects of the two floors,
    /// written like the inside of "children". Without one, the objects are those of the last visit.
    void open(const std::string& lowerFloor = "", const std::string& upperFloor = "");
    /// Makes the ordinary save, and waits for its files.
    void save();
    /// Leaves as the back button does, which saves, and unloads the scene.
    void close();
    void reopen();
    /// Leaves, and opens the location again in the game's next launch.
    void relaunch();
    /// The text of a save file; by default, the location's own.
    static std::string savedText(std::string_view key = SCENE_ADDRESS);

    // The open location

    game::GameControllerInit& controller() const { return *_controller; }
    const game::PostLoadInitCommonArgs& commonArgs() const { return *_commonArgs; }
    game::ObjectResolver& resolver() const { return *_commonArgs->resolver; }
    /// The one of this launch, as the preloader would have made it.
    Handle<game::ITutorialManager> tutorialManager() const;

    /// The registered objects of that name, oldest first. A spawned one is named after its template's file.
    std::vector<Handle<game::InteractableObjectBaseInit>> objects(std::string_view name) const;
    /// The first of them. Throws when there is none.
    game::InteractableObjectBaseInit& object(std::string_view name) const;
    template <class T>
    T& property(std::string_view name) const {
        return *object(name).GetProperty<T>();
    }
    /// Where a part of the first object of that name is in the world, by its path below the object.
    Vector2 partOf(std::string_view name, std::string_view path) const;
    /// Any scene object, active or not, by name or path. Throws when there is none.
    engine::SceneObject& sceneObject(std::string_view nameOrPath) const;

    /// Restores a custom object as a load does, from its own record with these property records in place of its own.
    /// Gives the steps that the restore left for the passes after it.
    game::SetStateFromSaveResult restoreWith(std::string_view name, std::vector<game::PropertySaveDataPtr> records);

    /// Spawns a template, lets it fall and waits until it has landed.
    game::InteractableObjectBaseInit& spawn(const std::string& address, Vector2 position);
    /// Puts the middle of the view at that x.
    void lookAt(float x);

    // Fingers. `player` has more, in screen points: see `screen`.

    Vector2 screen(Vector2 worldPosition) const;
    void tap(const std::string& name) { player.tap(name); }
    /// Carries the object until the finger is at a place in the world, lets go, and waits for it to come to rest.
    void drag(const std::string& name, Vector2 to);
    /// The same, onto another object.
    void dragOnto(const std::string& name, const std::string& other);
    /// Steps until no registered object has moved for some frames.
    void settle();

    void registerTypes(TypeRegistry& types) override;
    void onStarted() override;

    drive::Player player{drive::gameThingOf, drive::gamePansAt};
    /// Further members of the scene's "Location" object, which extends the real template. Set it before `open`.
    std::string locationMembers;
    /// What a location with characters needs, such as "clothes/settings". Set it before `open`.
    std::string clothesSettingsAddress;
    /// Where set, before `open`, the location has a room editor with these settings.
    std::string roomEditorSettingsAddress;
    /// The floor that the location opens on: 0 the lower, 1 the upper. Set it before `open`.
    int initialFloor = 0;

private:
    struct Launch;

    std::map<std::string, std::string> _files;
    std::string _lowerFloor = "{}";
    std::string _upperFloor = "{}";
    Handle<engine::Scene> _scene;
    Handle<game::GameControllerInit> _controller;
    game::CommonArgs _commonArgs;
};

} // namespace dv::test
