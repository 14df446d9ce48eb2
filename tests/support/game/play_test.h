#pragma once

#include "drive/game_things.h"
#include "drive/player.h"
#include "support/engine/app_test.h"

namespace dv::test {

/// Runs each test against the real game with its real content, from the first scene on, and plays it by touch.
///
///     play("until Play \n tap Play");
///     player.drag("Apple", "Table");
///     restart();      // the next launch, with the same saves
///
/// A command that cannot be done throws, which fails the test; so does an error that the game logs.
class PlayTest : public AppTest {
protected:
    /// Plays a script of the driver's, and gives what its `list` commands printed.
    std::string play(std::string_view script);

    void registerTypes(TypeRegistry& types) override;
    void onStarted() override;

    drive::Player player{drive::gameThingOf};
};

} // namespace dv::test
