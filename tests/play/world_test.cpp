// Every floor of every house on the map, touched thing by thing as a child would.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/camera/camera_controller.h"
#include "game/clothing/clothing_item.h"
#include "game/figures/textures_provider.h"
#include "game/floors/floor_manager.h"
#include "game/house/placed_parts.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/input_manager.h"
#include "game/objects/interactable_object_holder.h"
#include "game/palette_sprites/sprite_renderer_with_palette.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/object_group.h"
#include "game/surfaces/surface.h"
#include "game/touch/interactions_manager.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace dv::game {
namespace {

using namespace engine;

/// How a thing answers a finger.
enum class Answer { None, Drag, Tap };

class WorldTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }

    struct Floor {
        const char* button;
        /// The middles of the view at the floor's left end and at its right: the view is taken from one to the other.
        float from;
        float to;
    };
    struct Location {
        const char* name;
        std::vector<Floor> floors;
    };
    struct Found {
        std::string location;
        std::string floor;
        Answer answer = Answer::None;
        /// A finger on it somewhere is taken by it, or by a part of it: it answers a finger by its kind. What is only
        /// a holder, as the scales, or hands out what lies in it, as the seed stand, takes none, and the finger goes on
        /// to what is behind it or to the view.
        bool takesAFinger = false;
    };

    /// Whether an object is of the thing itself or of a part that comes with it (a chair's seat, a wardrobe's
    /// hangers), and not of another thing that it holds (an apple on a shelf, somebody on a seat).
    static bool isOwn(const SceneObject& object, const SceneObject& thing) {
        for (const SceneObject* up = &object; up != &thing; up = up->parent()) {
            const auto* holder = up ? up->component<InteractableObjectHolder>() : nullptr;
            if (!up || (holder && holder->addressType() != ObjectIdType::NestedObjectId)) {
                return false;
            }
        }
        return true;
    }

    /// The parts that come with the thing and are saved under its id and their own name, but lie elsewhere: a
    /// machine's case is put down on the floor as the location opens, and stands behind what is in the machine's tray.
    static std::vector<SceneObject*> partsElsewhere(SceneObject& thing) {
        std::vector<SceneObject*> parts;
        const auto* holder = thing.component<InteractableObjectHolder>();
        const auto init =
            holder ? commonArgs().resolver->TryGetObjectInit(Handle(&holder->interactableObject()), false) : nullptr;
        const auto* id = init ? init->objectId().as<SceneObjectId>() : nullptr;
        if (!id) {
            return parts;
        }
        for (const auto& [part, partHolder] : commonArgs().resolver->initToHolder()) {
            const auto* partId = part ? part->objectId().as<SceneObjectId>() : nullptr;
            if (partId && partId->v == id->v + "/" + part->sceneObject().name() &&
                !part->sceneObject().isWithin(thing)) {
                parts.push_back(&part->sceneObject());
            }
        }
        return parts;
    }

    /// The objects of the thing itself and of the parts that come with it, wherever those lie.
    static std::vector<SceneObject*> ownObjectsOf(SceneObject& thing) {
        std::vector<SceneObject*> own;
        std::vector<SceneObject*> roots = partsElsewhere(thing);
        roots.insert(roots.begin(), &thing);
        for (SceneObject* root : roots) {
            std::vector<SceneObject*> open{root};
            while (!open.empty()) {
                SceneObject* object = open.back();
                open.pop_back();
                own.push_back(object);
                for (SceneObject* child : object->children()) {
                    if (isOwn(*child, *root)) {
                        open.push_back(child);
                    }
                }
            }
        }
        return own;
    }

    /// A floor's walls are the house, not things in it: they are painted in the room editor.
    /// A wall, or a lift's opening in one: the room editor alone moves them, and outside it they are the room's.
    static bool isWall(const SceneObject& thing) {
        const auto* holder = thing.component<InteractableObjectHolder>();
        return holder && std::ranges::any_of(holder->interactableObject().properties(), [](const auto& property) {
                   return dynamic_cast<const RoomEditorWall*>(property.get()) ||
                          dynamic_cast<const RoomEditorWallSide*>(property.get()) ||
                          dynamic_cast<const RoomEditorElevatorOpening*>(property.get());
               });
    }

    /// A kitchen unit's front, which stops what falls past it in front of the floor behind it: what stands on its top
    /// is what a finger finds there, and a finger on its front pans the view, as on the wall.
    static bool isBareFront(const SceneObject& thing) {
        const auto* holder = thing.component<InteractableObjectHolder>();
        return holder && std::ranges::all_of(holder->interactableObject().properties(), [](const auto& property) {
                   return dynamic_cast<const Surface*>(property.get()) ||
                          dynamic_cast<const ObjectGroup*>(property.get());
               });
    }

    /// A thing is told apart from others by the picture it shows, so that two copies of one template count once. A
    /// garment is drawn from the skin that it gives whoever wears it.
    static std::string pictureOf(SceneObject& thing) {
        if (const auto* holder = thing.component<InteractableObjectHolder>()) {
            for (const auto& property : holder->interactableObject().properties()) {
                const auto* garment = dynamic_cast<const SpineCharacterClothingItem*>(property.get());
                if (garment && garment->skinAsset()) {
                    return garment->skinAsset()->address();
                }
            }
        }
        if (SceneObject* picture = thing.find("Picture")) {
            if (const auto* renderer = picture->component<SpriteRenderer>(); renderer && renderer->sprite()) {
                return renderer->sprite()->address();
            }
        }
        for (const SpriteRenderer* renderer : thing.componentsInChildren<SpriteRenderer>(Inactive::Include)) {
            if (renderer->sprite() && isOwn(renderer->sceneObject(), thing) &&
                !renderer->sprite()->address().ends_with("shadow")) {
                return renderer->sprite()->address();
            }
        }
        // A picture drawn in the colours of a palette, such as a present's wrapping, is the same picture in each
        // colour: the palette's entry tells the coral present from the mint one.
        for (const SpriteRendererWithPalette* renderer :
             thing.componentsInChildren<SpriteRendererWithPalette>(Inactive::Include)) {
            if (renderer->texture() && isOwn(renderer->sceneObject(), thing)) {
                return format("{} ({})", renderer->texture()->address(), renderer->colorsPalette().index.paletteId());
            }
        }
        return {};
    }

    /// What moves, shows or hides within the thing and its parts, as one comparable list, and how many things each of
    /// them holds, as groceries that a tap fills. How what it holds looks is left out: somebody sitting on a chair
    /// breathes whether or not the chair was touched.
    static std::vector<float> lookOf(SceneObject& thing) {
        std::vector<float> look;
        const auto add = [&](SceneObject& object) {
            const Transform& place = object.transform();
            for (const float value : {place.localPosition().x, place.localPosition().y, place.localScale().x,
                                      place.localScale().y, place.localRotation().z, place.localRotation().w}) {
                look.push_back(value);
            }
            look.push_back(object.isActiveSelf() ? 1 : 0);
            if (const auto* renderer = object.component<SpriteRenderer>()) {
                look.push_back(static_cast<float>(reinterpret_cast<std::uintptr_t>(renderer->sprite().get()) % 65521));
                look.push_back(renderer->color().r + renderer->color().g * 2 + renderer->color().b * 4 +
                               renderer->color().a * 8);
            }
        };
        // Where it is in the world too: what hangs from a part that a finger slides goes along with it.
        const Vector3 place = thing.transform().position();
        look.insert(look.end(), {place.x, place.y});
        const std::vector<SceneObject*> own = ownObjectsOf(thing);
        for (SceneObject* object : own) {
            add(*object);
            look.push_back(static_cast<float>(std::ranges::count_if(
                object->children(), [&](SceneObject* child) { return std::ranges::find(own, child) == own.end(); })));
        }
        return look;
    }

    /// Where the thing and each of its own parts are in the world, as a sound that is left at the place of one of them
    /// is put.
    static std::vector<Vector3> placesOf(SceneObject& thing) {
        std::vector<Vector3> places;
        for (const SceneObject* object : ownObjectsOf(thing)) {
            places.push_back(object->transform().position());
        }
        return places;
    }

    /// The sounds that the thing or its parts play: from a source of their own, or from a sound left at the very place
    /// of the thing or of one of its parts, as its own actions leave one. A sound that another thing leaves at its own
    /// place, as a toy behind it does, or somebody speaking nearby, or a machine across the room, is not the thing's,
    /// even where it is heard within the thing's picture.
    static std::set<std::pair<const AudioSource*, const AudioClip*>> soundsOf(SceneObject& thing,
                                                                              std::span<const Vector3> wasAt) {
        const std::vector<SceneObject*> own = ownObjectsOf(thing);
        std::vector<Vector3> places;
        for (const SceneObject* object : own) {
            places.push_back(object->transform().position());
        }
        places.insert(places.end(), wasAt.begin(), wasAt.end());
        std::set<std::pair<const AudioSource*, const AudioClip*>> playing;
        for (const AudioSource* source : app().scenes().components<AudioSource>()) {
            if (!source->isPlaying()) {
                continue;
            }
            const SceneObject& object = source->sceneObject();
            const Vector3 at = object.transform().position();
            const bool placed =
                !object.parent() && !object.component<InteractableObjectHolder>() &&
                std::ranges::any_of(places, [&](Vector3 place) { return glm::distance(place, at) < 1e-4f; });
            if (std::ranges::find(own, &object) != own.end() || placed) {
                playing.emplace(source, source->clip().get());
            }
        }
        return playing;
    }

    /// Whether, within a second of the finger's deed, the thing moves or changes or starts a sound of its own.
    bool answers(SceneObject& thing, const std::function<void()>& deed) {
        const Handle<SceneObject> held(&thing);
        const std::vector<float> before = lookOf(thing);
        const std::vector<Vector3> wasAt = placesOf(thing);
        const auto soundsBefore = soundsOf(thing, wasAt);
        bool answered = false;
        const auto check = [&] {
            if (!held || held->isDoomed()) {
                answered = true; // it became something else
                return;
            }
            answered = answered || lookOf(*held) != before ||
                       std::ranges::any_of(soundsOf(*held, wasAt),
                                           [&](const auto& sound) { return !soundsBefore.contains(sound); });
        };
        deed();
        for (int frame = 0; frame < 40 && !answered; ++frame) {
            check();
            step();
        }
        check();
        stepSeconds(1);
        return answered;
    }

    /// A tap on the delivery truck's order button opens its choice of goods over the café: a child shuts it again.
    void closeChoicePanel() {
        if (const Option<Vector2> close = player.place("Choice/Canvas/Close")) {
            player.tap(*close);
            step(30);
        }
    }

    /// Whether a finger that came down there now would be taken by the thing or a part of it: to act on the touch, to
    /// be dragged, or to wait for the finger to lift and take the tap.
    static bool takesTheFinger(SceneObject& thing, Vector2 place) {
        const std::vector<SceneObject*> own = ownObjectsOf(thing);
        return std::ranges::any_of(location().interactionManager()->takenAt(0, place),
                                   [&](const Handle<InteractableObjectBaseInit>& taker) {
                                       return taker && std::ranges::find(own, &taker->sceneObject()) != own.end();
                                   });
    }

    /// Whether nothing else is in front of the thing at that place, so that a finger there is the thing's.
    static bool isClear(SceneObject& thing, Vector2 place) {
        const Vector2 world(Camera::main()->screenToWorld(place));
        for (const Handle<Collider>& collider : collisionWorld().overlapPoint(world)) {
            if (SceneObject* foremost = drive::gameThingOf(*collider)) {
                return foremost == &thing || (foremost->isWithin(thing) && isOwn(*foremost, thing));
            }
        }
        return false;
    }

    /// Where a finger can reach the thing: first where it reaches the whole, then each of its parts that takes a
    /// finger of its own (a machine's buttons), then its middle. The places where nothing is in front come first. A
    /// finger near the screen's sides pans instead.
    static std::vector<Vector2> placesToTap(SceneObject& thing) {
        // Each collider of the thing is a part of its own; a part that comes with it is found as a whole.
        const auto partOf = [&thing](Collider& collider) -> SceneObject* {
            SceneObject* owner = drive::gameThingOf(collider);
            return owner == &thing ? &collider.sceneObject() : owner;
        };
        std::vector<Vector2> places;
        const float side = InputManager::ScreenEdgeDragOffset();
        const float width = static_cast<float>(engine::screen().width());
        const auto add = [&](const Option<Vector2>& place) {
            if (place && place->x >= side && place->x <= width - side && drive::isOnScreen(*place) &&
                std::ranges::none_of(places, [&](Vector2 known) { return glm::distance(known, *place) < 12; })) {
                places.push_back(*place);
            }
        };
        for (const drive::Touchable& whole : drive::findTouchables(thing, drive::gameThingOf)) {
            if (whole.object == &thing) {
                add(whole.point);
            }
        }
        if (places.empty()) {
            return places; // out of reach as a whole: it is tried from another view
        }
        for (const drive::Touchable& part : drive::findTouchables(thing, partOf)) {
            if (part.object && isOwn(*part.object, thing)) {
                add(part.point);
            }
        }
        add(drive::screenPlaceOf(thing));
        std::ranges::stable_partition(places, [&](Vector2 place) { return isClear(thing, place); });
        return places;
    }

    /// The places to tap, where nothing else is in front of the thing. Where something is in front of it everywhere,
    /// such as a cupboard's door, a tap may open that, or go through to the thing; `answered` tells whether the thing
    /// answered it. Empty when it stays hidden.
    std::vector<Vector2> uncover(SceneObject& thing, bool& answered) {
        std::vector<Vector2> places = placesToTap(thing);
        if (places.empty() || isClear(thing, places.front())) {
            return places;
        }
        const Handle<SceneObject> held(&thing);
        answered = answers(thing, [&] { player.tap(places.front()); }) || answered;
        places = held ? placesToTap(*held) : std::vector<Vector2>();
        return !places.empty() && isClear(*held, places.front()) ? places : std::vector<Vector2>();
    }

    /// Where the view is taken along a floor, close enough together that the strips of the screen that a finger
    /// reaches, between the sides where it would pan instead, overlap from one to the next on a screen of any shape.
    static std::vector<float> viewsAlong(const Floor& floor) {
        const float unit = screen(Vector2(1, 0)).x - screen(Vector2(0, 0)).x;
        const float reach =
            (static_cast<float>(engine::screen().width()) - 2 * InputManager::ScreenEdgeDragOffset()) / unit;
        const float step = std::min(4.f, reach * 0.75f);
        const int steps = static_cast<int>(std::ceil((floor.to - floor.from) / step - 1e-3f));
        std::vector<float> views;
        for (int index = 0; index <= steps; ++index) {
            views.push_back(floor.from +
                            (floor.to - floor.from) * static_cast<float>(index) / static_cast<float>(steps));
        }
        return views;
    }

    /// Touches everything within reach on one floor of the open location, from its left end to its right. What is
    /// hidden behind other things wherever a finger could reach it is noted in `hidden`.
    void touchFloor(const char* location, const Floor& floor, std::map<std::string, Found>& found,
                    std::set<std::string>& hidden) {
        // Each until it answers a tap: then it may look different.
        std::vector<Handle<SceneObject>> tried;
        for (const float x : viewsAlong(floor)) {
            lookAt(x);
            // Again while something answered a tap: what it opened, as a wardrobe its doors, is then in sight too.
            for (std::size_t pass = 0, answered = 1; pass < 3 && answered > 0; ++pass) {
                const std::size_t triedBefore = tried.size();
                touchView(location, floor, found, hidden, tried);
                answered = tried.size() - triedBefore;
            }
        }
    }

    /// Touches everything within reach in the view as it is now.
    void touchView(const char* location, const Floor& floor, std::map<std::string, Found>& found,
                   std::set<std::string>& hidden, std::vector<Handle<SceneObject>>& tried) {
        std::vector<Handle<SceneObject>> inView;
        for (const drive::Touchable& touchable : player.touchables()) {
            auto* holder = touchable.object ? touchable.object->component<InteractableObjectHolder>() : nullptr;
            if (holder && !holder->resourceAddress().v.starts_with("characters/")) {
                inView.push_back(touchable.object);
            }
        }
        for (const Handle<SceneObject>& thing : inView) {
            if (!thing || thing->isDoomed() || !thing->isActiveInHierarchy() ||
                std::ranges::find(tried, thing) != tried.end()) {
                continue;
            }
            // What was touched may have given somebody the emotions menu, whose strip covers the floor's front.
            foldEmotionsMenu();
            // Found afresh, for what was touched before may have moved, opened or shut.
            std::vector<Vector2> places = placesToTap(*thing);
            const std::string picture = pictureOf(*thing);
            if (places.empty() || isWall(*thing) || isBareFront(*thing)) {
                continue;
            }
            if (picture.empty()) {
                continue; // a seat or a shelf: what is on it is what a finger finds
            }
            if (picture.starts_with("dirt/")) {
                continue; // mud answers the sponge that is rubbed over it, not a bare finger
            }
            if (found.contains(picture) && found[picture].answer == Answer::Tap) {
                continue;
            }
            // Held where it takes no finger of its own, such as a garment on a hanger, whose hanger takes it.
            const auto init = commonArgs().resolver->TryGetObjectInit(
                Handle(&thing->component<InteractableObjectHolder>()->interactableObject()), false);
            if (init && init->shouldBlockInteractions()) {
                continue;
            }
            bool tapped = false;
            places = uncover(*thing, tapped);
            if (places.empty() && !tapped) {
                hidden.insert(picture);
                continue;
            }
            Found& entry = found[picture];
            if (entry.floor.empty()) {
                entry.location = location;
                entry.floor = floor.button;
            }
            // Whether a finger on it is its own, which is where its kind answers a finger at all.
            entry.takesAFinger = entry.takesAFinger || std::ranges::any_of(places, [&](Vector2 place) {
                                     return takesTheFinger(*thing, place);
                                 });
            tapped = tapped || std::ranges::any_of(places, [&](Vector2 place) {
                         return thing && answers(*thing, [&] { player.tap(place); });
                     });
            if (tapped) {
                entry.answer = Answer::Tap;
                tried.push_back(thing);
                closeChoicePanel();
                continue;
            }
            // Found afresh once more: a tap may have opened or shut what was in front.
            places = thing ? uncover(*thing, tapped) : std::vector<Vector2>();
            if (tapped) {
                entry.answer = Answer::Tap;
                tried.push_back(thing);
                continue;
            }
            if (places.empty() || !thing) {
                continue;
            }
            // Each place in turn, for a finger on some part of it may be taken by another.
            for (const Vector2& point : places) {
                if (thing && answers(*thing, [&] {
                        player.down(0, point);
                        step(20);
                        player.move(0, point + Vector2(0, 30));
                        step(10);
                    })) {
                    entry.answer = Answer::Drag;
                }
                player.up(0);
                step(30);
                if (entry.answer == Answer::Drag) {
                    break;
                }
            }
        }
    }
};

