// Painting walls and floors by dropping a paint item on them.

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/camera/move_camera.h"
#include "game/house/room_items.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/scene_data.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/snapper_holder.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/zones/interaction_zone.h"
#include "game/zones/zone_entering.h"
#include "kit/toggles/state_toggle.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

constexpr auto NO_SELECTION_STATE = "RoomEditorPaintReceiver: no room editor selection state found";
/// The share of the room beside the open catalogue that the point where a paint was let go keeps clear of its edge,
/// so that the paint is seen spreading there on either side of it.
constexpr float ROOM_BESIDE_THE_CATALOGUE = 0.2f;

/// Glides the view aside when the paint let go at `item` touched the surface where the catalogue stands once it opens
/// again, as it does by itself a moment after a drag: on a squarer screen it covers nearly half the room, and a wall
/// painted near its edge took the new paint behind it, out of sight.
void bringBesideTheCatalogue(const InteractableObjectBaseInit& item, const RoomEditorDataForCurrentScene& editor) {
    const Option<Rect> catalogue = editor.unfoldedCatalogueOnScreen();
    const Handle<CameraControllerInit>& view = item.initParameters().gameCamera;
    const CommonArgs commonArgs = item.maybeCommonArgs();
    if (!catalogue || !view || !commonArgs) {
        return;
    }
    const Camera& camera = view->MainCamera();
    const float x = XY(camera.worldToScreen(item.position3D())).x;
    // In screen pixels: with the catalogue's left edge at 1000 the limit is 800. A paint let go at
    // 700 leaves the view alone, one at 900 moves it by the width of 100 pixels, and one beyond
    // the catalogue's right edge is not covered by it.
    const float clearOf = catalogue->xMin() * (1 - ROOM_BESIDE_THE_CATALOGUE);
    if (x <= clearOf || x > catalogue->xMax()) {
        return;
    }
    // The world width of one pixel, measured between the first two pixel columns, so that it fits
    // the camera's current zoom.
    const float unitsPerPixel =
        std::abs(XY(camera.screenToWorld(Vector2(1, 0))).x - XY(camera.screenToWorld(Vector2(0, 0))).x);
    // The difference is above zero here, so the view goes towards larger x, by just enough to
    // bring the painted point back to the limit. Nothing waits for the glide to end.
    MoveCameraToPosition(view->transform().position().x + (x - clearOf) * unitsPerPixel, None, commonArgs, false)
        .forget();
}

/// The open editor of the object's location; none while it is closed, or where there is none.
Option<OpenedRoomEditorStatePtr> openedEditorOf(const InteractableObjectBaseInit& init) {
    const Handle<RoomEditorDataForCurrentScene>& data = init.initParameters().roomEditorStateForThisLocation;
    // An opened state is read from RoomEditorSceneData alone; a location whose data is of another
    // type counts as having no open editor.
    const auto sceneData = data ? data.as<RoomEditorSceneData>() : Handle<RoomEditorSceneData>();
    if (!sceneData) {
        return None;
    }
    if (const auto opened = sceneData->openedState().value()) {
        return Some(opened->second);
    }
    return None;
}

// Files the paintable under the set of each of its entries. Two entries with the same set list it
// twice, and targetMap removes such repeats, so read the maps through that method.
void addTo(RoomEditorPaintReceiver::TargetMap& map, PaintableUsingSpinePalette& paintable) {
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : paintable.entries()) {
        if (entry && entry->assets()) {
            map[entry->assets()].push_back(Handle(paintable));
        }
    }
}

} // namespace

void RoomEditorPaintReceiver::describe(TypeBuilder<RoomEditorPaintReceiver>& type) {
    type.field("_targets", &RoomEditorPaintReceiver::_targets).notNull();
    type.field("_specificAssetTriggers", &RoomEditorPaintReceiver::_specificAssetTriggers).notNull();
}

void RoomEditorPaintTransmitter::describe(TypeBuilder<RoomEditorPaintTransmitter>& type) {
    type.field("_isValid", &RoomEditorPaintTransmitter::_isValid);
}

