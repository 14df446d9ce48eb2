#include "support/game/play_test.h"

#include "app/launch.h"
#include "drive/script.h"
#include "game/register_types.h"

#include <sstream>

namespace dv::test {

std::string PlayTest::play(std::string_view script) {
    std::ostringstream output;
    drive::playScript(player, script, output);
    return output.str();
}

void PlayTest::registerTypes(TypeRegistry& types) {
    game::registerTypes(types);
}

void PlayTest::onStarted() {
    game::loadFirstScene();
}

} // namespace dv::test
