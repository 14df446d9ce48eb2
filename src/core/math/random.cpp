/*
 * Generates repeatable random numbers, and draws GUIDs, strings and directions from shared streams
 * of them. One generator hands each stream its own seed, so drawing from one leaves the others
 * where they are. Reseeding assigns new state in place, so references from `rng()` stay valid. The
 * order of draws matters: an extra one changes what follows in that stream.
 */
#include "core/math/random.h"

#include "core/text/strings.h"
#include "core/text/to_string.h"

#include <cmath>
#include <numbers>
#include <random>

namespace dv {
namespace {

struct Streams {
    // Members are initialised in the order of their declaration, so reordering the fields would
    // give the streams other seeds.
    explicit Streams(Random seeds)
        : game(seeds.bits()), lists(seeds.bits()), guids(seeds.bits()), looks(seeds.bits()) {}

    Random game;
    Random lists;
    Random guids;
    Random looks;
};

// Keeps the looks' stream apart from the game's when both are reseeded with one number.
constexpr std::uint64_t LOOKS_SALT = 0x6C6F6F6B73ULL;

Streams& streams() {
    static Streams shared(Random(std::uint64_t{std::random_device{}()} << 32 | std::random_device{}()));
    return shared;
}

template <class Vector>
Vector randomNormal(bool insidePoint) {
    Vector point{};
    for (int axis = 0; axis < Vector::length(); ++axis) {
        // The corners of this square or cube lie further out than its sides, which is why
        // diagonals are favoured.
        point[axis] = rng().range(-1.0F, 1.0F);
    }
    const Vector direction = Normalized(point);
    return insidePoint ? direction * rng().fraction() : direction;
}

} // namespace

// SplitMix64: the standard distributions differ between libraries, which would
// break recorded play.
std::uint64_t Random::bits() {
    std::uint64_t mixed = _state += 0x9E3779B97F4A7C15;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
    return mixed ^ (mixed >> 31);
}

float Random::fraction() {
    constexpr float LARGEST_24_BITS = 0xFFFFFF;
    // 24 bits fit a float exactly, and dividing by the largest such number makes 1 reachable.
    return static_cast<float>(bits() >> 40) / LARGEST_24_BITS;
}

float Random::range(float from, float to) {
    return std::lerp(from, to, fraction());
}

int Random::range(int from, int to) {
    return between(from, to);
}

int Random::between(std::int64_t from, std::int64_t to) {
    // The 64-bit difference can't overflow for two `int` ends. From 5 to 2 there are 0 to 2 steps,
    // which gives 5, 4 or 3.
    const auto steps = static_cast<std::int64_t>(index(static_cast<std::size_t>(std::abs(to - from))));
    return static_cast<int>(to < from ? from - steps : from + steps);
}

Vector2 Random::insideUnitCircle() {
    const float angle = range(0.0F, 2 * std::numbers::pi_v<float>);
    // Area grows with the square of the radius; without the root, points would crowd round the
    // centre.
    return Vector2(std::cos(angle), std::sin(angle)) * std::sqrt(fraction());
}

Random& rng() {
    return streams().game;
}

Random& listRng() {
    return streams().lists;
}

Random& looksRng() {
    return streams().looks;
}

void seedRandomStreams(std::uint64_t seed) {
    streams() = Streams(Random(seed));
}

void seedGuidStream(std::uint64_t seed) {
    streams().guids = Random(seed);
}

// The list and GUID streams run on undisturbed.
void RandomSeed(int seed) {
    rng() = Random(static_cast<std::uint64_t>(seed));
    looksRng() = Random(Random(static_cast<std::uint64_t>(seed) ^ LOOKS_SALT).bits());
}

void RandomSeed(std::string_view seed) {
    RandomSeed(DeterministicHashCode(seed));
}

std::string NewGuid() {
    const std::uint64_t high = streams().guids.bits();
    const std::uint64_t low = streams().guids.bits();
    // The 4 and the 0x8000 mark a random (version 4) UUID. `low >> 50` leaves 14 bits, so the
    // fourth group runs from 8000 to bfff.
    return dv::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFF,
                      (low >> 50) | 0x8000, low & 0xFFFFFFFFFFFF);
}

// Takes one draw per character from the game's dice, so a call shifts later rolls.
std::string RandomString(int count) {
    constexpr std::string_view ALPHABET = "qwertyuiopasdfghjklzxcvbnm123456789";
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += ALPHABET[rng().index(ALPHABET.size())];
    }
    return text;
}

Vector2 RandomNormal2(bool insidePoint) {
    return randomNormal<Vector2>(insidePoint);
}

Vector3 RandomNormal3(bool insidePoint) {
    return randomNormal<Vector3>(insidePoint);
}

} // namespace dv
