/*
 * Checks state toggles as content uses them: JSON templates fill the toggles of a test component,
 * and each toggle's elements name a target and its values by state. A test sets a state at once,
 * blends to it over frames or drives a single nested step, then reads the targets' own components.
 * In the JSON a dot names the object that holds the toggle, other names its children, and "else"
 * serves the states that have no value of their own. The last test instantiates nothing and runs
 * the content validator over files it adds.
 */
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/content_validator.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/application.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_image.h"
#include "kit/toggles/state_toggle.h"
#include "kit/toggles/toggle_elements.h"
#include "support/kit/kit_test.h"

namespace dv::kit {
namespace {

using test::makeObject;
using test::partOf;
using testing::HasSubstr;

// Describes its toggles so that the JSON under the Switch key can fill them; registerTypes must
// add it before a template uses that key.
struct Switch final : Component {
    static void describe(TypeBuilder<Switch>& type) {
        type.base<Component>();
        type.field("lit", &Switch::lit);
        type.field("flavour", &Switch::flavour);
    }

    StateToggleBool lit;
    StateToggleString flavour;
};

struct Toggles : test::KitTest {
    /// Without the game's content, the validator sees only the test's own files.
    void configure(ApplicationOptions& options) override { options.contentFolder = scratchFolder(); }

    void registerTypes(TypeRegistry& types) override {
        test::KitTest::registerTypes(types);
        types.add<Switch>("Switch");
    }
};

TEST_F(Toggles, ReversingGoesOnFromMidwayAndKeepsThingsOnUntilTheEnd) {
    SceneObject& lamp = instantiate(test::makeTemplate(R"({
        "Switch": {"lit": {"duration": 1, "elements": [
            {"LocalPosition2D": [".", [[0, 0], [8, 0]]]},
            {"ToggleSceneObject": {"target": "Glow", "values": {"Yes": true, "No": false}}}]}},
        "children": {"Glow": {}}})"));
    StateToggleBool& lit = partOf<Switch>(lamp).lit;
    const SceneObject& glow = *lamp.find("Glow");
    const DisposableTracker tracker;
    lit.SetInstant(false);
    lit.DoTransition(true, tracker);
    EXPECT_FALSE(glow.isActiveSelf());
    step();
    // An object switched on appears in the first frame of the blend; one switched off stays until
    // its end.
    EXPECT_TRUE(glow.isActiveSelf());
    step(29);
    EXPECT_NEAR(lamp.transform().position().x, 4, 1e-3);

    // Reversing starts from x = 4 and takes the full second again: after 30 frames half the way is
    // done, x = 2.
    lit.DoTransition(false, tracker);
    step(30);
    EXPECT_NEAR(lamp.transform().position().x, 2, 1e-3);
    step(29);
    EXPECT_TRUE(glow.isActiveSelf());
    step(2);
    EXPECT_FALSE(glow.isActiveSelf());
    EXPECT_EQ(lamp.transform().position().x, 0);

    lit.DoTransition(true, tracker);
    tracker.Dispose();
    step(5);
    // Disposing the tracker before a frame has passed ends the transition, so nothing moves.
    EXPECT_EQ(lamp.transform().position().x, 0);
}

TEST_F(Toggles, EachKindBlendsInItsOwnWay) {
    SceneObject& toy = makeObject(R"({
        "rotation": 350, "SpriteRenderer": {}, "ParticleSystem": {"start": {"color": "#000000"}},
        "FlowTweenManagerV2": [{"LocalScaleX": [".", 1, 3]}],
        "Switch": {"lit": {"elements": [
            {"LocalRotation2D": [".", {"else": 30}]},
            {"ParticleSystemColor": [".", {"else": "#ffffff"}]},
            {"MaterialProperty": [[".", "_Glow"], {"else": "#ff0000"}]},
            {"RunTweenAction": [".", {"Yes": "StopAndResetToEnd", "No": "Stop"}]},
            {"DelegateToAnotherStateToggle": [{"RectTransformOffsets": ["Card", {"else": [-4, -2, 8, 6]}]}]}]}},
        "children": {"Card": {"UiRect": {}}}})");
    partOf<Switch>(toy).lit.UpdateNested(0.5f, 1);
    // From 350 to 30 degrees the short way is +40, so half of it gives 370, which is 10.
    EXPECT_NEAR(toy.transform().localEulerAngles().z, 10, 1e-3);
    EXPECT_EQ(partOf<ParticleSystem>(toy).start().color.color, Color(0.5f, 0.5f, 0.5f));
    // The property had no value and blends from clear black, so alpha is halved too.
    EXPECT_EQ(partOf<SpriteRenderer>(toy).properties().get<Color>("_Glow"), Some(Color(0.5f, 0, 0, 0.5f)));
    // An action has no halfway: the one for Yes stops the tween and puts it at its end, scale 3.
    EXPECT_EQ(toy.transform().localScale().x, 3);
    EXPECT_EQ(partOf<UiRect>(toy, "Card").size(), Vector2(6, 4));

