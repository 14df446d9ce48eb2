/*
 * Runs the content validator over small scenes, templates and assets, and compares its findings as
 * lines of text. The components declared here each carry rules on their fields or implement one of
 * the validation interfaces, and `findings` is the path by which the tests reach the validator. A
 * line names the file, then the path to the value, the broken rule and its category, so a change
 * to any of these wordings shows up here.
 */
#include "engine/assets/content_validator.h"

#include "core/collections/serializable_dictionary.h"
#include "toys.h"

namespace dv::test {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

// Combines a rule on a field with a check in code. `Validate` needs at least four objects, since
// `at(3)` throws on a shorter list; one test relies on this to see an exception become a finding.
struct TestCustomValidation : Component, ICustomValidation {
    std::vector<Handle<SceneObject>> objects;

    static void describe(TypeBuilder<TestCustomValidation>& type) {
        type.field("objects", &TestCustomValidation::objects).nonEmpty();
    }

    ValidationErrors Validate() const override {
        if (objects.at(3)->name() != "aabb") {
            return {CustomError("Wrong name on 3rd object in array.", ErrorCategory::Critical_Test)};
        }
        return {};
    }
};

struct TestNonEmpty : Component {
    std::vector<Handle<SceneObject>> objects;

    static void describe(TypeBuilder<TestNonEmpty>& type) {
        // `nonEmpty` speaks of the list itself and `notNull` of its entries, so `[".", null]`
        // breaks only the second rule, at index 1.
        type.field("objects", &TestNonEmpty::objects).nonEmpty().notNull();
    }
};

struct TestNoNull : Component {
    Handle<SceneObject> go;

    static void describe(TypeBuilder<TestNoNull>& type) { type.field("go", &TestNoNull::go).notNull(); }
};

struct Link {
    std::string address;

    static void describe(TypeBuilder<Link>& type) { type.field("_address", &Link::address).address(); }
};

// Breaks a different rule in each of several cases, while its defaults pass, so that a case has to
// set only the one field it is about.
struct Shelf : Component, IValidationFieldsBlacklist, ICustomValidationObjectProvider {
    Vector2 size{1, 0};
    Option<float> price;
    bool isStocked = false;
    Link stock;
    SerializableDictionary<std::string, Handle<SceneObject>> slots;
    std::string saved;

    static void describe(TypeBuilder<Shelf>& type) {
        type.field("_size", &Shelf::size).nonZero();
        type.field("_price", &Shelf::price).nonNegative();
        type.field("_isStocked", &Shelf::isStocked);
        type.field("_stock", &Shelf::stock).notNull();
        type.field("_slots", &Shelf::slots).notNull();
        type.field("_saved", &Shelf::saved);
    }

    // Until the shelf is stocked, `_stock` is left out of the validation, and its `notNull` rule
    // cannot fire.
    std::vector<std::string> BlacklistedValidationFields() const override { return {isStocked ? "" : "_stock"}; }
    // The link is built for the validator alone and belongs to no field, so a finding in it
    // appears under the given label, as `Shelf(SaveData).address`.
    std::vector<Entry> GiveObjectsToValidate() const override { return {Entry::A(Link{saved}, "SaveData")}; }
};

// Reports what the end callback was handed as a finding of its own, since a test can read nothing
// but findings. `at` throws if no spawner was recorded under that pair of the address as written
// and the address it resolves to.
struct Census : Asset, IValidationEndCallback {
    ValidationErrors ValidationEndCallback(std::span<const Handle<Object>> objects, bool wasEverythingValidated,
                                           const SpawnableObjects& spawnable) const override {
        return {CustomError(format("{} objects, {}, {} spawner", objects.size(), wasEverythingValidated,
                                   spawnable.at({"pip", "food/pip"}).size()),
                            ErrorCategory::Suggestion_Default)};
    }
};

class ContentValidatorTest : public ToyTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        ToyTest::registerTypes(types);
        types.add<TestCustomValidation>("TestCustomValidation");
        types.add<TestNonEmpty>("TestNonEmpty");
        types.add<TestNoNull>("TestNoNull");
        types.add<Shelf>("Shelf");
        types.add<Census>("Census");
    }

    // The errors logged so far are taken as well, so that they do not mix with what a test expects
    // of the log.
    std::vector<std::string> findings() {
        std::vector<std::string> lines;
        for (const ContentFinding& finding : validateContent()) {
            lines.push_back(finding.ToString());
        }
        log.takeErrors();
        return lines;
    }
};

