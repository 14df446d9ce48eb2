/*
 * Backs the JSON templates of the header: one function fetches a resource's text, the other fills
 * a value from such text, and both signal failure by throwing, which `TryRun` there turns into a
 * left.
 */
#include "kit/resources/json_resources.h"

#include "core/types/field_reader.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/text_asset.h"

namespace dv::kit {
namespace {

class StrictReader final : public FieldReader {
    void reportUnknownField(const TypeInfo& type) override { report(type.name() + " has no such field"); }
};

} // namespace

void readStrictly(ValueRef value, std::string_view json) {
    // Parsed in full first, so malformed text throws before `value` is touched.
    const Json parsed = Json::parse(json);
    StrictReader reader;
    reader.read(value, parsed);
    reader.finish();
}

const std::string& resourceText(std::string_view name) {
    const Handle<TextAsset> asset = assets().loadResource<TextAsset>(name);
    if (!asset) {
        throw std::runtime_error(dv::format("There is no text resource `{}`.", name));
    }
    return asset->text();
}

} // namespace dv::kit
