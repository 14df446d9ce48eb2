/*
 * Works out what a contact between this character and another object leads to, and answers related
 * questions about its zones, holders and held items. A contact is first put into this character's
 * point of view, then offered to a fixed chain of resolvers, and the first answer wins. Body parts
 * are the shared ground: the resolvers shown here match them to the two sides of the query or take
 * their snapper holders. The last method walks what the character holds and what is snapped onto
 * its body parts, passing a caller's action along.
 */
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/objects/drag_reactions.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/snap_resolution.h"

namespace dv::game {

namespace {

// A general object's zones are read from its properties, a body part's from its supports, so that
// both kinds can stand on either side of one zone check.
ZoneSide zonesOf(const InteractableObjectBaseInit& init) {
    return {init.GetProperty<IInteractionZone>(), init.GetProperty<IZoneEntering>()};
}

// Either side is null when the body part has no such support, so users of the result must test it,
// as hasZoneFor does.
ZoneSide zonesOf(const BodyPart& bodyPart) {
    return {bodyPart.interactionZone() ? bodyPart.interactionZone()->interactionZone() : nullptr,
            bodyPart.zoneEntering() ? bodyPart.zoneEntering()->zoneEntering() : nullptr};
}

} // namespace

Option<ResolvedInteractions> SpineCharacter::ResolveInteractions(const ITrigger& trigger,
                                                                 const InteractionQuery& query) {
    const auto* contact = dynamic_cast<const Trigger*>(&trigger);
    // Another kind of trigger, missing common args or an open room editor all end here with no
    // answer.
    if (!contact || !_commonArgs || _commonArgs->roomEditorIsOpen()) {
        return None;
    }
    // The contact was reported with another character's init, so it is rebuilt around this one:
    // its own init, and its body parts registered under the other report's object2. An
    // unregistered forwarder gives a null list rather than an early return.
    if (contact->characterInit() != _interactableObjectInit) {
        // Two characters both report their contact, and the report that came first is the one that is kept.
        const std::shared_ptr<BodyParts>* bodyParts = _bodyPartsByForwarder.find(contact->object2.forwarder);
        return ResolveInteractions(Trigger(bodyParts ? *bodyParts : nullptr, _interactableObjectInit,
                                           contact->object2.forwarder, contact->object1),
                                   query);
    }
    // The order is a priority. If both clothing and a zone could answer, clothing does and the
    // zone is not asked.
    for (const auto resolver :
         {&SpineCharacter::ResolveClothingInteractions, &SpineCharacter::ResolveHandHeldInteractions,
          &SpineCharacter::ResolveDrinkingInteractions, &SpineCharacter::ResolveEatingInteractions,
          &SpineCharacter::ResolveZoneInteractions, &SpineCharacter::ResolveSnapperHolderInteractions}) {
        if (auto answer = (this->*resolver)(*contact, query)) {
            return answer;
        }
    }
    return None;
}

Option<ResolvedInteractions> SpineCharacter::ResolveZoneInteractions(const Trigger& trigger,
                                                                     const InteractionQuery& query) {
    const TriggerEvaluation& evaluation = query.triggerEvaluation;
    for (const auto& bodyPart : trigger.maybeBodyParts) {
        // Skips only this body part; the others and the fallback after the loop still get their
        // turn.
        if (bodyPart->interactionsBlocked()) {
            continue;
        }
        Option<ResolvedInteractions> answer;
        // The touched body part may be either the main or the secondary object of the query. Its
        // own zones go on the side where its forwarder stands, and the other side comes from that
        // object's properties. A part that matches neither side leaves the answer empty and the
        // loop moves on.
        if (bodyPart->triggerForwarder() == evaluation.mainObject.forwarder) {
            answer = TryResolveZoneInteraction(query, zonesOf(*bodyPart), zonesOf(query.secondaryObject()));
        } else if (bodyPart->triggerForwarder() == evaluation.secondaryObject.forwarder) {
            answer = TryResolveZoneInteraction(query, zonesOf(query.mainObject()), zonesOf(*bodyPart));
        }
        if (answer) {
            return answer;
        }
    }
    return TryResolveZoneInteractionUsingMainProperties(query);
}

Option<ResolvedInteractions> SpineCharacter::ResolveSnapperHolderInteractions(const Trigger& trigger,
                                                                              const InteractionQuery& query) {
    for (const auto& bodyPart : trigger.maybeBodyParts) {
        if (!bodyPart->interactionsBlocked() && bodyPart->snapperHolder()) {
            // The first unblocked body part with a holder settles the matter: its result is
            // returned even when empty, and later parts are not tried. The zone resolver differs,
            // since it goes on until a part answers.
            return TryResolveCustomSnapper({query.triggerEvaluation.mainObject, trigger.object1, true},
                                           query.commonArgs, bodyPart->snapperHolder()->snapperHolder(),
                                           query.sizeRestrictionFitsCache);
        }
    }
    return None;
}

bool SpineCharacter::hasZoneFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const {
    const auto reacts = [&](const Owned<BodyPart>& bodyPart) {
        const auto zone = zonesOf(*bodyPart).zone;
        return zone && zoneReacts(*zone, forwarder, dragged);
    };
    // One reacting zone is enough, on a body part or the character's main one. A null zone counts
    // as not reacting.
    return std::ranges::any_of(_bodyParts, reacts) ||
           (_mainInteractionZone && zoneReacts(*_mainInteractionZone, forwarder, dragged));
}

bool SpineCharacter::hasHolderFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const {
    return std::ranges::any_of(_bodyParts, [&](const Owned<BodyPart>& bodyPart) {
        const auto& support = bodyPart->snapperHolder();
        return support && holderReacts(support->snapperHolder(), forwarder, dragged, bodyPart->triggerForwarder());
    });
}

// Body parts without a holder are left out, so positions in this list do not match positions in
// _bodyParts.
std::vector<Handle<ICustomSnapperHolder>> SpineCharacter::bodyPartHolders() const {
    std::vector<Handle<ICustomSnapperHolder>> holders;
    for (const auto& bodyPart : _bodyParts) {
        if (const auto& support = bodyPart->snapperHolder()) {
            holders.emplace_back(support->snapperHolder());
        }
    }
    return holders;
}

void SpineCharacter::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    // What a hand only reaches for is not yet the character's.
    const HandsState hands = emotions() ? emotions()->handsState() : HandsState();
    std::vector<Handle<IHandHeld>> held;
    for (const HoldingHandSpine_3 place : HandsState::PLACES) {
        const HandsState::Slot slot = hands.slot(place);
        // An item in the both-hands place counts as soon as that slot has an emotion, while a
        // single hand must also be holding.
        if (slot.emotion && (place == HoldingHandSpine_3::BothHands || slot.isHolding())) {
            held.push_back(slot.item);
        }
    }
    for (const auto& item : held) {
        if (item) {
            RunActionOnThisAndAllSnappedObjectsRecursive(item->init(), actionOnVisit, recursionDepth);
        }
    }
    // Held items are visited at the given depth and the holders one deeper: called with 0, items
    // get 0 and holders get 1. The holder list is a separate vector, so an action that changes the
    // body parts does not disturb this loop.
    for (const auto& holder : bodyPartHolders()) {
        holder->RunActionOnSnappedObjectsRecursive(actionOnVisit, recursionDepth + 1);
    }
}

} // namespace dv::game
