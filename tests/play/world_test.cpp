// Every floor of every house on the map, touched thing by thing as a child would.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/camera/camera_controller.h"
#include "game/clothing/clothing_item.h"
#include "game/figures/textures_provider.h"
#include "game/floors/floor_manager.h"
#include "game/house/placed_parts.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/palette_sprites/sprite_renderer_with_palette.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/object_group.h"
#include "game/surfaces/surface.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace dv::game {
namespace {

using namespace engine;

/// How a thing answers a finger.
enum class Answer { None, Drag, Tap };

class WorldTest : public test::PlayTest {
protected:
    struct Floor {
        const char* button;
        /// Where the view is taken, from the floor's left end to its right.
        std::vector<float> views;
    };
    struct Location {
        const char* name;
        std::vector<Floor> floors;
    };
    struct Found {
        std::string location;
        std::string floor;
        Answer answer = Answer::None;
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

    /// What moves, shows or hides within the thing and its parts, as one comparable list. What it holds is left
    /// out: somebody sitting on a chair breathes whether or not the chair was touched.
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
        std::vector<SceneObject*> open{&thing};
        while (!open.empty()) {
            SceneObject* object = open.back();
            open.pop_back();
            add(*object);
            for (SceneObject* child : object->children()) {
                if (isOwn(*child, thing)) {
                    open.push_back(child);
                }
            }
        }
        return look;
    }

    /// The part of the front of the world that the thing covers, by its own pictures and colliders.
    static Option<Rect> extentOf(SceneObject& thing) {
        Option<Bounds> extent;
        const auto enclose = [&](const Bounds& bounds) {
            if (extent) {
                extent->enclose(bounds);
            } else {
                extent = Some(bounds);
            }
        };
        for (const SpriteRenderer* renderer : thing.componentsInChildren<SpriteRenderer>()) {
            if (renderer->sprite() && isOwn(renderer->sceneObject(), thing)) {
                enclose(renderer->bounds());
            }
        }
        for (const Collider* collider : thing.componentsInChildren<Collider>()) {
            if (isOwn(collider->sceneObject(), thing)) {
                enclose(collider->bounds());
            }
        }
        return extent.Map([](const Bounds& bounds) { return bounds.rect(); });
    }

    /// The sounds that the thing or its parts play: from a source of their own, or from a sound left at a place
    /// that lies within the thing. Somebody speaking nearby, or a machine across the room, is not the thing.
    static std::set<std::pair<const AudioSource*, const AudioClip*>> soundsOf(SceneObject& thing,
                                                                              const Option<Rect>& extent) {
        std::set<std::pair<const AudioSource*, const AudioClip*>> playing;
        for (const AudioSource* source : app().scenes().components<AudioSource>()) {
            if (!source->isPlaying()) {
                continue;
            }
            const SceneObject& object = source->sceneObject();
            const bool own = object.isWithin(thing) && isOwn(object, thing);
            const bool placed = !object.componentInParents<InteractableObjectHolder>() && extent &&
                                extent->contains(Vector2(object.transform().position()));
            if (own || placed) {
                playing.emplace(source, source->clip().get());
            }
        }
        return playing;
    }

    /// Whether, within a second of the finger's deed, the thing moves or changes or starts a sound of its own.
    bool answers(SceneObject& thing, const std::function<void()>& deed) {
        const Handle<SceneObject> held(&thing);
        const std::vector<float> before = lookOf(thing);
        const Option<Rect> extent = extentOf(thing);
        const auto soundsBefore = soundsOf(thing, extent);
        bool answered = false;
        const auto check = [&] {
            if (!held || held->isDoomed()) {
                answered = true; // it became something else
                return;
            }
            answered = answered || lookOf(*held) != before ||
                       std::ranges::any_of(soundsOf(*held, extent),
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
        const auto add = [&](const Option<Vector2>& place) {
            if (place && place->x >= 120 && place->x <= 1160 && drive::isOnScreen(*place) &&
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

    /// Touches everything within reach on one floor of the open location, from its left end to its right. What is
    /// hidden behind other things wherever a finger could reach it is noted in `hidden`.
    void touchFloor(const char* location, const Floor& floor, std::map<std::string, Found>& found,
                    std::set<std::string>& hidden) {
        // Each until it answers a tap: then it may look different.
        std::vector<Handle<SceneObject>> tried;
        for (const float x : floor.views) {
            lookAt(x);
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
    }
};

TEST_F(WorldTest, EveryFloorIsFullOfDifferentThingsAndEachAnswersAFinger) {
    showMap();
    const std::vector<float> house{-12, -8, -4, 0, 4, 8, 12};
    // The garden is one wide floor: its view is carried from the gate to the shed.
    const std::vector<float> garden{-16, -12, -8, -4, 0, 4, 8, 12, 16};
    const std::vector<Location> locations{
        {"Home", {{"HomeGroundFloor", house}, {"HomeFirstFloor", house}, {"HomeAttic", house}}},
        {"Clinic", {{"ClinicGroundFloor", house}, {"ClinicWards", house}}},
        {"NewHouse", {{"NewHouseGroundFloor", house}, {"NewHouseUpstairs", house}}},
        {"Garden", {{"GardenLawn", garden}}},
        {"Workshop", {{"WorkshopGroundFloor", house}, {"WorkshopUpstairs", house}}},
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
        const char* mark = entry.answer == Answer::Tap ? "" : entry.answer == Answer::Drag ? " (drag)" : " (none)";
        byFloor[entry.floor].push_back(picture + mark);
        ++byLocation[entry.location];
        tapped += entry.answer == Answer::Tap;
        if (entry.answer == Answer::None) {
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

} // namespace
} // namespace dv::game
