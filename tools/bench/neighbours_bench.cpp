// What the neighbours cost the main thread: the frames of the clinic's café with twelve of them in sight, one of them
// carried about by a finger, against the same frames after they have all gone and a ball is carried instead.

#include "neighbours_bench.h"

#include "game_session.h"

#include "drive/temporary_folder.h"
#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/location/game_controller.h"
#include "game/neighbours/character.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"

#include <iostream>

namespace dv::bench {
namespace {

constexpr int NEIGHBOURS = 12;
// At 80 frames a turn, 240 frames make three turns, the first 30 of them spent on the way from the
// grip to the circle.
constexpr int CARRY_FRAMES = 240;
constexpr int SETTLING_FRAMES = 240;
constexpr const char* KINDS[] = {"neighbours/nia", "neighbours/omar", "neighbours/rosa", "neighbours/kenji"};

const game::PostLoadInitCommonArgs& commonArgs() {
    // Nothing is checked on the way, so this may be called only once a location has been
    // initialized, as it is after waitUntilLoaded().
    return **(*game::GameControllerInit::initializedFtr().value())->commonArgsFtr().value();
}

std::vector<Handle<game::InteractableObjectBaseInit>> neighbours() {
    // The list is separate from the resolver's map, so a caller can destroy what it names while
    // going through it.
    std::vector<Handle<game::InteractableObjectBaseInit>> found;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (object && !object->wasDestroyed() && dynamic_cast<const game::CharacterInit*>(object.get())) {
            found.push_back(object);
        }
    }
    return found;
}

Vector2 screenOf(Vector2 world) {
    return Vector2(commonArgs().cameraController().MainCamera().worldToScreen(Vector3(world, 0)));
}

/// The processor time of each frame while a finger carries that thing round in circles.
std::vector<double> carry(drive::Player& player, const game::InteractableObjectBaseInit& thing) {
    const Vector2 grip = screenOf(thing.currentSortingData().WorldPosForCollisionCenter2D(thing.transform()));
    std::vector<double> frames;
    player.down(0, grip);
    player.wait(20);
    for (int frame = 0; frame < CARRY_FRAMES; ++frame) {
        // The finger slides from the grip into the circle without a jump: at frame 0 it is at the
        // grip, at frame 15 halfway, and from frame 30 wholly on the circle of 150 pixels about
        // (640, 420). At frame 40 the angle is PI, and the finger is at (490, 420).
        const float angle = 2 * PI * static_cast<float>(frame) / 80;
        const Vector2 along = Lerp(grip, Vector2(640, 420) + Vector2(std::cos(angle), std::sin(angle)) * 150.0f,
                                   std::min(1.0f, static_cast<float>(frame) / 30));
        // Only the moves are timed; pressing, letting go and the waits around them stay out of the
        // median.
        const double start = threadMilliseconds();
        player.move(0, along);
        frames.push_back(threadMilliseconds() - start);
    }
    player.up(0);
    player.wait(60);
    return frames;
}

} // namespace

void measureNeighbours(Figures& figures) {
    const drive::TemporaryFolder data;
    Game game(data.path());
    game.play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n tap Play \n wait 70");
    game.player.tap("ClinicGroundFloor");
    game.waitUntilLoaded();
    game.play("wait 30 \n drag 900,712 60,712 \n wait 30 \n drag 900,712 60,712 \n wait 60");

    // Those of the clinic that are out of sight go, and the café fills with twelve.
    for (const auto& neighbour : neighbours()) {
        // Keeps those with x from 1.8 to 13.8, a range that also takes in the places filled below,
        // 2.6 to 12.1.
        if (std::abs(neighbour->position2D().x - 7.8f) > 6) {
            game::Spawning::Destroy(*neighbour, *commonArgs().resolver, game::Spawning::DeletePurpose::ForceDestroy, 0);
        }
    }
    game.player.wait(2);
    // Starts at the number of those that stayed: with three left, indices 3 to 11 are spawned,
    // which makes twelve.
    for (int index = static_cast<int>(neighbours().size()); index < NEIGHBOURS; ++index) {
        // Two rows of six, 1.9 apart. Index 7 is the second of the lower row, at (4.5, -3.1), and
        // gets KINDS[3].
        const Vector3 where{2.6f + static_cast<float>(index % 6) * 1.9f, index < 6 ? -2.2f : -3.1f, 0};
        game::Spawning::Spawn(where, {KINDS[index % std::size(KINDS)]}, commonArgs(), {.fall = true});
    }
    game.player.wait(SETTLING_FRAMES);
    const auto present = neighbours();
    // Another number would give a figure that cannot be compared with earlier ones. The exception
    // reaches attempt() in main.cpp, which notes the figure as missing with this text.
    if (present.size() != NEIGHBOURS) {
        throw std::runtime_error(format("The café has {} neighbours, not {}.", present.size(), NEIGHBOURS));
    }
    const double crowded = medianOf(carry(game.player, *present.front()));

    for (const auto& neighbour : present) {
        game::Spawning::Destroy(*neighbour, *commonArgs().resolver, game::Spawning::DeletePurpose::ForceDestroy, 0);
    }
    const auto ball =
        game::Spawning::Spawn({9.9f, -3.1f, 0}, {"neighbours/things/beach_ball"}, commonArgs(), {.fall = true});
    game.player.wait(SETTLING_FRAMES);
    if (!ball) {
        throw std::runtime_error("The ball could not be spawned.");
    }
    const double empty = medianOf(carry(game.player, ball->interactableInit()));
    std::cout << format("Twelve neighbours: {:.3f} ms a frame; none: {:.3f} ms.\n", crowded, empty);
    // Where the two medians are close, noise can make the difference negative; 2.0 less 2.1 is
    // then given as 0.
    figures.set("sprite_characters_ms", std::max(0.0, crowded - empty));
}

} // namespace dv::bench
