/*
 * Checks how things are snapped onto holders, from the choice of a matching type to saving,
 * sorting and groups. A test describes its objects as JSON with fixed, toy and plate, and begin
 * then opens the location and spawns the toys, so descriptions have to come before begin. From
 * there it asks with ask or hover, acts with snap, snapDirectly or a simulated finger, and lets
 * frames pass before it compares what is held, where things stand and which notes were written.
 * The notes come from small actions and properties declared here, which report to one Diary kept
 * by the app.
 */
#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/particles/particle_system.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/spawning.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/draggable_trigger_counter.h"
#include "game/snapping/initial_look.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/re_snap_union.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snap_resolution.h"
#include "game/snapping/snapper_holder_save_data.h"
#include "game/snapping/snapping.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/trigger_consumer.h"
#include "game/triggers/trigger_forwarder.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"
#include "support/game/near.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;
using Names = std::vector<std::string>;

/// What the test's own actions and properties have reported, and what is to happen on each report.
struct Diary {
    Names notes;
    // Runs inside the reporting call, after the note has been stored, so it can interfere in the
    // middle of a snap and even throw without losing the note.
    std::function<void(const std::string&)> onNote;

    static void add(const std::string& note) {
        Diary& diary = app().local<Diary>();
        diary.notes.push_back(note);
        // A copy is called, because a reaction may clear or replace onNote while it runs, which
        // would otherwise destroy the function being executed.
        if (const auto react = diary.onNote) {
            react(note);
        }
    }
};

// An action for the JSON of a holder: {"Note": "in"} writes "in" when the holder plays it.
class Note final : public TriggeredAction {
public:
    static void describe(TypeBuilder<Note>& type) {
        type.base<TriggeredAction>();
        type.field("_text", &Note::_text);
    }

private:
    // This is no coroutine, so the note is written, and a reaction to it runs, before the caller
    // gets its task back.
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        Diary::add(_text);
        return {};
    }

    std::string _text;
};

class NotedLook final : public ISerializedInteractable, public IInitialLook {
public:
    static void describe(TypeBuilder<NotedLook>& type) { type.field("_step", &NotedLook::_step); }

    InitialLookStep initialLookStep() const override { return _step; }
    // Writes the object's name and the step, as in "Box Clean", so that one list shows both who
    // was reached and in which order.
    void showInitialLook(Transform& tr, const InitialLookArgs&) override {
        Diary::add(tr.sceneObject().name() + " " + enumName(_step));
    }

private:
    InitialLookStep _step = InitialLookStep::Clean;
};

// Makes its object wait when a location is restored, so that a neighbour without this property
// gets back into a shared holder first.
class LateSnapper final : public ISerializedInteractable, public ISnapsAfterRestoring {
    Option<std::string> kindToWaitFor() const override { return "clothing item"; }
};

// Stands in for the default effect of a snap and leaves a note, so a test can tell whether it was
// played.
class NotedEffect final : public Object, public IDefaultSnapEffect {
    void playSnapEffect(Vector3, Option<Color>, const PostLoadInitCommonArgs&) override { Diary::add("effect"); }
};

/// Takes everything.
class NotedBag final : public ISerializedInteractable, public ISnapBag {
    // Declines to go into another bag, so the note below is written just for things put onto this
    // one.
    bool TrySnappingToOtherBag(const IResolvedSnapTypePair&, ICustomSnapperHolder&,
                               const PostLoadInitCommonArgs&) override {
        return false;
    }
    bool HandleBagSnappingToThis(const IResolvedSnapTypePair&, ICustomSnapper&,
                                 const PostLoadInitCommonArgs&) override {
        Diary::add("bagged");
        return true;
    }
};

/// "A,B" as a list of descriptors of that class.
std::string typeList(std::string_view kind, std::string_view names) {
    std::vector<std::string> entries;
    // Empty parts are dropped, so "" gives "[]", a property without any type, while
    // "Stacking,Food" gives two descriptors in that order.
    for (const std::string& name : Split(names, ",", EmptyParts::Drop)) {
        entries.push_back(format(R"({{"{}": "snap/types/{}"}})", kind, name));
    }
    return MkStr(entries, ", ", "[", "]");
}

// The fragment ends in a comma so that properties can be joined with +. With no further fields a
// comma also stands before the inner brace, so the parser has to accept trailing commas.
std::string snapper(std::string_view types = "Stacking", std::string_view fields = "") {
    return format(R"("Snapper": {{"snapTypes": {}, {}}},)", typeList("DefaultSnapperType", types), fields);
}

// Takes its fields first and its types second, the other way round from snapper. "Top" is the
// point that SnappingTest puts on its objects.
std::string holder(std::string_view fields = "", std::string_view types = "Stacking") {
    return format(R"("SnapperHolder": {{"snapTypes": {}, "snapParent": "Top", {}}},)",
                  typeList("DefaultHolderType", types), fields);
}

/// A holder with one descriptor for stacking, which has these further fields.
std::string holderOfType(std::string_view typeFields, std::string_view fields = "") {
    // typeFields go into the descriptor of the type and fields onto the holder itself. Some
    // settings, such as blacklists, limits and actions, can be given at either level, and tests
    // use this to tell the two apart.
    return format(R"("SnapperHolder": {{"snapParent": "Top", "snapTypes": [{{"DefaultHolderType":
        {{"snapType": "snap/types/Stacking", {}}}}}], {}}},)",
                  typeFields, fields);
}

class SnappingTest : public test::LocationTest {
protected:
    // The names given here are the keys by which the JSON of the tests finds these classes, so
    // they have to match it letter by letter.
    void registerTypes(TypeRegistry& types) override {
        LocationTest::registerTypes(types);
        types.add<Note>("Note");
        types.add<NotedLook>("NotedLook");
        types.add<NotedBag>("NotedBag");
        types.add<LateSnapper>("LateSnapper");
    }

    /// A scene object, 1 by 1, with a point "Top" on it.
    void fixed(const std::string& name, float x, const std::string& properties, std::string_view children = "") {
        // Adds to the scene text and creates nothing yet. The entry ends in a comma, ready for the
        // next one.
        _scene += format(
            R"("{}": {},)", name,
            objectWith("test/thing", properties, format(R"("position": [{}, {}], {})", x, GROUND_Y, top(children))));
    }

    /// A draggable one, which is spawned onto the ground when the location opens.
    void toy(const std::string& name, float x, const std::string& properties = snapper(),
             std::string_view children = "") {
        // The name serves as the template's address and as the object's name, which is how later
        // lookups by name find the spawned toy.
        addTemplate(name, objectWith("test/toy", properties, top(children)));
        _toys.emplace_back(name, x);
    }

    // Can be put onto something and carry something itself, so plates can be piled.
    void plate(const std::string& name, float x) { toy(name, x, snapper() + holder()); }

    // To be called once, after the descriptions: the scene has to be open before toys can be
    // spawned into it.
    void begin() {
        open("{" + _scene + "}");
        for (const auto& [name, x] : _toys) {
            spawn(name, {x, GROUND_Y});
        }
    }

    SnapperHolder& holderOf(std::string_view name) { return property<SnapperHolder>(name); }

    // Refusals are silent by default. Options given by a test replace this default as a whole, so
    // passing {} or {.force = true} goes back to the logging that SnapOptions itself prescribes.
    bool snap(std::string_view item, std::string_view onto, SnappingExts::SnapOptions options = {.logErrors = false}) {
        return SnappingExts::TrySnappingSomethingOnIt(holderOf(onto), object(item), commonArgs(), options).accepted;
    }

    /// Without asking, and without freeing it first.
    void snapDirectly(std::string_view item, std::string_view onto) {
        // The two must have a matching type, as the pair is used without a check. Nothing else is
        // asked, which lets a test reach the guards inside SnapSomethingOnIt.
        Snapper& own = property<Snapper>(item);
        const auto pair = SnapTypes::TryInteractSnapTypes(holderOf(onto), own);
        holderOf(onto).SnapSomethingOnIt(HolderData::CreateAndSetState(holderOf(onto), own, object(item), *pair, true),
                                         ActionApplyType::OverTime, {});
    }

    // Moves nothing and keeps just the kind of answer, without what comes with it, such as the
    // foretold position.
    CanSnapCase ask(std::string_view item, std::string_view onto) {
        return SnappingExts::CanSnapSomethingOnIt(holderOf(onto), property<Snapper>(item), {.logErrors = false})
            .snapCondition.which();
    }

    /// What a finger would start by dragging the one over the other.
    Option<ResolvedInteractions> hover(std::string_view item, std::string_view onto) {
        // Each side is represented by its first collider, so both objects need at least one. None
        // comes back where a finger could start nothing.
        const auto side = [](Init& init) { return TriggerObject{init, init.triggerForwarders().begin()->first}; };
        return TryResolveCustomSnapper({side(object(item)), side(object(onto)), true}, commonArgs(), holderOf(onto),
                                       SizeRestrictionFitsNoCache::instance());
    }

