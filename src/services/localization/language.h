#pragma once

namespace dv::services {

/// Language files and pictures name a language as it is spelt here.
enum class Language {
    /// A device language that the game does not offer.
    Other = 0,
    Arabic = 1,
    Danish = 8,
    English = 10,
    French = 14,
    German = 15,
    Indonesian = 20,
    Italian = 21,
    Lithuanian = 25,
    Norwegian = 26,
    Portuguese = 28,
    Russian = 30,
    Spanish = 34,
    Swedish = 35,
    Turkish = 37,
    /// For a component that has shown nothing yet.
    Unknown = 43,
};

/// In the order in which they are offered.
inline constexpr std::array SUPPORTED_LANGUAGES{
    Language::English,    Language::Arabic,  Language::French,  Language::German,     Language::Italian,
    Language::Portuguese, Language::Russian, Language::Spanish, Language::Lithuanian, Language::Danish,
    Language::Norwegian,  Language::Swedish, Language::Turkish, Language::Indonesian,
};

/// From an ISO 639 code such as "fr".
Language languageOfCode(std::string_view code);

} // namespace dv::services
