/*
 * Turns a character into a save record, the record into JSON and back, and a loaded record into
 * the state of a live character. CreateSaveData and WriteToJObject lead out; ReadFromJObject,
 * restore and SetStateFromSave lead in. Restoring happens in stages: position and head at once,
 * held items through queued actions, and clothes when applySavedClothes takes the record that
 * SetStateFromSave left in _restoredRecord. Object ids can be listed and remapped in between,
 * without touching the original record.
 */
#include "core/json/json.h"
#include "core/types/enum_values.h"
#include "game/neighbours/character.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"

namespace dv::game {

namespace {

using HandIds = Character::SaveData::HandIds;

// The hand's enum name is the key, and handsFromJson looks up the same names, so renaming an enum
// value would lose that hand in existing saves.
Json handsToJson(const HandIds& ids) {
    Json object = Json::object();
    for (const auto& [hand, id] : ids) {
        object[enumName(hand)] = id.toJson();
    }
    return object;
}

/// What is said of a part of her record that cannot be read.
std::string partOf(const char* key) {
    return format("A part of a character's \"{}\"", key);
}

/// A hand whose id cannot be read holds nothing.
HandIds handsFromJson(const Json& json, const char* key) {
    HandIds ids;
    // Only these two names are looked up, so any other member of the object is ignored, and a
    // value that is not an object counts as an empty hand.
    for (const CharacterTouchType hand : {CharacterTouchType::LeftHand, CharacterTouchType::RightHand}) {
        if (const Json* member = json.find(enumName(hand)); member && member->isObject()) {
            const Option<IObjectId> id =
                readOrLose(partOf(key), Option<IObjectId>(), [member] { return IObjectId::read(*member); });
            if (id) {
                ids.emplace(hand, *id);
            }
        }
    }
    return ids;
}

// Builds a new map and leaves the given one alone, since the record it comes from may still be in
// use under its old ids.
HandIds mapHands(const HandIds& ids, const ObjectIdMapper& mapper) {
    HandIds mapped;
    for (const auto& [hand, id] : ids) {
        mapped.emplace(hand, mapper(id));
    }
    return mapped;
}

} // namespace

SaveDataPtr CharacterInit::CreateSaveData() const {
    const SnapperHolderSaveData holderData = head().CreateSaveData2();
    const auto hands = [this](HandHeldType type) {
        HandIds ids;
        const Option<HandHeldData> left = TryGetHandHeldData(true, type);
        const Option<HandHeldData> right = TryGetHandHeldData(false, type);
        // A hand that holds nothing, or holds something without an interactable object, yields no
        // id and so leaves no entry in the record.
        const auto idOf = [](const Option<HandHeldData>& data) -> Option<IObjectId> {
            return data && data->interactableObject ? Some(data->interactableObject->objectId()) : None;
        };
        const Option<IObjectId> leftId = idOf(left);
        const Option<IObjectId> rightId = idOf(right);
        if (leftId) {
            ids.emplace(TouchType::LeftHand, *leftId);
        }
        // What both hands hold is kept once, under the left. The ids themselves are compared, not their hashes.
        if (rightId && !(leftId && *leftId == *rightId)) {
            ids.emplace(TouchType::RightHand, *rightId);
        }
        return ids;
    };
    std::vector<TemplateAddress> clothes;
    for (const ClothingPiece& piece : _appliedClothes.value()) {
        clothes.push_back(piece.templateAddress);
    }
    return makeShared<Character::SaveData>(BaseSaveData::of(*this), holderData, std::move(clothes),
                                           hands(HandHeldType::HandHeld), hands(HandHeldType::Glove), _isHurt.value());
}

// Position comes first, then the head, and the held items are only queued. The record must already
// be owned by a shared pointer, because shared_from_this keeps it alive for applySavedClothes. The
// hurt flag is likewise only noted here, in _restoredHurt, and no illness is started.
void CharacterInit::SetStateFromSave(const Character::SaveData& saveData, const RestoreArgs& args) {
    saveData.baseSaveData.ApplyPosition(*this, *args.commonArgs.resolver);
    _restoredRecord = std::static_pointer_cast<const Character::SaveData>(saveData.shared_from_this());
    _restoredHurt = saveData.isHurt;
    saveData.holderData.SetStateFromSave(head(), objectId().ToString(), args, false);

    // The items are taken once every object of the group has its own record, so that nothing moves them later.
    const Handle<CharacterInit> self = this;
    const Handle<ObjectResolver> resolver = args.commonArgs.resolver;
    // Takes one saved item into one hand. An id that no longer resolves, or a hand that a snapper
    // holder has disabled, is logged and skipped, so the other items are still taken; gloves may
    // go on a disabled hand. It uses self without a test, so the caller has to make one.
    const auto take = [self, resolver](const IObjectId& id, TouchType hand, bool isGlove) {
        const Handle<InteractableObjectBaseInit> object = resolver ? resolver->TryGetObjectById(id) : nullptr;
        const Handle<IHandHeld> item = object ? object->GetProperty<IHandHeld>() : nullptr;
        if (!item) {
            Log::Error(format("Could not resolve HandHeld for {}.", id.ToString()));
            return;
        }
        if (self->IsHandDisabledBySnapperHolder(hand) && !isGlove) {
            Log::Error(format("Hand of type {} was not available. This should not happen!", enumName(hand)));
            return;
        }
        self->HoldInHand(*object, *item, hand == TouchType::LeftHand, true);
    };
    // Held things are queued before gloves, and the left hand before the right.
    for (const auto& [ids, isGlove] :
         {std::pair{&saveData.handHeldData, false}, std::pair{&saveData.glovesData, true}}) {
        for (const TouchType hand : {TouchType::LeftHand, TouchType::RightHand}) {
            if (const auto found = ids->find(hand); found != ids->end()) {
                // The action copies the id and holds handles, not references into the record,
                // because it can run after this method has returned. It returns true even when the
                // item could not be taken, so a missing item is reported only by the log lines in
                // take.
                args.setStateFromSaveResults.Add(
                    [self, take, id = found->second, hand, isGlove](int) {
                        if (self) {
                            take(id, hand, isGlove);
                        }
                        return true;
                    },
                    "Could not hold the saved items", Handle(transform()));
            }
        }
    }
}

// Dresses the character in its saved clothes, or in the default ones when there is no record or
// its list was unreadable. The record is taken out of _restoredRecord, so a second call would
// apply the defaults. A saved list that is readable but empty applies nothing, which differs from
// a lost one.
void CharacterInit::applySavedClothes() {
    std::vector<TemplateAddress> addresses = _backing->_defaultClothes;
    if (const std::shared_ptr<const Character::SaveData> record = std::exchange(_restoredRecord, nullptr);
        record && !record->clothesLost) {
        addresses = record->appliedClothes;
    }
    for (const TemplateAddress& address : addresses) {
        ApplyClothingTemplate(address);
    }
}

void Character::SaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    holderData.WriteToJObject(obj);
    Json clothes = Json::array();
    for (const TemplateAddress& address : appliedClothes) {
        clothes.push(Json::object({{"v", address.v}}));
    }
    obj[CLOTHES_LIST] = std::move(clothes);
    obj[HANDHELD] = handsToJson(handHeldData);
    obj[GLOVES] = handsToJson(glovesData);
    // Written only when true; the reader takes a missing member as false.
    if (isHurt) {
        obj[IS_HURT] = true;
    }
}