    const Gradient dark = Gradient::through({Color::black(), Color::black()});
    const Gradient pale = Gradient::through({Color::white(), Color::white()});
    const Gradient striped = Gradient::through({Color::white(), Color::black(), Color::white()});
    using StateToggleElement::ParticleSystemColor;
    EXPECT_EQ(ParticleSystemColor::LerpGradients(0.25f, dark, pale).evaluate(0), Color(0.25f, 0.25f, 0.25f));
    // A gradient through three colours does not pair with one through two, so the target is taken
    // whole even at a quarter.
    EXPECT_EQ(ParticleSystemColor::LerpGradients(0.25f, dark, striped), striped);
}

TEST_F(Toggles, EachElementReachesOnlyItsOwnPart) {
    SceneObject& toy = makeObject(R"({
        "SpriteRenderer": {}, "ParticleSystem": {},
        "Switch": {"lit": {"elements": [
            {"RectTransformSimpleAnchorsX": ["Card", {"else": 0.25}]}, {"RectTransformSimpleAnchorsY": ["Card", {"else": 1}]},
            {"RectTransformPivotY": ["Card", {"else": 0}]},
            {"RectTransformMinOffsetX": ["Card", {"else": 1}]}, {"RectTransformMinOffsetY": ["Card", {"else": 2}]},
            {"RectTransformMaxOffsetX": ["Card", {"else": 5}]}, {"RectTransformMaxOffsetY": ["Card", {"else": 7}]},
            {"ImagePixelsPerUnitMultiplier": ["Card", {"else": 2}]}, {"ImageSprite": ["Card", {"else": null}]},
            {"ToggleShowMaskGraphic": ["Card", {"else": true}]},
            {"RectTransformAnchorsY": ["Frame", {"else": [0, 1]}]}, {"RectTransformSize": ["Frame", {"else": [3, 4]}]},
            {"RectTransformSizeY": ["Frame", {"else": 6}]}, {"AnchoredPositionY": ["Frame", {"else": 9}]},
            {"SpriteRendererColor": [".", {"else": "#00ff00"}]}, {"ToggleRenderer": [".:SpriteRenderer", {"else": false}]},
            {"ToggleParticlesEmissions": [["."], {"else": false}]},
            {"ToggleSceneObjects": [["Card", "Frame"], {"else": false}]}]}},
        "children": {"Card": {"UiRect": {}, "UiImage": {}, "Mask": {}}, "Frame": {"UiRect": {}}}})");
    // Elements apply in the order listed: RectTransformSize gives Frame 3 by 4, then
    // RectTransformSizeY changes only the height to 6. Listed the other way round, the height
    // would end as 4.
    partOf<Switch>(toy).lit.SetInstant(true);

    const UiRect& card = partOf<UiRect>(toy, "Card");
    EXPECT_EQ(card.anchors(), Anchors::at({0.25f, 1}));
    EXPECT_EQ(card.pivot(), Vector2(0.5f, 0));
    EXPECT_EQ(Vector4(card.offsetMin(), card.offsetMax()), Vector4(1, 2, 5, 7));
    // The multiplier counts pixels per unit, so 2 halves the border: 1 / 2 = 0.5.
    EXPECT_EQ(partOf<UiImage>(toy, "Card").borderScale(), 0.5f);
    EXPECT_TRUE(partOf<Mask>(toy, "Card").showsGraphic());
    const UiRect& frame = partOf<UiRect>(toy, "Frame");
    EXPECT_EQ(frame.anchors(), (Anchors{{0.5f, 0}, {0.5f, 1}}));
    EXPECT_EQ(Vector4(frame.size(), frame.anchoredPosition()), Vector4(3, 6, 0, 9));
    EXPECT_EQ(partOf<SpriteRenderer>(toy).color(), Color(0, 1, 0));
    EXPECT_FALSE(partOf<SpriteRenderer>(toy).isEnabled());
    EXPECT_FALSE(partOf<ParticleSystem>(toy).emission().enabled);
    EXPECT_FALSE(card.sceneObject().isActiveSelf() || frame.sceneObject().isActiveSelf());
}

TEST_F(Toggles, AnUnknownStateOrADeadTargetThrows) {
    SceneObject& cone = makeObject(R"({
        "Switch": {"flavour": {"variants": ["plum", "mint"], "elements": [{"LocalScale": ["Scoop", {"mint": 2, "else": 1}]}]}},
        "children": {"Scoop": {}}})");
    StateToggleString& flavour = partOf<Switch>(cone).flavour;
    // Sizing the values for a tool must keep each with its state.
    flavour.BeforeAccesingElementsOdDrawingThatField(false);
    flavour.SetInstant("mint");
    EXPECT_EQ(partOf<Transform>(cone, "Scoop").localScale().x, 2);
    EXPECT_THROW(flavour.SetInstant("fish"), std::out_of_range);
    // The state is recorded before its values are looked up, so the failed call still leaves fish
    // as the current one.
    EXPECT_EQ(flavour.currentState(), Some<std::string>("fish"));
    cone.find("Scoop")->destroyNow();
    EXPECT_THROW(flavour.SetInstant("plum"), std::exception);
}

TEST_F(Toggles, ValidationNamesMissingStatesAndParameters) {
    // Speed is given as 1.5, which makes it a float parameter, and Open is left out; the lamp
    // below asks for an int and a bool of those names.
    assets().addFile("test/graph.asset.json",
                     R"({"AnimatorGraph": {"parameters": {"Speed": 1.5}, "states": [{"name": "Idle"}]}})");
    // Maybe is not a state of a bool toggle, and No is left without a value because there is no
    // "else".
    assets().addFile("test/lamp.template.json", R"({"Animator": {"graph": "graph"}, "Switch": {"lit": {"elements": [
        {"LocalScale": [".", {"Yes": 1, "Maybe": 2}]},
        {"AnimatorParameterBool": [[".", "Open"], [false, true]]},
        {"AnimatorParameterInt": [[".", "Speed"], [0, 1]]}]}}})");
    std::string report;
    // Findings are joined into one text because their order and number are not part of the check.
    for (const ContentFinding& finding : validateContent()) {
        report += finding.ToString() + "\n";
    }
    for (const char* expected : {"State `No` has no value", "There is no state `Maybe`", "Parameter `Open` not found",
                                 "Parameter `Speed` is not of type `Int`"}) {
        EXPECT_THAT(report, HasSubstr(expected));
    }
}

} // namespace
} // namespace dv::kit
