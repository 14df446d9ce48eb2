/*
 * Checks how states, action lists and footprints are compared and deep-copied. JSON is read
 * through the registered types into a component, and the tests work on its members. What a type
 * leaves out of its copy or its list of differences is checked along with what it includes,
 * because an empty list of differences here does not imply equal values.
 */
#include "core/types/described.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/sorting_data.h"
#include "game/register_types.h"
#include "game/states/object_state.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// What a designer's tools copy and compare: one state, one list and one footprint.
struct Drawing final : engine::Component {
    // The quoted names are the keys that the JSON given to draw() has to use.
    static void describe(TypeBuilder<Drawing>& type) {
        type.base<Component>();
        type.field("state", &Drawing::state);
        type.field("actions", &Drawing::actions);
        type.field("footprint", &Drawing::footprint);
    }

    Owned<IObjectState> state;
    TriggeredActionsWithTarget actions;
    SortingData footprint;
};

class StateCopiesTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        game::registerTypes(types);
        types.add<test::Note>("Note");
        types.add<Drawing>("Drawing");
    }

    Drawing& draw(std::string_view members) {
        // The members are pasted between the inner braces, so "actions": [] becomes {"Drawing":
        // {"actions": []}}.
        return test::makeObject(format(R"({{"Drawing": {{{}}}}})", members)).requireComponent<Drawing>();
    }

    /// A state of that kind whose default settings are these.
    IObjectState& state(std::string_view kind, std::string_view settings, std::string_view fields = "") {
        // The extra fields are pasted straight after the default settings, so a value that is not
        // empty has to begin with a comma.
        return *draw(format(R"("state": {{"{}": {{"defaultState": {}{}}}}})", kind, settings, fields)).state;
    }

    std::vector<std::string> diff(const IObjectState& state, const IObjectState& other) {
        return GetDiff(state, other);
    }
};

TEST_F(StateCopiesTest, StateSettingsCompareByTheirOwnFields) {
    // `alike` must list no differences from `settings`, and `other` must list exactly `lines`, in
    // that order. Alike need not mean identical: a size of 1.000001 passes for 1.
    struct Kind {
        std::string kind;
        std::string settings;
        std::string alike;
        std::string other;
        std::vector<std::string> lines;
    };
    const std::string notes = R"({"actionsOnStart": [{"Note": "a"}, {"Note": "b"}]})";
    const std::vector<Kind> kinds = {
        {"ChangeColliderSize",
         R"({"size": [1, 1]})",
         R"({"size": [1, 1.000001]})",
         R"({"size": [2, 1], "offset": [0, 1]})",
         {"_defaultState: _size: diff", "_defaultState: _offset: diff"}},
        // A footprint lists no differences, so only the tag counts.
        {"ChangeSortingData",
         R"({"tag": "a", "sortingData": {"size": [1, 1, 1]}})",
         R"({"tag": "a", "sortingData": {"size": [3, 3, 3]}})",
         R"({"tag": "b"})",
         {"_defaultState: _tag: diff"}},
        // An action lists no differences, so only the length of a list counts.
        {"RunTriggerActionsState",
         notes,
         R"({"actionsOnStart": [{"Note": "c"}, {"Note": ["d", 2]}]})",
         R"({"actionsOnStart": [{"Note": "a"}], "actionsOnEnd": [{"Note": "e"}]})",
         {"_defaultState: _actionsOnStart: actions: different sizes",
          "_defaultState: _actionsOnEnd: actions: different sizes"}},
        {"SetTextureMovingUVSpeed",
         R"({"speed": 1})",
         R"({"speed": 1})",
         R"({"speed": 2})",
         {"_defaultState: _speed: diff"}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const IObjectState& original = state(kind.kind, kind.settings);
        EXPECT_THAT(diff(original, state(kind.kind, kind.alike)), IsEmpty());
        EXPECT_EQ(diff(original, state(kind.kind, kind.other)), kind.lines);
        const Owned<IObjectState> copy = deepCopyObject(original);
        ASSERT_TRUE(copy);
        EXPECT_THAT(diff(original, *copy), IsEmpty());
        // Matching the original is not proof enough for types that list few differences, so the
        // copy must also differ from `other` in the same lines as the original does.
        EXPECT_EQ(diff(*copy, state(kind.kind, kind.other)), kind.lines);
    }
}

TEST_F(StateCopiesTest, AnActionGivesNoCopyAndListsNoDifferencesSoAListCopiesToEmptyEntries) {
    const TriggeredActionsWithTarget& notes = draw(R"("actions": [{"Note": "a"}, {"Note": ["b", 1]}])").actions;
    // The copy keeps one entry for each action, so its length survives although the actions do
    // not. Whoever reads a copied list has to expect null entries.
    const TriggeredActionsWithTarget copy = notes.DeepCopy();
    ASSERT_EQ(copy.actions_().size(), 2u);
    EXPECT_FALSE(copy.actions_()[0]);
    EXPECT_FALSE(copy.actions_()[1]);
    const auto& note = *notes.actions_()[0];
    EXPECT_FALSE(note.DeepCopy());
    EXPECT_THAT(note.GetDiff(notes.actions_()[1].get()), IsEmpty());
    EXPECT_THAT(note.GetDiff(nullptr), IsEmpty());

    const TriggeredActionsWithTarget& other = draw(R"("actions": [{"Note": "c"}])").actions;
    EXPECT_THAT(notes.GetDiff(nullptr), ElementsAre("null"));
    EXPECT_THAT(notes.GetDiff(&other), ElementsAre("actions: different sizes"));
    // The lengths match and actions list no differences, so nothing is reported even though the
    // copy's entries are empty. The equality operator is stricter and tells these two lists apart
    // below.
    EXPECT_THAT(notes.GetDiff(&copy), IsEmpty());
    // Two notes with different texts still count as equal, since an action reports nothing that
    // would set them apart.
    EXPECT_TRUE(notes == draw(R"("actions": [{"Note": "c"}, {"Note": "d"}])").actions);
    // An empty entry has a partner only in another empty one.
    EXPECT_FALSE(copy == notes);
    EXPECT_TRUE(copy == copy.DeepCopy());
}

TEST_F(StateCopiesTest, AFootprintIsCopiedWithoutItsBottomOffsetAndDiffersOnlyFromNone) {
    const SortingData& footprint =
        draw(R"("footprint": {"size": [1, 2, 3], "centerOffset": [0, 1, 0], "bottomOffset": [4, 5],
                              "bottomAreaYSize": 0.5, "bottomAreaOffset": [0.1, 0.2]})")
            .footprint;
    // Text is compared because GetDiff reports nothing between two footprints and would hide the
    // loss. The expected value has None for the bottom offset and the original's values elsewhere.
    EXPECT_EQ(DeepCopy(footprint).ToString(), SortingData({1, 2, 3}, {0, 1, 0}, 0.5f, None, {0.1f, 0.2f}).ToString());
    EXPECT_NE(footprint.ToString(), DeepCopy(footprint).ToString());
    EXPECT_THAT(GetDiff(footprint, SortingData()), IsEmpty());
    // The cast gives the null pointer its type, so that the form of GetDiff that takes a pointer
    // is chosen.
    EXPECT_THAT(GetDiff(footprint, static_cast<const SortingData*>(nullptr)), ElementsAre("null"));
}

} // namespace
} // namespace dv::game
