/*
 * Answers three questions about a figure: whether the room editor of its location is open, whether
 * an emotion is running on it, and whether a hand holds one of certain things. Each test casts the
 * animation controller to a character's and reads the character's live state through it. The tests
 * return the raw answer and negation is applied afterwards, so the answer for a figure without
 * such a controller has to be chosen with that in mind.
 */
#include "game/emotions/emotion_conditions.h"

#include "core/types/type_builder.h"
#include "game/characters/character.h"
#include "game/emotions/emotion.h"
#include "game/figures/asset_identity.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "game/poses/hands_state.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/object_id.h"

namespace dv::game {

bool RoomEditorIsOpenCondition::test(const TovoSpineConditions::Data& data, bool) const {
    const auto* controller = dynamic_cast<const SpineCharacterInit*>(data.animationController);
    // A missing link anywhere from the controller to the room editor's state gives a plain false,
    // so the negated condition holds then, also for a figure that is not a character.
    const auto object = controller ? controller->spineCharacter().interactableObjectInit() : nullptr;
    const auto roomEditor = object ? object->initParameters().roomEditorStateForThisLocation : nullptr;
    return roomEditor && roomEditor->isOpen().value();
}

void HasEmotionCondition::describe(TypeBuilder<HasEmotionCondition>& type) {
    type.base<ICondition>();
    type.field("_emotion", &HasEmotionCondition::_emotion).notNull();
}

std::string HasEmotionCondition::ToString() const {
    return format("emotion `{}` is {}playing", assetNameOr(_emotion, "???"), notIfNegated());
}

bool HasEmotionCondition::test(const TovoSpineConditions::Data& data, bool isForSkin) const {
    auto* controller = dynamic_cast<SpineCharacterInit*>(data.animationController);
    if (!controller) {
        // The answer that comes out false once the negation is applied.
        return isNegated();
    }
    // Noted before the answer is known, so an emotion that is not running now is recorded too.
    if (isForSkin) {
        controller->emotionsThatAffectsSkins.insert(_emotion);
    }
    return std::ranges::any_of(controller->runningEmotions(),
                               [&](const AnyHandle& running) { return running == _emotion; });
}

void HoldsThingCondition::describe(TypeBuilder<HoldsThingCondition>& type) {
    type.base<ICondition>();
    type.field("_hand", &HoldsThingCondition::_hand);
    type.field("_things", &HoldsThingCondition::_things).nonEmpty();
}

std::string HoldsThingCondition::ToString() const {
    const char* hand = _hand == HoldingHandSpine_3::CloserHand_Right   ? "right hand"
                       : _hand == HoldingHandSpine_3::FartherHand_Left ? "left hand"
                                                                       : "both hands";
    return format("the {} is {}holding one of {}", hand, notIfNegated(), fmt::join(_things, ", "));
}

bool HoldsThingCondition::test(const TovoSpineConditions::Data& data, bool) const {
    const auto* controller = dynamic_cast<const SpineCharacterInit*>(data.animationController);
    if (!controller) {
        return isNegated();
    }
    const HandsState::Item item = controller->handsState().slot(_hand).item;
    // An empty hand has no id and gives false, so for a character the negated condition holds.
    const auto id = item ? item->init().objectId().AsSpawnableObjectId() : None;
    // The whole template address has to match, not just its beginning.
    return id && std::ranges::find(_things, id->templateAddress.v) != _things.end();
}

} // namespace dv::game
