/*
 * Checks that classes which list their fields in a static describe() are read from JSON, printed,
 * compared, hashed, copied and edited by path according to that list. The sample classes come
 * first, some with rules that bend copying or comparing. The fixture registers the polymorphic
 * ones by name, so that JSON such as {"Wait": 1} can create them, and its tests build their values
 * through edit() or read(). DeepCopy obeys the rules of a class while cloneObject copies
 * regardless of them, and several expectations rest on that contrast.
 */
#include "core/types/described.h"

#include "core/collections/serializable_dictionary.h"
#include "core/math/curve.h"
#include "core/math/gradient.h"
#include "core/types/field_binding.h"
#include "core/types/field_reader.h"
#include "core/types/type_registry.h"
#include "core/values/duration.h"
#include "core/values/min_max.h"
#include "core/values/serialized.h"
#include "support/core/log_watcher.h"

namespace dv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum class Side : std::uint8_t { Left, Right, Far = 200 };
enum class Touch { None = 0, Enter = 1, Exit = 2, Stay = 1 << 20, All = -1 };

// isPlaying is left out of describe(), so text and equality pass over it. The order of the field()
// calls counts too: a JSON array fills the fields in that order, so ["hats", 2] sets tabId and
// then index.
struct LocationInTab {
    std::string tabId;
    int index = 0;
    bool isPlaying = false;

    static void describe(TypeBuilder<LocationInTab>& type) {
        type.field("tabId", &LocationInTab::tabId);
        type.field("index", &LocationInTab::index);
    }
};

struct ScrollTarget {
    std::variant<Side, float> value;

    static void describe(TypeBuilder<ScrollTarget>& type) {
        // The names pair with the variant's alternatives by position: the first belongs to Side,
        // the second to float. JSON may leave out the underscore and the text begins with a
        // capital, so _scrollPosition is read as scrollPosition and printed as ScrollPosition.
        type.unionOf(&ScrollTarget::value, {"_side", "_scrollPosition"});
    }
};

struct IAction {
    virtual ~IAction() = default;
};

// The virtual base rules out a static_cast from IAction down to a concrete action, so code that
// holds an IAction must use dynamic_cast.
struct Action : Object, virtual IAction {
    bool blocks = true;

    static void describe(TypeBuilder<Action>& type) { type.field("_blocks", &Action::blocks); }
};

// As the first base of Wait it normally pushes Action away from the start of the object, so a
// field of Action is found only if the pointer is adjusted and not merely reinterpreted.
struct Padding {
    virtual ~Padding() = default;
    int unused = 0;
};

struct Wait : Padding, Action {
    DurationRange pause;
    Handle<IAction> next;

    static void describe(TypeBuilder<Wait>& type) {
        type.base<Action>();
        // With the short form a bare value stands for the pause: {"Wait": 2} gives a range from 2
        // to 2 seconds, and {"Wait": [1, 2]} one from 1 to 2.
        type.field("_pause", &Wait::pause).shortForm();
        type.field("_next", &Wait::next);
    }
};

/// It has no description of its own.
struct Stop : Action {};

/// Copied without its scribble, and compared without its label. A copy counts as one more.
struct Sketch : Action {
    int size = 0;
    int scribble = 0;
    std::string label;
    // Not described, so the afterCopy function has to carry it on: a fresh object has 0 and its
    // deep copy 1.
    int generation = 0;

    static void describe(TypeBuilder<Sketch>& type) {
        type.base<Action>();
        type.field("_size", &Sketch::size);
        type.field("_scribble", &Sketch::scribble).notCopied();
        type.field("_label", &Sketch::label).notCompared();
        type.afterCopy([](Sketch& copy, const Sketch& original) { copy.generation = original.generation + 1; });
    }
};

/// Never copied, and never different.
struct Draft : Action {
    static void describe(TypeBuilder<Draft>& type) {
        type.base<Action>();
        // Inside a list the deep copy keeps the slot and leaves it null, so the entries after it
        // hold their index.
        type.copyGivesNothing();
        type.differsFromNothing();
    }
};

