#pragma once

// What lets one body part be a zone, enter zones or hold things. The body part initialises and post-loads them.

#include "game/characters/forward.h"
#include "game/figures/names.h"
#include "game/snapping/snapper_holder.h"
#include "game/zones/zone_entering.h"

namespace dv::game {

class InteractionZoneSupport final : public Object {
public:
    static void describe(TypeBuilder<InteractionZoneSupport>& type);

    void Initialize(InteractableObjectBaseInit& init, Handle<TriggerForwarder> triggerForwarder);

    std::span<const Handle<ZoneTypeObject>> zoneTypes() const { return _zoneTypes; }
    /// Empty in a character that is only a picture.
    Handle<InteractionZone> interactionZone() const { return _interactionZone; }

private:
    std::vector<Handle<ZoneTypeObject>> _zoneTypes;

    Owned<InteractionZone> _interactionZone;
};

class ZoneEnteringSupport final : public Object {
public:
    static void describe(TypeBuilder<ZoneEnteringSupport>& type);

    void Initialize(InteractableObjectBaseInit& init);
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs, const BodyPart& bodyPart);

    /// Empty in a character that is only a picture.
    Handle<ZoneEntering> zoneEntering() const { return _zoneEntering; }

private:
    std::vector<Owned<ZoneEnteringData>> _zoneData;

    Owned<ZoneEntering> _zoneEntering;
};

/// What is snapped here keeps its size, whatever that of the character.
class SnapperHolderSupport final : public Object {
public:
    static void describe(TypeBuilder<SnapperHolderSupport>& type);

    void Initialize(InteractableObjectBaseInit& init) { _snapperHolder->initializeFor(init); }
    void PostLoadInit(const PostLoadInitCommonArgs& args, const ITracker& tracker);

    SnapperHolder& snapperHolder() const { return *_snapperHolder; }
    /// The separator after which what it holds is drawn.
    const TovoSpineSlotSeparatorTag& slotSeparatorTag() const { return _slotSeparatorTag; }

    void ResizeSnappedObjects();

private:
    Owned<SnapperHolder> _snapperHolder = makeOwned<SnapperHolder>();
    TovoSpineSlotSeparatorTag _slotSeparatorTag;
};

} // namespace dv::game