    static Names names(const std::vector<Handle<Init>>& objects) {
        return ToVector(objects, [](const Handle<Init>& init) { return init->name(); });
    }

    Names held(std::string_view name) { return names(holderOf(name).TryGetSnappedInits()); }
    // Empties the diary as it reads it, so the next comparison sees just what was written since.
    static Names takeNotes() { return std::exchange(app().local<Diary>().notes, {}); }
    static Handle<SnapType> type(const std::string& name) { return assets().load<SnapType>("snap/types/" + name); }

    void resize(std::string_view name, float width) {
        object(name).backing().sortingDataDefault().setCollisionSize2D({width, 1});
    }

    void expectAt(std::string_view name, float x, float heightAboveGround) {
        // The height is checked more loosely than the place along the ground, and is counted from
        // GROUND_Y: a thing on "Top" of a grounded object is at 1.
        EXPECT_NEAR(object(name).position2D().x, x, 0.02f) << name;
        EXPECT_NEAR(object(name).position2D().y, GROUND_Y + heightAboveGround, 0.1f) << name;
    }

    Names walk(std::string_view from, const std::function<VisitResult(Init&)>& visit) {
        Names visited;
        RunActionOnThisAndAllSnappedObjectsRecursive(object(from), [&](Init& init) {
            // Noted before the visitor answers, so an object at which the visitor breaks off is in
            // the list too.
            visited.push_back(init.name());
            return visit(init);
        });
        return visited;
    }

private:
    static std::string top(std::string_view children) {
        // Puts "Top" one unit above the object's own origin and the further children after it. A
        // cup on a plate on another plate therefore stands at 2.
        return format(R"("children": {{"Top": {{"position": [0, 1]}}, {}}})", children);
    }

    std::string _scene;
    // Name and x of each toy, in the order in which begin spawns them.
    std::vector<std::pair<std::string, float>> _toys;
};

TEST_F(SnappingTest, PairsFollowTheHoldersOrderAndItsColliders) {
    // Builds holder and snapper on one template, with a second collider "Other", and hands back
    // the two properties. No location is opened for it.
    const auto tables = [](const std::string& holderTypes, const std::string& snapperTypes) {
        SceneObject& root = test::makeTemplate(
            objectWith("test/thing",
                       format(R"("SnapperHolder": {{"snapTypes": [{}]}}, "Snapper": {{"snapTypes": [{}]}})",
                              holderTypes, snapperTypes),
                       R"("children": {"Other": {"BoxCollider": {}, "TriggerForwarder": {}}})"));
        const auto properties = root.component<InteractableObjectHolder>()->interactableObject().properties();
        return std::pair(GetProperty<SnapperHolder>(properties), GetProperty<Snapper>(properties));
    };
    const std::string food = R"({"DefaultHolderType": "snap/types/Food"},)";
    const std::string small = R"({"DefaultHolderType": "snap/types/Small"},)";
    const std::string foodElsewhere =
        R"({"DefaultHolderType": {"snapType": "snap/types/Food", "specificTriggerForwarder": "Other"}},)";
    const std::string seat = R"({"CharacterHolderType": "snap/types/Sitting"},)";
    const std::string anySeat = R"({"CharacterHolderType": {}},)";
    const std::string anySeatElsewhere = R"({"CharacterHolderType": {"specificTriggerForwarder": "Other"}},)";
    const std::string smallFood =
        R"({"DefaultSnapperType": "snap/types/Small"}, {"DefaultSnapperType": "snap/types/Food"},)";
    const std::string sitter = R"({"CharacterSnapperType": "snap/types/Sitting"},)";
    const std::string anyone = R"({"CharacterSnapperType": {}},)";
    // An empty expectation means no pair. In the first row the snapper lists Small before Food,
    // yet Food wins because the holder lists it first. In the third, Food is bound to "Other" and
    // the contact is not with that collider, so Small is taken. In the last two, a seat without a
    // type goes before the earlier Sitting one, and when it is out of reach nothing takes its
    // place.
    const struct {
        std::string holder, snapper;
        bool touching;
        std::string expected;
    } cases[] = {
        {food + small, smallFood, false, "DefaultHolderType(Food)"},
        {foodElsewhere + small, smallFood, false, "DefaultHolderType(Food)"},
        {foodElsewhere + small, smallFood, true, "DefaultHolderType(Small)"},
        {seat + food, sitter + smallFood, false, "DefaultHolderType(Food)"},
        {seat, anyone + sitter, false, "CharacterHolderType(Sitting)"},
        {seat, anyone, false, ""},
        {seat + anySeat, sitter, false, "CharacterHolderType(noType)"},
        {seat + anySeatElsewhere, sitter, true, ""},
    };
    for (const auto& row : cases) {
        const auto [ownHolder, ownSnapper] = tables(row.holder, row.snapper);
        // Without a contact the binding to a collider is not looked at, as the second row shows;
        // with an empty contact it rules the type out.
        const auto pair =
            SnapTypes::TryInteractSnapTypes(*ownHolder, *ownSnapper, row.touching ? Some(SnapContact()) : None);
        EXPECT_EQ(pair ? pair->iHolderType().AsString() : "", row.expected) << row.holder << row.snapper;
        if (pair) {
            // Ordinary things are placed by their bottom, characters by the centre of their
            // transform.
            EXPECT_EQ(pair->snapOffset(), pair->asDefault() ? SnapOffset::BottomOffset : SnapOffset::TransformCenter);
        }
    }

    // Food is there three times and still gives one error, as a type is reported once however
    // often it is repeated.
    const auto [twice, twiceSnapper] = tables(food + small + food + food, sitter + sitter);
    ASSERT_EQ(twice->Validate().size(), 1U);
    EXPECT_EQ(twice->Validate()[0].error, "Snap type `Food` is duplicated in snap types!");
    EXPECT_EQ(twiceSnapper->Validate().size(), 1U);

    const auto [changing, eater] = tables(food + small, smallFood);
    // Owned by the test, so that its address can be compared with the type that the pair names at
    // the end.
    const auto added = makeOwned<DefaultHolderType>(type("Food"));
    changing->RemoveSnapType(*changing->GetSnapperHolderDefaultSnapTypes_RuntimeCached().at(type("Food")));
    // A type added at run time goes to the end, so after Food has been removed and added again
    // Small comes first.
    changing->AddSnapType(*added);
    EXPECT_EQ(SnapTypes::TryInteractSnapTypes(*changing, *eater)->maybeDefaultSnapType(), type("Small"));
    // The type to remove is given as a fresh descriptor, so it has to be found by what it
    // describes and not by its address.
    eater->RemoveSnapType(DefaultSnapperType(type("Small")));
    EXPECT_EQ(&SnapTypes::TryInteractSnapTypes(*changing, *eater)->iHolderType(), added.get());
}

TEST_F(SnappingTest, ADroppedCupGlidesInIsReportedOnceAndCanBeTakenOutAgain) {
    fixed("Stand", 2,
          holderOfType(R"("onHoverActions": [{"Note": "hover"}], "onUnHoverActions": [{"Note": "unhover"}])",
                       R"("onSnapActions": [{"Note": "in"}], "onUnsnapActions": [{"Note": "out"}])"));
    toy("cup", -2);
    begin();
    // Goes the whole way of a player's drag: over the holder, which plays the hover actions, and
    // then let go, which ends the hover before the snap is reported.
    dragOnto("cup", "Stand");
    EXPECT_EQ(held("Stand"), Names{"cup"});
    expectAt("cup", 2, 1);
    // The smaller z is in front, so the cup has to have less than the stand that carries it.
    EXPECT_LT(object("cup").position3D().z, object("Stand").position3D().z);
    EXPECT_FALSE(object("cup").IsSnappedToSurface());
    EXPECT_EQ(takeNotes(), (Names{"hover", "unhover", "in"}));
    EXPECT_EQ(property<Snapper>("cup").snapToSomethingCondition().value().maybeSnapType, type("Stacking"));
    EXPECT_EQ(*holderOf("Stand").conditionSnappedObjects().value().snapTypes, std::vector{type("Stacking")});
    const auto events = test::analyticsEvents("snap");
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(
        events[0].parameters,
        (Analytics::Parameters{{"snapper", "cup"}, {"holder", "Stand"}, {"zone", "???"}, {"location", SCENE_ADDRESS}}));

    drag("cup", {-3, -1});
    EXPECT_EQ(held("Stand"), Names{});
    // Counts one kind of note, since the drag sets out above the holder and the hover notes it may
    // cause are not at issue here.
    EXPECT_EQ(std::ranges::count(takeNotes(), "out"), 1);
    EXPECT_TRUE(object("cup").IsSnappedToSurface());
    EXPECT_TRUE(holderOf("Stand").conditionSnappedObjects().value().snapTypes->empty());
}

