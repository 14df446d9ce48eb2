/*
 * Turns the shipped promotions and the weights stored on the device into a list in which an entry
 * is repeated by its weight, so that a plain random index makes a weighted choice. The list is
 * built at the first request and then kept by the provider; weights stored after that do not
 * change it.
 */
#include "services/ads/promotion_list.h"

#include "core/json/json.h"
#include "core/math/random.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/render/sprite.h"
#include "engine/storage/preferences.h"
#include "kit/resources/json_resources.h"

namespace dv::services {
namespace {

constexpr auto WEIGHTS_KEY = "CrossPromoAdWeights";
/// Each copy of an entry is kept, so a stored weight must not ask for more of them than there is memory.
constexpr int MOST_COPIES = 100;

/// The first weight of each name. A damaged text counts as none.
std::map<std::string, int> storedWeights() {
    std::map<std::string, int> weights;
    if (const std::string text = preferences().getString(WEIGHTS_KEY); !text.empty()) {
        try {
            const Json json = Json::parse(text);
            for (const Json& weight : json.at("Weights").elements()) {
                const std::string& name = weight.at("Name").asString();
                int copies = weight.at("Weight").asInt();
                if (copies > MOST_COPIES) {
                    Log::Warning(format("CrossPromoteAddDataProvider: the weight {} of `{}` counts as {}.", copies,
                                        name, MOST_COPIES));
                    copies = MOST_COPIES;
                }
                weights.emplace(name, copies);
            }
        } catch (const JsonError&) {
            // Text that does not parse leaves the map empty, while a bad entry ends the loop and
            // keeps the weights read before it.
            Log::Exception(std::current_exception());
        }
    }
    return weights;
}

} // namespace

const std::vector<CrossPromoteAddInfo>& CrossPromoteAddDataProvider::AddsInfo() {
    if (!m_AddsInfo) {
        // Errors in the shipped list are not caught here, unlike those in the stored weights. The
        // cache is then still unset, so the next call reads again.
        const Json shipped = Json::parse(resourceText("CrossPromoAdds"));
        std::map<std::string, int> weights = storedWeights();
        std::vector<CrossPromoteAddInfo> adds;
        for (const Json& entry : shipped.at("Adds").elements()) {
            const auto text = [&](const char* key) { return entry.at(key).asString(); };
            // A name without a stored weight gives 0, which max() lifts to 1, as it does a
            // negative weight. With weights A=3 and B=0 and the shipped entries A, B and C, the
            // list is A, A, A, B, C, and A has 3 chances in 5.
            adds.insert(adds.end(), std::max(weights[text("Name")], 1),
                        {text("Name"), text("Image"), text("Icon"), text("Title"), text("Url")});
        }
        m_AddsInfo = std::move(adds);
    }
    return *m_AddsInfo;
}

Option<CrossPromoteAddData> CrossPromoteAddDataProvider::GetAddData() {
    const std::vector<CrossPromoteAddInfo>& adds = AddsInfo();
    if (adds.empty()) {
        return None;
    }
    const CrossPromoteAddInfo& add = adds[rng().range(0, static_cast<int>(adds.size()))];
    return Some(CrossPromoteAddData{add.Name, assets().load<Sprite>(add.Image), assets().load<Sprite>(add.Icon),
                                    add.Title, add.Url});
}

void CrossPromoteAddDataProvider::UpdateAdsWeight(const std::string& weight) {
    // An empty text leaves the earlier weights in place. Other text is stored unparsed, as
    // storedWeights() copes with damage when it reads it.
    if (!weight.empty()) {
        preferences().setString(WEIGHTS_KEY, weight);
        preferences().flush();
    }
}

} // namespace dv::services