/// It has the rules of its base.
struct LateDraft : Draft {};

/// Neither copied nor compared.
struct Sealed : Action {
    static void describe(TypeBuilder<Sealed>& type) {
        type.base<Action>();
        type.copyNotImplemented();
        type.diffNotImplemented();
    }
};

/// Copied, but it differs only from none; or with lines of its own.
struct Stamp : Action {
    int ink = 0;

    static void describe(TypeBuilder<Stamp>& type) {
        type.base<Action>();
        type.field("_ink", &Stamp::ink);
        type.differsOnlyFromNone();
    }
};

struct Seal : Action {
    int wax = 0;

    static void describe(TypeBuilder<Seal>& type) {
        type.base<Action>();
        type.field("_wax", &Seal::wax).notCompared();
        // The way down is put around a returned line: wax 1 against 2 in slot 4 becomes "_list:
        // wax: 1 -> 2 [4]".
        type.compareAlso([](const Seal& seal, const Seal& other) {
            return std::vector<std::string>{format("wax: {} -> {}", seal.wax, other.wax)};
        });
    }
};

struct Actions {
    std::vector<Owned<IAction>> list;
    // Outside the description, so comparison does not see it. It counts null entries too, as it is
    // the length of the list.
    std::size_t countOnLoad = 0;

    static void describe(TypeBuilder<Actions>& type) {
        type.field("_list", &Actions::list);
        type.afterLoad([](Actions& actions) { actions.countOnLoad = actions.list.size(); });
    }

    // Throws std::out_of_range for a bad index and std::bad_cast if the entry is another kind of
    // action, so a wrong list fails the test at once. It is const yet gives a mutable Wait,
    // because the list holds its entries through Owned.
    Wait& wait(std::size_t index) const { return dynamic_cast<Wait&>(*list.at(index)); }
};

struct Lamp : Object {
    Color color = Color::white();
    int watts = 0;
    Option<Vector2> offset;
    Actions actions;
    float angle = 0;
    int notices = 0;

    static void describe(TypeBuilder<Lamp>& type) {
        type.field("_color", &Lamp::color).onChange([](Lamp& lamp) { ++lamp.notices; });
        // A binding calls the setter, while reading JSON writes the member directly: 500 survives
        // a load, but a binding can leave no more than 100.
        type.field("_watts", &Lamp::watts).setter(&Lamp::setWatts);
        type.field("_offset", &Lamp::offset);
        type.field("_actions", &Lamp::actions);
        // The getter returns a temporary, so a write to tilt.z has to read the whole vector,
        // change z and hand the result to the second function.
        type.property(
            "tilt", [](Lamp& lamp) { return Vector3(0, 0, lamp.angle); },
            [](Lamp& lamp, Vector3 tilt) { lamp.angle = tilt.z; });
    }

    void setWatts(int value) { watts = std::min(value, 100); }
};

/// It begins with a stamp of its own, as a class may give what it owns a default.
struct Lantern : Object {
    Owned<Action> wick = makeOwned<Stamp>();
    Handle<Action> lit;

    static void describe(TypeBuilder<Lantern>& type) {
        type.field("_wick", &Lantern::wick);
        type.field("_lit", &Lantern::lit);
    }
};

class DescribedTest : public testing::Test {
protected:
    // JSON can create a polymorphic object only by a name registered here. Lamp and Lantern need
    // none, since the tests construct them directly and read into them.
    DescribedTest() {
        _types.add<Wait>("Wait");
        _types.add<Stop>("Stop");
        _types.add<Sketch>("Sketch");
        _types.add<Draft>("Draft");
        _types.add<LateDraft>("LateDraft");
        _types.add<Sealed>("Sealed");
        _types.add<Stamp>("Stamp");
        _types.add<Seal>("Seal");
    }
    // Runs before the members are destroyed, so the registry still exists while released objects
    // are collected.
    ~DescribedTest() override { collectGarbage(); }

