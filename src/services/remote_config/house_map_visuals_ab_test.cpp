/*
 * Chooses the look on waking, from the value known at that moment, so a fetch that ends later does
 * not switch it. An absent value reads as empty text, without a logged error, and gives B.
 */
#include "services/remote_config/house_map_visuals_ab_test.h"

#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "services/remote_config/remote_config.h"

namespace dv::services {

void HouseMapVisualsABTest::describe(TypeBuilder<HouseMapVisualsABTest>& type) {
    type.base<Component>();
    type.field("_visualA", &HouseMapVisualsABTest::_visualA).notNull();
    type.field("_visualB", &HouseMapVisualsABTest::_visualB).notNull();
}

void HouseMapVisualsABTest::onWake() {
    const bool isA = RemoteConfig::instance().string_().GetUnreliableOpt({"HouseMapVisuals"}).GetOrElse("") == "A";
    _visualA->setActive(isA);
    _visualB->setActive(!isA);
}

} // namespace dv::services