SaveDataPtr Character::SaveData::ReadFromJObject(const Json& obj) {
    // Older saves have no gloves. Any other member that is missing or damaged is lost alone: clothes that cannot be
    // read give way to the default clothes, as for a character that was never saved, and a piece that cannot be read
    // is left out.
    bool clothesLost = false;
    std::vector<TemplateAddress> clothes;
    const Json* list = obj.find(CLOTHES_LIST);
    if (list && list->isArray()) {
        for (const Json& piece : list->elements()) {
            const Json* address = piece.find("v");
            // A bad piece does not mark the list as lost: one good address beside one empty string
            // gives a single piece of clothing and leaves clothesLost false.
            if (address && address->isString() && !address->asString().empty()) {
                clothes.push_back({address->asString()});
            }
        }
    } else {
        Log::Warning(format("A character's \"{}\"{} cannot be read, so it wears its default clothes", CLOTHES_LIST,
                            ofRecordOwner()));
        clothesLost = true;
    }
    const auto hands = [&obj](const char* key) {
        const Json* member = obj.find(key);
        return member ? handsFromJson(*member, key) : HandIds();
    };
    const Json* isHurt = obj.find(IS_HURT);
    auto record = makeShared<Character::SaveData>(
        BaseSaveData::ReadFromJObject(obj),
        readOrLose(partOf("snp"), SnapperHolderSaveData(),
                   [&obj] { return SnapperHolderSaveData::ReadFromJObject(obj); }),
        std::move(clothes), hands(HANDHELD), hands(GLOVES), isHurt && isHurt->isBool() && isHurt->asBool());
    // Not a constructor argument, so it has to be set separately after the record is made.
    record->clothesLost = clothesLost;
    return record;
}

// Collects the snapped objects, the contents of both hand maps and the object that the location
// refers to. Repeated ids are not removed.
std::vector<IObjectId> Character::SaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = holderData.snapperSnappers;
    // What it holds goes wherever it goes.
    for (const HandIds* hands : {&handHeldData, &glovesData}) {
        for (const auto& [hand, id] : *hands) {
            ids.push_back(id);
        }
    }
    ids.push_back(baseSaveData.objectLocation.GetObjectId());
    return ids;
}

SaveDataPtr Character::SaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    auto mapped = makeShared<Character::SaveData>(baseSaveData.MapReferencedObjectIds(mapper),
                                                  holderData.MapReferencedObjectIdsTyped(mapper), appliedClothes,
                                                  mapHands(handHeldData, mapper), mapHands(glovesData, mapper), isHurt);
    // Without this copy, a record whose clothes were lost would look like one with an empty list,
    // and applySavedClothes would leave the character undressed instead of using the defaults.
    mapped->clothesLost = clothesLost;
    return mapped;
}

void Character::SaveData::restore(const RestoreArgs& args) const {
    if (auto* character = expect<CharacterInit>(args.init, "Character")) {
        character->SetStateFromSave(*this, args);
    }
}

} // namespace dv::game