// Collects the targets first and subscribes afterwards. Without room editor data nothing is set
// up. Without a zone or a holder the targets are still known, so a direct call of ApplyColorsFrom
// works, but no item is followed and `_takesPaint` is not set.
void RoomEditorPaintReceiver::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    if (!commonArgs.initParameters->roomEditorStateForThisLocation) {
        return;
    }
    for (const Handle<PaintableUsingSpinePaletteForwarder>& target : _targets) {
        if (const Handle<PaintableUsingSpinePalette> paintable = target ? target->GetProperty() : nullptr) {
            addTo(_affectedPaintables, *paintable);
        }
    }
    const Handle<InteractionZone> zone = owner().GetProperty<InteractionZone>();
    if (!zone) {
        Log::Error("RoomEditorPaintReceiver requires an InteractionZone", &owner());
        return;
    }
    const Handle<SnapperHolder> holder = owner().GetProperty<SnapperHolder>();
    if (!holder) {
        Log::Error("RoomEditorPaintReceiver requires a SnapperHolder", &owner());
        return;
    }
    _takesPaint = true;
    const ITracker& tracker = owner().sceneObjectTracker();
    const Handle<RoomEditorPaintReceiver> self(*this);
    zone->onEnter().Subscribe(tracker, [self](const InteractionZone::Event& event) {
        if (self && event.first) {
            self->onItemEntered(*event.first, event.second);
        }
    });
    // Unlike entering, leaving is passed on even with an empty item handle: the event serves there
    // just as a key to compare with the running effects, and the item itself is not used.
    zone->onExit().Subscribe(tracker, [self](const InteractionZone::Event& event) {
        if (self) {
            self->onItemLeft(event);
        }
    });
    holder->currentlySnapped().SubscribeWithoutEmit(tracker, [self](const SnappedList& snapped) {
        if (self) {
            self->onSnappedChanged(snapped);
        }
    });
}

void RoomEditorPaintReceiver::AddAdditionalPaintableReference(PaintableUsingSpinePalette& paintable) {
    for (const Handle<PaintableUsingSpinePaletteForwarder>& target : _targets) {
        if (target && target->GetProperty() == Handle(paintable)) {
            return;
        }
    }
    addTo(additionalAffectedPaintables, paintable);
}

// Merges both maps into a fresh copy, the receiver's own targets before the added ones. Empty
// handles and repeats are dropped, so callers use the listed paintables without testing them; a
// set may be left with an empty list.
auto RoomEditorPaintReceiver::targetMap() const -> TargetMap {
    TargetMap map;
    for (const TargetMap* source : {&_affectedPaintables, &additionalAffectedPaintables}) {
        for (const auto& [set, paintables] : *source) {
            std::vector<Handle<PaintableUsingSpinePalette>>& list = map[set];
            for (const Handle<PaintableUsingSpinePalette>& paintable : paintables) {
                if (paintable && std::ranges::find(list, paintable) == list.end()) {
                    list.push_back(paintable);
                }
            }
        }
    }
    return map;
}

// Starts the spreading effect while the item is over the zone. It takes the first set that the
// paint shares with a target and that this part accepts, adds one effect to the open editor and
// returns, so one entering starts at most one effect. The paint itself is handed over later, in
// onSnappedChanged.
void RoomEditorPaintReceiver::onItemEntered(InteractableObjectBaseInit& item, const Handle<TriggerForwarder>& part) {
    const Handle<PaintableUsingSpinePalette> paint = item.GetProperty<PaintableUsingSpinePalette>();
    if (!paint) {
        return;
    }
    const Option<OpenedRoomEditorStatePtr> opened = openedEditorOf(owner());
    if (!opened || !(*opened)->paintEffectInit) {
        Log::Error(NO_SELECTION_STATE, &owner());
        return;
    }
    const TargetMap targets = targetMap();
    // A paint without a state gets its default one here and keeps it, so the colour shown
    // spreading is also the one applied on the snap.
    const PaintableUsingSpinePaletteEntriesStatePtr state =
        paint->GetCurrentState(owner().bundleCache(), false, owner().sceneObjectTracker());
    for (const auto& [set, entryState] : state->states) {
        const auto* list = targets.find(set);
        if (!list) {
            continue;
        }
        // A set bound to a part is painted through that part alone; an unbound set accepts any.
        // With set A bound to the left part, an item entering on the right skips A and tries its
        // next set.
        if (const Handle<TriggerForwarder>* trigger = _specificAssetTriggers.find(set); trigger && *trigger != part) {
            continue;
        }
        for (const Handle<PaintableUsingSpinePalette>& target : *list) {
            const auto targetState =
                target->GetCurrentState(owner().bundleCache(), false, owner().sceneObjectTracker());
            const PaintableUsingSpinePaletteEntryState* own = targetState->states.find(set);
            // The surface follows the running paint that has its own id. A target without an id
            // cannot show the spreading, so the search goes on to the next one.
            if (!own || !own->paintableIdx) {
                continue;
            }
            const int paintId = *own->paintableIdx;
            const Handle<PaintableUsingSpinePaletteAsset>& asset = entryState.asset;
            Option<TovoAnimationColorsPaletteIndex> index;
            // A paint without a palette leaves the index empty. With a palette, a missing or
            // unknown index ends the whole entering, since the paint would fail on the set's other
            // targets too.
            if (asset && asset->palette()) {
                if (!entryState.index) {
                    Log::Error("RoomEditorPaintReceiver: paintable does not have palette index set on " +
                                   item.sceneObject().name(),
                               &owner());
                    return;
                }
                if (!asset->palette()->Get(*entryState.index)) {
                    Log::Error(format("{0}: no palette index {1} on palette {2}", "TovoAnimationColorsPalette",
                                      entryState.index->ToString(), asset->palette()->name()),
                               &owner());
                    return;
                }
                index = entryState.index;
            }
            const RoomEditorPaintEffectEntry effect(paintId, Handle(item.sceneObject().transform()), asset, index);
            // Item and part together form the key: an item over two parts has two records, and
            // leaving one part ends one effect. An older record with the same key is removed
            // first, so a key is found at most once.
            const EffectKey key(Handle(item), part);
            std::erase_if(_runningEffects, [&](const auto& running) { return running.first == key; });
            _runningEffects.emplace_back(key, effect);
            auto entries = (*opened)->paintEffectInit->paintStateOverTimeRx.value();
            entries.push_back(effect);
            (*opened)->paintEffectInit->paintStateOverTimeRx.setValue(std::move(entries));
            return;
        }
    }
}