    // Works in place: fields of a class that the text does not name keep their values. A JsonError
    // can come after part of the value has already changed.
    template <class T>
    void edit(T& value, std::string_view text) {
        FieldReader reader(_types);
        reader.read(valueRef(value), Json::parse(text));
        reader.finish();
    }

    template <class T>
    T read(std::string_view text) {
        T value{};
        edit(value, text);
        return value;
    }

private:
    TypeRegistry _types;
};

TEST_F(DescribedTest, ReadsThePlainKinds) {
    EXPECT_EQ(read<Color>(R"("#ff000080")"), Color(1, 0, 0, 128 / 255.f));
    EXPECT_EQ(read<Color>("[0, 1, 0]"), Color(0, 1, 0));
    EXPECT_EQ(read<Vector3>("[1, 2]"), Vector3(1, 2, 0));
    EXPECT_EQ(read<Quaternion>("90"), fromEuler({0, 0, 90}));
    EXPECT_EQ(read<Rect>("[1, 2, 3, 4]"), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(read<MinMaxFloat>("[1, 2]"), (MinMaxFloat{1, 2}));
    EXPECT_EQ(read<DurationRange>("0.5"), (DurationRange{0.5_s, 0.5_s}));
    EXPECT_EQ(read<Curve>(R"({"straight": [[0, 0], [2, 4]]})").evaluate(1), 2);
    // 0.25 lies halfway between the keys at 0 and 0.5: black to white gives 0.5 per channel, and
    // alpha from 1 to 0 gives 0.5 as well.
    EXPECT_EQ(read<Gradient>(R"([[0, "#000000"], [0.5, "#ffffff00"]])").evaluate(0.25f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_THAT(read<std::vector<std::string>>(R"("alone")"), ElementsAre("alone"));

    EXPECT_THROW(read<Color>(R"("#ff00zz")"), JsonError);
    EXPECT_THROW(read<Vector2>("[1, 2, 3]"), JsonError);
    EXPECT_THROW(read<unsigned>("-1"), JsonError);
    EXPECT_THROW((read<std::array<int, 2>>("[1]")), JsonError);
}

TEST_F(DescribedTest, EnumerationsAreKnownByName) {
    EXPECT_EQ(read<Side>(R"("Far")"), Side::Far);
    EXPECT_EQ(enumNames<Side>().size(), 3u);
    // Names come out by rising value and not in the order read: Enter is 1 and Stay is 1 << 20.
    EXPECT_EQ(enumName(read<Touch>(R"(["Stay", "Enter"])")), "Enter, Stay");
    EXPECT_EQ(enumName(Touch::All), "All");
    EXPECT_EQ(enumName(static_cast<Side>(9)), "9");
    EXPECT_THAT([&] { read<Side>(R"("Up")"); },
                testing::ThrowsMessage<JsonError>(R"(expected one of Left, Right, Far, found "Up")"));
}

TEST_F(DescribedTest, ChoicesKeepTheirDefaultsAndTexts) {
    EXPECT_TRUE((SerializedEither<int, int>().isLeft()));
    EXPECT_EQ((read<SerializedEither<int, int>>(R"({"right": 3})").GetRightOrThrow()), 3);
    EXPECT_EQ((read<OneOf<int, Color, Side>>(R"({"Side": "Right"})").AsC()), Some(Side::Right));
    EXPECT_THROW((read<Either<int, float>>("3")), JsonError);
    EXPECT_EQ(read<Option<Duration>>("0"), Some(0_s));
    EXPECT_EQ(read<Option<Duration>>("null"), None);
    EXPECT_EQ(read<SerializedOption<float>>("0.5").ToString(), "SerializedOption<float>(0.5)");
    EXPECT_EQ(fieldsText(SerializedOption<float>()), "SerializedOption<float>(None)");
    EXPECT_TRUE(dynamic_cast<Stop*>(read<SerializedOptionReference<IAction>>(R"("Stop")")->get()));

    const auto target = read<ScrollTarget>(R"({"scrollPosition": 0.25})");
    EXPECT_EQ(fieldsText(target), "ScrollTarget(ScrollPosition, 0.25)");
    // The second alternative has index 1, which contributes 1 * 397 before the hash of the value
    // is mixed in.
    EXPECT_EQ(fieldsHash(target), 397 ^ HashOf(0.25f));
    EXPECT_FALSE(fieldsEqual(ScrollTarget{Side::Left}, ScrollTarget{0.f}));
}

TEST_F(DescribedTest, TextEqualityAndHashCoverTheListedFields) {
    const auto place = read<LocationInTab>(R"(["hats", 2])");
    EXPECT_EQ(fieldsText(place), "LocationInTab(tabId: hats, index: 2)");
    EXPECT_TRUE(fieldsEqual(place, {"hats", 2, true}));
    EXPECT_FALSE(fieldsEqual(place, {"hats", 3}));
    // Worked through: 6749 ^ 3 is 6750, times 397 is 2679750, and ^ 5 makes 2679747. The order of
    // the fields therefore matters to the hash.
    EXPECT_EQ(fieldsHash(MinMaxInt{3, 5}), ((6749 ^ 3) * 397) ^ 5);

    // Equality treats NaN as equal to itself, but GetDiff compares the way plain floats do and
    // reports it.
    const MinMaxFloat notANumber{std::nanf(""), 0};
    EXPECT_TRUE(fieldsEqual(notANumber, notANumber));
    EXPECT_THAT(GetDiff(notANumber, notANumber), ElementsAre("min: diff"));
    EXPECT_THAT(GetDiff(DurationRange{1_s, 2_s}, DurationRange{1_s, 3_s}), ElementsAre("_max: _seconds: diff"));
    EXPECT_FALSE(fieldsEqual<IAction>(Stop(), Wait()));
}

TEST_F(DescribedTest, DifferencesNameTheWayDown) {
    const auto diff = [&](std::string_view a, std::string_view b) {
        return GetDiff(read<Actions>(a), read<Actions>(b));
    };
    // An object read into an empty list creates an entry per class name, and a bare "Stop" equals
    // {"Stop": {}}, so the two texts build equal lists.
    EXPECT_THAT(diff(R"([{"Wait": 1}, "Stop"])", R"({"Wait": [1, 1], "Stop": {}})"), IsEmpty());
    // Entry 1 has a pause of 1 to 2 on one side and 2 to 2 on the other, so only _min differs. The
    // base is described first, so _blocks is reported ahead of _pause.
    EXPECT_THAT(diff(R"(["Stop", {"Wait": [1, 2]}])", R"(["Stop", {"Wait": {"pause": 2, "blocks": false}}])"),
                ElementsAre("_list: _blocks: diff [1]", "_list: _pause: _min: _seconds: diff [1]"));
    EXPECT_THAT(diff(R"(["Stop"])", R"([{"Stop": false}])"), ElementsAre("_list: _blocks: diff [0]"));
    EXPECT_THAT(diff(R"(["Stop"])", "[]"), ElementsAre("_list: different sizes"));
    // The sides are not symmetric: a null in the second list reads "null", one in the first reads
    // "diff".
    EXPECT_THAT(diff(R"(["Stop", null])", R"([null, "Stop"])"), ElementsAre("_list: null [0]", "_list: diff [1]"));
}

TEST_F(DescribedTest, ADeepCopySharesNothingItOwns) {
    Stop outside;
    const auto actions = read<Actions>(R"([{"Wait": 1}, {"Wait": 2}, null])");
    // The first handle points inside the list and the second out of it. A deep copy must redirect
    // the first to its own entry and leave the second alone.
    actions.wait(0).next = actions.wait(1);
    actions.wait(1).next = outside;

    const Actions copy = DeepCopy(actions);
    EXPECT_EQ(copy.countOnLoad, 3u);
    EXPECT_NE(&copy.wait(1), &actions.wait(1));
    EXPECT_EQ(copy.wait(1).pause.max, 2_s);
    EXPECT_EQ(copy.wait(0).next, &copy.wait(1));
    EXPECT_EQ(copy.wait(1).next, &outside);
    EXPECT_FALSE(copy.list[2]);
    EXPECT_TRUE(fieldsEqual(*cloneObject(*actions.list[1]), *actions.list[1]));
    EXPECT_THAT(fieldsOfType<bool>(copy.wait(0)), ElementsAre(&copy.wait(0).blocks));
}

TEST_F(DescribedTest, AClonedDefaultOfTheSameClassTakesTheCopy) {
    Lantern lantern;
    edit(lantern, R"({"wick": {"Stamp": {"ink": 3, "blocks": false}}})");
    lantern.lit = *lantern.wick;
    // Earlier garbage has to go first; if it were collected during the clone, the difference
    // between the counts would be off.
    collectGarbage();
    const std::size_t before = allocatedObjectCount();
    const Owned<Lantern> clone = cloneObject(lantern);
    // The clone and the stamp it began with, which holds the copy: no other stamp was made only to be thrown away.
    EXPECT_EQ(allocatedObjectCount() - before, 2u);
    const auto* stamp = dynamic_cast<const Stamp*>(clone->wick.get());
    ASSERT_TRUE(stamp);
    EXPECT_NE(stamp, lantern.wick.get());
    EXPECT_EQ(std::pair(stamp->ink, stamp->blocks), std::pair(3, false));
    EXPECT_EQ(clone->lit, stamp);

    // The clone begins with a Stamp, which cannot take the state of a Seal, so that default has to
    // give way to an object of the other class.
    edit(lantern, R"({"wick": {"Seal": 4}})");
    const Owned<Lantern> sealed = cloneObject(lantern);
    const auto* seal = dynamic_cast<const Seal*>(sealed->wick.get());
    ASSERT_TRUE(seal);
    EXPECT_EQ(seal->wax, 4);
    Lantern unlit;
    edit(unlit, R"({"wick": null})");
    EXPECT_FALSE(cloneObject(unlit)->wick);
    // A deep copy keeps to each class's rule, and a draft gives none even where a stamp stood.
    edit(lantern, R"({"wick": "Draft"})");
    EXPECT_FALSE(deepCopyObject(lantern)->wick);
}

TEST_F(DescribedTest, AClassMayCopyAndCompareByARuleOfItsOwn) {
    const auto actions = read<Actions>(R"([{"Sketch": {"size": 2, "scribble": 5, "label": "a"}}, "Draft", "LateDraft",
        {"Stamp": 1}, {"Seal": 1}, "Stop"])");
    const Actions copy = DeepCopy(actions);
    ASSERT_EQ(copy.list.size(), 6u);
    const auto& sketch = dynamic_cast<const Sketch&>(*copy.list[0]);
    EXPECT_EQ(std::tuple(sketch.size, sketch.scribble, sketch.label, sketch.generation), std::tuple(2, 0, "a", 1));
    EXPECT_FALSE(copy.list[1]);
    EXPECT_FALSE(copy.list[2]);
    EXPECT_TRUE(copy.list[3] && copy.list[4] && copy.list[5]);
    // A template's instance is a clone, and knows no such rules.
    const auto& draft = dynamic_cast<const Draft&>(*actions.list[1]);
    EXPECT_FALSE(deepCopyObject(draft));
    EXPECT_TRUE(cloneObject(draft));
    EXPECT_EQ(cloneObject(dynamic_cast<const Sketch&>(*actions.list[0]))->scribble, 5);

    // Labels a and b differ but are not compared. Slot 2 pairs a LateDraft with a Stop and slot 5
    // a Stop with a Draft: the rule of the first argument decides, so the former is silent and the
    // latter is a difference.
    const auto other = read<Actions>(R"([{"Sketch": {"size": 3, "label": "b"}}, {"Draft": {"blocks": false}}, "Stop",
        {"Stamp": 2}, {"Seal": 2}, "Draft"])");
    // A draft, even a late one, differs from nothing, and from no other kind; but a stop differs from a draft.
    EXPECT_THAT(GetDiff(actions, other), ElementsAre("_list: _size: diff [0]", "_list: _scribble: diff [0]",
                                                     "_list: wax: 1 -> 2 [4]", "_list: diff [5]"));
    const Actions noneAt = read<Actions>(R"([null, null, null, null, null, null])");
    EXPECT_THAT(GetDiff(actions, noneAt),
                ElementsAre("_list: null [0]", "_list: null [3]", "_list: null [4]", "_list: null [5]"));
    EXPECT_THAT(GetDiff(draft, static_cast<const Draft*>(nullptr)), IsEmpty());
    EXPECT_THAT(GetDiff(*actions.list[3], static_cast<const IAction*>(nullptr)), ElementsAre("null"));

    const auto sealed = read<Actions>(R"(["Sealed"])");
    EXPECT_THROW(DeepCopy(sealed), NotImplementedError);
    EXPECT_THROW(GetDiff(sealed, sealed), NotImplementedError);
    EXPECT_TRUE(cloneObject(*sealed.list[0]));
}

TEST_F(DescribedTest, AnObjectEditsAListAndAnArrayReplacesIt) {
    auto actions = read<Actions>(R"([{"Wait": 1}, "Stop", {"Wait": 2}])");
    // Keys refer to the list as it was before the edit. "0": null removes the first Wait, yet
    // Wait#2 still means the one with pause 2. There is no second Stop, so Stop#2 adds one, and
    // "+" appends, which leaves Stop, Wait 2, Stop, Wait 3.
    edit(actions, R"({"0": null, "Wait#2": {"blocks": false}, "Stop#2": {}, "+": [{"Wait": 3}]})");
    ASSERT_EQ(actions.countOnLoad, 4u);
    EXPECT_EQ(actions.wait(1).pause.min, 2_s);
    EXPECT_FALSE(actions.wait(1).blocks);
    EXPECT_EQ(actions.wait(3).pause.min, 3_s);

    // Entry 0 is now the first Stop, so both keys name the same entry, which is an error.
    EXPECT_THROW(edit(actions, R"({"0": {}, "Stop": {}})"), JsonError);
    EXPECT_THROW(edit(actions, R"({"4": {}})"), JsonError);
    EXPECT_THROW(edit(actions, R"(["Unknown", "Stop"])"), JsonError);
    // A failed array does not bring the old four entries back.
    EXPECT_EQ(actions.list.size(), 1u);
}

TEST_F(DescribedTest, ABindingGoesThroughSettersAndOutlivesItsObject) {
    Owned<Lamp> lamp = makeOwned<Lamp>();
    edit(*lamp, R"({"watts": 500, "offset": [1, 2], "actions": ["Stop", {"Wait": 1}]})");
    EXPECT_EQ(lamp->watts, 500);
    const auto bind = [&](std::string_view path) { return *FieldBinding::find(*lamp, path); };

    bind("color.a").setNumber(0.5);
    bind("_watts").setNumber(250.4);
    bind("tilt.z").set(30.f);
    bind("actions.list.Wait.pause.max").set(4_s);
    EXPECT_EQ(bind("color").get<Color>(), Some(Color(1, 1, 1, 0.5f)));
    EXPECT_EQ(lamp->notices, 1);
    EXPECT_EQ(lamp->watts, 100);
    EXPECT_EQ(lamp->angle, 30);
    EXPECT_EQ(lamp->actions.wait(1).pause.max, 4_s);
    EXPECT_THROW(bind("watts").set(1.f), std::invalid_argument);
    for (const char* path : {"", "colour", "color.x", "actions.list.2.blocks"}) {
        EXPECT_FALSE(FieldBinding::find(*lamp, path)) << path;
    }

    // The binding looks at the lamp's present state: with the option emptied it gives None, and
    // once the lamp is gone a write does nothing. The last line passes by not failing.
    const FieldBinding offset = bind("offset.y");
    EXPECT_EQ(offset.number(), Some(2.0));
    lamp->offset.reset();
    EXPECT_EQ(offset.number(), None);
    lamp.reset();
    collectGarbage();
    offset.setNumber(1);
}

TEST_F(DescribedTest, ADictionaryKeepsTheFirstOfEqualKeysAndSaysSoOnce) {
    test::LogWatcher log;
    // Duplicates are looked for at the first lookup and not while reading, so the log is still
    // empty after this line. The later takeErrors() finds one message despite several lookups.
    auto scores = read<SerializableDictionary<std::string, int>>(R"([["a", 1], ["b", 5], ["a", 2]])");
    EXPECT_THAT(log.lines(LogT::Error), IsEmpty());
    EXPECT_EQ(*scores.find("a"), 1);
    EXPECT_THAT(scores, ElementsAre(std::pair("a", 1), std::pair("b", 5)));
    EXPECT_THAT(log.takeErrors(),
                ElementsAre("Duplicate key `a` in ToDictionarySafe, already: `1` new: `2`. Ignoring."));
    EXPECT_EQ(scores.count(), 3u);
    EXPECT_THAT([&] { scores.at("z"); }, testing::ThrowsMessage<std::out_of_range>("z"));

    // Takes away the first pair with this key, so the ignored ("a", 2) comes to light, while set()
    // changes b in its place.
    EXPECT_TRUE(scores.erase("a"));
    scores.set("b", 6);
    EXPECT_THAT(scores, ElementsAre(std::pair("b", 6), std::pair("a", 2)));
    EXPECT_EQ(ToString(scores.keys()), "[b, a]");
    edit(scores, R"({"c": 3})");
    EXPECT_FALSE(scores.contains("a"));

    const auto owned = DeepCopy(read<SerializableDictionary<int, Owned<IAction>>>(R"({"-7": "Stop"})"));
    EXPECT_TRUE(*owned.find(-7));
}

TEST_F(DescribedTest, AbsentAndDestroyedKeysAreLeftOutSilently) {
    Stop alive;
    Owned<Stop> doomed = makeOwned<Stop>();
    // The dictionary is not queried until doomed is destroyed, so its first lookup already skips
    // that key. The set is queried earlier and keeps its cached answer of 2 until ResetCache().
    const SerializableDictionary<Handle<Stop>, int> dictionary{{nullptr, 1}, {doomed, 2}, {alive, 3}};
    SerializableHashSet<Handle<Stop>> set{alive, nullptr, alive, doomed};
    EXPECT_EQ(set.hashSet().size(), 2u);
    doomed.reset();

    EXPECT_EQ(dictionary.size(), 1u);
    EXPECT_EQ(dictionary.count(), 3u);
    EXPECT_EQ(set.hashSet().size(), 2u);
    set.ResetCache();
    EXPECT_EQ(set.hashSet().size(), 1u);
    EXPECT_EQ(set.Count(), 4u);
    EXPECT_TRUE(read<SerializableHashSet<Side>>(R"(["Far", "Far"])").contains(Side::Far));
}

TEST(TypeRegistry, GivesEachNameOnce) {
    TypeRegistry types;
    types.add<LocationInTab>("Place");
    // The failed calls must leave the first registration in place, which the last line confirms.
    EXPECT_THROW(types.add<Object>("Place"), std::logic_error);
    // This is all that can be seen of two folders that each have a class of this C++ name.
    EXPECT_THROW(types.add<LocationInTab>("Place"), std::logic_error);
    EXPECT_EQ(types.find("Place"), &typeOf<LocationInTab>());
}

} // namespace
} // namespace dv
