/*
 * Loads templates and scenes written as JSON and checks the objects that come out: how references
 * are resolved, what a copy shares with its original, how one template extends another, and when
 * objects wake. `ToyTest` supplies the types, and `Toy` notes its position and seat on waking,
 * which lets the tests prove that an object was complete by then. The later tests feed in mistakes
 * and expect one precise log line for each, with everything else loaded.
 */
#include "engine/assets/scene_files.h"
#include "toys.h"

namespace dv::test {
namespace {

using namespace engine;
using testing::ElementsAre;

class TemplateTest : public ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        add("food/sweet.asset.json", R"({"Flavour": {"sweetness": 9}})");
        // The fruit uses several kinds of reference: `Stalk` and `Leaf` name objects below it, `/`
        // is the root, `:Edible` is a trait of the same component, and `sweet` and `./fruit` are
        // addresses relative to this file. `#2` tells apart two children of the same name.
        add("food/fruit.template.json", R"({
            // Comments and trailing commas are fine.
            "name": "Fruit", "layer": 8, "position": [1, 2, 3],
            "Toy": {
                "seat": "Stalk", "other": "Leaf", "spawns": "./fruit",
                "traits": {"Edible": {"bites": 2, "flavour": "sweet"}, "Bouncy": {"partner": ":Edible"}},
            },
            "children": {"Stalk": {"children": {"Leaf": {"Toy": {"other": "/"}}}}, "Pip": {}, "Pip#2": {"scale": 2}},
        })");
    }
};

TEST_F(TemplateTest, EachCopyRefersToItsOwnPartsAndSharesAssets) {
    const Handle<Toy> original = assets().load<Toy>("food/fruit");
    ASSERT_TRUE(original);
    // The loaded template is only a pattern to copy from; its own components do not wake.
    EXPECT_FALSE(original->isAwake());
    // `spawns` is a plain string, but it is described as an address, so `./fruit` is resolved
    // against the folder of the file.
    EXPECT_EQ(original->spawns, "food/fruit");

    Toy& first = instantiate(*original);
    // One change is made to a described field and one to a field that is not described. The copy
    // of the copy takes over the 7 bites but starts with no squeaks.
    first.trait<Edible>(0).bites = 7;
    first.squeaks = 3;
    Toy& second = instantiate(first);
    for (Toy* copy : {&first, &second}) {
        SceneObject& leaf = *copy->sceneObject().find("Stalk/Leaf");
        EXPECT_TRUE(copy->hadSeatOnWake);
        // The leaf's parent is the stalk of this very copy, so the seat points neither into the
        // template nor into the other copy.
        EXPECT_EQ(copy->seat, &leaf.parent()->transform());
        EXPECT_EQ(copy->other, leaf.component<Toy>());
        EXPECT_EQ(copy->other->other, copy);
        EXPECT_EQ(copy->trait<Bouncy>(1).partner, &copy->trait<Edible>(0));
        EXPECT_EQ(copy->trait<Edible>(0).flavour, assets().load<Flavour>("food/sweet"));
        // Only the root names a layer; the leaf has taken it over.
        EXPECT_EQ(leaf.layer(), 8);
    }
    EXPECT_EQ(original->trait<Edible>(0).bites, 2);
    EXPECT_EQ(second.trait<Edible>(0).bites, 7);
    EXPECT_EQ(second.squeaks, 0);

    // A reference that leaves the copied subtree stays where it pointed.
    EXPECT_EQ(instantiate(*first.other).other, &first);
}

TEST_F(TemplateTest, ACopyIsInPlaceBeforeItWakes) {
    SceneObject& shelf = makeObject(R"({"position": [10, 0], "scale": [-2, 2]})");
    const Toy& original = *assets().load<Toy>("food/fruit");
    // The template's position is local to the shelf: 10 - 2 * 1 = 8 and 0 + 2 * 2 = 4, while z
    // stays 3. `wokeAt` is recorded in `onWake`, so setting the parent after waking would fail
    // here.
    EXPECT_EQ(instantiate(original, {.parent = &shelf}).wokeAt, Vector3(8, 4, 3));
    // A position passed in is meant in world space; the shelf's offset and mirrored scale do not
    // alter it.
    EXPECT_EQ(instantiate(original, {.parent = &shelf, .position = Vector3(4, 6, 0)}).wokeAt, Vector3(4, 6, 0));
    EXPECT_EQ(instantiate(original, {.position = Vector3(4, 6, 0)}).wokeAt, Vector3(4, 6, 0));

    const Toy& asleep = makeObject(R"({"active": false, "Toy": {"enabled": false}})").requireComponent<Toy>();
    EXPECT_FALSE(asleep.isAwake());
    EXPECT_FALSE(asleep.isEnabled());
}

