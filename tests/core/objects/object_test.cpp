/*
 * Follows an object from its owner's drop to its collection, as handles and pins see it. Dropping
 * the owner ends the life at once; collectGarbage later frees the memory, unless a pin still holds
 * it. Tests that count objects or reuse records therefore collect at set points.
 */
namespace dv {
namespace {

struct IRolls {
    virtual ~IRolls() = default;
    virtual int turns() const = 0;
};

struct Toy : Object {
    Owned<Toy> inner;
};

struct Ball : Toy, IRolls {
    int turns() const override { return 3; }
};

TEST(Handle, TestsFalseAndThrowsOnceItsObjectIsDropped) {
    auto ball = makeOwned<Ball>();
    const Handle<IRolls> rolls = ball;
    const Handle<Toy> toy = ball.get();
    EXPECT_EQ(rolls->turns(), 3);
    EXPECT_EQ(toy.as<IRolls>(), rolls);
    EXPECT_TRUE(rolls == ball.get());
    EXPECT_EQ(format("{}", toy), "Ball");

    const std::unordered_set<Handle<Toy>> toys{toy};
    ball.reset();
    EXPECT_FALSE(rolls);
    EXPECT_THROW(rolls->turns(), DeadHandleError);
    EXPECT_THROW(*Handle<Toy>(), DeadHandleError);

    collectGarbage();
    const auto successor = makeOwned<Ball>();
    EXPECT_FALSE(toy) << "a reused record must not revive old handles";
    // Equality and hash must survive the object's death, or a set could no longer find the handles
    // it holds.
    EXPECT_TRUE(toys.contains(toy));
    EXPECT_LT(toy, successor.handle());
    EXPECT_NE(toy, Handle<Toy>());
}

TEST(Pin, KeepsTheMemoryButNotTheLife) {
    collectGarbage();
    const auto before = allocatedObjectCount();
    auto ball = makeOwned<Ball>();
    ball->inner = makeOwned<Toy>();
    Pin pin(ball.get());
    ball.reset();
    collectGarbage();
    EXPECT_FALSE(pin.isAlive());
    // The call still works on the pinned memory, though the object no longer counts as alive.
    EXPECT_EQ(pin->turns(), 3);

    const Handle<Ball> handle = pin.handle();
    pin = {};
    std::ignore = Pin(handle); // Lists it for collection a second time.
    collectGarbage();
    // Both the ball and its inner toy must be gone for the count to return to where it began.
    EXPECT_EQ(allocatedObjectCount(), before);
    EXPECT_FALSE(Pin(handle));
}

TEST(Pin, LetsGoOfAnObjectThatCannotWait) {
    Pin<Ball> pin;
    {
        Ball local;
        pin = Pin(&local);
    }
    // This ball may take the stack place of the first, so a pin that went by address alone could
    // seem to work.
    const Ball other;
    EXPECT_THROW(pin->turns(), DeadHandleError);
}

} // namespace
} // namespace dv
