/*
 * Checks how an Option behaves when it is empty, how it compares and prints, and when it calls the
 * functions handed to it. A function that must not run is given as one that throws.
 */
namespace dv {
namespace {

TEST(Option, ReadingAnEmptyOneThrows) {
    const Option<std::string> name;
    EXPECT_ANY_THROW(*name);
    EXPECT_ANY_THROW(std::ignore = name->size());
    EXPECT_THAT([&] { name.GetOrThrow("no name"); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("no name")));
}

TEST(Option, EqualityAndText) {
    EXPECT_NE(Some(0), Option<int>());
    EXPECT_EQ(Some(NAN), Some(NAN));
    // An option that holds an empty option is itself not empty.
    EXPECT_NE(Some(Option<int>()), None);
    EXPECT_EQ(Option<int>() | Some(2) | Some(3), 2);
    EXPECT_EQ(format("{} {} {} {}", Some(5), Option<int>(), Some(true), Some(Vector2(1, 0.5f))),
              "Some(5) None Some(True) Some((1, 0.5))");
}

TEST(Option, CallsOnlyTheFunctionForItsCase) {
    const auto never = [](auto...) -> int { throw std::logic_error("called"); };
    const Option<int> none;
    EXPECT_EQ(none.Map(never), None);
    EXPECT_EQ(none.Filter(never), None);
    EXPECT_EQ(Some(1).GetOrInvoke(never), 1);
    EXPECT_EQ(none.Fold(7, never), 7);
    EXPECT_EQ(Zip(Some(1), none, never), None);
    EXPECT_EQ(Zip(Some(1), Some(2), std::plus()), 3);
    // Only the last function may run: it takes the second value when the first is missing, and
    // turns 2 into -2.
    EXPECT_EQ(Fold2(none, Some(2), never, never, never, std::negate()), -2);
}

TEST(Option, OnlyThePresenceTestRejectsADestroyedObject) {
    auto object = makeOwned<Object>();
    const Handle<Object> handle = object;
    EXPECT_TRUE(OptionA(handle));
    object.reset();
    // OptionA asks whether the object still lives, while Some accepts the handle as it is.
    EXPECT_FALSE(OptionA(handle));
    EXPECT_TRUE(Some(handle));
}

} // namespace
} // namespace dv
