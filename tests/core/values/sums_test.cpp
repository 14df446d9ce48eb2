/*
 * Checks the types that hold one or more of several cases: Either, OneOf, Ior and Try. Cases of
 * one type must stay distinct in equality, hash and text, and a function must reach only the case
 * it is meant for. Try turns exceptions into values in some calls and lets them through in others.
 * The last test covers how a held reference to nothing is printed.
 */
#include "core/types/field_reader.h"
#include "core/values/either.h"
#include "core/values/ior.h"
#include "core/values/one_of.h"
#include "core/values/try.h"

namespace dv {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using Numbers = Either<int, int>;

TEST(Either, StartsRightAndConvertsFromEachSide) {
    using Title = Either<std::string, int>;
    EXPECT_EQ(Title().ToString(), "Right(0)");
    EXPECT_EQ(Title("cake").LeftValue(), Some(std::string("cake")));
    EXPECT_EQ(Title("cake").RightValue(), None);
    // size() gives a size_t and the lambda an int, so the result has their common type, which is
    // unsigned.
    EXPECT_EQ(Title(3).Fold(&std::string::size, [](int n) { return n * 2; }), 6U);
    EXPECT_EQ(ToLeft(Some(1), [] { return 2; }), Numbers::Left(1));
    // The fallback fills the other side, so ToRight without a value gives a left.
    EXPECT_EQ(ToRight(Option<int>(), [] { return 2; }), Numbers::Left(2));
}

TEST(Either, KeepsSidesOfOneTypeApart) {
    EXPECT_NE(Numbers::Left(0), Numbers::Right(0));
    // The side is part of the hash: with the same 0 inside, a left gives 397 and a right 0.
    EXPECT_EQ(Numbers::Left(0).GetHashCode(), 397);
    EXPECT_EQ(Numbers::Right(0).GetHashCode(), 0);

    const auto twice = [](int n) { return n * 2; };
    EXPECT_EQ(Numbers::Left(2).MapLeft(twice), Numbers::Left(4));
    EXPECT_EQ(Numbers::Left(2).MapRight(twice), Numbers::Left(2));
    EXPECT_EQ(Numbers::Right(2).MapLeft(twice), Numbers::Right(2));
    EXPECT_EQ(Numbers::Right(2).FlatMapRight(Numbers::Left), Numbers::Left(2));
    EXPECT_THAT([] { Numbers::Left(7).GetRightOrThrow(); },
                ThrowsMessage<std::runtime_error>("Should be right value, but was left(7)"));
    EXPECT_THAT([] { Numbers::Right(7).GetLeftOrThrow(); },
                ThrowsMessage<std::runtime_error>("Should be left value, but was right(7)"));
}

TEST(OneOf, HoldsOneCase) {
    using Three = OneOf<int, int, std::string>;
    EXPECT_EQ(Three().ToString(), "A(0)");
    EXPECT_EQ(Three("x").ToString(), "C(x)");
    EXPECT_EQ(Three::FromB(4).AsB(), Some(4));
    EXPECT_EQ(Three::FromB(4).AsA(), None);
    EXPECT_NE(Three::FromA(0), Three::FromB(0));
    // 2679353 is 6749 * 397. Unsigned arithmetic lets the product wrap before the cast; in signed
    // int it would overflow.
    EXPECT_EQ(Three::FromB(0).GetHashCode(), static_cast<int>(2679353U * 397 * 397) ^ 1);
    EXPECT_EQ((std::unordered_set<Three>{"x", "x", "y"}).size(), 2U);
}

TEST(Ior, TellsWhichSidesItHas) {
    using Routes = Ior<int, int>;
    const auto twice = [](int n) { return n * 2; };
    EXPECT_EQ(Routes().ToString(), "Left(0)");
    EXPECT_EQ(fromJson<Routes>(Json::parse(R"({"left": 1, "right": 2})")).ToString(), "Both(1, 2)");
    EXPECT_FALSE(Routes::From(None, None));
    // A side that is null counts as absent, so both texts have no side at all.
    for (const char* neither : {R"({"left": null})", R"({"left": null, "right": null})"}) {
        EXPECT_THAT([&] { fromJson<Routes>(Json::parse(neither)); },
                    ThrowsMessage<JsonError>(HasSubstr("needs a left, a right or both, and has neither")));
    }
    EXPECT_EQ(Routes::From(None, 2)->which(), IorCase::Right);
    EXPECT_EQ(Routes::Both(1, 2).MapRight(twice).ToString(), "Both(1, 4)");
    EXPECT_EQ(Routes::Right(2).MapLeft(twice).ToString(), "Right(2)");
    // The left 1 is doubled to 2; the 5 on the right plays no part.
    EXPECT_EQ(Routes::Both(1, 5).FoldLeft(twice, twice), 2);
    EXPECT_EQ(Routes::Both(1, 2).OnlyLeft(), None);
    EXPECT_EQ(Routes::Right(2).OnlyRight(), Some(2));
}

// Takes and returns an int, so that it fits where the tests need a mapping function.
int burn(int) {
    throw std::runtime_error("burnt");
}

TEST(Try, CatchesInRunAndMapOnly) {
    const Try<int> failed = TryRun([] { return burn(0); });
    EXPECT_EQ(failed.ToString(), "Error(runtime_error: burnt)");
    EXPECT_THAT([&] { failed.GetOrThrow(); }, ThrowsMessage<std::runtime_error>("burnt"));
    EXPECT_EQ(failed.GetOrElse(3), 3);
    EXPECT_THAT(failed.ToValidation().GetLeftOrThrow(), testing::ElementsAre("runtime_error: burnt"));

    EXPECT_TRUE(Try(1).Map(burn).isError());
    // The first function succeeds and the second, which joins both values, throws: that is caught
    // too.
    EXPECT_TRUE(Try(1).FlatMap([](int n) { return Try(n); }, [](int a, int) { return burn(a); }).isError());
    EXPECT_EQ(Try(1).FlatMap([](int n) { return Try(n + 1); }, std::plus()).ToString(), "Success(3)");
    // Fold does not catch: what its function throws reaches the caller.
    EXPECT_THROW(Try(1).Fold(burn, [](auto) { return 0; }), std::runtime_error);
}

TEST(Try, FailuresAreTheirException) {
    const auto failed = Try<int>::FromEither(Either<std::string, int>("burnt"));
    // Map passes the same exception on without calling burn, so the two are equal. Another
    // exception with the same text is not.
    EXPECT_EQ(failed.Map(burn), failed);
    EXPECT_NE(Try<int>::Failed(std::runtime_error("burnt")), failed);
    // With no exception to hold, the result is a success with the default value.
    EXPECT_EQ(Try<int>::Failed(nullptr), Try<int>(0));
    EXPECT_EQ(Try<int>().ToOption(), Some(0));
}

TEST(HeldText, AReferenceToNothingLeavesTheBracketsEmpty) {
    auto toy = makeOwned<Object>();
    const Handle<Object> empty;
    // Bound while the toy lives, unlike empty, which never had a target. After the reset this one
    // prints null, and empty prints nothing.
    const Handle<Object> gone = toy;
    toy.reset();
    const int* nowhere = nullptr;
    const std::pair<std::string, std::string> cases[] = {
        {Some(empty).ToString(), "Some()"},
        {Some(nowhere).ToString(), "Some()"},
        {Some(std::shared_ptr<int>()).ToString(), "Some()"},
        {Either<Handle<Object>, int>(empty).ToString(), "Left()"},
        {Either<int, Handle<Object>>(empty).ToString(), "Right()"},
        {Try<Handle<Object>>().ToString(), "Success()"},
        {OneOf<int, Handle<Object>, std::string>::FromB(empty).ToString(), "B()"},
        {Ior<Handle<Object>, int>::Both(empty, 2).ToString(), "Both(, 2)"},
        {Some(gone).ToString(), "Some(null)"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
    const Either<int, Handle<Object>> right = empty;
    EXPECT_THAT([&] { right.GetLeftOrThrow(); },
                ThrowsMessage<std::runtime_error>("Should be left value, but was right()"));
}

} // namespace
} // namespace dv
