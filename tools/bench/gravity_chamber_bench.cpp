#include "gravity_chamber_bench.h"

#include "game_session.h"

#include "drive/temporary_folder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/camera/move_camera.h"
#include "game/gravity_chamber/gravity_chamber.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"

#include <algorithm>
#include <iostream>

namespace dv::bench {
namespace {

using game::GameControllerInit;

constexpr int BODIES = 30;
/// Frames for what is let go over the glass to fall in and be taken up.
constexpr int FILLING_FRAMES = 240;
constexpr int WARM_UP_FRAMES = 120;
constexpr int MEASURED_FRAMES = 600;
/// The blocks that the workshop ships beside its chamber, which the thirty are made of in turn.
constexpr const char* BLOCKS[] = {"playroom/block_coral", "playroom/block_sky", "playroom/block_sun",
                                  "playroom/block_leaf", "playroom/block_lilac"};

const game::PostLoadInitCommonArgs& commonArgs() {
    return **(*GameControllerInit::initializedFtr().value())->commonArgsFtr().value();
}

game::GravityChamberInit& shippedChamber() {
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (auto* chamber = dynamic_cast<game::GravityChamberInit*>(object.get());
            chamber && !chamber->wasDestroyed() && chamber->holder().sceneObjectId().v == "GravityChamber") {
            return *chamber;
        }
    }
    throw std::runtime_error("The workshop has no gravity chamber.");
}

/// The main thread's time of each of so many frames.
std::vector<double> frameTimes(drive::Player& player, int count) {
    std::vector<double> frames;
    for (int frame = 0; frame < count; ++frame) {
        const double start = threadMilliseconds();
        player.wait(1);
        frames.push_back(threadMilliseconds() - start);
    }
    return frames;
}

} // namespace

void measureGravityChamber(Figures& figures) {
    const drive::TemporaryFolder data;
    Game game(data.path());
    // The workshop lies beyond the map's first screen.
    game.play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n tap Play \n wait 70 \n"
              "drag 78%,50% 8%,50% \n wait 30 \n drag 78%,50% 8%,50% \n wait 60");
    game.player.tap("WorkshopGroundFloor");
    game.waitUntilLoaded();

    game::GravityChamberInit& chamber = shippedChamber();
    const engine::SceneObject* inside = chamber.sceneObject().find("Inside");
    if (!inside) {
        throw std::runtime_error("The gravity chamber has no inside.");
    }
    const Vector3 middle = inside->transform().position();
    game::MoveCameraToPosition(middle.x, 0, Handle(&commonArgs()), true).forget();
    game.player.wait(30);
    // Let go over the glass a few at a time, in rows, as a child would drop them in.
    for (int i = 0; i < BODIES; ++i) {
        const Vector3 where = middle + Vector3(-1.1f + static_cast<float>(i % 5) * 0.55f,
                                               -0.6f + static_cast<float>(i / 5 % 3) * 0.5f, 0);
        if (!game::Spawning::Spawn(where, {BLOCKS[i % std::size(BLOCKS)]}, commonArgs(), {.fall = true})) {
            throw std::runtime_error("A block cannot be made in the workshop.");
        }
        if (i % 5 == 4) {
            game.player.wait(20);
        }
    }
    game.player.wait(FILLING_FRAMES);
    const std::size_t floating = chamber.floatingCount();
    if (floating < static_cast<std::size_t>(BODIES)) {
        throw std::runtime_error(format("Only {} of {} blocks float in the gravity chamber.", floating, BODIES));
    }

    game.player.wait(WARM_UP_FRAMES);
    std::vector<double> frames = frameTimes(game.player, MEASURED_FRAMES);
    if (chamber.floatingCount() < floating) {
        throw std::runtime_error("Blocks left the gravity chamber while it was measured.");
    }
    // The rest of the workshop's frame is measured with the chamber switched off, and what floats in it with it, and
    // taken off.
    chamber.sceneObject().setActive(false);
    game.player.wait(WARM_UP_FRAMES);
    std::vector<double> without = frameTimes(game.player, MEASURED_FRAMES);
    std::cerr << format("The workshop's frame took {:.3f} ms at the median with {} blocks afloat in the gravity "
                        "chamber, and {:.3f} ms with the chamber switched off.\n",
                        medianOf(frames), floating, medianOf(without));
    figures.set("gravity_chamber_ms", std::max(0.0, medianOf(frames) - medianOf(without)));
}

} // namespace dv::bench