// Ends the effect that onItemEntered started for the same item and part. An unknown key is normal:
// items without a paint or a matching set leave the zone too and have no record.
void RoomEditorPaintReceiver::onItemLeft(const EffectKey& key) {
    const auto running =
        std::ranges::find(_runningEffects, key, &std::pair<EffectKey, RoomEditorPaintEffectEntry>::first);
    if (!_takesPaint || running == _runningEffects.end()) {
        return;
    }
    // Copied out because erasing invalidates the iterator. The record goes before the editor is
    // looked up, so none stays behind when the editor has closed meanwhile.
    const RoomEditorPaintEffectEntry effect = running->second;
    _runningEffects.erase(running);
    const Option<OpenedRoomEditorStatePtr> opened = openedEditorOf(owner());
    if (!opened || !(*opened)->paintEffectInit) {
        Log::Error(NO_SELECTION_STATE, &owner());
        return;
    }
    auto entries = (*opened)->paintEffectInit->paintStateOverTimeRx.value();
    if (const auto found = std::ranges::find(entries, effect); found != entries.end()) {
        entries.erase(found);
        (*opened)->paintEffectInit->paintStateOverTimeRx.setValue(std::move(entries));
    }
}

// Hands the paint of a snapped item to the targets. The list may hold other kinds of items, so the
// first one with a paint and both marker properties is used and the rest are left.
void RoomEditorPaintReceiver::onSnappedChanged(const SnappedList& snapped) {
    for (const SnappedState& state : snapped) {
        const Handle<InteractableObjectBaseInit>& item = state.holderData.snapperObject;
        if (!item) {
            continue;
        }
        const Handle<PaintableUsingSpinePalette> paint = item->GetProperty<PaintableUsingSpinePalette>();
        if (!paint || !item->HasProperty<ZoneEntering>() || !item->HasProperty<RoomEditorPaintTransmitter>()) {
            continue;
        }
        const Handle<TriggerForwarder> part = state.holderData.resolvedPair.iHolderType().specificTriggerForwarder();
        // The empty whitelist lets all sets of the item through. The colours go on before the
        // editor is told of the click, so it finds the targets already repainted.
        ApplyColorsFrom(*paint, owner().bundleCache(), {}, part);
        const Handle<RoomEditorDataForCurrentScene>& data = owner().initParameters().roomEditorStateForThisLocation;
        if (const auto sceneData = data ? data.as<RoomEditorSceneData>() : Handle<RoomEditorSceneData>()) {
            sceneData->ClickedAssetInScene(owner(), part ? Some(part) : None);
        } else if (data) {
            data->ClickedAssetInScene(owner());
        }
        if (data) {
            bringBesideTheCatalogue(*item, *data);
        }
        return;
    }
}

