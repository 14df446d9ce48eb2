/*
 * Opens small scenes that hold a chair and an x-ray machine, seats a doll on the chair and checks
 * when the machine lights up and whom it shows. Each scene is JSON text put together from shared
 * pieces, so a test picks how the machine is switched, whether it makes a copy and which holder it
 * watches. The tests then act as a player would, by tapping, carrying and letting go, and read the
 * result from the machine's state and from a child object that its switch turns on and off.
 */
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/clickables/toggle_clickable.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_support.h"
#include "game/snapping/custom_snapper.h"
#include "game/x_ray/x_ray.h"
#include "support/game/character_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// An x-ray that looks at whoever sits on the chair, switched by a tap, or shown while it is carried.
std::string xRay(std::string_view name, std::string_view base, std::string_view kind, std::string_view spawn,
                 std::string_view holder = "../Chair") {
    // The fragments are pasted in as they are, so each brings its own comma: kind ends with one
    // because "XRay" follows it, and spawn begins with one because it comes after isXRayOn. The
    // last two arguments are in another order than the parameters, since the holder's place in the
    // text comes before that of the spawn data.
    return format(R"("{}": {{"extends": "{}", "position": [-3, -2.5],
        "InteractableObjectHolder": {{"addressType": "StaticObjectId", "interactableObject": {{"properties": {{{}
            "XRay": {{"camera": "Camera", "xRayRenderer": "Screen", "snapperHolder": "{}",
                     "isXRayOn": {{"duration": 0, "elements": [{{"ToggleSceneObject": ["Lit", {{"Yes": true, "No": false}}]}}]}}{}}}
        }}}}}},
        "children": {{
            "Screen": {{"MeshRenderer": {{"mesh": "/x_ray/screen", "material": "/x_ray/screen"}}}},
            "Lit": {{"active": false}},
            "Camera": {{"position": [0, -40], "Camera": {{"cullingMask": 4096, "order": -1}}, "children": {{"Patient": {{}}}}}}
        }}}})",
                  name, base, kind, holder, spawn);
}

constexpr auto CHAIR = R"("Chair": {"extends": "test/chair", "position": [3, -2.5], "ISnapperHolderForwarder": {}})";
constexpr auto WITH_COPY = R"(, "spawnSkeletonData": {"spawnPoint": "Camera/Patient"})";

class XRayTest : public CharacterTest {
protected:
    XRay& machine(std::string_view name = "XRay") const { return property<XRay>(name); }
    bool lit(std::string_view name = "XRay") const { return object(name).sceneObject().find("Lit")->isActiveSelf(); }
    /// Carried by the head, she is let go with her hips at the seat, as somebody who sits down.
    void seatDoll() {
        // The finger has her by the head, but it is the hips that must land on the seat. The
        // target is therefore the seat plus the offset from hips to head. A failed ASSERT here
        // leaves only this helper, and the calling test runs on.
        SceneObject& doll = object("doll").sceneObject();
        const Vector2 headOverHips(doll.find("Head")->transform().position() -
                                   doll.find("Hips")->transform().position());
        carry("doll", Vector2(object("Chair").sceneObject().find("Seat")->transform().position()) + headOverHips);
        letGo();
        settle();
        ASSERT_EQ(holderObjectOf(object("doll")), Handle(object("Chair")));
    }
};

