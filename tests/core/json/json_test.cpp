/*
 * Checks that JSON survives a round trip through writer and reader, and that broken input is
 * refused with a JsonError. Exactness is the main concern: key order, 64-bit integers and the bits
 * of floats must come back as they went in. The writer may only produce text that the strict
 * reader accepts, so it replaces or refuses what JSON can't hold. A separate syntax for authored
 * text allows comments and trailing commas but is stricter about repeated keys.
 */
#include "core/json/json.h"

#include <bit>
#include <random>

namespace dv {
namespace {

// Other exception types pass through and fail the test. The fallback text makes a missing error
// show up as a mismatch.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const JsonError& error) {
        return error.what();
    }
    return "no error";
}

TEST(Json, KeepsKeyOrderAndWholeIntegers) {
    // 9007199254740993 is 2^53 + 1, the first whole number a double can't hold, so integers must
    // not pass through one.
    const std::string text = R"({"z":9007199254740993,"a":[true,null,-0.0,0.1,"é\n\u0001\""],"m":{}})";
    EXPECT_EQ(Json::parse(text).write(), text);
    EXPECT_EQ(Json::parse(text).at("z").asInt64(), 9007199254740993);
    // A repeated key keeps its first place but takes the last value.
    EXPECT_EQ(Json::parse(R"({"a":1,"b":2,"a":3})").write(), R"({"a":3,"b":2})");

    // An empty value turns into an object or an array by its first use.
    Json built;
    built["b"].push(0.1f);
    built["a"] = Json::object();
    EXPECT_EQ(built.write(JsonLayout::Indented), "{\n  \"b\": [\n    0.1\n  ],\n  \"a\": {}\n}");
    // Key order is written but ignored by equality.
    EXPECT_EQ(built, Json::parse(R"({"a": {}, "b": [0.1]})"));
}

TEST(Json, NumbersReadBackBitForBit) {
    std::mt19937_64 random(1);
    // The fourth is rounded wrongly by a reader that goes through a double.
    std::vector<float> floats{-0.f, 1e-45f, std::numeric_limits<float>::max(), 7.038531e-26f, 16777216.f, 1e20f};
    while (floats.size() < 5000) {
        // Random bits reach tiny and huge values alike. NaN and infinities are skipped, as JSON
        // has no numbers for them.
        if (const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random())); std::isfinite(value)) {
            floats.push_back(value);
        }
        if (const auto value = std::bit_cast<double>(random()); std::isfinite(value)) {
            ASSERT_EQ(Json::parse(Json(value).write()).asDouble(), value);
        }
    }
    for (const float value : floats) {
        const std::string text = Json(value).write();
        // Comparing bits tells -0 from 0, which == would not.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(Json::parse(text).asFloat()), std::bit_cast<std::uint32_t>(value))
            << text;
    }
}

TEST(Json, NeverWritesWhatItWouldRefuse) {
    const float infinity = std::numeric_limits<float>::infinity();
    // The broken bytes must be replaced while writing, since the reader refuses them.
    const Json read = Json::parse(Json::array({std::nanf(""), -infinity, "a\xC3(\xED\xA0\x80", "\xF0\x9F"}).write());
    EXPECT_EQ(read.at(0).asFloat(), 0);
    EXPECT_EQ(read.at(1).asFloat(), std::numeric_limits<float>::lowest());
    // The cut-off sequence becomes one replacement and keeps the bracket after it. The encoded
    // surrogate becomes three, one per byte.
    EXPECT_EQ(read.at(2).asString(), "a\uFFFD(\uFFFD\uFFFD\uFFFD");

    Json deep = Json::parse(std::string(Json::MAX_DEPTH, '[') + std::string(Json::MAX_DEPTH, ']'));
    EXPECT_NO_THROW(deep.write());
    // One more level than MAX_DEPTH could not be read back, so the writer refuses it.
    EXPECT_THROW(Json::array({deep}).write(), JsonError);
}

TEST(Json, RefusesBrokenTextAndSaysWhere) {
    for (const std::string text : {"", " ", "{", "[1,]", "{} x", "// note\n1", "NaN", "1e999", "\"\xFF\""}) {
        EXPECT_THROW(Json::parse(text), JsonError) << text;
    }
    // Deep nesting has to end in an error, not exhaust the stack.
    EXPECT_THROW(Json::parse(std::string(100000, '[')), JsonError);
    // Lines and columns count from 1.
    EXPECT_EQ(errorOf([] { Json::parse("{\n\"a\": ?}"); }), "invalid JSON at line 2, column 6: syntax error");

    EXPECT_EQ(Json::parse("\xEF\xBB\xBF// note\n[1,] // end", JsonSyntax::Authored).size(), 1u);
    // The inner "a" belongs to another object, so the repeat is the outer one.
    EXPECT_THAT(errorOf([] { Json::parse(R"({"a": {"a": 1}, "a": 2})", JsonSyntax::Authored); }),
                testing::EndsWith("the key \"a\" is repeated"));
}

TEST(Json, TheWrongKindIsAnErrorToCatch) {
    const Json json = Json::parse(R"({"big": 3000000000, "half": 0.5, "three": 3.0, "list": []})");
    EXPECT_EQ(json.at("three").asInt(), 3);
    EXPECT_EQ(errorOf([&] { json.at("half").asInt(); }), "expected a whole number, found 0.5");
    // The value is whole but exceeds the largest 32-bit int, 2147483647.
    EXPECT_THROW(json.at("big").asInt(), JsonError);
    EXPECT_THROW(json.at("list").at(0), JsonError);
    EXPECT_THROW(json.at("missing"), JsonError);
    EXPECT_THROW(json.asString(), JsonError);
}

} // namespace
} // namespace dv
