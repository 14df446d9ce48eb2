// What may be taken out of the world, and what may go into a trash can, by the kind of the object and its address.

#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_base.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "services/bundles/bundle_cache.h"
#include "support/game/character_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

using DeletionTest = CharacterTest;

// One expectation covers all three answers, since the defaulted comparison goes member by member.
// The members are filled by position wherever a Permissions is built, so a change of their order
// must be carried through every brace list below.
struct Permissions {
    bool deletable;
    bool allowedIntoTrashCan;
    bool intoTrashCan;

    bool operator==(const Permissions&) const = default;
};

// The test library picks this up when a comparison fails, so the message shows the flags by name.
// Bools come out as 1 and 0: the kept toy reads {delete 1, allowed 1, trash can 0}.
std::ostream& operator<<(std::ostream& out, const Permissions& p) {
    return out << "{delete " << p.deletable << ", allowed " << p.allowedIntoTrashCan << ", trash can " << p.intoTrashCan
               << "}";
}

// Asks through the holder and not through the runtime object, so that the same three questions can
// be put to a template as well.
Permissions permissionsOf(const InteractableObjectHolder& holder) {
    using Init = InteractableObjectBaseInit;
    return {Init::IsAbleToBeDeleted(holder), Init::IsAbleToBeAllowedToBeThrownIntoTrashCan(holder),
            Init::CanBeThrownIntoTrashCan(holder)};
}

TEST_F(DeletionTest, EachKindMayBeDeletedOrThrownAwayAsItsAddressAndItsKindAllow) {
    addTemplate("kept_toy",
                R"({"extends": "test/toy", "InteractableObjectHolder": {"canBeThrownIntoTrashCan": false}})");
    addTemplate("homing", objectWith("test/toy", R"("Draggable": null, "ReturnToPlaceDraggable": {"duration": 0.1})"));
    addTemplate("eater", objectWith("test/toy", R"("ObjectConsumerV2": {})"));
    addTemplate("keeper", objectWith("test/toy", R"("ObjectConsumerV2": {"canConsumeFood": false})"));
    // Doubled braces stand for single ones in the formatted text, and the one bare pair takes the
    // bool as the word true or false, which JSON reads as it is.
    for (const bool eats : {true, false}) {
        addTemplate(
            eats ? "whole_eater" : "whole_keeper",
            format(R"({{"extends": "test/thing", "InteractableObjectHolder": {{"addressType": "SpawnableObjectId",
                        "interactableObject": {{"ObjectConsumer": {{"destination": "Mouth", "canConsumeFood": {}}}}}}},
                        "children": {{"Mouth": {{"position": [0, 0.5]}}}}}})",
                   eats));
    }
    addTemplate("box", objectWith("test/toy", "", R"("children": {"Lid": {"extends": "test/thing",
        "InteractableObjectHolder": {"addressType": "NestedObjectId"}}})"));
    open(R"({"Shelf": {"extends": "test/thing", "position": [-5, -2.5]},
             "FixedToy": {"extends": "test/toy", "position": [-4, -2.5],
                          "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");

    constexpr Permissions ALL{true, true, true};
    constexpr Permissions NONE{false, false, false};
    constexpr Permissions ONLY_DELETED{true, false, false};
    // The kept toy is the one row where the second and third flags part: it is allowed into a
    // trash can, but its holder's flag stops it. The eaters and the keepers differ only in
    // canConsumeFood, and eating is what costs a bin the right to be deleted.
    const std::vector<std::tuple<std::string, std::string, Permissions>> spawned = {
        {"a spawned toy", "test/toy", ALL},
        {"a toy that its holder keeps out of the trash can", "kept_toy", {true, true, false}},
        {"what goes back to its place", "homing", NONE},
        {"a bin part that eats", "eater", NONE},
        {"a bin part that only keeps", "keeper", ONLY_DELETED},
        {"a whole bin that eats", "whole_eater", NONE},
        {"a whole bin that only keeps", "whole_keeper", ONLY_DELETED},
        {"Home's kitchen bin", "home/movable/bin", ONLY_DELETED},
        {"a doll", "test/doll", NONE},
        {"a neighbour", "neighbours/nia", NONE},
    };
    float x = -2;
    for (const auto& [what, address, expected] : spawned) {
        SCOPED_TRACE(what);
        // x moves on before it is used, so the first object stands at -0.5 and the tenth at 13,
        // each in a spot of its own.
        const InteractableObjectBaseInit& object = spawn(address, {x += 1.5f, GROUND_Y});
        EXPECT_EQ(permissionsOf(object.holder()), expected);
        EXPECT_EQ(object.IsAbleToBeDeleted_runtimeOnly(), expected.deletable);
        EXPECT_EQ(object.CanBeThrownIntoTrashCan_runtimeOnly(), expected.intoTrashCan);
    }

    // FixedToy comes from the same template as the spawned toy that may do everything; only its
    // address type differs, and that is enough to refuse all three. The lid is reached through the
    // box, since it is a nested child and is not spawned itself.
    const std::vector<std::pair<std::string, const InteractableObjectBaseInit*>> fixed = {
        {"a scene object", &object("Shelf")},
        {"a spawnable toy made a scene object", &object("FixedToy")},
        {"the lid of a spawned box", &*spawn("box", {-8, GROUND_Y})
                                           .sceneObject()
                                           .find("Lid")
                                           ->requireComponent<InteractableObjectHolder>()
                                           .interactableObject()
                                           .init()},
    };
    for (const auto& [what, object] : fixed) {
        SCOPED_TRACE(what);
        EXPECT_EQ(permissionsOf(object->holder()), NONE);
    }

    // A template has no runtime object yet: only its address type can tell, and it tells of every spawnable kind that
    // it may go, but not past its holder's own flag.
    for (const auto& [address, expected] : std::vector<std::pair<std::string, Permissions>>{
             {"eater", ALL}, {"test/doll", ALL}, {"kept_toy", {true, true, false}}, {"test/thing", NONE}}) {
        SCOPED_TRACE(address);
        const auto holder = resolver().bundleCache().Load<InteractableObjectHolder>(TemplateAddress{address});
        ASSERT_TRUE(holder);
        // Guards the premise: with a runtime object present, eater would answer NONE, as it did
        // when spawned, and not ALL.
        ASSERT_FALSE(holder->interactableObject().init());
        EXPECT_EQ(permissionsOf(*holder), expected);
    }
}

} // namespace
} // namespace dv::game
