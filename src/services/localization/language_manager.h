#pragma once

#include "kit/components/instance_component.h"
#include "services/localization/language.h"

namespace dv::services {

/// Holds the texts of every language, and knows the current one. That is the device's at each start, and is not stored.
class LanguageManager final : public InstanceComponent<LanguageManager> {
public:
    /// By the hash of the language's name, "_" and the key.
    using Table = std::unordered_map<std::int32_t, std::string>;

    static constexpr auto supportedLanguages = SUPPORTED_LANGUAGES;

    /// The text in the current language, else the English one, else "???" and the key. `language` says which it is.
    std::string GetTextValue(const std::string& key, Language& language) const;
    Language GetLanguage() const { return m_Language; }

    /// Translates every localized component anew. With `load` it first reads the files again.
    void ChangeLanguage(Language language, bool load);
    /// For trying them out: each call takes the next supported language.
    void ChangeLanguage();

    void LoadLanguage() { LoadLanguageStatic(m_Keys); }
    bool Load_JsonFile(const std::string& text, bool encoded) { return Load_JsonFile(text, encoded, m_Keys); }

    /// Reads every text under "Language" in the resources. Of two texts for one key, the later stays.
    static void LoadLanguageStatic(Table& table);
    /// `encoded` is for a text with percent escapes. One that is refused stores nothing.
    static bool Load_JsonFile(const std::string& text, bool encoded, Table& table);
    /// The rows above a faulty one stay stored.
    static bool Load_CsvFile(const std::string& text, Table& table);
    /// An empty text is not stored, nor an Arabic one, which the labels could not shape.
    static void Load_JsonFileEntity(const std::string& languageName, const std::string& key, const std::string& text,
                                    Table& table);

    /// Whether the shipped files have an English text for the key. It needs no running manager.
    static bool isShipped(const std::string& key);

private:
    void RegisterInstance() override;

    std::size_t m_LanguageTest = 0;
    Language m_Language = Language::English;
    Language m_DefaultLanguage = Language::English;
    Table m_Keys;
};

} // namespace dv::services
