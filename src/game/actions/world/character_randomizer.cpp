/*
 * Keeps one randomizer function in the application's local storage, where registering another
 * replaces it and callers read it by reference.
 */
#include "game/actions/world/character_randomizer.h"

#include "engine/loop/application.h"

namespace dv::game {
namespace {

struct Registered {
    RandomizeCharacterWithForm randomize;
};

} // namespace

void RegisterCharacterRandomizer(RandomizeCharacterWithForm randomize) {
    app().local<Registered>().randomize = std::move(randomize);
}

const RandomizeCharacterWithForm& CharacterRandomizer() {
    return app().local<Registered>().randomize;
}

} // namespace dv::game
