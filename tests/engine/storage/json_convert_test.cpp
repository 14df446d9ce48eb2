/*
 * Checks the readers that turn JSON text or files into values, above all the one that cuts an
 * array into records and builds these on several threads. Most tests go through startReading(),
 * with numbered records that show a loss or a wrong order. The slicing beneath is also tested
 * alone and is laxer: it leaves out a record that is cut off, where the whole reader throws.
 */
#include "engine/storage/json_convert.h"
#include "engine/storage/json_slices.h"

#include "engine/storage/data_folder.h"
#include "support/engine/app_test.h"

#include <sched.h>
#include <thread>

namespace dv::test {
namespace {

using namespace engine;
using namespace engine::JsonConvert2;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

struct Timers {
    std::vector<int> seconds;

    static void describe(TypeBuilder<Timers>& type) { type.field("seconds", &Timers::seconds); }
};

class JsonConvertTest : public AppTest {
protected:
    static int numberOf(const Json& record) { return record.at("n").asInt(); }

    // The records are handed on as they are, so the result is what make returned for them, in
    // order. The label mainSave is what logs and errors carry.
    static Task<std::vector<int>> startReading(std::string text, std::function<int(const Json&)> make = numberOf) {
        return ReadArrayBySlicingThenParseInParallelAsync(
            std::move(text), StrType::Json, "saveDatas", make, [](std::vector<int> all) { return all; }, "mainSave");
    }

    static std::string saveOf(int count) {
        Json save = Json::object({{"saveDatas", Json::array()}});
        for (int n = 0; n < count; ++n) {
            save["saveDatas"].push(Json::object({{"n", n}}));
        }
        return save.write(settingsIndented);
    }
};

TEST_F(JsonConvertTest, RecordsComeBackInFileOrder) {
    InitIfNeeded();
    const Task<std::vector<int>> reading = startReading(saveOf(130));
    EXPECT_FALSE(reading.isDone());
    std::vector<int> expected(130);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(finish(reading), expected);
    EXPECT_THAT(
        log.lines(LogT::Info),
        testing::Contains(testing::MatchesRegex(
            R"(---\[json-parallel-slice:mainSave\] len=[0-9]+ elements=130 find=[0-9]+ms slice=[0-9]+ms wait=[0-9]+ms )"
            "parallelFor=[0-9]+ms ctor=[0-9]+ms total=[0-9]+ms threadsUsed=[12]/[0-9]+")));
    EXPECT_EQ(log.take("`json parse parallel-slice `mainSave` (wall-clock)`"), 2);

    EXPECT_THAT(finish(startReading(saveOf(0))), IsEmpty());
    EXPECT_EQ(log.take("threadsUsed=0/"), 1);
}

// A device may let the game have fewer of its processors than it has, and a read then shares out no more work than
// those can take.
TEST_F(JsonConvertTest, AProcessThatMayRunOnOneProcessorReadsOnOne) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // Processor 0 may itself be barred to this process, so the first allowed one is looked for.
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    // This comes before InitIfNeeded(), which must count the narrowed set, and is undone after the
    // read so that later tests are not held to one processor. New threads inherit the mask of the
    // thread that starts them.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    InitIfNeeded();
    const int parallelism = GetJsonParseMaxDegreeOfParallelism();
    const std::vector<int> read = finish(startReading(saveOf(130)));
    sched_setaffinity(0, sizeof allowed, &allowed);

    EXPECT_EQ(parallelism, 1);
    EXPECT_EQ(read.size(), 130U);
    EXPECT_EQ(log.take("ProcessorCount=1 "), 1);
    EXPECT_EQ(log.take("threadsUsed=1/1"), 1);
}

TEST_F(JsonConvertTest, OnlyTheFirstTopLevelPropertyCounts) {
    // The name nested inside a, or standing as a plain string, is no match, but the one with its D
    // written as an escape is. Brackets and quotes inside a string do not end a record.
    EXPECT_THAT(finish(startReading(R"({"a": [{"saveDatas": [{"n": 9}]}, "saveDatas"], "b": "saveDatas",
        "save\u0044atas" : [{"n": 1, "s": "}]\"{\\"}, {"o": {}, "n": 2}], "saveDatas": [{"n": 9}]})")),
                ElementsAre(1, 2));

    int events = 0;
    const auto listener = Log::warningEvent().add([&](const std::string&) { ++events; });
    // With null first, the array after it is not looked at. The empty object gives the logged
    // warning, with its length of 2, but the warning event stays silent.
    for (const char* text : {"{}", R"({"saveDatas": null, "saveDatas": [{"n": 1}]})"}) {
        EXPECT_THAT(finish(startReading(text)), IsEmpty());
    }
    Log::warningEvent().remove(listener);
    EXPECT_EQ(log.lines(LogT::Warning).at(0),
              "---[json-parallel-slice:mainSave] property 'saveDatas' not found - returning empty. len=2");
    EXPECT_EQ(events, 0);
}

TEST(JsonSlices, RecordsAreCutOutHoweverTheyAreSpacedOrSeparated) {
    const auto recordsOf = [](std::string_view json) {
        std::vector<std::string> records;
        const Option<std::size_t> start = findArrayContent(json, "saveDatas");
        for (const JsonSlice& slice :
             start ? SliceJsonObjectArrayElementRanges(json, *start) : std::vector<JsonSlice>()) {
            records.emplace_back(json.substr(slice.start, slice.length));
        }
        return records;
    };
    const std::vector<std::string> both{R"({"a": 1})", R"({"s": "{[,\"}"})"};
    // Missing, doubled and trailing commas make no difference. In the last text the third record
    // lacks its closing brace and is left out without an error.
    for (const std::string_view text :
         {R"({"saveDatas": [{"a": 1}, {"s": "{[,\"}"}]})", R"({"saveDatas":[{"a": 1}{"s": "{[,\"}"}]})",
          R"({"saveDatas": [,,{"a": 1},,, {"s": "{[,\"}"},]})",
          "{\n  \"saveDatas\": [\n    {\"a\": 1},\n    {\"s\": \"{[,\\\"}\"}\n  ]\n}",
          "{\r\n\t\"saveDatas\" :\r\n[{\"a\": 1},\r\n{\"s\": \"{[,\\\"}\"}\r\n]\r\n}",
          R"({"saveDatas": [{"a": 1}, {"s": "{[,\"}"}, {"b": {"c": 2})"}) {
        EXPECT_EQ(recordsOf(text), both) << text;
    }
}

