/*
 * Fills a table of texts from JSON and CSV files and looks texts up in it. Both formats end in
 * Load_JsonFileEntity, which stores under a hash of language name and key, and GetTextValue builds
 * the same hash to find the text again. Registration chooses the language and loads the table,
 * then adds the console buttons. A change of language sets the current one first and then has the
 * components on the roll translate themselves.
 */
#include "services/localization/language_manager.h"

#include "core/json/json.h"
#include "core/text/strings.h"
#include "core/types/enum_names.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/text_asset.h"
#include "engine/input/device.h"
#include "services/console/dev_console.h"
#include "services/localization/csv_reader.h"
#include "services/localization/localized_components.h"
#include "services/screen_elements/component_roll.h"

#include <charconv>

namespace dv::services {
namespace {

// Storing and looking up must both go through here. English and the key "play" give the hash of
// "English_play", and the table keeps that number alone, so a key cannot be read back from it.
std::int32_t hashOf(const std::string& languageName, const std::string& key) {
    return DeterministicHashCode(languageName + "_" + key);
}

std::string urlDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        unsigned char byte = 0;
        const char* digits = text.data() + index + 1;
        // Both characters after the sign must be there and be hex digits, or else the sign is
        // copied as it stands. "%41" becomes "A", while "%4" and "%zz" stay unchanged.
        if (text[index] == '%' && index + 2 < text.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            decoded += static_cast<char>(byte);
            index += 2;
        } else {
            decoded += text[index];
        }
    }
    return decoded;
}

/// One entry of a JSON language file.
struct LanguageDataEntity_JsonFile {
    std::string Key;
    /// In the order of the supported languages.
    std::vector<std::string> texts;
};

struct LanguageData_JsonFile {
    /// Throws `JsonError`.
    static LanguageData_JsonFile parse(const std::string& text) {
        LanguageData_JsonFile file;
        const Json json = Json::parse(text);
        for (const Json& entry : json.at("Languages").elements()) {
            const auto field = [&entry](const std::string& name) {
                const Json* value = entry.find(name);
                // A missing or null field becomes an empty text, so an entry may leave languages
                // out.
                return value && !value->isNull() ? value->asString() : std::string();
            };
            LanguageDataEntity_JsonFile& entity = file.Languages.emplace_back();
            entity.Key = field("Key");
            for (const Language language : SUPPORTED_LANGUAGES) {
                // Adds a text for each supported language, even an empty one, because
                // Load_JsonFile finds the language again by the position in this list.
                entity.texts.push_back(field(enumName(language)));
            }
        }
        return file;
    }

    std::vector<LanguageDataEntity_JsonFile> Languages;
};

// Has a table of its own, filled on construction, so texts loaded into a manager's keys do not
// show up in isShipped.
struct ShippedTexts {
    ShippedTexts() { LanguageManager::LoadLanguageStatic(table); }

    LanguageManager::Table table;
};

} // namespace

void LanguageManager::RegisterInstance() {
    InstanceComponent::RegisterInstance();
    m_Language = languageOfCode(device().language());
    LoadLanguage();
    for (const Language language : supportedLanguages) {
        DevConsole::Instance().CreateButton(enumName(language), "Change Language",
                                            [self = Handle(this), language] { self->ChangeLanguage(language, true); });
    }
}

std::string LanguageManager::GetTextValue(const std::string& key, Language& language) const {
    // Each candidate is noted before its look-up, so `language` names the default one when both
    // miss. Arabic texts are not stored, so with Arabic as the current language the search goes on
    // to English and reports that.
    for (const Language candidate : {m_Language, m_DefaultLanguage}) {
        language = candidate;
        if (const auto entry = m_Keys.find(hashOf(enumName(candidate), key)); entry != m_Keys.end()) {
            return entry->second;
        }
    }
    return "???" + key;
}

void LanguageManager::ChangeLanguage(Language language, bool load) {
    if (load) {
        LoadLanguage();
    }
    // Must come before the walk over the roll, as the components ask the manager for the current
    // language while they translate.
    m_Language = language;
    ComponentRoll<LocalizedComponent>::forEach([](LocalizedComponent& component) { component.Translate(); });
}

void LanguageManager::ChangeLanguage() {
    // The remainder wraps the counter: with 14 languages, the fifteenth call is back at English.
    const Language next = supportedLanguages[m_LanguageTest % supportedLanguages.size()];
    Instance()->ChangeLanguage(next, true);
    Log::Debug(enumName(next));
    ++m_LanguageTest;
}

void LanguageManager::LoadLanguageStatic(Table& table) {
    for (const Handle<TextAsset>& file : assets().loadAll<TextAsset>(AssetCatalogue::resourceAddress("Language"))) {
        // Each file goes to both readers, whatever its name, and an error is logged only if both
        // refuse it.
        const bool isJson = Load_JsonFile(file->text(), false, table);
        const bool isCsv = Load_CsvFile(file->text(), table);
        if (!isJson && !isCsv) {
            Log::Error("Could not load a language file: " + std::string(file->name()) + " ");
        }
    }
}

bool LanguageManager::Load_JsonFile(const std::string& text, bool encoded, Table& table) {
    LanguageData_JsonFile file;
    try {
        // The whole text is parsed before the first entry is stored, which is why a refused one
        // leaves the table as it was.
        file = LanguageData_JsonFile::parse(encoded ? urlDecoded(text) : text);
    } catch (const JsonError&) {
        return false;
    }
    for (const LanguageDataEntity_JsonFile& entity : file.Languages) {
        for (std::size_t index = 0; index < entity.texts.size() && !entity.Key.empty(); ++index) {
            Load_JsonFileEntity(enumName(SUPPORTED_LANGUAGES[index]), entity.Key, entity.texts[index], table);
        }
    }
    return true;
}

bool LanguageManager::Load_CsvFile(const std::string& text, Table& table) {
    Option<std::string> languageName;
    for (const std::vector<std::string>& row : CSVReader::ParseFromString(text)) {
        // An empty line arrives as one empty cell. It is passed over, even above the heading row.
        if (row.size() == 1 && row[0].empty()) {
            continue;
        }
        if (row.size() < 2) {
            return false;
        }
        if (languageName) {
            Load_JsonFileEntity(*languageName, row[0], row[1], table);
        } else {
            // The first filled row is the heading, and its second cell names the language. After
            // "Key,French", the row "play,Jouer" stores "Jouer" for French. Cells beyond the
            // second are ignored.
            languageName = row[1];
        }
    }
    // A text without a heading row, such as an empty one, counts as refused.
    return languageName.isSome();
}

void LanguageManager::Load_JsonFileEntity(const std::string& languageName, const std::string& key,
                                          const std::string& text, Table& table) {
    // Leaving out an empty text keeps an earlier one for the same key, and otherwise lets
    // GetTextValue go on to the default language.
    if (!text.empty() && languageName != "Arabic") {
        table[hashOf(languageName, key)] = text;
    }
}

bool LanguageManager::isShipped(const std::string& key) {
    return app().local<ShippedTexts>().table.contains(hashOf(enumName(Language::English), key));
}

} // namespace dv::services
