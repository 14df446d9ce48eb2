#include "core/json/json.h"
#include "core/types/enum_names.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/text_asset.h"
#include "engine/input/device.h"
#include "engine/render/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/localization/csv_reader.h"
#include "services/localization/language_manager.h"
#include "services/localization/localized_components.h"
#include "services/localization/localized_string.h"
#include "support/engine/inline_content.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

class LocalizationTest : public test::ServicesTest {
protected:
    void onStarted() override {}

    static void addFile(const std::string& name, std::string text) {
        assets().addFile("resources/Language/" + name, std::move(text));
    }

    // Drops `found`, the language that supplied the text, since most tests here compare only the
    // text itself.
    static std::string text(const std::string& key) {
        Language found{};
        return LanguageManager::Instance()->GetTextValue(key, found);
    }

    static void speak(Language language) { LanguageManager::Instance()->ChangeLanguage(language, false); }
};

TEST(CsvReaderTest, ReadsQuotesAndALastRowWithoutALineBreak) {
    using Rows = std::vector<std::vector<std::string>>;
    // A line break inside quotes is reduced to "\n". A quote in the middle of a field also
    // switches quoting on, so `x"y,"z` is the single field `xy,z`. An empty last field is kept
    // only when it is quoted: `a,""` has two fields and `a,` has one.
    const std::pair<const char*, Rows> cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"\"say \"\"hi\"\", go\r\n\",x\"y,\"z", {{"say \"hi\", go\n", "xy,z"}}},
        {"a,\"\"", {{"a", ""}}},
        {"a,", {{"a"}}},
        {"", {}},
    };
    for (const auto& [text, rows] : cases) {
        EXPECT_EQ(CSVReader::ParseFromString(text), rows) << text;
    }
}

TEST_F(LocalizationTest, FilesFillOneTableWithEnglishAsTheFallback) {
    // The French "Old" is replaced by "Jouer" from b.csv, the empty French text for "stop" counts
    // as absent and gives English, and the entry without a key is dropped.
    addFile("a.json", R"({"Languages": [{"Key": "play", "English": "Play", "French": "Old", "Arabic": "x"},
                                         {"Key": "stop", "English": "Stop", "French": ""}, {"English": "Lost"}]})");
    addFile("b.csv", "Key,French\nplay,Jouer\n\nquit,Quitter");
    // The row "broken" lacks its second column and ends the loading of this file. Rows before it
    // stay in the table, so "above" is found and "below" is not.
    addFile("c.csv", "Key,French\nabove,Dessus\nbroken\nbelow,Dessous\n");
    // Must come before the manager is spawned, because the manager picks its language from the
    // device as it starts.
    device().setLanguage("fr");
    LanguageManager& manager = spawn<LanguageManager>();
    EXPECT_EQ(log.take("Could not load a language file: c "), 1);

    for (const auto& [key, expected] : {std::pair("play", "Jouer"),
                                        {"quit", "Quitter"},
                                        {"stop", "Stop"},
                                        {"above", "Dessus"},
                                        {"below", "???below"},
                                        {"", "???"}}) {
        EXPECT_EQ(text(key), expected);
    }
    // Arabic reads English even though a.json holds "x" for it. The other language has no column
    // in these files.
    for (const Language language : {Language::Arabic, languageOfCode("pl")}) {
        speak(language);
        EXPECT_EQ(text("play"), "Play");
    }

    // With `true` the text is percent-decoded before it is parsed: `%7B` becomes a brace and `5%25
    // %C3%A9` becomes "5% é".
    EXPECT_TRUE(manager.Load_JsonFile(R"(%7B"Languages":[{"Key":"k","English":"5%25 %C3%A9"}]%7D)", true));
    EXPECT_EQ(text("k"), "5% é");
    // Unlike the CSV above, a JSON file with one bad entry is refused whole, so the valid "n"
    // ahead of it is not added either.
    EXPECT_FALSE(manager.Load_JsonFile(R"({"Languages": [{"Key": "n", "English": "N"}, {"Key": 3}]})", false));
    EXPECT_EQ(text("n"), "???n");
}

TEST_F(LocalizationTest, EveryShippedTextExistsInEveryLanguageButArabic) {
    const LanguageManager& manager = spawn<LanguageManager>();
    const Json file = Json::parse(assets().loadResource<TextAsset>("Language/Services")->text());
    for (const Language language : LanguageManager::supportedLanguages) {
        speak(language);
        for (const Json& entry : file.at("Languages").elements()) {
            Language found{};
            manager.GetTextValue(entry.at("Key").asString(), found);
            // `found` names the language that really supplied the text, so a silent fallback to
            // English would fail here. Arabic is the exception and must report English.
            EXPECT_EQ(found, language == Language::Arabic ? Language::English : language) << entry.at("Key").write();
        }
    }
}

