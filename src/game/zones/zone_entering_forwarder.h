/*
 * Gives interaction zones and zone-entering reactions each a concrete forwarder type; all
 * behaviour comes from the shared template.
 */
#pragma once

#include "game/objects/forwarders.h"
#include "game/zones/zone_entering.h"

namespace dv::game {

class InteractionZoneForwarder final : public CustomInteractableObjectForwarder<InteractionZone> {};
class ZoneEnteringForwarder final : public CustomInteractableObjectForwarder<ZoneEntering> {};

} // namespace dv::game
