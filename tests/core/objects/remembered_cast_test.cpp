/*
 * Compares rememberedCast with dynamic_cast over objects whose bases lie at different places. An
 * answer may be remembered for a type and a place within it, but must be applied to the address of
 * the object at hand.
 */
#include "core/objects/remembered_cast.h"

namespace dv {
namespace {

struct ISqueaks {
    virtual ~ISqueaks() = default;
};

struct IFloats {
    virtual ~IFloats() = default;
    int depth = 1;
};

// With a virtual base the distance to IFloats depends on the complete object, so IShines alone
// cannot fix it.
struct IShines : virtual IFloats {};

struct Duck : Object, ISqueaks, IShines {
    int feathers = 7;
};

struct Boat : Object, IFloats {};

/// Two objects in one, each with its own place for the base of all.
struct DuckBoat : Duck, Boat {};

TEST(RememberedCast, LandsWhereTheCastDoesForEachObjectAndEachPlaceWithinIt) {
    Duck duck;
    Duck otherDuck;
    Boat boat;
    DuckBoat both;
    // DuckBoat contains Object twice, so a direct conversion would be ambiguous; the step through
    // Duck or Boat chooses one.
    Object* duckSide = static_cast<Duck*>(&both);
    Object* boatSide = static_cast<Boat*>(&both);
    // Twice over, so that the second time answers from what the first remembered.
    for (int round = 0; round < 2; ++round) {
        // The two ducks share a type but not an address, which would expose a remembered pointer
        // in place of a remembered offset.
        for (Object* object : {static_cast<Object*>(&duck), static_cast<Object*>(&otherDuck),
                               static_cast<Object*>(&boat), duckSide, boatSide}) {
            EXPECT_EQ(rememberedCast<IFloats>(object), dynamic_cast<IFloats*>(object));
            EXPECT_EQ(rememberedCast<IShines>(object), dynamic_cast<IShines*>(object));
            EXPECT_EQ(rememberedCast<ISqueaks>(object), dynamic_cast<ISqueaks*>(object));
            EXPECT_EQ(rememberedCast<Duck>(object), dynamic_cast<Duck*>(object));
            EXPECT_EQ(rememberedCast<Boat>(object), dynamic_cast<Boat*>(object));
        }
        EXPECT_EQ(rememberedCast<Boat>(duckSide), static_cast<Boat*>(&both));
        EXPECT_EQ(rememberedCast<Duck>(boatSide), static_cast<Duck*>(&both));
        // One IFloats comes through Duck and another through Boat, so the cast is ambiguous and
        // gives null, in both rounds.
        EXPECT_EQ(rememberedCast<IFloats>(boatSide), nullptr) << "it has two";
        // The source need not be Object: from an interface the cast goes up to the whole object
        // and across to a sibling.
        IShines* shines = &duck;
        EXPECT_EQ(rememberedCast<Object>(shines), static_cast<Object*>(&duck));
        EXPECT_EQ(rememberedCast<ISqueaks>(shines), static_cast<ISqueaks*>(&duck));
    }
    EXPECT_EQ(rememberedCast<IShines>(&boat), nullptr);
    EXPECT_EQ(rememberedCast<IFloats>(static_cast<Object*>(nullptr)), nullptr);
    EXPECT_EQ(rememberedCast<Duck>(static_cast<Object*>(&otherDuck))->feathers, 7);
}

} // namespace
} // namespace dv
