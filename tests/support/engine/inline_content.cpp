/*
 * Registers JSON text with the asset catalogue under a made-up address, loads it back as a
 * template and, for live objects, instantiates that template.
 */
#include "support/engine/inline_content.h"

#include "engine/loop/application.h"

namespace dv::test {
namespace {

struct InlineFiles {
    int count = 0;
};

} // namespace

engine::SceneObject& makeTemplate(std::string json) {
    // The count is raised before use, so the first address is "inline1" and its file
    // "inline1.template.json".
    const std::string address = format("inline{}", ++engine::app().local<InlineFiles>().count);
    engine::assets().addFile(address + ".template.json", std::move(json));
    const Handle<engine::SceneObject> root = engine::assets().load<engine::SceneObject>(address);
    if (!root) {
        throw std::runtime_error(engine::assets().problems().back().ToString());
    }
    return *root;
}

engine::SceneObject& makeObject(std::string json, const engine::Placement& placement) {
    return engine::instantiate(makeTemplate(std::move(json)), placement);
}

} // namespace dv::test
