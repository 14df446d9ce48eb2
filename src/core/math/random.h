#pragma once

#include "core/math/vector.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

/// A generator that gives the same numbers for the same seed on every device.
/// Game code draws from `rng()`.
class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}

    std::uint64_t bits();

    /// 0..1, both ends included.
    float fraction();
    /// Both ends included.
    float range(float from, float to);
    /// `from` included, `to` excluded; `from` when they are equal.
    int range(int from, int to);
    /// Both ends included.
    int rangeInclusive(int from, int to) { return between(from, std::int64_t{to} + 1); }
    /// An index into `count` things; 0 when there are none.
    std::size_t index(std::size_t count) { return count == 0 ? 0 : bits() % count; }

    /// A point spread evenly over the circle of radius 1.
    Vector2 insideUnitCircle();

private:
    int between(std::int64_t from, std::int64_t to);

    std::uint64_t _state;
};

// The shared generators are for the main thread. They are separate streams, so
// that reseeding the game's dice can never repeat a GUID.

/// The game's dice.
Random& rng();
/// The stream that shuffles and `GetRandom` draw from.
Random& listRng();
/// The dice of what only decorates: when eyes blink or glance, how a sparkle flies. A decoration may be shown or
/// hidden, by a setting or by being out of view, and what the world does next at random must not depend on that, so it
/// never draws from `rng()`.
Random& looksRng();
/// Restarts every shared stream. The application calls it once, which is what
/// makes a run repeatable.
void seedRandomStreams(std::uint64_t seed);

/// Restarts the stream that `NewGuid` draws from alone: the dice stay as they are.
void seedGuidStream(std::uint64_t seed);

/// Reseeds `rng()`, and `looksRng()` from the same seed.
void RandomSeed(int seed);
void RandomSeed(std::string_view seed);

/// A fresh id such as "3f2b8c1e-9a4d-4e7f-b1c2-0d5e6f7a8b9c".
std::string NewGuid();

/// `count` characters out of a-z and 1-9.
std::string RandomString(int count);

/// A direction of length 1, or with `insidePoint` of a random length up to 1.
/// Diagonals come up a little more often.
Vector2 RandomNormal2(bool insidePoint = false);
Vector3 RandomNormal3(bool insidePoint = false);

} // namespace dv