TEST_F(SnappingTest, TheDefaultEffectPlaysOnlyForATimedSnapWithoutOneOfItsOwn) {
    fixed("Plain", 0, holder(R"("simultaneouslySnapped": 2)"));
    fixed("Noisy", 2, holder(R"("snapSound": "sounds/pop", "snapParticle": "Sparks")"),
          R"("Sparks": {"ParticleSystem": {"emission": {"playOnEnable": false}}})");
    toy("cup", -2);
    begin();
    const auto effect = makeOwned<NotedEffect>();
    // The parameters are handed out as const, so a cast is needed to put the noting effect where
    // the default one is looked up.
    const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).foodSettings =
        Handle<FoodSettings>::within(effect.handle(), nullptr);
    // The two steps give a timed snap the chance to play its effect before the notes are taken.
    const auto notesOfSnap = [&](std::string_view onto, bool isImmediate) {
        EXPECT_TRUE(snap("cup", onto, {.isImmediate = isImmediate}));
        step(2);
        return takeNotes();
    };
    EXPECT_EQ(notesOfSnap("Plain", false), Names{"effect"});
    EXPECT_EQ(notesOfSnap("Noisy", false), Names{});
    // The holder's own particles ran in place of the default effect, so the silence above does not
    // mean that the snap had none.
    EXPECT_TRUE(sceneObject("Sparks").component<ParticleSystem>()->isPlaying());
    // The same holder played the effect on the timed snap before; being immediate is what silences
    // it.
    EXPECT_EQ(notesOfSnap("Plain", true), Names{});
    expectAt("cup", 0, 1);
}

TEST_F(SnappingTest, AFullHolderReplacesDestroysOrRefuses) {
    // Left open after the colon, so that each holder below can add its own way of dealing with a
    // third thing.
    const std::string two = R"("simultaneouslySnapped": 2, "onSnapperLimitReachedAction": )";
    fixed("Replacing", 0, holder(two + R"("Replace")"));
    fixed("Refusing", 2, holder(two + R"("PreventSnapping")"));
    fixed("Destroying", 4, holder(two + R"("DestroyOldestCurrentlySnapped")"));
    // The limit comes from the type and the refusal from the holder, so the two levels have to
    // work together.
    fixed("PerType", 6,
          holderOfType(R"("customSimultaneouslySnappedLimit": 2)",
                       R"("onSnapperLimitReachedAction": "PreventSnapping")"));
    toy("a", -5);
    toy("b", -3.5f);
    toy("c", -2);
    begin();
    // Fills the holder with a and b, asks about c and then tries it. Unsnapping first gives each
    // holder the same start, with a as the oldest.
    const auto fill = [&](std::string_view name, CanSnapCase third) {
        for (const auto* item : {"a", "b", "c"}) {
            property<Snapper>(item).TryUnsnap();
        }
        EXPECT_TRUE(snap("a", name) && snap("b", name));
        EXPECT_EQ(ask("c", name), third);
        snap("c", name);
        stepSeconds(0.6f);
        return held(name);
    };
    EXPECT_EQ(fill("Replacing", CanSnapCase::LimitReachedButCanSnap), (Names{"b", "c"}));
    EXPECT_TRUE(object("a").IsSnappedToSurface());
    EXPECT_EQ(fill("Refusing", CanSnapCase::LimitReachedAndCantSnap), (Names{"a", "b"}));
    EXPECT_EQ(fill("PerType", CanSnapCase::LimitReachedAndCantSnap), (Names{"a", "b"}));
    // Has to be the last holder filled, because it destroys a, which fill looks up by name at its
    // start.
    EXPECT_EQ(fill("Destroying", CanSnapCase::LimitReachedButCanSnap), (Names{"b", "c"}));
    EXPECT_TRUE(objects("a").empty());

    // Snapping what is there already must not make room for it.
    snapDirectly("c", "Destroying");
    stepSeconds(0.4f);
    EXPECT_EQ(log.take("but it is already snapped to it! Ignoring"), 1);
    // Had room been made for c, b would have been destroyed as the oldest, although c was already
    // one of the two.
    EXPECT_EQ(held("Destroying"), (Names{"b", "c"}));
}

TEST_F(SnappingTest, AHolderMayKeepToOneTypeAtATime) {
    // With room for five, the number of things cannot be the reason for a refusal here, only their
    // type.
    const std::string roomy = R"("simultaneouslySnapped": 5, "onSnappingDifferentSnapTypeAction": )";
    fixed("Strict", 0, holder(roomy + R"("PreventSnapping")", "Stacking,Food"));
    fixed("Fickle", 2, holder(roomy + R"("UnsnapAllOthers")", "Stacking,Food"));
    toy("a", -5);
    toy("b", -3.5f);
    toy("bun", -2, snapper("Food"));
    begin();
    EXPECT_TRUE(snap("a", "Strict"));
    // A clash of types is reported with the same case as a full holder, although one of five
    // places is taken.
    EXPECT_EQ(ask("bun", "Strict"), CanSnapCase::LimitReachedAndCantSnap);
    EXPECT_EQ(ask("b", "Strict"), CanSnapCase::Ok);
    // The empty options bring the logging back, which the next line relies on.
    EXPECT_FALSE(snap("bun", "Strict", {}));
    EXPECT_EQ(log.take("bun snapper condition: LimitReachedAndCantSnap"), 1);

    EXPECT_TRUE(snap("a", "Fickle") && snap("b", "Fickle"));
    EXPECT_EQ(held("Strict"), Names{}) << "A snap takes it out of the holder that it was in.";
    // The bun is of another type than a and b, so both have to go, and they fall to the ground.
    EXPECT_TRUE(snap("bun", "Fickle"));
    EXPECT_EQ(held("Fickle"), Names{"bun"});
    EXPECT_TRUE(object("a").IsSnappedToSurface() && object("b").IsSnappedToSurface());
}

TEST_F(SnappingTest, SizeLimitsCountWhatIsCarried) {
    fixed("Box", 0, holder(R"("sizeRestriction": {"sizeRestrictionAxes": "X"})"));
    fixed("Stand", 2,
          holder(R"("sizeRestriction": {"sizeRestrictionAxes": "X", "sizeRestrictionType": "BiggerThanTheBox"})"));
    // With an extent of 9 the 1.3 below would fit. It does not, so the width of the collider takes
    // the place of the given number.
    fixed("Snug", 4, holder(R"("sizeRestriction": {"horizontalExtent": 9, "useColliderBounds": "X"})"));
    plate("plate", -5);
    toy("load", -3);
    begin();
    // Both directions have some tolerance: the box still takes 2.05 but not 2.2, and the stand,
    // which wants things at least as wide as itself, still takes 1.95 but not 1.8.
    const struct {
        const char* holder;
        float width;
        bool fits;
    } cases[] = {{"Box", 2.05f, true},   {"Box", 2.2f, false}, {"Stand", 1.95f, true},
                 {"Stand", 1.8f, false}, {"Snug", 1, true},    {"Snug", 1.3f, false}};
    for (const auto& row : cases) {
        resize("load", row.width);
        EXPECT_EQ(ask("load", row.holder), row.fits ? CanSnapCase::Ok : CanSnapCase::SizeRestriction) << row.width;
        // A finger's hover has to agree with the plain question, or a drag would promise a snap
        // that is then refused.
        EXPECT_EQ(hover("load", row.holder).isSome(), row.fits);
    }
    resize("load", 2.2f);
    EXPECT_EQ(ask("plate", "Box"), CanSnapCase::Ok);
    // The plate has no size limit of its own, so it takes the wide load and from then on counts as
    // wide as what it carries.
    snap("load", "plate");
    settle();
    EXPECT_EQ(ask("plate", "Box"), CanSnapCase::SizeRestriction);
    // An inactive object adds nothing to the bounds, so the plate is back to its own width.
    object("load").sceneObject().setActive(false);
    EXPECT_EQ(ask("plate", "Box"), CanSnapCase::Ok);
}

