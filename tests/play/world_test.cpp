// Every floor of Home and the Clinic, touched thing by thing as a child would.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/camera/camera_controller.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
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
        float height;
    };
    struct Found {
        std::string floor;
        Answer answer = Answer::None;
    };

    /// A thing is told apart from others by the picture it shows, so that two copies of one template count once.
    static std::string pictureOf(SceneObject& thing) {
        const auto isOwn = [&](const SceneObject& object) {
            for (const SceneObject* up = &object; up != &thing; up = up->parent()) {
                if (up->component<InteractableObjectHolder>()) {
                    return false;
                }
            }
            return true;
        };
        if (SceneObject* picture = thing.find("Picture")) {
            if (const auto* renderer = picture->component<SpriteRenderer>(); renderer && renderer->sprite()) {
                return renderer->sprite()->address();
            }
        }
        for (const SpriteRenderer* renderer : thing.componentsInChildren<SpriteRenderer>(Inactive::Include)) {
            if (renderer->sprite() && isOwn(renderer->sceneObject()) &&
                !renderer->sprite()->address().ends_with("shadow")) {
                return renderer->sprite()->address();
            }
        }
        return {};
    }

    /// What moves, shows or hides within the thing, as one comparable list.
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
        std::vector<SceneObject*> open{&thing};
        while (!open.empty()) {
            SceneObject* object = open.back();
            open.pop_back();
            add(*object);
            for (SceneObject* child : object->children()) {
                open.push_back(child);
            }
        }
        return look;
    }

    static std::set<std::pair<const AudioSource*, const AudioClip*>> sounding() {
        std::set<std::pair<const AudioSource*, const AudioClip*>> playing;
        for (const AudioSource* source : app().scenes().components<AudioSource>()) {
            if (source->isPlaying()) {
                playing.emplace(source, source->clip().get());
            }
        }
        return playing;
    }

    /// Whether, within a second of the finger's deed, the thing moves or changes or a new sound starts.
    /// The piece of furniture that a seat, a shelf or a drawer belongs to, if any: a tap may go on to it.
    static SceneObject* ownerOf(SceneObject& thing) {
        for (SceneObject* up = thing.parent(); up; up = up->parent()) {
            if (up->component<InteractableObjectHolder>()) {
                return up->find("Picture") ? up : nullptr;
            }
        }
        return nullptr;
    }
    static std::vector<float> lookAround(SceneObject& thing) {
        std::vector<float> look = lookOf(thing);
        if (SceneObject* owner = ownerOf(thing)) {
            std::ranges::copy(lookOf(*owner), std::back_inserter(look));
        }
        return look;
    }

    bool answers(SceneObject& thing, const std::function<void()>& deed) {
        const Handle<SceneObject> held(&thing);
        const std::vector<float> before = lookAround(thing);
        const auto soundsBefore = sounding();
        bool answered = false;
        const auto check = [&] {
            if (!held || held->isDoomed()) {
                answered = true; // it became something else
                return;
            }
            const auto now = sounding();
            answered = answered || lookAround(*held) != before ||
                       std::ranges::any_of(now, [&](const auto& sound) { return !soundsBefore.contains(sound); });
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

    void lookAt(float x) {
        const auto left = [x] { return x - commonArgs().cameraController().transform().position().x; };
        for (int pans = 0; pans < 4 && std::abs(left()) > 0.5f; ++pans) {
            const float half = std::clamp(left() * 50, -400.f, 400.f);
            player.drag(Vector2(640 + half, 710), Vector2(640 - half, 710));
        }
    }

    /// Touches everything within reach on one floor of the open location, from its left end to its right.
    /// A tap on the delivery truck's order button opens its choice of goods over the café: a child shuts it again.
    void closeChoicePanel() {
        if (const Option<Vector2> close = player.place("Choice/Canvas/Close")) {
            player.tap(*close);
            step(30);
        }
    }

    void touchFloor(const Floor& floor, std::map<std::string, Found>& found) {
        // Each until it answers a tap: then it may look different.
        std::vector<Handle<SceneObject>> tried;
        for (const float x : {-12.f, -8.f, -4.f, 0.f, 4.f, 8.f, 12.f}) {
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
                Option<Vector2> reach;
                for (const drive::Touchable& part : drive::findTouchables(*thing, drive::gameThingOf)) {
                    reach = part.object == thing ? part.point : reach;
                }
                // A finger near the screen's sides pans instead.
                if (!reach || reach->x < 120 || reach->x > 1160) {
                    continue;
                }
                const Vector2 point = *reach;
                const std::string picture = pictureOf(*thing);
                if (picture.empty()) {
                    continue; // a seat or a shelf: what is on it is what a finger finds
                }
                if (picture.starts_with("dirt/")) {
                    continue; // mud answers the sponge that is rubbed over it, not a bare finger
                }
                Found& entry = found[picture];
                if (entry.floor.empty()) {
                    entry.floor = floor.button;
                }
                if (entry.answer == Answer::Tap) {
                    continue;
                }
                // Where a finger finds it first may be a part that only takes what is dropped, such as a till's
                // scanner, so its middle is tried too.
                const Option<Vector2> middle = drive::screenPlaceOf(*thing);
                const auto tapped = [&] {
                    return answers(*thing, [&] { player.tap(point); }) ||
                           (middle && thing && drive::isOnScreen(*middle) &&
                            answers(*thing, [&] { player.tap(*middle); }));
                };
                if (tapped()) {
                    entry.answer = Answer::Tap;
                    tried.push_back(thing);
                    closeChoicePanel();
                    continue;
                }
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
            }
        }
    }
};

TEST_F(WorldTest, EveryFloorIsFullOfDifferentThingsAndEachAnswersAFinger) {
    showMap();
    std::map<std::string, Found> found;
    for (const auto& floors :
         {std::vector<Floor>{{"HomeGroundFloor", 0}, {"HomeFirstFloor", 7.8f}, {"HomeAttic", 15.6f}},
          std::vector<Floor>{{"ClinicGroundFloor", 0}, {"ClinicWards", 7.8f}}}) {
        visit(floors.front().button);
        for (std::size_t index = 0; index < floors.size(); ++index) {
            if (index > 0) {
                player.tap("FloorUp");
                ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
                stepSeconds(1);
            }
            touchFloor(floors[index], found);
        }
        leave();
    }

    std::map<std::string, std::vector<std::string>> byFloor;
    std::vector<std::string> silent;
    std::size_t tapped = 0;
    for (const auto& [picture, entry] : found) {
        const char* mark = entry.answer == Answer::Tap ? "" : entry.answer == Answer::Drag ? " (drag)" : " (none)";
        byFloor[entry.floor].push_back(picture + mark);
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
    std::printf("%zu different things, %zu answer a tap\n", found.size(), tapped);
    EXPECT_GE(found.size(), 150u);
    EXPECT_THAT(silent, ::testing::IsEmpty());
}

} // namespace
} // namespace dv::game
