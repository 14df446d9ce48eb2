// Diseases and their cures, on the game's own assets.

#include "game/health/diseases.h"
#include "game/health/limb_cures.h"
#include "support/game/character_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using test::analyticsEvents;

class HealthTest : public test::CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // Each disease is tied to the mark that shows it, as a path below the doll, so the "Marks"
        // child must keep its name. The zone type makes the doll a patient that remedies can act
        // on.
        addTemplate("doll", objectWith("test/doll", R"("SpineCharacter": {
            "zoneInteractionTypes": ["health/diseases/patient"],
            "characterDiseasesController": {"diseaseDots": {"health/diseases/sniffles": "Marks/Sniffles",
                                                            "health/diseases/bump": "Marks/Bump"}}})",
                                       R"("children": {"Marks": "health/marks"})"));
    }

    static Handle<DiseaseData> disease(const std::string& name) {
        return assets().load<DiseaseData>("health/diseases/" + name);
    }
    IDiseasesController& health() const { return *doll().diseasesControllerInit(); }
    bool looksSick() const { return doll().GetBool(assets().load<TovoSpineBoolAsset>("emotions/variables/sick")); }
    // A mark counts as shown only if it is active and has more than half its height, so one that
    // has nearly shrunk away counts as hidden.
    bool showsMark(const std::string& name) const {
        const Handle wish = object("doll").sceneObject().find("Marks/" + name + "/Bubble/Wish");
        return wish->isActiveInHierarchy() && wish->transform().lossyScale().y > 0.5f;
    }
};

TEST_F(HealthTest, ADiseaseOutlastsARestartAndEndsOnlyWithItsOwnCure) {
    open();
    spawnDoll(0, "doll");
    spawn("health/syrup", {-3, GROUND_Y});
    spawn("health/ice_pack", {3, GROUND_Y});
    EXPECT_FALSE(looksSick() || showsMark("Sniffles"));
    health().SetDiseaseData(disease("sniffles"));

    relaunch();
    EXPECT_TRUE(looksSick() && showsMark("Sniffles") && !showsMark("Bump"));
    // The wrong remedy is held to the head, taken aside and let go, and must neither end the
    // disease nor report a cure.
    carry("ice_pack", place("Head"));
    player.move(0, screen({3, 0}));
    letGo();
    EXPECT_EQ(health().currentDiseaseData().value(), disease("sniffles"));
    EXPECT_TRUE(analyticsEvents("illness_healed").empty());

    // The syrup works while it is still held to the head; nothing lets go of it before the checks.
    carry("syrup", place("Head"));
    EXPECT_FALSE(health().currentDiseaseData().value() || looksSick() || showsMark("Sniffles"));
    ASSERT_EQ(analyticsEvents("illness_healed").size(), 1u);
    // The "item" reported is the disease, not the remedy.
    EXPECT_EQ(analyticsEvents("illness_healed")[0].parameters,
              (Analytics::Parameters{{"item", "sniffles"}, {"character", doll().init().GetObjectName()}}));

    // It falls ill again while the mark is still healing.
    health().SetDiseaseData(disease("sniffles"));
    // Long enough for the earlier healing to run out, which must not hide the mark of the new
    // illness.
    stepSeconds(2);
    EXPECT_TRUE(looksSick() && showsMark("Sniffles"));
    health().SetDiseaseData(disease("bump"));
    stepSeconds(2);
    EXPECT_TRUE(looksSick() && showsMark("Bump") && !showsMark("Sniffles"));
    // The syrup brought the first event. The second has come since, although the doll is still
    // ill: a disease replaced by another is reported too.
    EXPECT_EQ(analyticsEvents("illness_healed").size(), 2u);
}

TEST_F(HealthTest, TheGermGivesADiseaseThatHasAWeight) {
    // With a weight of 0 "sniffles" must not be drawn, so "bump" is the one possible outcome and
    // the test does not depend on chance.
    addFile("health/diseases.assets.json",
            R"({"patient": "ZoneTypeObject", "sniffles": {"DiseaseData": {"weight": 0}}, "bump": "DiseaseData"})");
    open();
    spawnDoll(0, "doll");
    spawn("health/germ", {-3, GROUND_Y});
    carry("germ", place("Head"));
    for (int tries = 0; tries < 10; ++tries) {
        // The check stands before the next draw, so the first round looks at what the germ itself
        // gave.
        EXPECT_EQ(health().currentDiseaseData().value(), disease("bump"));
        health().StartRandomDisease();
    }
}

TEST_F(HealthTest, ALimbIsCuredForGoodByTheRightAidOnItsOwnSide) {
    addTemplate("cast", objectWith("test/trinket", R"("HandHeld": {"handHeldType": "Glove"}, "CuringItem": {})"));
    open();
    const auto cast = spawn("cast", {0, GROUND_Y}).GetProperty<IHandHeld>();
    // The patient is built around these two values, so setting them later reaches all three
    // diseases.
    const RxRef<DiseaseCharacterParamsHospital::HandheldData> hands;
    const RxRef<std::vector<DiseaseSymptoms::DiseaseType>> clothes;
    const DiseaseCharacterParamsHospital patient{{}, hands, clothes, {}};
    const ITracker& tracker = object("cast").sceneObjectTracker();
    const DiseaseHospital leftArm(patient, makeOwned<DiseaseCureCastArm>(true).get(), tracker);
    const DiseaseHospital rightArm(patient, makeOwned<DiseaseCureCastArm>(false).get(), tracker);
    const DiseaseHospital leftLeg(patient, makeOwned<DiseaseCureCastLeg>(true).get(), tracker);
    const auto cured = [&] {
        return std::array{leftArm.isCured().value(), rightArm.isCured().value(), leftLeg.isCured().value()};
    };

    hands.setValue({{{true, HandHeldType::Glove}, cast}});
    // The cast is taken off again at once, and the left arm must stay cured without it.
    hands.setValue({});
    EXPECT_EQ(cured(), (std::array{true, false, false}));
    // The right arm is cured through what is worn, not through a hand; the leg shares the left
    // arm's side and still must not be cured by an arm's cast.
    clothes.setValue({DiseaseSymptoms::DiseaseType::BrokenRightArm});
    EXPECT_EQ(cured(), (std::array{true, true, false}));
}

TEST_F(HealthTest, EachOfTheClinicsRemediesCuresItsDisease) {
    open();
    spawnDoll(0, "doll");
    for (const auto& [remedy, illness] :
         {std::pair("plaster", "bump"), std::pair("bandage", "bump"), std::pair("first_aid_kit", "bump"),
          std::pair("syringe", "sniffles"), std::pair("medicine_drops", "sniffles")}) {
        spawn(std::string("clinic/") + remedy, {-3, GROUND_Y});
        health().SetDiseaseData(disease(illness));
        stepSeconds(1);
        // Without this the check after the cure could pass for a doll that had never looked ill.
        ASSERT_TRUE(looksSick()) << remedy;
        carry(remedy, place("Head"));
        EXPECT_FALSE(health().currentDiseaseData().value() || looksSick()) << remedy;
        // The remedy is moved away before the next illness starts, as it would otherwise still be
        // at the head.
        player.move(0, screen({3, 0}));
        letGo();
    }
}

} // namespace
} // namespace dv::game
