/*
 * Handles dragging a character, pulling clothes off it by touch, and reporting what its colliders
 * meet. InitDragging subscribes to the draggable's state, while UpdateDragging feeds smoothed
 * inertia into the animation's variables each time it is called. GetTouchResult looks for a
 * removable garment on the touched collider, has pullOff turn it, or the whole set it belongs to,
 * into one item, and passes the same touch on to that item. SubscribeForwarder turns collider
 * contacts into triggers that carry the body parts registered for the collider in
 * _bodyPartsByForwarder.
 */
#include "core/collections/sequences.h"
#include "core/reactive/changes.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/tween/tweens.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/dragging/draggable_interface.h"
#include "game/emotions/hand_emotions.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/init_parameters.h"
#include "game/objects/touch_result.h"
#include "game/poses/character_runtime.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/timing.h"

namespace dv::game {

namespace {

constexpr float TURN_UPRIGHT_SECONDS = 0.25f;

/// Is the place in the draw order of something that it holds decided by the animation that plays?
bool sortsByAnimation(const HandsState& hands) {
    return std::ranges::any_of(HandsState::PLACES, [&](HoldingHandSpine_3 place) {
        const HandsState::Emotion emotion = hands.slot(place).emotion;
        // An empty place has no emotion, so the null test has to come first.
        return emotion && std::ranges::any_of(emotion->customSorting(), &SortingEntry::hasAnimationDependencies);
    });
}

// Turns the object to zero rotation whenever its place changes to anything but a gravity chamber,
// having no place included. Each turn is tied to whileThere, so a change of place kills a turn
// still running instead of letting it work on against the new place.
void keepUpright(InteractableObjectBaseInit& init, const ITracker& tracker) {
    init.maybeSpecialLocationRx().SubscribeWithSubTracker(
        tracker, [&init](const Option<ItemPositionRuntime>& place, const ITracker& whileThere) {
            if (!place || !place->AsGravityChamberId()) {
                const Tween turn = tweenLocalRotation(init.transform(), Vector3(0), TURN_UPRIGHT_SECONDS);
                whileThere.Track([turn] { turn.kill(); });
            }
        });
}

bool canBePulledOff(const BodyPart& bodyPart) {
    const auto& clothing = bodyPart.clothing();
    // Without equip data this is None, so the dereference of equipData() on the next line is
    // reached only when it exists.
    const auto worn = clothing && clothing->equipData() ? clothing->equippedClothing() : None;
    return worn && (clothing->equipData()->canBeDeEquipped() || worn->clothingAsset->forceAllowToDeEquip());
}

// Null for a garment that is not a multi-slot piece. Callers must test for that before they look
// for the rest of a set.
Handle<ClothingLibrarySpineComboAsset> comboOf(const EquipState& worn) {
    const auto piece = worn.clothingAsset.as<ClothingLibrarySpineMultiSlotAsset>();
    return piece ? piece->comboAsset() : nullptr;
}

/// What wears the pieces of the set; nothing unless all of them are worn.
std::vector<Handle<ClothingSupport>> wearersOfWhole(const Handle<ClothingLibrarySpineComboAsset>& combo,
                                                    std::span<const Owned<BodyPart>> bodyParts) {
    std::vector<Handle<ClothingSupport>> wearers;
    std::vector<ClothingLibrarySpineComboAsset::Piece> pieces;
    for (const auto& bodyPart : bodyParts) {
        const auto worn = bodyPart->clothing() ? bodyPart->clothing()->equippedClothing() : None;
        if (worn && comboOf(*worn) == combo && worn->skinAsset()) {
            wearers.push_back(bodyPart->clothing());
            pieces.push_back({worn->clothingAsset.as<ClothingLibrarySpineMultiSlotAsset>(), worn->group(),
                              worn->equippedSkinAssetIdx});
        }
    }
    // The order of body parts does not matter, but the count, the group and the skin index do.
    // With two pieces worn of a set of three, the lists differ in length and the result is empty,
    // so the touched piece comes off alone.
    return std::ranges::is_permutation(pieces, combo->oneOfTheSkinsAssets()) ? wearers : decltype(wearers)();
}

// Prefers the first collider that the draggable names for itself, then falls back on one found
// among the object's children. May be null.
TriggerForwarder* gripOf(InteractableObjectBaseInit& item) {
    const auto draggable = item.GetProperty<IDraggable>();
    const auto specific = draggable ? draggable->specificTriggerForwarders() : None;
    return specific && !specific->empty() ? specific->front().get()
                                          : item.sceneObject().componentInChildren<TriggerForwarder>();
}

} // namespace

// The two prev fields are left out because they are running state, which starts at zero.
void SetDragInertia::describe(TypeBuilder<SetDragInertia>& type) {
    type.field("_horizontal", &SetDragInertia::horizontal);
    type.field("_up", &SetDragInertia::up);
    type.field("_down", &SetDragInertia::down);
}

void SetDragInertia::Update(const IDraggable& draggable, TovoSpineAnimationInit& animation,
                            const Option<TovoSpineBoolSerialized>& isTouchingGround) {
    constexpr float AT_REST = 0.001f;
    const bool isDragged = draggable.IsDragged();
    // The ground condition only decides whether motion may start from rest. Values already above
    // AT_REST keep following the inertia during a drag, and fade out after it.
    const bool isDriven = isDragged && (!isTouchingGround || animation.GetBool(*isTouchingGround));
    if (isDriven || prevHorizontal > AT_REST || std::abs(prevVertical) > AT_REST) {
        const Vector2 inertia = isDragged ? draggable.inertia() : Vector2(0);
        // Jumps up at once and fades by a tenth per call: an inertia of 1 gives 0.9, and 0.81 on
        // the next call if the drag stands still. Never negative, so the test above needs no abs
        // for it.
        prevHorizontal = 0.9f * std::max(prevHorizontal, std::abs(inertia.x));
        // Closes 30% of the gap per call while dragged and 10% after release. From 0 with an
        // inertia of 1 it goes to 0.3, then 0.51, and after release to 0.459. The steps count
        // calls, not seconds.
        prevVertical += (inertia.y - prevVertical) * (isDragged ? 0.3f : 0.1f);
    }
    // The fading alone would never reach zero. This also swallows tiny starts: a vertical inertia
    // of 0.003 from rest gives 0.0009, which is reset to 0.
    for (float* value : {&prevHorizontal, &prevVertical}) {
        if (std::abs(*value) <= AT_REST) {
            *value = 0;
        }
    }
    animation.SetFloat(horizontal, prevHorizontal);
    // The signed value is split over two variables that are never negative: -0.4 sets up to 0 and
    // down to 0.4.
    animation.SetFloat(up, std::max(prevVertical, 0.f));
    animation.SetFloat(down, std::max(0.f, -prevVertical));
}

void SpineCharacter::InitDragging(const ITracker& tracker, const PostLoadInitCommonArgs& commonArgs) {
    const auto draggable = init().GetProperty<IDraggable>();
    if (!draggable) {
        return;
    }
    _actionsOnStopDragging.InitializeWithAudio(commonArgs.audioManager());

    if (_isTouchingGroundWhenDragged) {
        draggable->maybeIsTouchingGroundWhenDraggedSurfaceValue().Subscribe(tracker, [this](bool isTouching) {
            SetBool(*_isTouchingGroundWhenDragged, isTouching);
            if (!isTouching && emotions() && sortsByAnimation(emotions()->handsState())) {
                // The sort waits a frame after the bool was set. The lambda holds the event
                // handler rather than the character, and checks it again when it runs.
                ASync::NextFrame([events = _commonArgs->sortingEventHandler] {
                    if (events) {
                        events->Sort();
                    }
                });
            }
        });
    }

    ChangesOpt(draggable->draggedCondition().Map(&DraggedCondition::isDragged))
        .SubscribeWithSubTracker(tracker,
                                 [this](const std::pair<Option<bool>, bool>& change, const ITracker& meanwhile) {
                                     const auto& [wasDragged, isDragged] = change;
                                     if (isDragged) {
                                         keepUpright(init(), meanwhile);
                                     } else if (wasDragged) {
                                         // The first report has no earlier value, so a character
                                         // that begins at rest does not run its stop actions.
                                         _actionsOnStopDragging.InvokeAction(_commonArgs).forget();
                                     }
                                 });
}

void SpineCharacter::UpdateDragging() {
    if (const auto draggable = _setDragInertia ? init().GetProperty<IDraggable>() : nullptr) {
        _setDragInertia->Update(*draggable, animationInit(), _isTouchingGroundWhenDragged);
    }
}

// Several body parts may share a collider; the first with a removable garment that yields an item
// answers. Gives None before post-loading and while interactions are blocked.
Option<TouchResult> SpineCharacter::GetTouchResult(const TouchQuery& touch) {
    if (!_commonArgs || init().shouldBlockInteractions()) {
        return None;
    }
    for (const auto& bodyPart : _bodyParts) {
        if (bodyPart->triggerForwarder() != &touch.forwarder || !canBePulledOff(*bodyPart)) {
            continue;
        }
        // A finger that only asks takes nothing off, but hears that the garment would take it: what lies behind
        // the garment, her head among it, is not what a finger there reaches.
        if (!touch.doSideEffects) {
            return TouchResult(TouchResult::Consumed{&init()});
        }
        // The touch gives only x and y, so the depth comes from the collider.
        const auto item = pullOff(*bodyPart, Vector3(touch.position(), touch.forwarder.transform().position().z));
        if (item) {
            TriggerForwarder* grip = gripOf(*item);
            // The new item gets the same ray, hits and finger, with its own grip as the collider,
            // so that it can be dragged on within this touch.
            Option<TouchResult> answer =
                grip ? item->TryHandleClickInternal({touch.raycastHits, *_commonArgs, touch.ray, *grip, touch.fingerId,
                                                     touch.inputManager, touch.doSideEffects})
                     : None;
            // A garment that the finger does not go on carrying, as one whose dragging is blocked for now, drops as
            // one taken off otherwise does, rather than hang in the air where it came off.
            if (!answer || !answer->as<TouchResult::Drag>()) {
                item->TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
            }
            return answer;
        }
    }
    return None;
}

// The body part must be wearing something, which canBePulledOff has established for the caller.
Handle<InteractableObjectBaseInit> SpineCharacter::pullOff(BodyPart& bodyPart, Vector3 position) {
    const auto combo = comboOf(*bodyPart.clothing()->equippedClothing());
    const auto wearers = combo ? wearersOfWhole(combo, _bodyParts) : std::vector<Handle<ClothingSupport>>();
    if (wearers.empty()) {
        return bodyPart.clothing()->RemoveClothing(*_commonArgs, CreateClothingItemPositionArgs(position));
    }

    EquipState whole{combo, {}};
    for (const auto& wearer : wearers) {
        // The palettes are read before the removal below. Where two pieces use the same palette,
        // the index of the later wearer is the one set last.
        if (const Option<EquipState> worn = wearer->equippedClothing()) {
            for (const auto& [palette, index] : worn->thisSlotColorPalettes) {
                whole.thisSlotColorPalettes.set(palette, index);
            }
        }
        // No position is passed and the result is unused, since a single item for the whole set is
        // created after the loop.
        wearer->RemoveClothing(*_commonArgs, None);
    }
    return ClothingSupport::CreateClothingItem(*_commonArgs, position, whole);
}

void SpineCharacter::SubscribeForwarder(const Handle<TriggerForwarder>& forwarder) {
    // A collider may serve several purposes, but each contact is reported once.
    if (!forwarder || !_subscribedForwarders.insert(forwarder).second) {
        return;
    }
    const ITracker& tracker = init().sceneObjectTracker();
    const auto report = [this, forwarder](const TriggerEventData& event) {
        const InteractableObjectBaseInit* own = _interactableObjectInit.remains();
        const auto consumer = own->initParameters().triggerConsumer;
        // Contacts between the character's own colliders are not reported.
        if (event.otherObject == own || !consumer) {
            return;
        }
        // Looked up at each contact rather than captured, so the trigger carries the body parts
        // registered at that time, or null for a collider that has none.
        const std::shared_ptr<BodyParts>* bodyParts = _bodyPartsByForwarder.find(forwarder);
        consumer->TriggerEvent(std::make_shared<Trigger>(bodyParts ? *bodyParts : nullptr, _interactableObjectInit,
                                                         forwarder,
                                                         TriggerObject{event.otherObject, event.otherForwarder}),
                               event.triggerEnter);
    };
    forwarder->GetTriggerObservableAndInitReInitParentIfNeeded(init(), false, tracker)
        .Subscribe(forwarder->GetParentObjectTracker(tracker), report);
}

// A body part "Hand" whose collider object is "HandArea" is written "Hand+HandArea", and "Hand+"
// when it has no collider.
std::string CharacterTrigger::ToString() const {
    const auto describe = [](const Handle<BodyPart>& bodyPart) -> std::string {
        if (!bodyPart) {
            return "null";
        }
        const auto& forwarder = bodyPart->triggerForwarder();
        return bodyPart->name() + "+" + (forwarder ? forwarder->sceneObject().name() : "");
    };
    return format("Trigger[triggeredOn={}, triggeredWith={} type={}]", object1, object2,
                  MkStr(ToVector(maybeBodyParts, describe), ", "));
}

} // namespace dv::game