TEST_F(XRayTest, ASwitchedOneWithoutACopyOnlyLightsUpWhileSomebodyIsInItsHolder) {
    open("{" + std::string(CHAIR) + ", " + xRay("XRay", "test/thing", R"("ToggleClickable": {},)", "") + "}");
    spawnDoll(0);
    settle();
    // A switch makes its picture at once.
    EXPECT_TRUE(machine().renderTexture());
    EXPECT_FALSE(lit());

    tap("XRay");
    // The switch is on by now, so the dark lamp can only be due to the empty chair.
    step(2);
    ASSERT_TRUE(object("XRay").GetProperty<ToggleClickable>()->isOn());
    EXPECT_FALSE(lit()) << "Nobody is in the chair.";
    seatDoll();
    EXPECT_TRUE(lit());
    EXPECT_EQ(machine().shownCharacter(), Handle(doll()));
    EXPECT_FALSE(machine().shownCopy()) << "Without spawn data the camera shows what the scene has.";

    // The doll stays seated, so this shows that the switch alone is enough to end the picture and
    // to forget the character.
    tap("XRay");
    step(2);
    EXPECT_FALSE(lit());
    EXPECT_FALSE(machine().shownCharacter());
}

TEST_F(XRayTest, ACarriedOneShowsACopyWithoutClothesOnlyWhileItIsCarried) {
    // Only a character that can be found through a forwarder on its object is copied.
    addTemplate("other/doll", objectWith("test/doll", "", R"("SpineCharacterForwarder": {})"));
    // There is no ToggleClickable in this one, so being carried is what turns it on. The chair is
    // already taken when the carrying starts.
    open("{" + std::string(CHAIR) + ", " + xRay("XRay", "test/toy", "", WITH_COPY) + "}");
    spawnDoll(0, "other/doll");
    settle();
    wear("hat", "cap");
    seatDoll();
    EXPECT_FALSE(lit());
    EXPECT_FALSE(machine().renderTexture()) << "Nothing was shown yet.";

    carry("XRay", {-2, 0});
    step(2);
    EXPECT_TRUE(lit());
    ASSERT_TRUE(machine().shownCopy());
    const SpineCharacter& copy = *machine().shownCopy();
    EXPECT_NE(&copy, &doll());
    // The camera's cullingMask is 4096, which is 1 << 12, so it draws layer 12 alone. On another
    // layer the copy would be missing from the picture.
    EXPECT_EQ(copy.rootTransform().sceneObject().layer(), 12);
    EXPECT_EQ(copy.rootTransform().parent(), &object("XRay").sceneObject().find("Camera/Patient")->transform());
    EXPECT_EQ(worn("hat"), "cap") << "The doll keeps her cap.";
    // A part passes if it has no clothing slot at all or if its slot is empty. The doll's own cap,
    // checked just before, shows that the copy was undressed and not the original.
    for (const auto& part : copy.bodyParts()) {
        EXPECT_FALSE(part->clothing() && part->clothing()->equippedClothing()) << part->name();
    }
    // The reference to the copy must not be used after letGo, which ends the copy. The handle can
    // still be asked then, and tests false once the object is gone.
    const Handle<engine::SceneObject> copyObject(copy.rootTransform().sceneObject());
    EXPECT_EQ(objects("doll").size(), 1U) << "The copy is not registered.";

    letGo();
    settle();
    EXPECT_FALSE(lit());
    EXPECT_FALSE(machine().shownCopy());
    EXPECT_FALSE(copyObject);
}

TEST_F(XRayTest, OneWhoseHolderIsNotFoundNeverReacts) {
    open("{" + std::string(CHAIR) +
         R"(, "Lamp": {"extends": "test/thing", "position": [-6, -2.5], "ISnapperHolderForwarder": {}}, )" +
         xRay("XRay", "test/thing", R"("ToggleClickable": {},)", WITH_COPY, "../Lamp") + "}");
    // The message is expected once, from opening the scene. The Lamp exists and has the forwarder,
    // so neither a wrong path nor a missing forwarder explains it.
    EXPECT_EQ(log.take("XRay: its holder is not found"), 1);
    spawnDoll(0);
    settle();
    tap("XRay");
    // seatDoll itself checks that she sits in the Chair, so the machine stays dark because of its
    // holder and not for want of a patient.
    seatDoll();
    EXPECT_FALSE(lit());
    EXPECT_FALSE(machine().shownCharacter());
}

} // namespace
} // namespace dv::game