// Copies paint and palette index from `p` to the targets, set by set. A set is skipped when the
// whitelist names another one, when it has no targets, or when it is bound to a part other than
// the given one. Whitelisted sets match by handle or by base id.
void RoomEditorPaintReceiver::ApplyColorsFrom(PaintableUsingSpinePalette& p, IBundleCache& bundleCache,
                                              const Handle<PaintableUsingSpinePaletteAssets>& assetWhitelist,
                                              const Handle<TriggerForwarder>& zoneTriggerOpt) {
    const TargetMap targets = targetMap();
    const ITracker& tracker = owner().sceneObjectTracker();
    const PaintableUsingSpinePaletteEntriesStatePtr state = p.GetCurrentState(bundleCache, false, tracker);
    for (const auto& [set, entryState] : state->states) {
        if (assetWhitelist && !(set == assetWhitelist || set->assetIdBaseGuid() == assetWhitelist->assetIdBaseGuid())) {
            continue;
        }
        const auto* list = targets.find(set);
        if (!list) {
            continue;
        }
        if (const Handle<TriggerForwarder>* trigger = _specificAssetTriggers.find(set);
            trigger && *trigger != zoneTriggerOpt) {
            continue;
        }
        for (const Handle<PaintableUsingSpinePalette>& target : *list) {
            const auto targetState = target->GetCurrentState(bundleCache, false, tracker);
            PaintableUsingSpinePaletteEntriesState next = *targetState;
            if (const PaintableUsingSpinePaletteEntryState* own = targetState->states.find(set)) {
                // Paint and index come from the item, while the surface id and the effect stay the
                // target's own; without them it could not show the next spreading paint. A target
                // without a state for this set gets no new entry.
                next.states.set(set, {entryState.index, entryState.asset, own->paintableIdx, own->paintEffectInitOpt});
            }
            // A new object counts as a different state there, so the target is redrawn even when
            // the colours are the ones it had.
            target->SetStateAndApplyIfDifferent(std::make_shared<const PaintableUsingSpinePaletteEntriesState>(next),
                                                false, tracker, nullptr);
        }
    }
}

// Answers a click for owners that belong to a wall or floor group. Where parts are bound to sets,
// the click has to be on one of them; without bound parts, the forwarder does not matter.
Option<TouchResult> RoomEditorPaintReceiver::OnSceneClick(const Handle<TriggerForwarder>& forwarder) {
    const Handle<IObjectGroup>& group = owner().objectGroupData();
    if (!group) {
        return None;
    }
    if (!_specificAssetTriggers.empty()) {
        const bool onAPart = std::ranges::any_of(
            _specificAssetTriggers, [&](const auto& setAndTrigger) { return setAndTrigger.second == forwarder; });
        if (!onAPart) {
            return None;
        }
    }
    InteractableObjectBaseInit& groupOwner = group->GetInit();
    const Handle<RoomEditorWall> wall = groupOwner.GetProperty<RoomEditorWall>();
    // A wall counts while it is enabled; for the other three kinds, having the property is enough.
    const bool isHouse = (wall && wall->enabledRx.value()) || groupOwner.HasProperty<RoomEditorWallSide>() ||
                         groupOwner.HasProperty<RoomEditorFloorColliders>() ||
                         groupOwner.HasProperty<RoomEditorFloorSeparatorVisual>();
    if (!isHouse) {
        return None;
    }
    return OnSceneClickStatic(owner(), forwarder);
}

Option<TouchResult> RoomEditorPaintReceiver::OnSceneClickStatic(InteractableObjectBaseInit& init,
                                                                const Handle<TriggerForwarder>& forwarder) {
    const Handle<RoomEditorDataForCurrentScene>& data = init.initParameters().roomEditorStateForThisLocation;
    if (!data || !data->isOpen().value()) {
        return None;
    }
    const Handle<InteractableObjectBaseInit> target(init);
    // The choice is made on touch up, not now. The action therefore holds handles and tests them
    // again, as the object or the editor data may be gone by then.
    return TouchResult(TouchResult::WaitForTouchUp{.init = target,
                                                   .action =
                                                       [target, data, forwarder] {
                                                           if (!target || !data) {
                                                               return;
                                                           }
                                                           if (const auto sceneData = data.as<RoomEditorSceneData>()) {
                                                               sceneData->ClickedAssetInScene(*target, Some(forwarder));
                                                           } else {
                                                               data->ClickedAssetInScene(*target);
                                                           }
                                                       },
                                                   .allowClickingThroughWhenDragging = false});
}

} // namespace dv::game