TEST_F(ContentValidatorTest, NamesEachBrokenRuleOnce) {
    // The first half goes into the object `Thing`, the second is the finding expected for it. An
    // array or a bare value fills the first described field, so `"Edible": 0` means no bites, and
    // paths show field names without their underscore.
    const std::pair<const char*, const char*> cases[] = {
        {R"("TestNoNull": {})", "TestNoNull.go: it must be set (Critical_NullReference)"},
        {R"("TestNoNull": {"go": "Gone"})", R"(TestNoNull.go: there is no SceneObject at "Gone" (Critical_BadSetup))"},
        {R"("TestNonEmpty": {})", "TestNonEmpty.objects: it must not be empty (Critical_EmptyCollection)"},
        {R"("TestNonEmpty": [".", null])", "TestNonEmpty.objects[1]: it must be set (Critical_NullReference)"},
        {R"("TestCustomValidation": [".", ".", ".", "."])",
         "TestCustomValidation: Wrong name on 3rd object in array. (Critical_Test)"},
        {R"("Toy": {"traits": {"Edible": 0}})", "Toy.traits[0].Edible.bites: it must not be zero (Critical_ZeroFound)"},
        {R"("Toy": {"spawns": "./ghost"})", R"(Toy.spawns: there is nothing at "ghost" (Critical_AssetNotFound))"},
        {R"("Toy": {"onTap": [[".", "Fly"]]})", "Toy.onTap.calls[0]: `Thing` has no method `Fly`. (Critical_BadSetup)"},
        {R"("Shelf": {"size": 0})", "Shelf.size: it must not be zero (Critical_ZeroFound)"},
        {R"("Shelf": {"price": -1})", "Shelf.price: it must not be negative (Critical_BadSetup)"},
        {R"("Shelf": {"isStocked": true})", "Shelf.stock: it must not be empty (Critical_EmptyString)"},
        {R"("Shelf": {"slots": {"top": null}})", "Shelf.slots[0].value: it must be set (Critical_NullReference)"},
        {R"("Shelf": {"saved": "ghost"})",
         R"(Shelf(SaveData).address: there is nothing at "ghost" (Critical_AssetNotFound))"},
    };
    for (const auto& [component, line] : cases) {
        restart();
        add("shop.scene.json", format(R"({{"Thing": {{{}}}}})", component));
        // `ElementsAre` with a single line also fails on a second finding, so a broken rule must
        // not be reported twice.
        EXPECT_THAT(findings(), ElementsAre(format("shop.scene.json: Thing.{}", line)));
    }
}

TEST_F(ContentValidatorTest, LooksAtEveryKindOfFileAndSurvivesEach) {
    add("a.scene.json", "[");
    // The abstract template gives no finding of its own, though its field is unset; the fault is
    // reported where `c` inherits it.
    add("b.template.json", R"({"abstract": true, "TestNoNull": {}})");
    // `Short` lists one object, so `at(3)` throws inside `Validate`. The validator reports the
    // exception and goes on to the next files.
    add("c.template.json", R"({"extends": "b", "children": {"Short": {"TestCustomValidation": ["."]}}})");
    add("d.assets.json", R"({"bitter": {"Flavour": -1}})");
    add("e.asset.json", R"({"Toy": {}})");
    add("f.json", "{");
    add("readme.md", "Nothing loads this.");
    using testing::StartsWith;
    EXPECT_THAT(findings(),
                ElementsAre(StartsWith("a.scene.json: invalid JSON"),
                            StartsWith("c.template.json: TestNoNull.go: it must be set"),
                            testing::AllOf(StartsWith("c.template.json: children.Short.TestCustomValidation: "),
                                           testing::EndsWith("(Critical_Exception)")),
                            StartsWith("d.assets.json: bitter.Flavour.sweetness: it must not be negative"),
                            StartsWith("e.asset.json: Toy is not a kind of Asset"),
                            StartsWith("f.json: invalid JSON")));
}

TEST_F(ContentValidatorTest, SoundContentPassesAndTheEndCallbackSeesAllOfIt) {
    add("food/pip.template.json", R"({"Shelf": {}})");
    add("food/plum.template.json", R"({"Toy": {"spawns": "pip"}})");
    EXPECT_THAT(findings(), IsEmpty());
    // The asset is given by its type name alone. It is added only now because its suggestion would
    // spoil the check for no findings above.
    add("a.asset.json", R"("Census")");
    EXPECT_THAT(findings(), ElementsAre("a.asset.json: Census: 5 objects, true, 1 spawner (Suggestion_Default)"));
}

} // namespace
} // namespace dv::test
