/*
 * Checks how typed preferences become stored ints and strings, are read back and are reported to
 * subscribers. The first two tests call the serializers directly. The rest go through PrefVal in a
 * running application and look at the raw store through PrefStorage, so the stored form and the
 * typed reading are checked apart. A restart between writing and reading shows what outlives the
 * application, and log.take returns how many log lines matched.
 */
#include "core/reactive/tracker.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "kit/preferences/pref_val.h"
#include "support/engine/app_test.h"

#include <atomic>
#include <thread>

namespace dv::kit {
namespace {

using testing::ElementsAre;
using Preferences = test::AppTest;
using Ints = PrefStorage<int>;
using Texts = PrefStorage<std::string>;

enum class Slot { Top = 1, Bottom = 2, Shoes = 4 };

TEST(Serializers, KeepTheirStoredForms) {
    // Unsigned values are shifted down by 2^31 to fit a signed int: 0 becomes -2147483648, and
    // 2147483647 reads back as 4294967295.
    EXPECT_EQ(UIntSerializer().Write(0), -2147483648);
    EXPECT_EQ(UIntSerializer().Read(2147483647), Some(4294967295U));
    EXPECT_EQ(DateTimeSerializer().Write(FIRST_MOMENT), "0");
    EXPECT_EQ(DateTimeSerializer().Write(DateTime()), "621355968000000000");
    EXPECT_EQ(DateTimeSerializer().Read("3155378975999999999"), Some(LAST_MOMENT));
    EXPECT_EQ(EnumStringSerializer<Slot>().Write(Slot::Shoes), "4");
    EXPECT_EQ(EnumStringSerializer<Slot>().Read("Top, Shoes"), Some(Slot{5}));
    EXPECT_EQ(EnumIntSetSerializer<Slot>().Write({Slot::Shoes, Slot::Top}), "4オ1");
    EXPECT_EQ(StringArraySerializer().Write({}), "");
}

TEST(Serializers, DropABadElementButRefuseABadDictionary) {
    for (const char* bad : {"soon", "-1", "3155378976000000000"}) {
        EXPECT_EQ(DateTimeSerializer().Read(bad), None) << bad;
    }
    // 4294967297 is 2^32 + 1 and would become Top if it were cut to 32 bits, so a number out of
    // range is refused.
    for (const char* bad : {"top", "", "Top,", "4294967297"}) {
        EXPECT_EQ(EnumStringSerializer<Slot>().Read(bad), None) << bad;
    }
    // The x and the empty element are dropped, while 99 is kept although no enumerator has it.
    EXPECT_THAT(*EnumIntArraySerializer<Slot>().Read("1オxオオ99"), ElementsAre(Slot::Top, Slot{99}));

    const auto dictionary = StringDictSerializer(IdentitySerializer<std::string>(), EnumStringSerializer<Slot>());
    // The second a replaces the first one's value but keeps its place, and an empty key is
    // allowed.
    EXPECT_EQ(dictionary.Write(*dictionary.Read("aカ1オカ2オaカShoes")), "aカ4オカ2");
    for (const char* bad : {"aカ1オb", "aカ1カ2", "aカhat"}) {
        EXPECT_FALSE(dictionary.Read(bad)) << bad;
    }
}

TEST_F(Preferences, SurviveARestart) {
    PrefVal::Int("untouched", 3).Set(3);
    PrefVal::UInt("sessions", 0).Set(2);
    PrefVal::Float("volume", 1).Set(0.1f);
    PrefVal::StringSet("seen", {}).Set({"cat", "apple"});
    PrefVal::DateTime("advert", FIRST_MOMENT).Set(clocks().utcNow());
    const DateTime then = clocks().utcNow();
    restart();

    // Setting a value equal to the default stores nothing while the key is absent.
    EXPECT_EQ(Ints::Get("untouched"), None);
    EXPECT_EQ(Ints::Get("sessions"), Some(-2147483646));
    EXPECT_EQ(PrefVal::Float("volume", 1).Get(), 0.1f);
    EXPECT_THAT(PrefVal::StringSet("seen", {}).Get(), ElementsAre("cat", "apple"));
    EXPECT_EQ(PrefVal::DateTime("advert", FIRST_MOMENT).Get(), then);
}

TEST_F(Preferences, AreWrittenByAWorkerAndNotInTheFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> writesOnMainThread = 0;
    engine::dataFolder().setStepHook(
        [&](engine::FileStep, const std::string&) { writesOnMainThread += std::this_thread::get_id() == mainThread; });
    PrefVal::Int("sessions", 0).Set(2);
    Texts::Set("name", "Zoë");
    step();
    EXPECT_EQ(writesOnMainThread, 0);
    // The hook holds references to locals, and the restart is not part of the count.
    engine::dataFolder().setStepHook({});
    restart();
    EXPECT_EQ(Ints::Get("sessions"), Some(2));
    EXPECT_EQ(Texts::Get("name"), Some(std::string("Zoë")));
}

TEST_F(Preferences, NonsenseReadsAsTheDefaultAndStays) {
    Ints::Set("flag", 2);
    const StoredValue flag = PrefVal::Bool("flag", true);
    // Both readings happen because the first is true, and each logs its own fallback, which gives
    // the count of 2 below.
    EXPECT_TRUE(flag.Get() && flag.Get());
    EXPECT_EQ(
        log.take("Error parsing: key=flag, result=2. Falling back to default value=True. SourceT=bool, StoreT=int"), 2);
    EXPECT_EQ(Ints::Get("flag"), Some(2));

    Texts::Set("floors", "1オatticオ3");
    const StoredValue floors = PrefVal::CustomStringSetWithFail<int>("floors", {}, ToString<int>, ParseInt);
    EXPECT_THAT(floors.Get(), ElementsAre(1, 3));
    EXPECT_EQ(log.take("Error parsing string set value: key=floors, str=attic. Skipping it."), 1);
}

TEST_F(Preferences, AValueOfAnotherKindReadsAsTheDefaultAndStays) {
    engine::preferences().setString("sessions", "many");
    engine::preferences().setFloat("seen", 1);
    engine::preferences().setInt("volume", 3);
    // The readings run while this array is built, so their log lines exist before the loop looks
    // for them.
    const std::pair<int, std::string> cases[] = {
        {PrefVal::UInt("sessions", 4).Get(), R"(key=sessions, result="many". Falling back to default value=4.)"},
        {PrefVal::Bool("seen", true).Get(), "key=seen, result=1.0. Falling back to default value=True."},
        {static_cast<int>(PrefVal::Float("volume", 0.5f).Get() * 10),
         "key=volume, result=3. Falling back to default value=0.5."},
        {PrefVal::String("volume", "x").Get() == "x", "key=volume, result=3. Falling back to default value=x."},
    };
    for (const auto& [read, line] : cases) {
        EXPECT_EQ(log.take(line), 1) << line;
    }
    EXPECT_THAT(ToVector(cases, [](const auto& item) { return item.first; }), ElementsAre(4, 1, 5, 1));

    // Nothing is written over it until a value differs from the default.
    PrefVal::UInt("sessions", 4).Set(4);
    EXPECT_EQ(log.take("key=sessions, result=\"many\""), 1);
    EXPECT_EQ(Texts::Get("sessions"), Some(std::string("many")));
    EXPECT_EQ(Ints::Get("sessions"), None);
    PrefVal::UInt("sessions", 4).Set(5);
    // Set reads the old value to compare with, which logs once more, and only then replaces the
    // string with an int.
    EXPECT_EQ(log.take("key=sessions, result=\"many\""), 1);
    EXPECT_EQ(PrefVal::UInt("sessions", 4).Get(), 5);
}

TEST_F(Preferences, SubscribersHearOfChangesOnceTheyAreStored) {
    const DisposableTracker tracker;
    const StoredValue count = PrefVal::Int("count", 0);
    Ints::Set("count", 1);
    std::vector<std::string> heard;
    count.Subscribe(tracker, [&](int value) { heard.push_back(dv::format("{} {}", value, count.Get())); });
    count.Set(2);
    count.Set(2);
    const RxRef<int> reference = count;
    reference.setValue(3);
    // Subscribing emits at once, the repeated 2 is silent, and Get inside the handler already
    // returns the new value.
    EXPECT_THAT(heard, ElementsAre("1 1", "2 2", "3 3"));

    PrefVal::Int("count", 0).Set(9);
    // value() keeps what this handle last saw, while Get() reads the store, where another handle
    // put 9.
    EXPECT_EQ(count.value(), 3);
    EXPECT_EQ(count.Get(), 9);

    int changes = 0;
    const StoredValue seen = PrefVal::CustomStringSet<std::string>("seen", {}, ToLower, std::identity());
    seen.SubscribeWithoutEmit(tracker, [&] { ++changes; });
    seen.Set({"a", "A"});
    seen.Set({"a", "A"});
    // Both elements are stored as a single a, so the set read back differs from the one given and
    // the second call counts as a change too.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Texts::Get("seen"), Some(std::string("a")));
    tracker.Dispose();
}

TEST_F(Preferences, TodayIsTheLocalDate) {
    timeSource().setUtcNow(std::chrono::sys_days(std::chrono::year(2024) / 2 / 1));
    timeSource().setUtcOffset(std::chrono::hours(-1));
    // With the offset of -1 hour, midnight UTC on 1 February is 23:00 on 31 January locally,
    // giving 2024 * 10000 + 1 * 100 + 31.
    EXPECT_EQ(GetTimeInt(), 20240131);
}

} // namespace
} // namespace dv::kit