// A drag asks every holder under it, and a holder once through each of its colliders, in rounds in which nothing moves:
// a round measures each thing once for each way that it would snap, and the next round measures it anew.
TEST_F(SnappingTest, ARoundMeasuresEachThingOnceForEachWayThatItWouldSnap) {
    fixed("Box", 0, holder(R"("sizeRestriction": {"sizeRestrictionAxes": "X"})"));
    toy("load", -3);
    toy("other", -6);
    begin();
    using Key = CalculateNestedObjectsWorldBoundsForSnappingKey;
    // Load has a single snap type, so the first entry is the one that would be used.
    const ISnapperSnapType* type = property<Snapper>("load").GetDefaultSnapTypes_RuntimeCached().begin()->second.get();
    const Key key = Key::Of(object("load"), type, &object("Box"));
    // Each further row differs from the key in one part: the object, the type or the holder. Each
    // of the three has to tell keys apart, or two ways of snapping would share one measurement.
    const struct {
        Key other;
        bool same;
    } keys[] = {{Key::Of(object("load"), type, &object("Box")), true},
                {Key::Of(object("other"), type, &object("Box")), false},
                {Key::Of(object("load"), nullptr, &object("Box")), false},
                {Key::Of(object("load"), type, nullptr), false}};
    for (const auto& row : keys) {
        EXPECT_EQ(key == row.other, row.same) << row.other.ToString();
        // Unequal hashes are more than a hash table needs, but they show that every part of the
        // key goes into the hash.
        EXPECT_EQ(key.hash() == row.other.hash(), row.same) << row.other.ToString();
    }
    const std::string text = Key::Of(object("load"), nullptr, nullptr).ToString();
    // Just the beginning and the end are compared, as the text between them describes the object
    // itself.
    EXPECT_TRUE(text.starts_with("CalculateNestedObjectsWorldBoundsForSnappingKey(objectInit: ")) << text;
    EXPECT_TRUE(text.ends_with(", snapperType: None, maybeSnapperHolder: None)")) << text;

    SizeRestrictionFitsCache round;
    const auto width = [&](const ISizeRestrictionFitsCache& cache, const Init* onto) {
        const NestedWorldBounds bounds = cache.Get(object("load"), type, onto);
        return bounds.maxWorldX - bounds.minWorldX;
    };
    const auto pair = SnapTypes::TryInteractSnapTypes(holderOf("Box"), property<Snapper>("load"));
    ASSERT_TRUE(pair);
    const auto askThrough = [&](ISizeRestrictionFitsCache& cache) {
        return holderOf("Box").CanSnapSomethingOnIt(object("load"), *pair, cache, true).which();
    };
    resize("load", 1);
    // This first question stores a width of 1 for load, its type and Box. The resize to 2.2 that
    // follows goes unnoticed by the round, so load still counts as fitting.
    EXPECT_NEAR(width(round, &object("Box")), 1, 1e-4f);
    EXPECT_EQ(askThrough(round), CanSnapCase::Ok);
    resize("load", 2.2f);
    EXPECT_NEAR(width(round, &object("Box")), 1, 1e-4f);
    EXPECT_EQ(askThrough(round), CanSnapCase::Ok);
    // Without a holder it is another key, for which nothing is stored yet, so the current 2.2 is
    // measured.
    EXPECT_NEAR(width(round, nullptr), 2.2f, 1e-4f);
    EXPECT_NEAR(width(SizeRestrictionFitsNoCache::instance(), &object("Box")), 2.2f, 1e-4f);
    EXPECT_EQ(askThrough(SizeRestrictionFitsNoCache::instance()), CanSnapCase::SizeRestriction);
    // Starts the next round: the stored 1 is gone, 2.2 is measured, and the answer turns into a
    // refusal.
    round.Clear();
    EXPECT_NEAR(width(round, &object("Box")), 2.2f, 1e-4f);
    EXPECT_EQ(askThrough(round), CanSnapCase::SizeRestriction);
}

// A pile on a shelf takes only what stays below the shelf over it. A holder that could not itself be piled, as a
// basket that brings up food on its top, takes it there all the same, as it could take nothing at all once it stands
// as high as its shelf.
TEST_F(SnappingTest, AShelfOverAPileLimitsItButNotABasketUnderIt) {
    // The collider sits on the child "Top" and is passed on to the shelf by its forwarder, so
    // things stand one unit above the shelf's origin.
    const auto shelf = [](const std::string& name, int y) {
        return format(R"("{}": {},)", name,
                      objectWith("test/thing", R"("Surface": {})",
                                 format(R"("position": [0, {}], "children": {{"Top": {{"layer": 8, "position": [0, 1],
                                     "BoxCollider": {{"size": [2, 0.3]}}, "SurfaceForwarder": {{"holder": ".."}}}}}})",
                                        y)));
    };
    // Two equal cases, so that basket and plate each have a shelf over them and do not get in each
    // other's way. "{0}" uses the one argument twice.
    for (const auto& [name, x] : {std::pair<std::string, float>("Case", 0), {"OtherCase", 4}}) {
        fixed(name, x, format(R"("ObjectGroup": {{"baseObjects": ["{0}Lower", "{0}Upper"]}})", name),
              shelf(name + "Lower", 0) + shelf(name + "Upper", 2));
    }
    const std::string food = holder("", "Food");
    // The basket has a holder and no Snapper, while the plate has both. That is the one difference
    // which decides whether the upper shelf limits what they take.
    addTemplate("basket", objectWith("test/toy", food, R"("children": {"Top": {"position": [0, 1]}})"));
    addTemplate("plate", objectWith("test/toy", snapper() + food, R"("children": {"Top": {"position": [0, 1]}})"));
    toy("pear", -4, snapper("Food"));
    toy("berry", -6, snapper("Food"));
    begin();
    spawn("basket", {0, 0});
    spawn("plate", {4, 0});
    for (const auto& [name, under] : {std::pair("basket", "Case"), std::pair("plate", "OtherCase")}) {
        // Makes sure that both stand on the lower shelf; on the ground there would be no shelf
        // close above them and the test would prove nothing.
        ASSERT_EQ(object(name).IsSnappedToSurface(), object(std::string(under) + "Lower").GetProperty<ISurface>())
            << name;
    }
    // Flat enough to stay below the upper shelf, so the plate's refusal of the pear is a matter of
    // height and not of type.
    object("berry").backing().sortingDataDefault().setCollisionSize2D({1, 0.2f});
    EXPECT_EQ(ask("pear", "plate"), CanSnapCase::SizeRestriction);
    EXPECT_EQ(ask("berry", "plate"), CanSnapCase::Ok);
    EXPECT_EQ(ask("pear", "basket"), CanSnapCase::Ok);
    ASSERT_TRUE(snap("pear", "basket", {}));
    settle();
    EXPECT_EQ(held("basket"), Names{"pear"});
}

TEST_F(SnappingTest, LettingGoAsksTheHolderAgain) {
    const std::string strict = R"("onSnapperLimitReachedAction": "PreventSnapping")";
    fixed("Hook", 0, holder(strict));
    // Room for none together with refusal makes this bag full from the start.
    fixed("Bag", 2, holder(strict + R"(, "simultaneouslySnapped": 0)") + R"("NotedBag": {})");
    toy("a", -5);
    toy("b", -3);
    begin();
    // Both interactions are prepared while the hook is still empty. The first release fills it, so
    // the second has to ask again and finds it full, which the earlier answer did not foresee.
    const auto first = hover("a", "Hook");
    const auto second = hover("b", "Hook");
    EXPECT_EQ(first->onRelease(), OnReleaseResult::Handled);
    EXPECT_EQ(second->onRelease(), OnReleaseResult::ShouldDrop);
    EXPECT_EQ(held("Hook"), Names{"a"});

    // A full holder still reacts, since the two may combine.
    EXPECT_EQ(hover("b", "Bag")->onRelease(), OnReleaseResult::Handled);
    // The holder was full, so the note shows that the bag's own handling took over where a snap
    // was impossible.
    EXPECT_EQ(takeNotes(), Names{"bagged"});
}

TEST_F(SnappingTest, BlacklistsAndBlocksStopAFingerButNotTheCode) {
    const std::string noFood = R"("snapTypesBlacklist": ["snap/types/Food"])";
    fixed("Picky", 0, holder(noFood));
    // The blacklist of the type replaces that of the holder. The holder forbids Food, which the
    // bun has, but the type forbids just Small, which it has not.
    fixed("Lenient", 2, holderOfType(R"("customSnapTypesBlacklist": ["snap/types/Small"])", noFood));
    toy("bun", -3, snapper("Stacking,Food"));
    begin();
    EXPECT_FALSE(hover("bun", "Picky"));
    EXPECT_TRUE(hover("bun", "Lenient"));

    Snapper& bun = property<Snapper>("bun");
    // Key "one" is set twice and cleared once below. That is enough to lift it, so blocks are kept
    // by key and not counted; "two" goes on blocking until it is cleared as well.
    for (const auto* key : {"one", "one", "two"}) {
        bun.SetSnapperBlockedState(key, true, type("Stacking"));
    }
    bun.SetSnapperBlockedState("one", false, type("Stacking"));
    EXPECT_FALSE(hover("bun", "Lenient"));
    // Marked as done by the user, the call respects the block and tells its caller to drop the
    // bun.
    EXPECT_TRUE(SnappingExts::TrySnappingSomethingOnIt(holderOf("Lenient"), bun, commonArgs(), {.isUserAction = true})
                    .shouldDrop);
    bun.SetSnapperBlockedState("two", false, type("Stacking"));
    EXPECT_TRUE(hover("bun", "Lenient"));

    // The same holder turned the bun away under a finger; a snap from code does not look at the
    // blacklist.
    EXPECT_TRUE(snap("bun", "Picky"));
    EXPECT_FALSE(hover("bun", "Lenient")) << "It is snapped already.";
}