TEST_F(TemplateTest, AnExtendingTemplateChangesOnlyWhatItNames) {
    add("kitchen/sweet.asset.json", R"({"Flavour": {"sweetness": 1}})");
    // Objects are merged key by key: `null` removes an entry, a known key changes it and a new key
    // adds one. `{"y": 5}` touches one axis only, and `Stalk/Leaf` reaches a grandchild without
    // repeating its parent.
    add("kitchen/apple.template.json", R"({
        "extends": "../food/fruit", "position": {"y": 5},
        "Toy": {"traits": {"Bouncy": null, "Edible": {"bites": 4}, "Edible#2": {"flavour": "sweet"}}},
        "children": {"Pip": null, "Pip#2": {"rotation": 90}, "Stalk/Leaf": {"Toy": null}, "Stalk/Worm": {}}
    })");
    const Toy& apple = *assets().load<Toy>("kitchen/apple");
    SceneObject& root = apple.sceneObject();
    // The name is not taken from the extended template, which says `Fruit`, but from the file.
    EXPECT_EQ(root.name(), "apple");
    EXPECT_EQ(root.transform().localPosition(), Vector3(1, 5, 3));
    ASSERT_EQ(apple.traits.size(), 2u);
    EXPECT_EQ(apple.trait<Edible>(0).bites, 4);
    // Each file's addresses are relative to that file.
    EXPECT_EQ(apple.trait<Edible>(0).flavour->address(), "food/sweet");
    EXPECT_EQ(apple.trait<Edible>(1).flavour->address(), "kitchen/sweet");
    // `Stalk` and `Pip#2` remain. The second keeps its scale of 2 from the fruit and gains the
    // rotation.
    ASSERT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.child(1).transform().localScale(), Vector3(2, 2, 1));
    EXPECT_NEAR(root.child(1).transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(root.find("Stalk/Leaf")->component<Toy>());
    EXPECT_TRUE(root.find("Stalk/Worm"));
    EXPECT_EQ(assets().load<Toy>("food/fruit")->trait<Edible>(0).bites, 2);
}

TEST_F(TemplateTest, FilesMayReferToEachOtherWhicheverLoadsFirst) {
    // The files form circles: base refers to derived, which extends base, and base's flavour
    // refers to derived again. Each round enters the circle at another point, and the restart
    // makes sure that nothing is loaded yet.
    for (const char* first : {"base", "derived", "tastes/sour"}) {
        restart();
        // `@` marks an address, where a plain name would be looked up among the template's own
        // objects.
        add("base.template.json",
            R"({"Toy": {"other": "@derived", "traits": [{"Edible": {"flavour": "tastes/sour"}}]}})");
        add("derived.template.json", R"({"extends": "base"})");
        add("tastes.assets.json",
            R"({"sour": {"Flavour": {"goesWith": "plain", "servedAs": "derived"}}, "plain": "Flavour"})");
        EXPECT_TRUE(assets().load<Object>(first));

        const Handle<Toy> derived = assets().load<Toy>("derived");
        EXPECT_EQ(assets().load<Toy>("base")->other, derived);
        // Derived inherits the reference to `@derived`, which now points at itself.
        EXPECT_EQ(derived->other, derived);
        const Handle<Flavour> sour = derived->trait<Edible>(0).flavour;
        EXPECT_EQ(sour->servedAs, &derived->sceneObject());
        EXPECT_EQ(sour->goesWith->name(), "plain");
    }
}

TEST_F(TemplateTest, ASceneIsWholeBeforeItWakesAndLeavesNothingBehind) {
    add("home/kitchen.scene.json", R"({
        "Cook": {"Toy": {"seat": "Table/Fruit#2/Stalk", "other": "Bowl"}},
        "Table": {"position": [5, 0], "children": {
            "Fruit": "food/fruit",
            "Fruit#2": {"extends": "food/fruit", "position": [1, 0, 0], "Toy": {"other": "Cook"}},
            "Bowl": {"Toy": {}}
        }}
    })");
    // Loaded ahead of the count, so that the flavour shared by the fruits is not mistaken for
    // something the scene left behind.
    assets().load<Flavour>("food/sweet");
    const std::size_t before = liveObjectCount();

    const Task<Handle<Scene>> loading = loadSceneAsync("kitchen");
    EXPECT_FALSE(loading.isDone());
    Scene& scene = *finish(loading);
    // The last part of the address was enough to find the scene.
    EXPECT_EQ(scene.address(), "home/kitchen");
    const Toy& cook = scene.find("Cook")->requireComponent<Toy>();
    SceneObject& table = *scene.find("Table");
    EXPECT_TRUE(cook.hadSeatOnWake);
    // The table stands at 5 and the second fruit at 1 within it, in place of the fruit's own [1,
    // 2, 3].
    EXPECT_EQ(cook.seat->position(), Vector3(6, 0, 0));
    EXPECT_EQ(cook.other->sceneObject().name(), "Bowl");
    EXPECT_EQ(table.child(0).component<Toy>()->other->other, table.child(0).component<Toy>());
    // An object placed in a scene may override a reference of its template with one to an object
    // outside that template.
    EXPECT_EQ(table.child(1).component<Toy>()->other, &cook);

    finish(app().scenes().unload(scene));
    step();
    EXPECT_EQ(liveObjectCount(), before);
    // A missing scene throws, whereas a missing asset gives an empty handle.
    EXPECT_THROW(loadScene("attic"), std::runtime_error);
}

