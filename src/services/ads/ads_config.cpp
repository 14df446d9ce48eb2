/*
 * Reads the ads configuration strictly: a table of readers per JSON object fills the struct, and a
 * member without a reader is an error. `Parse` turns each `JsonError` raised on the way into a
 * logged None, so callers get a whole config or nothing. Text kept for debugging or logged first
 * has its app key blanked.
 */
#include "services/ads/ads_config.h"

#include "core/json/json.h"

namespace dv::services {
namespace {

using Readers = std::map<std::string_view, std::function<void(const Json&)>>;

// Walks the members that are present, not the readers, so an absent member raises nothing here and
// its target keeps the default from the struct.
void readMembers(const Json& object, const Readers& readers) {
    for (const auto& [key, value] : object.members()) {
        const auto reader = readers.find(key);
        if (reader == readers.end()) {
            throw JsonError(format("Could not find member '{}'", key));
        }
        reader->second(value);
    }
}

// The reader holds a reference, so the target must outlive it. The cast also serves the enums: a
// number with no enumerator, such as 7 for a network, is stored as it is.
template <class Number>
auto into(Number& target) {
    return [&target](const Json& json) { target = static_cast<Number>(json.asInt()); };
}

auto into(std::string& target) {
    return [&target](const Json& json) { target = json.asString(); };
}

AdsConfig read(const Json& json) {
    AdsConfig config;
    AdsConfig::WaterfallSettings& timing = config.waterfallSettings;
    const auto readLater = [](const Json&) {};
    // This pass only rejects unknown top-level members. The values are read below, where the order
    // can be chosen.
    readMembers(json, {{"mediation", readLater}, {"waterfallSettings", readLater}, {"pushAds", readLater}});
    readMembers(json.at("waterfallSettings"),
                {{"maxConcurrentLoadRequests", into(timing.maxConcurrentLoadRequests)},
                 {"loadRequestTimeout", into(timing.loadRequestTimeout)},
                 {"penaltyDuration", into(timing.penaltyDuration)},
                 {"delayBetweenLoads", into(timing.delayBetweenLoads)},
                 {"maxFallbackDurationAfterFailedShow", into(timing.maxFallbackDurationAfterFailedShow)}});
    // The section is optional, and an explicit null counts as absent.
    const Json* mediation = json.find("mediation");
    for (const Json& entry : json.at("pushAds").elements()) {
        // The readers refer into this element, so they must be done before the next
        // `emplace_back`, which may move the vector's contents.
        AdsConfig::AdUnit& unit = config.pushAds.emplace_back();
        readMembers(
            entry,
            {{"adNetwork", into(unit.adNetwork)}, {"adType", into(unit.adType)}, {"adUnitId", into(unit.adUnitId)}});
        if (unit.adNetwork == AdNetworkType::Mediation && (!mediation || mediation->isNull())) {
            throw JsonError("A unit names the mediation network, but 'mediation' is missing");
        }
    }
    if (mediation && !mediation->isNull()) {
        readMembers(*mediation, {{"appKey", into(config.mediation.appKey)}});
    }
    return config;
}

} // namespace

std::string nameOf(AdNetworkType network) {
    using enum AdNetworkType;
    static constexpr std::pair<AdNetworkType, const char*> NAMES[] = {{CrossPromo, "CrossPromo"},
                                                                      {VendorMediation, "VendorMediation"},
                                                                      {SuperAwesome, "SuperAwesome"},
                                                                      {Kidoz, "Kidoz"},
                                                                      {Mediation, "Mediation"},
                                                                      {HuaweiPetal, "HuaweiPetal"},
                                                                      {CrazyGames, "CrazyGames"},
                                                                      {GameDistribution, "GameDistribution"},
                                                                      {GamePix, "GamePix"}};
    // Numbers that came from the JSON without an enumerator are not found here and are printed as
    // digits.
    const auto* named = std::ranges::find(NAMES, network, &std::pair<AdNetworkType, const char*>::first);
    return named == std::end(NAMES) ? std::to_string(static_cast<int>(network)) : named->second;
}

Option<AdsConfig> AdsConfig::Parse(const std::string& jsonText) {
    // Only `JsonError` becomes None; other exceptions reach the caller.
    try {
        AdsConfig config = read(Json::parse(jsonText));
        config.DebugJsonText = withoutAppKey(jsonText);
        return Some(std::move(config));
    } catch (const JsonError& error) {
        Log::Error(format("Exception while parsing config: {}. Json: {}", withoutAppKey(error.what()),
                          withoutAppKey(jsonText)));
        return None;
    }
}

std::string AdsConfig::withoutAppKey(std::string text) {
    constexpr std::string_view KEY = "appKey";
    // Each round blanks from the colon to the next comma or brace: `"appKey":"abc"}` becomes
    // `"appKey":""}`. The search resumes one character on, so it finds later occurrences and
    // cannot repeat the same one.
    for (std::size_t at = text.find(KEY); at != std::string::npos; at = text.find(KEY, at + 1)) {
        const std::size_t colon = text.find(':', at);
        if (colon == std::string::npos) {
            break;
        }
        // Without a comma or brace, `npos` makes the count larger than the rest of the text, and
        // `replace` then stops at its end. A text cut off inside the key is blanked too.
        text.replace(colon + 1, text.find_first_of(",}", colon) - colon - 1, "\"\"");
    }
    return text;
}

} // namespace dv::services