// A holder that takes what a finger holds, as a delivery room puts a newborn whom a finger has just taken up into her
// cot, takes it from the finger: the finger carries it no further, and letting go drops it nowhere else.
TEST_F(SnappingTest, WhatTheCodeSnapsOutOfAFingerStaysInTheHolderWhenTheFingerLetsGo) {
    fixed("Cot", 2, holder());
    toy("baby", -2);
    begin();
    const Vector2 at = object("baby").position2D() + Vector2(0, 0.3f);
    player.down(0, screen(at));
    step(15);
    // Moves on in small steps, 1 unit in all, so that the touch is taken for a drag.
    for (int i = 1; i <= 5; ++i) {
        player.move(0, screen(at + Vector2(0.2f * static_cast<float>(i), 0)));
        step(1);
    }
    ASSERT_TRUE(property<IDraggable>("baby").IsDragged());
    // The finger is still down here, so the snap has to end the drag itself.
    ASSERT_TRUE(snap("baby", "Cot", {.isImmediate = true}));
    EXPECT_FALSE(property<IDraggable>("baby").IsDragged());
    // The finger goes on to an offset of 4 and stays down. A drag that had survived would pull the
    // baby out of the cot.
    for (int i = 1; i <= 10; ++i) {
        player.move(0, screen(at + Vector2(1 + 0.3f * static_cast<float>(i), 1)));
        step(1);
    }
    player.up(0);
    settle();
    EXPECT_EQ(held("Cot"), Names{"baby"});
    EXPECT_FALSE(object("baby").IsSnappedToSurface());
    expectAt("baby", 2, 1);
}

TEST_F(SnappingTest, NothingSnapsOntoItselfOrWhatItCarries) {
    plate("bottom", -4);
    plate("middle", -2);
    plate("top", 0);
    begin();
    ASSERT_TRUE(snap("middle", "bottom") && snap("top", "middle"));
    EXPECT_EQ(ask("bottom", "top"), CanSnapCase::AlreadySnappedToRelatives);
    // Force does not reach this rule: a circle of holders would have no end for anything that
    // walks along it.
    EXPECT_FALSE(snap("bottom", "top", {.force = true}));
    // Leaves out the question, so the guard in the holder itself is what has to refuse.
    snapDirectly("bottom", "middle");
    snapDirectly("middle", "middle");
    // Nor is anything sorted with itself, or with what it carries, as the room editor does while it is dragged.
    holderOf("middle").AddObjectToSortAdditionally(object("middle"));
    holderOf("top").AddObjectToSortAdditionally(object("bottom"));
    settle();
    EXPECT_TRUE(holderOf("middle").objectsToSortAdditionally().empty());
    EXPECT_TRUE(holderOf("top").objectsToSortAdditionally().empty());
    // As many as the attempts that did not merely ask: the forced snap, the two direct ones and
    // the two requests to sort.
    EXPECT_EQ(log.take("which is itself or something that it carries"), 5);
    EXPECT_EQ(held("bottom"), Names{"middle"});
    EXPECT_EQ(held("middle"), Names{"top"});
    EXPECT_TRUE(object("bottom").IsSnappedToSurface());

    // The value follows the chain: bottom is its end at first, and once middle has been lifted
    // off, the same object names middle without being fetched again.
    const auto chain = property<Snapper>("top").maybeLastItemInASnapperOrObjectGroupChainInit();
    EXPECT_EQ(chain.value()->name(), "bottom");
    property<Snapper>("middle").TryUnsnap();
    EXPECT_EQ(chain.value()->name(), "middle");
}

TEST_F(SnappingTest, AStackComesBackInPlaceAndInSilence) {
    fixed("Empty", 4, holder());
    fixed("Rack", 2, holder(R"("simultaneouslySnapped": 2)"));
    plate("lower", -4);
    plate("upper", -2);
    // The handle is 0.3 to the right of the cup's origin and comes to rest on the plate's point,
    // so the cup itself ends at -4 - 0.3 = -4.3.
    toy("cup", 0, snapper("Stacking", R"("snapTransform": "Handle")"), R"("Handle": {"position": [0.3, 0]})");
    toy("late", -5.5f, snapper() + R"("LateSnapper": {})");
    toy("early", 5.5f);
    begin();
    ASSERT_TRUE(snap("upper", "lower") && snap("cup", "upper") && snap("late", "Rack") && snap("early", "Rack"));
    settle();
    // Counted before the restart, because putting things back must not be reported as new snaps.
    const std::size_t reported = test::analyticsEvents("snap").size();
    reopen();
    settle();
    EXPECT_EQ(held("lower"), Names{"upper"});
    EXPECT_EQ(held("upper"), Names{"cup"});
    expectAt("upper", -4, 1);
    expectAt("cup", -4.3f, 2);
    EXPECT_LT(object("cup").position3D().z, object("upper").position3D().z);
    // Late was snapped first and is now second, since it waits while early is restored at once.
    EXPECT_EQ(held("Rack"), (Names{"early", "late"})) << "One waits for its own record.";
    EXPECT_EQ(test::analyticsEvents("snap").size(), reported);
    // The list is saved as text inside the record, and a holder with nothing on it writes an empty
    // one.
    EXPECT_TRUE(savedText().find(R"({"t":3,"snp":"[]"})") != std::string::npos);
    // A record without its list, which is damaged, holds nothing, and costs nothing else.
    EXPECT_TRUE(SnapperHolderSaveData::ReadFromJObject(Json::object()).snapperSnappers.empty());

    // A later version of the game has changed what one of them fits.
    close();
    // Replaced while the location is closed, so the saved snap meets an object that now offers
    // just Food to a Stacking holder.
    addTemplate("early", objectWith("test/toy", snapper("Food")));
    open();
    EXPECT_GT(log.take("Could not resolve snapping types for"), 1);
    EXPECT_EQ(held("Rack"), Names{"late"});
}

TEST_F(SnappingTest, ThingsOfACutoutTypeStandSideBySideAndStayThere) {
    // With a limit of nine the number cannot stop a third thing. The area is 2.6 wide, and two
    // things that keep 1 apart leave no gap for another.
    fixed(
        "Shelf", 2,
        holder(
            R"("simultaneouslySnapped": 9, "snapAnimation": {"MoveToFitColliderWithCutoutsAnimation": {"fitCollider": "Area"}})",
            "Standing"),
        R"("Area": {"position": [0, 1.6], "BoxCollider": {"size": [2.6, 1.2]}})");
    for (const auto* name : {"a", "b", "c"}) {
        toy(name, -3, snapper("Standing"));
    }
    begin();
    for (const auto* name : {"a", "b"}) {
        ASSERT_TRUE(snap(name, "Shelf"));
        // The first has to be at rest before the second looks for a free place beside it.
        settle();
    }
    const Vector2 a = object("a").position2D();
    const Vector2 b = object("b").position2D();
    EXPECT_GE(std::abs(a.x - b.x), 1);
    EXPECT_EQ(ask("c", "Shelf"), CanSnapCase::WillFailToSnap);
    reopen();
    settle();
    // expectAt counts heights from the ground, so the ground's height is taken off the remembered
    // position.
    expectAt("a", a.x, a.y - GROUND_Y);
    expectAt("b", b.x, b.y - GROUND_Y);
}

TEST_F(SnappingTest, StackingRulesHoldUntilTheThingIsLiftedOut) {
    fixed("Rack", 2, holder(R"("allowStackingOnChildren": false)"));
    plate("lower", -4);
    toy("upper", -2, snapper() + holder("", "Stacking,Small"));
    toy("cup", 0);
    toy("spoon", 4, snapper("Small"));
    begin();
    // Upper is already on lower when lower goes into the rack, so the rule has to reach things
    // that are carried along and not just the one put in.
    ASSERT_TRUE(snap("upper", "lower") && snap("lower", "Rack"));
    // The second visit asks the same after a restart, so the blocks have to be there again once
    // the location has been restored.
    for (int visit = 0; visit < 2; ++visit) {
        EXPECT_EQ(ask("cup", "lower"), CanSnapCase::StackingDisabled);
        EXPECT_EQ(ask("cup", "upper"), CanSnapCase::StackingDisabled);
        // Just the Stacking type is blocked; the same plate goes on taking Small.
        EXPECT_EQ(ask("spoon", "upper"), CanSnapCase::Ok);
        reopen();
    }
    // The rack blocked this one, although it sat on the other plate.
    property<Snapper>("upper").TryUnsnap();
    // Lifting upper off ends its block, while lower, which is still in the rack, keeps its own.
    EXPECT_EQ(ask("cup", "upper"), CanSnapCase::Ok);
    EXPECT_EQ(ask("cup", "lower"), CanSnapCase::StackingDisabled);
    property<Snapper>("lower").TryUnsnap();
    EXPECT_EQ(ask("cup", "lower"), CanSnapCase::Ok);
}