TEST_F(LocalizationTest, LabelsKeepTheirFirstKeyAndRewriteOnlyForAnotherLanguage) {
    addFile("a.json", R"({"Languages": [{"Key": "play", "English": "Play", "French": "Jouer"}]})");
    SceneObject& object = test::makeObject(R"({"Label": {"text": "play"}, "LocalizedText": {}})");
    SceneObject& asleep = test::makeObject(R"({"active": false, "Label": {"text": "play"}, "LocalizedText": {}})");
    Label& label = object.requireComponent<Label>();
    spawn<LanguageManager>();
    step();
    EXPECT_EQ(label.text(), "Play");

    // Marks the label by hand to detect a rewrite. German has no text here and falls back to
    // English, which the label already shows, so the mark must survive.
    label.setText("changed");
    speak(Language::German);
    EXPECT_EQ(label.text(), "changed");
    // A label that has been awake once still follows a language change while it is inactive.
    object.setActive(false);
    speak(Language::French);
    EXPECT_EQ(label.text(), "Jouer");

    // This one never woke before, so it missed both changes and must pick up the current language
    // on waking.
    asleep.setActive(true);
    EXPECT_EQ(asleep.requireComponent<Label>().text(), "Jouer");
    object.requireComponent<LocalizedText>().ReTranslateWithKey("other");
    EXPECT_EQ(label.text(), "???other");
    EXPECT_EQ(object.requireComponent<LocalizedText>().Validate().at(0).error, "Translation for key `other` not found");
}

TEST_F(LocalizationTest, ALabelWithoutAManagerKeepsOnlyItsLatestRetry) {
    addFile("a.json", R"({"Languages": [{"Key": "play", "English": "Play"}, {"Key": "stop", "English": "Stop"}]})");
    SceneObject& object = test::makeObject(R"({"Label": {"text": "play"}, "LocalizedText": {}})");
    LocalizedText& text = object.requireComponent<LocalizedText>();
    const ITracker tracker = AsDisposableTracker(text);
    // The baseline is taken once the component exists. If requests piled up instead of replacing
    // one another, the count would grow with the loop.
    const int tracked = tracker.trackedCount();
    for (int i = 0; i < 20; ++i) {
        text.ReTranslateWithKey(i % 2 == 0 ? "stop" : "play");
        // Steps only on every fourth round, so requests follow one another both within a frame and
        // across frames.
        if (i % 4 == 0) {
            step();
        }
    }
    EXPECT_EQ(tracker.trackedCount(), tracked);
    EXPECT_EQ(object.requireComponent<Label>().text(), "play");

    // The latest waiting try still writes once a manager has come.
    text.ReTranslateWithKey("stop");
    spawn<LanguageManager>();
    step();
    EXPECT_EQ(object.requireComponent<Label>().text(), "Stop");
    EXPECT_EQ(tracker.trackedCount(), tracked);
}

TEST_F(LocalizationTest, PicturesFallBackToTheirFirstPair) {
    spawn<LanguageManager>();
    const UiImage& image = test::makeObject(R"({"UiImage": {}, "LocalizedSprite": {"Sprites":
        [["English", "ui/icon_play"], ["French", "ui/icon_play_large"]]}})")
                               .requireComponent<UiImage>();
    step();
    // French has its own pair, 96 wide. German has none and takes the first pair, 48 wide. German
    // comes last, so the sprite compared afterwards is the fallback.
    for (const auto& [language, width] : {std::pair(Language::French, 96.f), {Language::German, 48.f}}) {
        speak(language);
        EXPECT_FLOAT_EQ(image.uiRect().width(), width);
    }
    EXPECT_EQ(image.sprite(), assets().load<Sprite>("ui/icon_play"));
}

TEST_F(LocalizationTest, AStringRetriesOnceAndOnlyForItsLatestCall) {
    Label& label = spawn<Label>();
    const LocalizedString string("gate_title");
    string.Apply(label, "?");
    // Replaces the call with "?" before its retry has run. With no manager the key itself is
    // written with the latest suffix, and the failure is logged once, not once per call.
    string.Apply(label, "!");
    step(3);
    EXPECT_EQ(label.text(), "gate_title!");
    EXPECT_EQ(log.take("Translation for key `gate_title` couldn't be set"), 1);

    string.Apply(label, "!");
    spawn<LanguageManager>();
    step();
    // The translated text is "Grown-ups only", and the "!" is the suffix passed to `Apply`.
    EXPECT_EQ(label.text(), "Grown-ups only!");
}

} // namespace
} // namespace dv::services