TEST_F(TemplateTest, EachMistakeGivesOneLineAndTheRestLoads) {
    // The path in a message shows a list entry by its index, as in `traits[1]`, and an entry of an
    // object by its key, as in `traits.Toy`. `../..` climbs above the root and so finds nothing.
    const std::pair<const char*, const char*> cases[] = {
        {R"("Toyy": {})", R"(Toyy: unknown type "Toyy")"},
        {R"("Edible": {})", "Edible: Edible is not a component"},
        {R"("Toy": {"seet": "."})", "Toy.seet: unknown field; Toy has traits, seat, other, spawns, onTap"},
        {R"("Toy": {"traits": [{"Edible": {"bites": "2"}}]})",
         R"(Toy.traits[0].Edible.bites: expected a whole number, found "2")"},
        {R"("Toy": {"traits": ["Bouncy", "Tasty"]})", R"(Toy.traits[1]: unknown type "Tasty")"},
        {R"("Toy": {"traits": {"Toy": {}}})", "Toy.traits.Toy: Toy is not a kind of test::ITrait"},
        {R"("Toy": {"seat": "Nowhere"})", R"(Toy.seat: there is no Transform at "Nowhere")"},
        {R"("Toy": {"seat": "../.."})", R"(Toy.seat: there is no Transform at "../..")"},
        {R"("position": true)", "position: expected [x, y] or [x, y, z], found true"},
        {R"("layer": 32)", "layer: expected a layer from 0 to 31, found 32"},
        {R"("extends": "ghost")", R"(extends: there is no template at "ghost")"},
    };
    for (const auto& [mistake, line] : cases) {
        // The same path is written in every round, so adding a file again must replace what was
        // loaded from it before. `Good` stands beside the mistake to show that it does not suffer.
        add("broken.template.json",
            format(R"({{"children": {{"Bad": {{{}}}, "Good": {{"Toy": {{"seat": "."}}}}}}}})", mistake));
        const Handle<SceneObject> root = assets().load<SceneObject>("broken");
        EXPECT_THAT(log.takeErrors(), ElementsAre(format("broken.template.json: children.Bad.{}", line)));
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->find("Good")->requireComponent<Toy>().seat);
    }
}

TEST_F(TemplateTest, BadJsonAndCirclesLoseOnlyTheirOwnObjects) {
    // The bad character is the `]`, the eleventh on the second line.
    add("torn.template.json", "{\n  \"Toy\": {]");
    add("hen.template.json", R"({"extends": "egg"})");
    add("egg.template.json", R"({"extends": "hen"})");
    add("yard.scene.json", R"({"A": "torn", "B": "torn", "C": "hen", "D": "food/fruit"})");

    // Three of the four objects rest on a broken template and are dropped; only `D` is left.
    EXPECT_EQ(loadScene("yard").rootObjects().size(), 1u);
    EXPECT_FALSE(assets().load<SceneObject>("torn"));
    EXPECT_FALSE(assets().load<SceneObject>("hen"));
    // Although `torn` is used twice and then loaded directly, it gives one line. The circle is
    // reported in `egg`, whose `extends` closes it when loading begins at `hen`.
    EXPECT_THAT(log.takeErrors(),
                ElementsAre("torn.template.json: invalid JSON at line 2, column 11: syntax error",
                            "egg.template.json: extends: templates extend each other: hen -> egg -> hen"));
}

TEST_F(TemplateTest, AuthoredEventsCallDescribedMethods) {
    SceneObject& root = makeObject(R"({
        "Toy": {"onTap": [[".", "Squeak", 2], [".", "Fly"], [".", "Squeak", "loud"], ["Lamp", "SetActive", false]]},
        "children": {"Lamp": {}}
    })");
    const Toy& toy = root.requireComponent<Toy>();
    // Of the four calls, `Fly` names no method and `loud` is not a number. Both are logged and
    // left out, while the last call still reaches the lamp.
    toy.onTap.invoke();
    EXPECT_EQ(toy.squeaks, 2);
    EXPECT_FALSE(root.find("Lamp")->isActiveSelf());
    EXPECT_TRUE(log.take("has no method `Fly`"));
    EXPECT_TRUE(log.take("expected a whole number"));
}

} // namespace
} // namespace dv::test