TEST_F(SnappingTest, ActionsMayMoveOrDestroyTheObjectInTheMiddleOfASnap) {
    fixed("First", 0,
          holderOfType(R"("onSnapActions": [{"Note": "pair in"}], "onUnsnapActions": [{"Note": "pair out"}])",
                       R"("onUnsnapActions": [{"Note": "holder out"}])"));
    fixed("Second", 2, holder());
    toy("cup", -3);
    begin();
    Diary& diary = app().local<Diary>();
    // Each round moves the cup to Second at another point of the way in or out of First, and the
    // end has to be the same for all of them.
    for (const std::string moment : {"pair in", "holder out", "pair out", "stream"}) {
        SCOPED_TRACE(moment);
        diary.onNote = [&](const std::string& note) {
            if (note == moment) {
                // Cleared before the snap, which writes notes of its own that would start the
                // reaction again.
                diary.onNote = nullptr;
                snapDirectly("cup", "Second");
            }
        };
        const DisposableTracker tracker;
        holderOf("First").onUnSnap().Subscribe(tracker, [] { Diary::add("stream"); });
        snap("cup", "First");
        // In the round "pair in" the cup has been moved while it was being snapped, so unsnapping
        // now would take it out of Second, where it belongs.
        if (moment != "pair in") {
            property<Snapper>("cup").TryUnsnap();
        }
        settle();
        tracker.Dispose();
        EXPECT_EQ(held("First"), Names{});
        EXPECT_EQ(held("Second"), Names{"cup"});
        EXPECT_EQ(holderObjectOf(object("cup")), &object("Second"));
        // However the move interrupts things, the cup leaves First once, so its action must be
        // neither skipped nor repeated.
        EXPECT_EQ(std::ranges::count(takeNotes(), "pair out"), 1);
        expectAt("cup", 2, 1);
    }
    diary.onNote = [&](const std::string& note) {
        if (note == "pair in") {
            // Destroys the cup while its own snap is still being carried out; afterwards First
            // must not keep an entry for it.
            Spawning::Destroy(object("cup"), resolver(), Spawning::DeletePurpose::Destroy, 0);
        }
    };
    snap("cup", "First");
    step(3);
    EXPECT_TRUE(holderOf("First").currentlySnapped().value().empty());
}

TEST_F(SnappingTest, AHolderTurnsWhatArrivesAndMovesItBetweenPoints) {
    fixed("Stand", 2,
          holderOfType(R"("forceFlipState": "Flipped")",
                       R"("onSnapActions": [{"Note": "in"}], "objectInFront": "Front")"),
          R"("Side": {"position": [1, 0]}, "Front": {})");
    toy("cup", -3);
    begin();
    snap("cup", "Stand");
    EXPECT_TRUE(property<IDraggable>("cup").isFlipped());
    // A copy, of which just the point is changed, so that the holder can compare it with what it
    // has and move the cup.
    HolderData data = holderOf("Stand").currentlySnapped().value()[0].holderData;
    data.resolvedSnapParent = sceneObject("Side").transform();
    holderOf("Stand").ChangeSnappedObjectsSnapPoints(data, ActionApplyType::OverTime, {});
    settle();
    // Side lies 1 to the right of the stand and at its height: 2 + 1 = 3, and 0 above the ground.
    expectAt("cup", 3, 0);
    // Going to another point is not a new snap, so there is one note and not two.
    EXPECT_EQ(takeNotes(), Names{"in"});
    EXPECT_LT(sceneObject("Front").transform().position().z, object("cup").position3D().z);
    property<Snapper>("cup").TryUnsnap();
    EXPECT_FALSE(property<IDraggable>("cup").isFlipped());

    // Taken off before it has started to move, it never does.
    snap("cup", "Stand");
    // No step lies between the snap and this, so neither the movement nor the holder's action has
    // begun, and the cup stays at 3.
    property<Snapper>("cup").TryUnsnap();
    settle();
    expectAt("cup", 3, 0);
    EXPECT_EQ(takeNotes(), Names{});
}

// A key whose foot stands off its pivot, snapped into a box that the room editor has turned round, rests with its foot
// on the box's point, where the box said that it would when it was asked, and is sorted from that point as in a box
// that is not turned round, also after a restart and when the box is turned round after it was snapped: the offset from
// the box's point, found in the box's own space, was added to places in the location as it stood, so the box foretold
// and sorted it a mirror image away.
TEST_F(SnappingTest, AKeySnappedIntoATurnedRoundBoxIsForetoldAndSortedWhereItRests) {
    // pointX is the resting place along the box's own x, 0 standing for none given; turnedFirst
    // tells whether the box is turned before the key goes in or after.
    struct Case {
        std::string box;
        float pointX;
        bool turnedFirst;
    };
    const Case cases[] = {{"box", 0, true}, {"box_with_a_place", 0.3f, true}, {"box_turned_later", 0.3f, false}};
    const auto keyOf = [](const Case& c) { return c.box + "_key"; };
    std::vector<std::pair<std::string, float>> keys;
    float x = -6;
    for (const Case& c : cases) {
        toy(c.box, x,
            snapper() +
                holder(c.pointX
                           ? format(R"("snapAnimation": {{"MoveAnimation": {{"localPosition": [{}, 0]}}}})", c.pointX)
                           : ""));
        // The centre is 0.26 beside the pivot. With the foot on the pivot, a mistake in mirroring
        // would not show.
        addTemplate(keyOf(c), R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
            "sortingData": {"size": [0.62, 0.3, 0.1], "centerOffset": [0.26, 0.15, 0], "bottomAreaYSize": 0.2},
            "properties": {"Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Stacking"}]}}}}})");
        keys.emplace_back(keyOf(c), x + 2);
        x += 4;
    }
    begin();
    for (const auto& [name, at] : keys) {
        spawn(name, {at, GROUND_Y});
    }
    // As the room editor's flip button turns it.
    const auto turn = [this](const std::string& name) { property<IDraggable>(name).ForceFlip(true); };
    // -1 for a thing that is mirrored, by its own scale or by that of something above it.
    const auto facing = [](const Init& thing) { return Sign(thing.transform().lossyScale().x); };
    // A sorting position may be given relative to a parent, so it is brought into the location
    // before places are compared.
    const auto sortedAt = [](const Init& thing) {
        const SortingPosition at = thing.sortingPosition();
        return at.maybeParent ? XY(at.maybeParent->transformPoint(Vector3(at.localPos, 0))) : at.localPos;
    };
    const auto expectByItsFoot = [&](const Case& c) {
        SCOPED_TRACE(c.box);
        const Init& box = object(c.box);
        const Init& thing = object(keyOf(c));
        ASSERT_EQ(held(c.box), Names{keyOf(c)});
        ASSERT_EQ(facing(box), -1);
        // The offset is subtracted because the box is mirrored: with the box at x = -2 and pointX
        // 0.3, the key's foot belongs at -2.3 and not at -1.7.
        const Vector2 point = XY(box.sceneObject().find("Top")->transform().position()) - Vector2(c.pointX, 0);
        const Vector2 foot = thing.currentSortingData().WorldPosForBottomAreaCenter(thing.transform());
        EXPECT_TRUE(test::near(foot, point, 0.01f)) << foot.x << " for " << point.x;
        // The offset is in the key's own space, so its x is turned by the way the key faces before
        // it is added.
        const Vector2 sortingOffset = thing.localOffsetForSorting() * Vector2(facing(thing), 1);
        EXPECT_TRUE(test::near(sortedAt(thing), point + sortingOffset, 0.01f))
            << sortedAt(thing).x << " for " << point.x;
    };
    for (const Case& c : cases) {
        if (c.turnedFirst) {
            turn(c.box);
            // Asked before the snap, so that the foretold position can be held against the place
            // where the key really comes to rest.
            const Option<CanSnap> proof =
                SnappingExts::CanSnapSomethingOnIt(holderOf(c.box), property<Snapper>(keyOf(c)), {.logErrors = false})
                    .snapCondition.AsCanSnap();
            ASSERT_TRUE(proof && proof->finalPositionOpt);
            ASSERT_TRUE(snap(keyOf(c), c.box));
            settle();
            EXPECT_NEAR(proof->finalPositionOpt->x, object(keyOf(c)).position2D().x, 0.01f) << c.box;
        } else {
            ASSERT_TRUE(snap(keyOf(c), c.box));
            settle();
            // Here the key is already inside and has to turn with its box.
            turn(c.box);
        }
        expectByItsFoot(c);
    }
    reopen();
    settle();
    for (const Case& c : cases) {
        // Looks the objects up by name again, as reopening the location replaces them.
        expectByItsFoot(c);
    }
}

