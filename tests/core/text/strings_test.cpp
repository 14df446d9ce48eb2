/*
 * Pins text helpers to exact results. Much of the input is not ASCII, because the strings are held
 * as UTF-8 while cuts and hashes go by UTF-16 units.
 */
#include "core/text/base64.h"
#include "core/text/strings.h"
#include "core/text/utf16.h"

namespace dv {
namespace {

using testing::ElementsAre;

TEST(Utf16, RoundTripsAndRepairs) {
    EXPECT_EQ(ToUtf16("aéオ🍰"), u"aéオ🍰");
    EXPECT_EQ(ToUtf8(u"aéオ🍰"), "aéオ🍰");
    // Each broken sequence becomes one replacement character as a whole, whether it is one byte
    // long or four.
    for (const char* broken : {"\x80", "\xC0\x80", "\xE3\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_EQ(ToUtf16(broken), u"\uFFFD");
    }
}

TEST(Strings, TheHashNeverChanges) {
    EXPECT_EQ(DeterministicHashCode(""), 757602046);
    EXPECT_EQ(DeterministicHashCode("abc"), -320589142);
    // Unsigned, so the product may wrap. The two units of the cake go into separate halves that
    // both begin from START.
    constexpr unsigned START = 352654597U * 33;
    EXPECT_EQ(DeterministicHashCode("🍰"), static_cast<int>((START ^ 0xD83C) + (START ^ 0xDF70) * 1566083941U));
}

TEST(Strings, CutsCountSixteenBitUnits) {
    // A start beyond the end moves back to the last character, hence c.
    EXPECT_EQ(SubstringSafe("abc", 5, 10), "c");
    EXPECT_EQ(SubstringSafe("abc", -3), "abc");
    EXPECT_EQ(SubstringSafe("ąčę", 1, 1), "č");
    EXPECT_EQ(SubstringSafe("", 1), "");
    EXPECT_EQ(Truncate("ąčęėįš", 3), "ąčę");
    // The cut splits a surrogate pair; the half left over has no UTF-8 form and becomes U+FFFD.
    EXPECT_EQ(Truncate("a🍰", 2), "a\uFFFD");
    EXPECT_EQ(TrimStringFromStart("ąčęėįš", 3), "ėįš");
    // The count is how much to keep at the end, so 10 keeps the whole text.
    EXPECT_EQ(TrimStringFromStart("abc", 10), "abc");
    EXPECT_THROW(TrimStringFromStart("abc", -1), std::out_of_range);
}

TEST(Strings, SnakeCase) {
    // A break inside a word needs a small letter or digit before the capital, so IDValue has none.
    // A run of blanks and dashes gives one underscore.
    const std::pair<const char*, const char*> cases[] = {
        {"myValue", "my_value"}, {"Some Text - here", "some_text_here"},
        {"IDValue", "idvalue"},  {"room2Door ", "room2_door_"},
        {" \u00A0", ""},         {"ĄŽuolas Дом", "ąžuolas_дом"}};
    for (const auto& [text, snake] : cases) {
        EXPECT_EQ(ToSnakeCase(text), snake);
    }
    EXPECT_TRUE(IsNullOrEmpty("   "));
    EXPECT_FALSE(IsNullOrEmpty("   ", false));
}

TEST(Strings, DecodesBase64) {
    // The decoded bytes are read as UTF-16, low byte first: h, 0, i, 0.
    EXPECT_EQ(ConvertFromURL("aABpAA=="), "hi");
    EXPECT_EQ(ConvertFromURL("qjA=\n"), "オ");
    for (const char* bad : {"aABpAA", "a!==", "a===", "aA==aA=="}) {
        EXPECT_THROW(ConvertFromURL(bad), std::invalid_argument) << bad;
    }
}

TEST(Strings, EncodesBase64WithFillingAndReadsItBack) {
    // The last text is given its length of 3 because it would otherwise end at its zero byte.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\xfe\0", 3), "//4A"}};
    for (const auto& [plain, text] : cases) {
        const std::vector<unsigned char> bytes(plain.begin(), plain.end());
        EXPECT_EQ(encodeBase64(bytes), text);
        EXPECT_EQ(decodeBase64(text), bytes);
    }
}

TEST(Strings, SplitsParsesAndJoins) {
    EXPECT_THAT(Split("aオオカオ", "オ"), ElementsAre("a", "", "カ", ""));
    EXPECT_THAT(Split("aオオカオ", "オ", EmptyParts::Drop), ElementsAre("a", "カ"));

    EXPECT_EQ(ParseInt(" +12\t"), Some(12));
    EXPECT_EQ(ParseInt64("-2147483649"), Some(std::int64_t{-2147483649}));
    // The last entry is one above the 32-bit limit: overflow gives None rather than a wrapped
    // number.
    for (const char* bad : {"", "+", "+-1", "1 2", "1.0", "2147483648"}) {
        EXPECT_EQ(ParseInt(bad), None) << bad;
    }

    const std::map<std::string, int> map{{"a", 1}, {"b", 2}};
    EXPECT_EQ(MkStr(std::vector<std::string>{"", "b"}, ", ", "[", "]"), "[, b]");
    EXPECT_EQ(MkStr(map, ", "), "a->1, b->2");
    EXPECT_EQ(ToStringKV(map, "; "), "[a=1; b=2]");
}

} // namespace
} // namespace dv