TEST_F(JsonConvertTest, ASaveThatIsCutOffAnywhereFails) {
    const std::string save = saveOf(2);
    for (std::size_t length = 0; length < save.size(); ++length) {
        EXPECT_THAT([&] { finish(startReading(save.substr(0, length))); },
                    ThrowsMessage<JsonError>(HasSubstr("`mainSave`: invalid JSON")));
    }
    EXPECT_THROW(finish(startReading("[]")), JsonError);
    // Counted from 0, the name and its colon end at 12, the array opens at 13 and the empty record
    // fills 14 and 15, which puts the 7 at 17.
    EXPECT_THAT([&] { finish(startReading(R"({"saveDatas":[{},7]})")); },
                ThrowsMessage<JsonError>("SliceJsonObjectArrayElements: expected '{' or ']' at index 17, found '7'"));
}

TEST_F(JsonConvertTest, ReadsTakeTurnsAndAFailureFreesTheWay) {
    std::atomic<int> started = 0;
    std::atomic<int> startedWhenSecondBegan = -1;
    // The pause would let the second read overlap this one if it did not wait. Records may be made
    // on several threads, hence the atomic counters.
    const auto failing = startReading(saveOf(200), [&](const Json& record) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++started;
        return numberOf(record) == 70 ? throw std::runtime_error("Bad record") : 0;
    });
    const auto second = startReading(saveOf(1), [&](const Json&) { return startedWhenSecondBegan = started.load(); });

    EXPECT_THROW(finish(failing), std::runtime_error);
    EXPECT_EQ(finish(second).size(), 1u);
    // No record of the failed read was begun after the second had started. Failing at record 70
    // also keeps the count to 128 of the 200 at most.
    EXPECT_EQ(startedWhenSecondBegan, started);
    EXPECT_LE(started, 128);
}

TEST_F(JsonConvertTest, TheOtherReaders) {
    using namespace std::string_view_literals;
    // This is [4] in UTF-16 with a byte order mark. An octal escape takes at most three digits, so
    // the 4 is a digit of the text, and the sv suffix keeps the zero bytes.
    dataFolder().write("timers", "\xFF\xFE[\0004\0]\0"sv);
    const std::string path = dataFolder().pathOf("timers");
    EXPECT_THAT(ReadFromJsonSync<std::vector<int>>(path, StrType::FilePath, "timers"), ElementsAre(4));
    EXPECT_THAT(finish(ReadFromJsonAsync<Timers>(R"({"seconds": [1], "newer": 0})", StrType::Json, "timers")).seconds,
                ElementsAre(1));
    EXPECT_THROW(finish(ReadFromJsonAsync<Timers>(path + "?", StrType::FilePath, "timers")), std::system_error);

    const auto readArray = [&](const char* text) {
        return finish(ReadArrayInParallelAsync<Timers, int>(
            text, StrType::Json, "list", [](std::vector<int> all) { return Timers{all}; }, "timers"));
    };
    EXPECT_THAT(readArray(R"({"list": [3, 2, 1]})").seconds, ElementsAre(3, 2, 1));
    // Without a list property the whole text is read as Timers instead, which the log calls
    // FALLBACK.
    EXPECT_THAT(readArray(R"({"seconds": [5]})").seconds, ElementsAre(5));
    EXPECT_EQ(log.take("FALLBACK total="), 1);

    const auto asText = [](const OrderedMap<std::string, int>& members) { return ToString(members); };
    // Members keep the order of the text; sorted by key, a would come first.
    EXPECT_EQ(finish(ReadDictionaryInParallelAsync<std::string, int>(R"({"b": 1, "a": 2})", StrType::Json, asText,
                                                                     "patients")),
              "[(b, 1), (a, 2)]");
}

} // namespace
} // namespace dv::test