TEST_F(SnappingTest, AttachmentsComeLateFitTheObjectAndGoWithIt) {
    addTemplate("glow", R"({"scale": [3, 2]})");
    addTemplate(
        "steam",
        R"({"ParticleSystem": {"emission": {"loop": true}, "shape": {"kind": "Arc", "radius": 0.25, "arc": 180}}})");
    addTemplate("puff", R"({"ParticleSystem": {"shape": {"kind": "Arc"}}})");
    fixed(
        "Stove", 2,
        holder() +
            R"("SnapperHolderAttachments": {"objectsToAttach": ["@glow", "@steam", "@puff"], "zPositionReference": "."})",
        R"("Side": {"position": [0.5, 1]})");
    toy("pot", -3);
    begin();
    // Collects the widths of what hangs at the holder's point apart from the pot, in the order of
    // objectsToAttach. Rounding to hundredths allows the lists to be compared exactly.
    const auto widths = [&] {
        std::vector<float> found;
        for (SceneObject* child : holderOf("Stove").snapParent().sceneObject().children()) {
            if (child != &object("pot").sceneObject()) {
                found.push_back(std::round(child->transform().localScale().x * 100) / 100);
                EXPECT_NEAR(child->transform().position().z, object("Stove").position3D().z - 0.001f, 1e-4f);
            }
        }
        return found;
    };
    resize("pot", 1.5f);
    snap("pot", "Stove");
    stepSeconds(0.3f);
    // Starts the wait anew: 0.6 seconds after the first snap there is still nothing, and the
    // attachments come between 0.3 and 0.5 seconds after the second.
    property<Snapper>("pot").TryUnsnap();
    snap("pot", "Stove");
    stepSeconds(0.3f);
    EXPECT_TRUE(widths().empty());
    stepSeconds(0.2f);
    // The glow takes the pot's width of 1.5. The steam has a radius of 0.25 and so is 0.5 across,
    // which needs a scale of 3 to be as wide.
    EXPECT_EQ(widths(), (std::vector{1.5f, 3.f, 1.5f}));

    HolderData data = holderOf("Stove").currentlySnapped().value()[0].holderData;
    data.resolvedSnapParent = sceneObject("Side").transform();
    holderOf("Stove").ChangeSnappedObjectsSnapPoints(data, ActionApplyType::OverTime, {});
    stepSeconds(0.5f);
    // The move to another point must neither lose the three attachments nor add a second set.
    EXPECT_EQ(widths().size(), 3U);

    reopen();
    step(3);
    // After a restart they are there without the wait. The pot is back to a width of 1, so the
    // steam gets 1 / 0.5 = 2, and the puff, which does not loop, is left out.
    EXPECT_EQ(widths(), (std::vector{1.f, 2.f}));
    property<Snapper>("pot").TryUnsnap();
    step();
    EXPECT_TRUE(widths().empty());
}

TEST_F(SnappingTest, WalksGoDepthFirstAndSurviveTheirVisitor) {
    fixed("Tray", 4, holder(R"("simultaneouslySnapped": 2)"));
    plate("p1", -5);
    plate("p2", -3);
    toy("c1", -1);
    toy("c2", 1);
    begin();
    ASSERT_TRUE(snap("c1", "p1") && snap("c2", "p2") && snap("p1", "Tray") && snap("p2", "Tray"));
    // Breaking at p1 leaves out what is on p1, so c1 is missing, but the walk goes on with its
    // neighbour p2.
    EXPECT_EQ(walk("Tray", [](Init& init) { return init.name() == "p1" ? VisitResult::Break : VisitResult::Continue; }),
              (Names{"Tray", "p1", "p2", "c2"}));
    RelatedObjects related;
    holderOf("Tray").GetAllRelatedObjects(0, related);
    EXPECT_EQ(related.size(), 5U);
    // The map leads from an object to the one that carries it.
    EXPECT_EQ(related.at(object("c2"))->name(), "p2");

    int visits = 0;
    // Begins close to the depth limit: the tray and the two plates are still visited, and the way
    // down from each plate is refused with a message.
    RunActionOnThisAndAllSnappedObjectsRecursive(
        object("Tray"), [&](Init&) { return ++visits, VisitResult::Continue; }, MAX_VISIT_DEPTH - 3);
    EXPECT_EQ(visits, 3);
    EXPECT_EQ(log.take("Recursion depth exceeded for p"), 2);

    const auto unsnap = [](Init& init) {
        SnappingExts::UnsnapThisFromEverything(init);
        return VisitResult::Continue;
    };
    // Each visit takes the object off what carries it, and all five are still reached, so the walk
    // cannot depend on the holders staying as they were.
    EXPECT_EQ(walk("Tray", unsnap), (Names{"Tray", "p1", "c1", "p2", "c2"}));
    EXPECT_FALSE(IsSnappedToSomething(object("c2")));
}

TEST_F(SnappingTest, ASortDropsWhatWasDestroyedAndBreaksWhatIsTooDeep) {
    fixed("Tray", 2, holder(R"("simultaneouslySnapped": 2)"));
    toy("gone", -4);
    toy("cup", -2);
    begin();
    ASSERT_TRUE(snap("gone", "Tray") && snap("cup", "Tray"));
    SceneObject& gone = object("gone").sceneObject();
    // Removed without being unsnapped, so the tray is left with an entry for an object that is
    // gone.
    resolver().DeleteObject(object("gone"));
    gone.destroyNow();
    step(3);
    // One message over three steps: the entry is dropped when it is found and not met again.
    EXPECT_EQ(log.take("Snapped object `gone` has null transform"), 1);
    EXPECT_EQ(holderOf("Tray").currentlySnapped().value().size(), 1U);

    // At the depth limit the holder lets go of what it carries, which breaks a chain that could
    // not be sorted.
    holderOf("Tray").SortItself(SnapperHolder::MAX_SORT_DEPTH, 0);
    EXPECT_EQ(log.take("Recursion depth is too high (116) for SnapperHolder"), 1);
    EXPECT_EQ(held("Tray"), Names{});
}

TEST_F(SnappingTest, AGroupKeepsItsMembersAndClearsWhatIsOnThem) {
    const auto member = [](const std::string& name, const std::string& properties) {
        return format(R"("{}": {},)", name,
                      objectWith("test/thing", properties, R"("children": {"Top": {"position": [0, 1]}})"));
    };
    fixed("Cupboard", 2, R"("ObjectGroup": {"baseObjects": ["Shelf", "Knob"], "objectInFront": "Door"})",
          member("Shelf", holder()) + member("Knob", "") + member("Door", ""));
    plate("plate", -4);
    toy("cup", -2);
    toy("extra", 5);
    begin();
    ObjectGroup& group = property<ObjectGroup>("Cupboard");
    // Cup goes onto the plate first, so that the shelf receives a plate that already carries
    // something.
    ASSERT_TRUE(snap("cup", "plate") && snap("plate", "Shelf", {.force = true}));
    settle();
    // The shelf is represented by the plate on it, while members that carry nothing stand for
    // themselves. The cup, one level further up, is not in this list.
    EXPECT_EQ(names(group.GetSnappedObjects(false)), (Names{"plate", "Knob", "Door"}));
    EXPECT_EQ(group.GetAllObjectsWithProperty<Snapper>(true).size(), 2U);
    const Names all = walk("Cupboard", [](Init&) { return VisitResult::Continue; });
    EXPECT_EQ(all, (Names{"Cupboard", "Shelf", "plate", "cup", "Knob", "Door"}));
    // Along the walk z may not grow, so whatever is visited later is not behind what came before.
    EXPECT_TRUE(
        std::ranges::is_sorted(all, std::greater(), [&](const auto& name) { return object(name).position3D().z; }));
    EXPECT_TRUE(IsSnappedToSomething(object("Knob")));
    EXPECT_FALSE(HasAbilityToSnapToSurfaces(object("Knob")) || HasAbilityToSnapToSurfaces(object("Cupboard")));
    EXPECT_TRUE(HasAbilityToSnapToSurfaces(object("extra")));

    // Frees what was put onto the members and leaves the members in the group. The plate falls as
    // a whole, with the cup still on it.
    SnappingExts::UnsnapEverythingAndFall(object("Cupboard"), {.unsnapFromNestedObjects = true});
    EXPECT_TRUE(object("plate").IsSnappedToSurface());
    EXPECT_EQ(held("plate"), Names{"cup"});

    // Remembered because joining a group takes the object off the ground but must not hang it
    // elsewhere in the scene.
    const Transform* parent = object("extra").transform().parent();
    group.AddObject(object("extra"));
    ObjectGroup::AssignObjectToThisGroup(object("extra"), group);
    EXPECT_EQ(log.take("should not be snapped to surface"), 1);
    EXPECT_FALSE(object("extra").IsSnappedToSurface());
    EXPECT_EQ(object("extra").transform().parent(), parent);
    group.RemoveObject(object("Knob"));
    EXPECT_EQ(names(group.GetAllObjects()), (Names{"Shelf", "Door", "extra"}));
}

