/*
 * Switches the object in m_Root on and off. The ad subscription lasts from onEnable to onDisable,
 * so a disabled loader leaves its root as it is.
 */
#include "services/screens/loader.h"

#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "services/ads/cross_promotion.h"

namespace dv::services {

void Loader::describe(TypeBuilder<Loader>& type) {
    type.base<Component>();
    type.field("m_Root", &Loader::m_Root).notNull();
}

void Loader::onEnable() {
    CrossPromoInterstitial::onAdOpened().Subscribe(_whileEnabled, [this] { Close(); });
}

void Loader::Open() {
    m_Root->setActive(true);
}

void Loader::Close() {
    m_Root->setActive(false);
}

} // namespace dv::services