TEST_P(WorldTest, EveryFloorIsFullOfDifferentThingsAndEachAnswersAFinger) {
    showMap();
    // The garden is one wide floor: its view is carried from the gate to the shed.
    const std::vector<Location> locations{
        {"Home", {{"HomeGroundFloor", -12, 12}, {"HomeFirstFloor", -12, 12}, {"HomeAttic", -12, 12}}},
        {"Clinic", {{"ClinicGroundFloor", -12, 12}, {"ClinicWards", -12, 12}}},
        {"NewHouse", {{"NewHouseGroundFloor", -12, 12}, {"NewHouseUpstairs", -12, 12}}},
        {"Garden", {{"GardenLawn", -16, 16}}},
        {"Workshop", {{"WorkshopGroundFloor", -12, 12}, {"WorkshopUpstairs", -12, 12}}},
    };
    std::map<std::string, Found> found;
    std::set<std::string> hidden;
    for (const Location& location : locations) {
        visit(location.floors.front().button);
        for (std::size_t index = 0; index < location.floors.size(); ++index) {
            if (index > 0) {
                player.tap("FloorUp");
                ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
                stepSeconds(1);
            }
            touchFloor(location.name, location.floors[index], found, hidden);
        }
        leave();
    }

    std::map<std::string, std::vector<std::string>> byFloor;
    std::map<std::string, std::size_t> byLocation;
    std::vector<std::string> silent;
    std::size_t tapped = 0;
    for (const auto& [picture, entry] : found) {
        const char* mark = entry.answer == Answer::Tap    ? ""
                           : entry.answer == Answer::Drag ? " (drag)"
                           : entry.takesAFinger           ? " (none)"
                                                          : " (takes no finger)";
        byFloor[entry.floor].push_back(picture + mark);
        ++byLocation[entry.location];
        tapped += entry.answer == Answer::Tap;
        // A finger that it takes and that it answers with nothing, neither a sound nor a motion of its own.
        if (entry.answer == Answer::None && entry.takesAFinger) {
            silent.push_back(picture);
        }
    }
    for (const auto& [floor, pictures] : byFloor) {
        std::string list;
        for (const std::string& picture : pictures) {
            list += (list.empty() ? "" : ", ") + picture;
        }
        std::printf("%s, %zu: %s\n", floor.c_str(), pictures.size(), list.c_str());
    }
    for (const Location& location : locations) {
        std::printf("%s: %zu first found there\n", location.name, byLocation[location.name]);
    }
    std::string behind;
    for (const std::string& picture : hidden) {
        behind += found.contains(picture) ? "" : (behind.empty() ? "" : ", ") + picture;
    }
    std::printf("Hidden behind others wherever a finger reaches: %s\n", behind.empty() ? "nothing" : behind.c_str());
    std::printf("%zu different things, %zu answer a tap\n", found.size(), tapped);
    // Every house has things of its own.
    for (const Location& location : locations) {
        EXPECT_GE(byLocation[location.name], 10u) << location.name;
    }
    EXPECT_GE(found.size(), 350u);
    EXPECT_THAT(silent, ::testing::IsEmpty());
    // Things that were once wholly hidden at first start: the attic's drum behind the snails' race, the living room's
    // telephone and its table behind Theo, and the wardrobe's tutu under the pleated skirt and Granny's hand. Each of
    // what lies on the wardrobe's shelves, and not only the one that was hidden, is to answer a finger in Home.
    const auto answersATapIn = [&](const char* location, const std::string& picture) {
        return found.contains(picture) && found[picture].answer == Answer::Tap && found[picture].location == location;
    };
    const auto answersATapInHome = [&](const std::string& picture) { return answersATapIn("Home", picture); };
    for (const char* picture :
         {"playroom/drum", "living_room/telephone", "living_room/side_table", "clothes/bottoms/tutu",
          "clothes/bottoms/pleated_skirt", "clothes/bottoms/jeans", "clothes/bottoms/patched_trousers",
          "clothes/bottoms/shorts", "clothes/tops/jumper", "clothes/tops/cat_tee", "clothes/tops/star_tee",
          "clothes/tops/stripes", "clothes/hats/bobble_hat", "clothes/hats/party_hat"}) {
        EXPECT_TRUE(answersATapInHome(picture)) << picture;
    }
    // The ambulance's defibrillator and mask, once hidden behind the head of the patient who lies in its bed.
    for (const char* picture : {"visitors/defibrillator", "visitors/gas_mask"}) {
        EXPECT_TRUE(answersATapIn("Clinic", picture)) << picture;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WorldTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
} // namespace dv::game