TEST_F(SnappingTest, AnObjectAddedEarlyDoesNotHideTheAuthoredMembers) {
    addTemplate(
        "crate",
        objectWith(
            "test/toy", R"("ObjectGroup": {"baseObjects": ["Lid"]})",
            R"("children": {"Lid": {"extends": "test/thing", "InteractableObjectHolder": {"addressType": "NestedObjectId"}}})"));
    toy("extra", 5);
    begin();
    Names members;
    const auto beforePostLoad = [&](std::span<const Handle<Init>> inits) {
        // The object that was spawned comes last, after the ones nested in it.
        const auto group = inits.back()->GetProperty<ObjectGroup>();
        // Happens before the group has been loaded, so the group has to gather its authored
        // members first instead of taking this one for the whole list.
        group->AddObject(object("extra"));
        members = names(group->GetAllObjects());
    };
    Spawning::Spawn({}, {"crate"}, commonArgs(), {.customPostLoadWithNested = beforePostLoad});
    EXPECT_EQ(members, (Names{"Lid", "extra"}));
}

TEST_F(SnappingTest, AnAttachmentIsRememberedAndRepeated) {
    fixed("Stand", 2, holder());
    toy("old", -4);
    toy("new", -2);
    begin();
    snap("old", "Stand");
    const auto inHolder = ReSnapUnion::Create(object("old"), true);
    // Taken while new is still on the ground, since the next call moves it into the holder and its
    // place would be forgotten.
    const auto onGround = ReSnapUnion::Create(object("new"), true);
    EXPECT_FALSE(ReSnapUnion::Create(object("old"), false) || ReSnapUnion::Create(object("new"), false));
    EXPECT_EQ(inHolder->Resnap(object("new"), commonArgs(), false), &object("new"));
    // Together with the line before this swaps the two: new is on the stand, old at -2 where new
    // was.
    onGround->Resnap(object("old"), commonArgs(), true);
    settle();
    expectAt("new", 2, 1);
    expectAt("old", -2, 0);
    EXPECT_TRUE(object("old").IsSnappedToSurface());

    const SerializedRefYouCanSnapTo reference(
        Handle(object("Stand").sceneObject().addComponent<ISnapperHolderForwarder>()));
    EXPECT_EQ(names(reference.AllSnappedInits(resolver())), Names{"new"});
    // A reference that leads nowhere is reported by validation.
    EXPECT_EQ(SerializedRefYouCanSnapTo().Validate().size(), 1U);
}

TEST_F(SnappingTest, CollidersGetTheRolesOfTheirProperties) {
    const std::string spout = R"("Spout": {"BoxCollider": {}, "TriggerForwarder": {}})";
    const std::string own = R"("specificTriggerForwarder": "Spout")";
    // body and spout are the roles expected on the object's own collider and on the child's. A
    // role goes to both unless a specific collider is named. For a holder the name counts inside
    // the type, as in the fifth row; given on the holder itself, as in the sixth, it changes
    // nothing. Without types there is no role at all.
    const struct {
        std::string properties, body, spout;
    } cases[] = {
        {R"("Draggable": {})", "Drg,Clk", "Drg,Clk"},
        {R"("Draggable": {"specificTriggerForwarders": ["Spout"], "roomEditorEnableDragOverride": "RoomEditorHiddenCategory"})",
         "", "Drg"},
        {snapper("Food", own), "", "Snap"},
        {snapper("") + holder("", ""), "", ""},
        {holderOfType(own), "", "SnpHo"},
        {holder(own), "SnpHo", "SnpHo"},
        {R"("ZoneEntering": {}, "HandHeld": {)" + own + "}", "ZnEnt", "ZnEnt,HndHe"},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        fixed(format("Thing{}", index), static_cast<float>(index) - 3, cases[index].properties, spout);
    }
    begin();
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        // The collider of the object itself comes first and that of its child second, which is the
        // order of the expected pair.
        const Names roles = ToVector(object(format("Thing{}", index)).triggerForwarders(),
                                     [](const auto& entry) { return AsShortString(entry.second); });
        EXPECT_EQ(roles, (Names{cases[index].body, cases[index].spout})) << cases[index].properties;
    }
}

TEST_F(SnappingTest, ACounterKnowsTheDraggablesInsideIt) {
    fixed("Wall", 2, "");
    toy("ball", -2);
    begin();
    auto& counter = sceneObject("Wall").addComponent<DraggableTriggerCounter>();
    TriggerListener& listener = counter;
    const auto colliderOf = [&](std::string_view name) -> Collider& {
        return *object(name).triggerForwarders().begin()->first->cachedCollider();
    };
    // Ball enters twice and is counted once, and the wall is passed over because it cannot be
    // dragged.
    for (const auto* name : {"ball", "ball", "Wall"}) {
        listener.onTriggerEnter(colliderOf(name));
    }
    EXPECT_EQ(counter.triggerObjects().value().size(), 1U);
    // One exit is enough after two entries; had ball stayed inside, the final check would not find
    // the counter empty.
    listener.onTriggerExit(colliderOf("ball"));
    colliderOf("ball").sceneObject().addComponent<DraggableTriggerCounterBlacklist>();
    listener.onTriggerEnter(colliderOf("ball"));
    EXPECT_TRUE(counter.triggerObjects().value().empty());
}

TEST_F(SnappingTest, ACopyTakesItsInitialLookStepByStep) {
    begin();
    // A thing whose look is noted as "Door", to which a case adds the property that it needs and
    // children of its own.
    const auto part = [](const std::string& properties, const std::string& children = "") {
        return objectWith("test/thing", R"("NotedLook": "Door", )" + properties,
                          R"("children": {"Top": {}, )" + children + "}");
    };
    addTemplate("box", R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject": {"properties": [
        {"NotedLook": "Paint"}, {"NotedLook": "Liquid"}, {"NotedLook": "Clean"}, {"NotedLook": "Clean"},
        {"SnapperHolder": {}}, {"ObjectGroup": {"baseObjects": ["Lid"]}}]}},
        "children": {"Inside": {"children": {"Cup": )" +
                           part(snapper(), R"("Hidden": )" + part(snapper())) + R"(}}, "Lid": )" + part("") + "}}");
    // Instantiated as it is, without being initialized as an object of the location.
    SceneObject& copy = instantiate(*assets().load<SceneObject>("box"), {});
    copy.setName("Box");
    const auto restore = [&](const PostLoadInitCommonArgs* args) {
        VisitAndRestoreObjectToInitialStateWithoutInitialization(
            copy.component<InteractableObjectHolder>()->interactableObject(), copy.transform(),
            {args, commonArgs().bundleCache(), false, copy.transform()});
        return takeNotes();
    };
    // Clean is listed twice and noted once, Paint is not noted, and Cup comes before Liquid
    // although Liquid is the box's own. Hidden is missing because Cup, which has no holder, is not
    // searched for held things.
    EXPECT_EQ(restore(&commonArgs()), (Names{"Box Clean", "Cup Door", "Box Liquid", "Lid Door"}));
    app().local<Diary>().onNote = [](const std::string& note) {
        if (note == "Box Clean") {
            throw std::runtime_error("No clean look.");
        }
    };
    // The note is stored before the reaction throws, so "Box Clean" is there. Lid shows that a
    // failure in one object's look does not keep the group's members from theirs.
    EXPECT_EQ(restore(nullptr), (Names{"Box Clean", "Lid Door"}));
    EXPECT_EQ(log.take("No clean look."), 1);
    copy.destroyNow();

    // Only a custom object's properties are brought to their initial look; another kind is left as authored, and
    // when it is held, what it holds in turn is looked for below it.
    addTemplate("bag", R"({"InteractableObjectHolder": {"addressType": "SpawnableObjectId", "interactableObject":
        {"GardenSeedBag": {"gardenPlantBush": "test/toy", "properties": {"NotedLook": "Clean", )" +
                           snapper() + R"( "Draggable": {}}}}}, "children": {"Cup": )" + part(snapper()) + "}}");
    addTemplate("crate", R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject":
        {"properties": [{"SnapperHolder": {}}]}}, "children": {"Bag": {"extends": "bag"}}})");
    // On its own the bag gives no notes. Inside the crate it is a held thing, so the search goes
    // on below it and finds Cup, while the bag's own look stays unnoted.
    for (const auto& [address, notes] : {std::pair("bag", Names{}), std::pair("crate", Names{"Cup Door"})}) {
        SceneObject& other = instantiate(*assets().load<SceneObject>(address), {});
        VisitAndRestoreObjectToInitialStateWithoutInitialization(
            other.component<InteractableObjectHolder>()->interactableObject(), other.transform(),
            {&commonArgs(), commonArgs().bundleCache(), false, other.transform()});
        EXPECT_EQ(takeNotes(), notes) << address;
        other.destroyNow();
    }
}

} // namespace
} // namespace dv::game
